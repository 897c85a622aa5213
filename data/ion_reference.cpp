// The table of reference ions and the look-ups on it.
//
// The facts are those every school course book agrees on. Where an ion's
// usual name is longer than the 12 characters the data file's dialog takes,
// the row's Name is a form that fits and LongName holds the full name:
// "Chromium III" for Chromium(III), "Bisulfate" for hydrogen sulfate,
// "H-phosphate" for hydrogen phosphate. Symbols are written without
// subscripts or charges (SO4, not SO4 2-), as the game shows them.
// Mercury(I) is the pair Hg2 2+, as in Hg2Cl2, so that the formulas the
// game builds from it come out right. Ions that course books write in
// different ways (aluminate, zincate, stannate, phosphite) are left out: the
// editor would question a teacher who follows another book.
#include "data/ion_reference.h"

#include <algorithm>
#include <string>

#include "data/ion_school_names.h"

namespace {

constexpr bool kPlus = true;
constexpr bool kMinus = false;

// clang-format off
constexpr TReferenceIon kReferenceIons[] = {
    // Monatomic cations.
    {"Hydrogen", "H", 1, kPlus},
    {"Lithium", "Li", 1, kPlus},
    {"Sodium", "Na", 1, kPlus},
    {"Potassium", "K", 1, kPlus},
    {"Rubidium", "Rb", 1, kPlus},
    {"Caesium", "Cs", 1, kPlus, {"Cesium"}},
    {"Silver", "Ag", 1, kPlus, {"Silver(I)"}},
    {"Copper(I)", "Cu", 1, kPlus, {"Cuprous"}},
    {"Copper(II)", "Cu", 2, kPlus, {"Cupric"}},
    {"Gold(I)", "Au", 1, kPlus, {"Aurous"}},
    {"Gold(III)", "Au", 3, kPlus, {"Auric"}},
    {"Beryllium", "Be", 2, kPlus},
    {"Magnesium", "Mg", 2, kPlus},
    {"Calcium", "Ca", 2, kPlus},
    {"Strontium", "Sr", 2, kPlus},
    {"Barium", "Ba", 2, kPlus},
    {"Zinc", "Zn", 2, kPlus, {"Zinc(II)"}},
    {"Cadmium", "Cd", 2, kPlus, {"Cadmium(II)"}},
    {"Iron(II)", "Fe", 2, kPlus, {"Ferrous"}},
    {"Iron(III)", "Fe", 3, kPlus, {"Ferric"}},
    {"Lead(II)", "Pb", 2, kPlus, {"Plumbous"}},
    {"Lead(IV)", "Pb", 4, kPlus, {"Plumbic"}},
    {"Tin(II)", "Sn", 2, kPlus, {"Stannous"}},
    {"Tin(IV)", "Sn", 4, kPlus, {"Stannic"}},
    {"Mercury(I)", "Hg2", 2, kPlus, {"Mercurous"}},
    {"Mercury(II)", "Hg", 2, kPlus, {"Mercuric"}},
    {"Chromium(II)", "Cr", 2, kPlus, {"Chromous"}},
    {"Chromium III", "Cr", 3, kPlus, {"Chromic"}, "Chromium(III)"},
    {"Manganese II", "Mn", 2, kPlus, {"Manganous"}, "Manganese(II)"},
    {"Cobalt(II)", "Co", 2, kPlus, {"Cobaltous"}},
    {"Cobalt(III)", "Co", 3, kPlus, {"Cobaltic"}},
    {"Nickel(II)", "Ni", 2, kPlus, {"Nickel", "Nickelous"}},
    {"Aluminium", "Al", 3, kPlus, {"Aluminum"}},
    {"Bismuth(III)", "Bi", 3, kPlus},
    // Polyatomic cations.
    {"Ammonium", "NH4", 1, kPlus},
    {"Hydronium", "H3O", 1, kPlus, {"Oxonium", "Hydroxonium"}},
    // Monatomic anions.
    {"Hydride", "H", 1, kMinus},
    {"Fluoride", "F", 1, kMinus},
    {"Chloride", "Cl", 1, kMinus},
    {"Bromide", "Br", 1, kMinus},
    {"Iodide", "I", 1, kMinus},
    {"Oxide", "O", 2, kMinus},
    {"Sulfide", "S", 2, kMinus, {"Sulphide"}},
    {"Selenide", "Se", 2, kMinus},
    {"Nitride", "N", 3, kMinus},
    {"Phosphide", "P", 3, kMinus},
    // Polyatomic anions.
    {"Hydroxide", "OH", 1, kMinus},
    {"Peroxide", "O2", 2, kMinus},
    {"Superoxide", "O2", 1, kMinus},
    {"Nitrate", "NO3", 1, kMinus},
    {"Nitrite", "NO2", 1, kMinus},
    {"Azide", "N3", 1, kMinus},
    {"Amide", "NH2", 1, kMinus},
    {"Sulfate", "SO4", 2, kMinus, {"Sulphate"}},
    {"Sulfite", "SO3", 2, kMinus, {"Sulphite"}},
    {"Bisulfate", "HSO4", 1, kMinus, {"Bisulphate", "H-sulfate", "H-sulphate"}, "Hydrogen sulfate"},
    {"Bisulfite", "HSO3", 1, kMinus, {"Bisulphite", "H-sulfite", "H-sulphite"}, "Hydrogen sulfite"},
    {"Hydrosulfide", "HS", 1, kMinus, {"Bisulfide", "Bisulphide"}, "Hydrogen sulfide"},
    {"Thiosulfate", "S2O3", 2, kMinus, {"Thiosulphate"}},
    {"Persulfate", "S2O8", 2, kMinus, {"Persulphate"}, "Peroxodisulfate"},
    {"Carbonate", "CO3", 2, kMinus},
    {"Bicarbonate", "HCO3", 1, kMinus, {"H-carbonate"}, "Hydrogen carbonate"},
    {"Phosphate", "PO4", 3, kMinus, {"Phosphate(V)"}},
    {"H-phosphate", "HPO4", 2, kMinus, {}, "Hydrogen phosphate"},
    {"H2-phosphate", "H2PO4", 1, kMinus, {}, "Dihydrogen phosphate"},
    {"Arsenate", "AsO4", 3, kMinus},
    {"Arsenite", "AsO3", 3, kMinus},
    {"Borate", "BO3", 3, kMinus},
    {"Tetraborate", "B4O7", 2, kMinus},
    {"Silicate", "SiO3", 2, kMinus},
    {"Acetate", "CH3COO", 1, kMinus, {"Ethanoate"}},
    {"Formate", "HCOO", 1, kMinus, {"Methanoate"}},
    {"Oxalate", "C2O4", 2, kMinus, {"Ethanedioate"}},
    {"Tartrate", "C4H4O6", 2, kMinus},
    {"Citrate", "C6H5O7", 3, kMinus},
    {"Cyanide", "CN", 1, kMinus},
    {"Cyanate", "OCN", 1, kMinus},
    {"Thiocyanate", "SCN", 1, kMinus},
    {"Ferrocyanide", "Fe(CN)6", 4, kMinus, {}, "Hexacyanoferrate(II)"},
    {"Ferricyanide", "Fe(CN)6", 3, kMinus, {}, "Hexacyanoferrate(III)"},
    {"Permanganate", "MnO4", 1, kMinus, {}, "Manganate(VII)"},
    {"Manganate", "MnO4", 2, kMinus, {}, "Manganate(VI)"},
    {"Chromate", "CrO4", 2, kMinus, {"Chromate(VI)"}},
    {"Dichromate", "Cr2O7", 2, kMinus},
    {"Hypochlorite", "ClO", 1, kMinus, {"Chlorate(I)"}},
    {"Chlorite", "ClO2", 1, kMinus, {}, "Chlorate(III)"},
    {"Chlorate", "ClO3", 1, kMinus, {"Chlorate(V)"}},
    {"Perchlorate", "ClO4", 1, kMinus, {}, "Chlorate(VII)"},
    {"Hypobromite", "BrO", 1, kMinus, {"Bromate(I)"}},
    {"Bromate", "BrO3", 1, kMinus, {"Bromate(V)"}},
    {"Iodate", "IO3", 1, kMinus, {"Iodate(V)"}},
    {"Periodate", "IO4", 1, kMinus, {"Iodate(VII)"}},
    {"Selenate", "SeO4", 2, kMinus},
    {"Selenite", "SeO3", 2, kMinus},
    {"Molybdate", "MoO4", 2, kMinus},
    {"Tungstate", "WO4", 2, kMinus},
};
// clang-format on

// The small letter of a CP437 capital: ASCII's, and the accented ones that
// the school names of the editor's languages begin with.
char LowerAscii(char ch) {
  if (ch >= 'A' && ch <= 'Z') return static_cast<char>(ch - 'A' + 'a');
  switch (static_cast<unsigned char>(ch)) {
    case 0x80:
      return '\x87';  // C cedilla
    case 0x8E:
      return '\x84';  // A diaeresis
    case 0x8F:
      return '\x86';  // A ring
    case 0x90:
      return '\x82';  // E acute
    case 0x92:
      return '\x91';  // AE
    case 0x99:
      return '\x94';  // O diaeresis
    case 0x9A:
      return '\x81';  // U diaeresis
    case 0xA5:
      return '\xA4';  // N tilde
    default:
      return ch;
  }
}

// The language whose school names are offered; none but the table's own
// until the editor names one.
std::string schoolLanguage;

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameIonName(text.substr(0, prefix.size()), prefix);
}

