// The reference of school ions: a few rows every course book agrees on, every
// row fitting the data file, and the look-ups by name and by prefix.
#include "data/ion_reference.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/ion.h"
#include "data/ion_school_names.h"
#include "tv/objects/memory_stream.h"

namespace {

constexpr size_t kMaxName = 12;   // the ion dialog's name field
constexpr size_t kMaxSymbol = 7;  // and its symbol field

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& ch : lower) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return lower;
}

// Printable ASCII only: the same bytes in CP437, and no control byte.
bool IsPlainText(std::string_view text) {
  for (char ch : text) {
    if (ch < 32 || ch > 126) return false;
  }
  return true;
}

std::vector<std::string> NamesOf(const std::vector<TReferenceMatch>& matches) {
  std::vector<std::string> names;
  names.reserve(matches.size());
  for (const TReferenceMatch& match : matches) names.emplace_back(match.Name);
  return names;
}

TEST(IonReferenceTest, PinsTheIonsEveryCourseBookAgreesOn) {
  struct Case {
    const char* name;
    const char* symbol;
    int valence;
    bool positive;
  };
  const Case cases[] = {
      {"Sodium", "Na", 1, true},      {"Sulfate", "SO4", 2, false},
      {"Ammonium", "NH4", 1, true},   {"Iron(III)", "Fe", 3, true},
      {"Phosphate", "PO4", 3, false}, {"Iron(II)", "Fe", 2, true},
      {"Hydroxide", "OH", 1, false},  {"Bicarbonate", "HCO3", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TReferenceIon* ion = FindReferenceIon(c.name);
    ASSERT_NE(ion, nullptr);
    EXPECT_EQ(ion->Name, c.name);
    EXPECT_EQ(ion->Symbol, c.symbol);
    EXPECT_EQ(ion->Valence, c.valence);
    EXPECT_EQ(ion->Positive, c.positive);
  }
  EXPECT_GE(ReferenceIons().size(), 90u);
}

TEST(IonReferenceTest, EveryRowFitsTheFileAndNamesOneIonOnly) {
  std::set<std::string> seen;
  for (const TReferenceIon& ion : ReferenceIons()) {
    SCOPED_TRACE(std::string(ion.Name));
    EXPECT_FALSE(ion.Symbol.empty());
    EXPECT_LE(ion.Symbol.size(), kMaxSymbol);
    EXPECT_TRUE(IsPlainText(ion.Symbol));
    EXPECT_GE(ion.Valence, 1);
    EXPECT_LE(ion.Valence, 4);
    std::vector<std::string_view> names{ion.Name};
    for (std::string_view other : ion.OtherNames) {
      if (!other.empty()) names.push_back(other);
    }
    for (std::string_view name : names) {
      EXPECT_LE(name.size(), kMaxName) << name;
      EXPECT_TRUE(IsPlainText(name)) << name;
      EXPECT_TRUE(name.front() != ' ' && name.back() != ' ') << name;
      // A name that stood for two ions could not be questioned, nor offered
      // with one meaning.
      EXPECT_TRUE(seen.insert(Lower(name)).second) << name << " names two ions";
    }
    // A long name is there only because it does not fit.
    if (!ion.LongName.empty()) {
      EXPECT_GT(ion.LongName.size(), kMaxName);
    }

    // Stored and read back, the row is the same ion.
    TMemoryStream stream;
    TIon(ion.Name, ion.Symbol, ion.Valence, ion.Positive).Store(stream);
    stream.Seek(0);
    const TIon back(stream);
    EXPECT_EQ(StrOf(back.Name.get()), ion.Name);
    EXPECT_EQ(StrOf(back.Symbol.get()), ion.Symbol);
    EXPECT_EQ(back.Valence, ion.Valence);
    EXPECT_EQ(back.Flag, ion.Positive ? 1 : 0);
  }
}

TEST(IonReferenceTest, FindsAnIonByAnyOfItsNamesIgnoringCase) {
  const TReferenceIon* sulfate = FindReferenceIon("Sulfate");
  ASSERT_NE(sulfate, nullptr);
  EXPECT_EQ(FindReferenceIon("SULPHATE"), sulfate);
  EXPECT_EQ(FindReferenceIon("sulphate"), sulfate);
  EXPECT_EQ(FindReferenceIon("Ferrous"), FindReferenceIon("Iron(II)"));
  EXPECT_EQ(FindReferenceIon("Ethanoate"), FindReferenceIon("Acetate"));
  EXPECT_EQ(FindReferenceIon("H-carbonate"), FindReferenceIon("Bicarbonate"));
  // Only whole names count, and a long name is never stored, so never found.
  EXPECT_EQ(FindReferenceIon("Sulf"), nullptr);
  EXPECT_EQ(FindReferenceIon("Sodium "), nullptr);
  EXPECT_EQ(FindReferenceIon("Hydrogen carbonate"), nullptr);
  EXPECT_EQ(FindReferenceIon(""), nullptr);
  EXPECT_EQ(FindReferenceIon("Unobtainium"), nullptr);
}

TEST(IonReferenceTest, OffersTheNamesAPrefixStartsInOrder) {
  struct Case {
    const char* prefix;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"sulf", {"Sulfate", "Sulfide", "Sulfite"}},
      {"SULPH", {"Sulphate", "Sulphide", "Sulphite"}},
      {"Ferr", {"Ferric", "Ferricyanide", "Ferrocyanide", "Ferrous"}},
      // A long name offers the form that fits, once.
      {"hydrogen c", {"Bicarbonate"}},
      {"Dihydrogen", {"H2-phosphate"}},
      {"Bisulf", {"Bisulfate", "Bisulfide", "Bisulfite"}},
      {"", {}},
      {"Sulfatex", {}},
      {"Zz", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    EXPECT_EQ(NamesOf(MatchReferenceIons(c.prefix)), c.names);
  }
  const std::vector<TReferenceMatch> sulph = MatchReferenceIons("Sulphate");
  ASSERT_EQ(sulph.size(), 1u);
  EXPECT_EQ(sulph[0].Ion, FindReferenceIon("Sulfate"));
}

TEST(IonReferenceTest, AgreesOnlyWithTheSameSymbolValenceAndSign) {
  const TReferenceIon& sodium = *FindReferenceIon("Sodium");
  EXPECT_TRUE(AgreesWithReference(sodium, "Na", 1, true));
  EXPECT_FALSE(AgreesWithReference(sodium, "Na", 2, true));
  EXPECT_FALSE(AgreesWithReference(sodium, "Na", 1, false));
  EXPECT_FALSE(AgreesWithReference(sodium, "NA", 1, true));
  EXPECT_FALSE(AgreesWithReference(sodium, "Na ", 1, true));
  EXPECT_EQ(ChargeText(2, false), "2-");
  EXPECT_EQ(ChargeText(1, true), "1+");
}

}  // namespace

