// The names that German, Dutch and French school books give the reference
// ions, offered as other names in the teacher's language. Each is a name of
// the ion its row names by its English Name, fits the ion dialog (12
// characters) and is written in CP437, as the data file holds names:
// "\x84" is a, "\x82" e and "\x8A" e with their accents, "\x90" a capital E
// with an acute one.
#include "data/ion_school_names.h"

namespace {

// clang-format off
constexpr TSchoolName kSchoolNames[] = {
    // German.
    {"de", "Wasserstoff", "Hydrogen"}, {"de", "Natrium", "Sodium"}, {"de", "Kalium", "Potassium"},
    {"de", "C\x84sium", "Caesium"}, {"de", "Silber", "Silver"}, {"de", "Kupfer(I)", "Copper(I)"},
    {"de", "Kupfer(II)", "Copper(II)"}, {"de", "Zink", "Zinc"}, {"de", "Eisen(II)", "Iron(II)"},
    {"de", "Eisen(III)", "Iron(III)"}, {"de", "Blei(II)", "Lead(II)"}, {"de", "Blei(IV)", "Lead(IV)"},
    {"de", "Zinn(II)", "Tin(II)"}, {"de", "Zinn(IV)", "Tin(IV)"}, {"de", "Chrom(II)", "Chromium(II)"},
    {"de", "Chrom(III)", "Chromium III"}, {"de", "Mangan(II)", "Manganese II"},
    {"de", "Kobalt(II)", "Cobalt(II)"}, {"de", "Kobalt(III)", "Cobalt(III)"},
    {"de", "Bismut(III)", "Bismuth(III)"}, {"de", "Hydrid", "Hydride"}, {"de", "Fluorid", "Fluoride"},
    {"de", "Chlorid", "Chloride"}, {"de", "Bromid", "Bromide"}, {"de", "Iodid", "Iodide"},
    {"de", "Jodid", "Iodide"}, {"de", "Oxid", "Oxide"}, {"de", "Sulfid", "Sulfide"},
    {"de", "Selenid", "Selenide"}, {"de", "Nitrid", "Nitride"}, {"de", "Phosphid", "Phosphide"},
    {"de", "Hydroxid", "Hydroxide"}, {"de", "Peroxid", "Peroxide"}, {"de", "Hyperoxid", "Superoxide"},
    {"de", "Nitrat", "Nitrate"}, {"de", "Nitrit", "Nitrite"}, {"de", "Azid", "Azide"},
    {"de", "Amid", "Amide"}, {"de", "Sulfat", "Sulfate"}, {"de", "Sulfit", "Sulfite"},
    {"de", "Thiosulfat", "Thiosulfate"}, {"de", "Carbonat", "Carbonate"},
    {"de", "Karbonat", "Carbonate"}, {"de", "Phosphat", "Phosphate"}, {"de", "Arsenat", "Arsenate"},
    {"de", "Arsenit", "Arsenite"}, {"de", "Borat", "Borate"}, {"de", "Silicat", "Silicate"},
    {"de", "Silikat", "Silicate"}, {"de", "Acetat", "Acetate"}, {"de", "Ethanoat", "Acetate"},
    {"de", "Formiat", "Formate"}, {"de", "Oxalat", "Oxalate"}, {"de", "Tartrat", "Tartrate"},
    {"de", "Citrat", "Citrate"}, {"de", "Cyanid", "Cyanide"}, {"de", "Cyanat", "Cyanate"},
    {"de", "Thiocyanat", "Thiocyanate"}, {"de", "Permanganat", "Permanganate"},
    {"de", "Manganat", "Manganate"}, {"de", "Chromat", "Chromate"}, {"de", "Dichromat", "Dichromate"},
    {"de", "Hypochlorit", "Hypochlorite"}, {"de", "Chlorit", "Chlorite"}, {"de", "Chlorat", "Chlorate"},
    {"de", "Perchlorat", "Perchlorate"}, {"de", "Hypobromit", "Hypobromite"},
    {"de", "Bromat", "Bromate"}, {"de", "Iodat", "Iodate"}, {"de", "Periodat", "Periodate"},
    {"de", "Selenat", "Selenate"}, {"de", "Selenit", "Selenite"}, {"de", "Molybdat", "Molybdate"},
    {"de", "Wolframat", "Tungstate"},
    // Dutch.
    {"nl", "Waterstof", "Hydrogen"}, {"nl", "Natrium", "Sodium"}, {"nl", "Kalium", "Potassium"},
    {"nl", "Zilver", "Silver"}, {"nl", "Koper(I)", "Copper(I)"}, {"nl", "Koper(II)", "Copper(II)"},
    {"nl", "Goud(I)", "Gold(I)"}, {"nl", "Goud(III)", "Gold(III)"}, {"nl", "Zink", "Zinc"},
    {"nl", "IJzer(II)", "Iron(II)"}, {"nl", "IJzer(III)", "Iron(III)"}, {"nl", "Lood(II)", "Lead(II)"},
    {"nl", "Lood(IV)", "Lead(IV)"}, {"nl", "Kwik(I)", "Mercury(I)"}, {"nl", "Kwik(II)", "Mercury(II)"},
    {"nl", "Chroom(II)", "Chromium(II)"}, {"nl", "Chroom(III)", "Chromium III"},
    {"nl", "Mangaan(II)", "Manganese II"}, {"nl", "Kobalt(II)", "Cobalt(II)"},
    {"nl", "Kobalt(III)", "Cobalt(III)"}, {"nl", "Nikkel(II)", "Nickel(II)"},
    {"nl", "Nikkel", "Nickel(II)"}, {"nl", "Bismut(III)", "Bismuth(III)"}, {"nl", "Jodide", "Iodide"},
    {"nl", "Fosfide", "Phosphide"}, {"nl", "Nitraat", "Nitrate"}, {"nl", "Nitriet", "Nitrite"},
    {"nl", "Sulfaat", "Sulfate"}, {"nl", "Sulfiet", "Sulfite"}, {"nl", "Thiosulfaat", "Thiosulfate"},
    {"nl", "Carbonaat", "Carbonate"}, {"nl", "Fosfaat", "Phosphate"}, {"nl", "Arsenaat", "Arsenate"},
    {"nl", "Arseniet", "Arsenite"}, {"nl", "Boraat", "Borate"}, {"nl", "Silicaat", "Silicate"},
    {"nl", "Acetaat", "Acetate"}, {"nl", "Ethanoaat", "Acetate"}, {"nl", "Formiaat", "Formate"},
    {"nl", "Methanoaat", "Formate"}, {"nl", "Oxalaat", "Oxalate"}, {"nl", "Tartraat", "Tartrate"},
    {"nl", "Citraat", "Citrate"}, {"nl", "Cyanaat", "Cyanate"}, {"nl", "Thiocyanaat", "Thiocyanate"},
    {"nl", "Permanganaat", "Permanganate"}, {"nl", "Manganaat", "Manganate"},
    {"nl", "Chromaat", "Chromate"}, {"nl", "Dichromaat", "Dichromate"},
    {"nl", "Hypochloriet", "Hypochlorite"}, {"nl", "Chloriet", "Chlorite"},
    {"nl", "Chloraat", "Chlorate"}, {"nl", "Perchloraat", "Perchlorate"},
    {"nl", "Hypobromiet", "Hypobromite"}, {"nl", "Bromaat", "Bromate"}, {"nl", "Jodaat", "Iodate"},
    {"nl", "Perjodaat", "Periodate"}, {"nl", "Selenaat", "Selenate"}, {"nl", "Seleniet", "Selenite"},
    {"nl", "Molybdaat", "Molybdate"}, {"nl", "Wolframaat", "Tungstate"},
    // French.
    {"fr", "Hydrog\x8Ane", "Hydrogen"}, {"fr", "C\x82sium", "Caesium"}, {"fr", "Argent", "Silver"},
    {"fr", "Cuivre(I)", "Copper(I)"}, {"fr", "Cuivre(II)", "Copper(II)"}, {"fr", "Or(I)", "Gold(I)"},
    {"fr", "Or(III)", "Gold(III)"}, {"fr", "B\x82ryllium", "Beryllium"},
    {"fr", "Magn\x82sium", "Magnesium"}, {"fr", "Baryum", "Barium"}, {"fr", "Fer(II)", "Iron(II)"},
    {"fr", "Fer(III)", "Iron(III)"}, {"fr", "Plomb(II)", "Lead(II)"}, {"fr", "Plomb(IV)", "Lead(IV)"},
    {"fr", "\x90tain(II)", "Tin(II)"}, {"fr", "\x90tain(IV)", "Tin(IV)"},
    {"fr", "Mercure(I)", "Mercury(I)"}, {"fr", "Mercure(II)", "Mercury(II)"},
    {"fr", "Chrome(II)", "Chromium(II)"}, {"fr", "Chrome(III)", "Chromium III"},
    {"fr", "Hydrure", "Hydride"}, {"fr", "Fluorure", "Fluoride"}, {"fr", "Chlorure", "Chloride"},
    {"fr", "Bromure", "Bromide"}, {"fr", "Iodure", "Iodide"}, {"fr", "Oxyde", "Oxide"},
    {"fr", "Sulfure", "Sulfide"}, {"fr", "S\x82l\x82niure", "Selenide"}, {"fr", "Nitrure", "Nitride"},
    {"fr", "Phosphure", "Phosphide"}, {"fr", "Hydroxyde", "Hydroxide"}, {"fr", "Peroxyde", "Peroxide"},
    {"fr", "Superoxyde", "Superoxide"}, {"fr", "Azoture", "Azide"}, {"fr", "Amidure", "Amide"},
    {"fr", "Ars\x82niate", "Arsenate"}, {"fr", "Ars\x82nite", "Arsenite"},
    {"fr", "Ac\x82tate", "Acetate"}, {"fr", "\x90thanoate", "Acetate"}, {"fr", "Formiate", "Formate"},
    {"fr", "M\x82thanoate", "Formate"}, {"fr", "Cyanure", "Cyanide"},
    {"fr", "S\x82l\x82niate", "Selenate"}, {"fr", "S\x82l\x82nite", "Selenite"},
};
// clang-format on

}  // namespace

// StorableNames in data/ion_reference.cpp walks these rows from first to last and keeps those
// whose Language equals the chosen code and whose Ion equals the reference ion's Name. Both are
// compared exactly, so a row must spell Ion as the reference table does: "Chromium III", not its
// LongName "Chromium(III)". A row with another spelling would match no ion and its name would not
// be offered, without an error. Languages are stored as the bare code, since "de_AT" is cut to
// "de" before the comparison. "Natrium" therefore needs a row under "de" and another under "nl".
std::span<const TSchoolName> SchoolNames() {
  // The span takes its length from the array, so a new row needs no count changed, and it stays
  // valid for the whole run because the array is static and its names are string literals. Row
  // order matters within an ion: with "de", Iodide gets "Iodid" before "Jodid". When adding names,
  // note that a \x escape takes in each hex digit after it. "C\x84sium" works because s is not
  // one, but an accented letter followed by a to f or a digit needs the literal split in two.
  return kSchoolNames;
}