bool LessIgnoringCase(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(LowerAscii(x)) < static_cast<unsigned char>(LowerAscii(y));
  });
}

// The names of `ion` that can be stored, its Name first.
std::vector<std::string_view> StorableNames(const TReferenceIon& ion) {
  std::vector<std::string_view> names{ion.Name};
  for (std::string_view other : ion.OtherNames) {
    if (!other.empty()) names.push_back(other);
  }
  if (schoolLanguage.empty()) return names;
  for (const TSchoolName& school : SchoolNames()) {
    if (school.Language != schoolLanguage || school.Ion != ion.Name) continue;
    // A school name that is one of the table's own is offered once.
    if (std::none_of(names.begin(), names.end(),
                     [&](std::string_view name) { return SameIonName(name, school.Name); }))
      names.push_back(school.Name);
  }
  return names;
}

void AddMatchesOf(const TReferenceIon& ion, std::string_view prefix,
                  std::vector<TReferenceMatch>& matches) {
  bool nameOffered = false;
  for (std::string_view name : StorableNames(ion)) {
    if (!StartsWithIgnoringCase(name, prefix)) continue;
    matches.push_back({&ion, name});
    nameOffered = nameOffered || name == ion.Name;
  }
  // A long name cannot be stored: it offers the form of it that fits.
  if (!nameOffered && !ion.LongName.empty() && StartsWithIgnoringCase(ion.LongName, prefix))
    matches.push_back({&ion, ion.Name});
}

}  // namespace