// The school names of each language: each fits the file, is shown in CP437
// without a control byte, and names the one ion its row says; none is the
// name of another ion in the table or in another language.
TEST(IonSchoolNamesTest, EachNamesItsOwnIonAndFitsTheFile) {
  std::map<std::string, std::string_view> ionOf;  // a name ignoring case, and its ion's Name
  for (const TReferenceIon& ion : ReferenceIons()) {
    ionOf[Lower(ion.Name)] = ion.Name;
    for (std::string_view other : ion.OtherNames)
      if (!other.empty()) ionOf[Lower(other)] = ion.Name;
  }
  std::set<std::string> languages;
  for (const TSchoolName& school : SchoolNames()) {
    SCOPED_TRACE(std::string(school.Language) + " " + std::string(school.Name));
    languages.insert(std::string(school.Language));
    EXPECT_LE(school.Name.size(), kMaxName);
    for (char ch : school.Name) EXPECT_GE(static_cast<unsigned char>(ch), 32);
    ASSERT_NE(FindReferenceIon(school.Ion), nullptr) << "no ion is named " << school.Ion;
    EXPECT_EQ(FindReferenceIon(school.Ion)->Name, school.Ion);
    const auto [at, added] = ionOf.emplace(Lower(school.Name), school.Ion);
    EXPECT_EQ(at->second, school.Ion) << "names two ions";
  }
  EXPECT_EQ(languages, (std::set<std::string>{"de", "fr", "nl"}));
}

// The teacher's language adds its school names to the look-ups, and only its.
TEST(IonSchoolNamesTest, TheLanguageChosenAddsItsNamesToTheLookUps) {
  struct {
    const char* language;
    const char* typed;
    const char* found;  // nullptr: not known
    const char* ion;
  } const cases[] = {
      {"", "Natrium", nullptr, nullptr},
      {"en", "Natrium", nullptr, nullptr},
      {"de", "natrium", "Natrium", "Sodium"},
      {"de_AT.UTF-8", "SULFAT", "Sulfat", "Sulfate"},
      {"de", "Sulfaat", nullptr, nullptr},
      {"nl", "sulfaat", "Sulfaat", "Sulfate"},
      {"nl", "ijzer(iii)", "IJzer(III)", "Iron(III)"},
      {"fr", "chlorure", "Chlorure", "Chloride"},
      // An accented capital matches its small letter.
      {"fr", "\x82tain(II)", "\x90tain(II)", "Tin(II)"},
      {"fr", "Sodium", "Sodium", "Sodium"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.typed);
    UseSchoolNamesOf(c.language);
    const TReferenceMatch match = FindReferenceName(c.typed);
    if (c.found == nullptr) {
      EXPECT_EQ(match.Ion, nullptr);
      continue;
    }
    ASSERT_NE(match.Ion, nullptr);
    EXPECT_EQ(match.Name, c.found);
    EXPECT_EQ(match.Ion->Name, c.ion);
  }
  UseSchoolNamesOf("de");
  std::vector<std::string> offered;
  for (const TReferenceMatch& match : MatchReferenceIons("sulf")) offered.emplace_back(match.Name);
  EXPECT_EQ(offered, (std::vector<std::string>{"Sulfat", "Sulfate", "Sulfid", "Sulfide", "Sulfit",
                                               "Sulfite"}));
  UseSchoolNamesOf("");
}