void UseSchoolNamesOf(std::string_view language) {
  schoolLanguage = language.substr(0, language.find_first_of("_.@"));
}

std::span<const TReferenceIon> ReferenceIons() {
  return kReferenceIons;
}

bool SameIonName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

TReferenceMatch FindReferenceName(std::string_view name) {
  for (const TReferenceIon& ion : kReferenceIons) {
    for (std::string_view known : StorableNames(ion)) {
      if (SameIonName(known, name)) return {&ion, known};
    }
  }
  return {};
}

const TReferenceIon* FindReferenceIon(std::string_view name) {
  return FindReferenceName(name).Ion;
}

std::vector<TReferenceMatch> MatchReferenceIons(std::string_view prefix) {
  std::vector<TReferenceMatch> matches;
  if (prefix.empty()) return matches;
  for (const TReferenceIon& ion : kReferenceIons) AddMatchesOf(ion, prefix, matches);
  std::stable_sort(matches.begin(), matches.end(),
                   [](const TReferenceMatch& a, const TReferenceMatch& b) {
                     return LessIgnoringCase(a.Name, b.Name);
                   });
  return matches;
}

bool AgreesWithReference(const TReferenceIon& ion, std::string_view symbol, int valence,
                         bool positive) {
  return symbol == ion.Symbol && valence == ion.Valence && positive == ion.Positive;
}

std::string ChargeText(int valence, bool positive) {
  return std::to_string(valence) + (positive ? "+" : "-");
}
