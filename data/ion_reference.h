// The reference of the ions a school chemistry course uses: for each its
// name, symbol, valence and sign, and the other names teachers give it. The
// editor offers these while a name is typed and questions an entry that
// departs from them; nothing of it is written to the data file unless the
// teacher chooses it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// One ion of the reference. Every name, and the symbol, fits the ion
/// dialog (12 and 7 characters, plain ASCII, which CP437 shares).
struct TReferenceIon {
  std::string_view Name;
  std::string_view Symbol;
  int16_t Valence = 0;
  bool Positive = false;
  /// Other spellings and older or IUPAC names of the same ion; unused
  /// places are empty.
  std::array<std::string_view, 3> OtherNames{};
  /// A name too long for the data file, for which Name is the form that
  /// fits ("Hydrogen carbonate" for "Bicarbonate"); empty when there is
  /// none. It is matched while typing but never stored.
  std::string_view LongName{};
};

/// A name of the reference that a typed prefix matches, and the ion it
/// names. `Name` is what choosing it puts into the name field.
struct TReferenceMatch {
  const TReferenceIon* Ion = nullptr;
  std::string_view Name;
};

/// Offers, beside the table's names, the school names that the books of
/// `language` give the ions ("de", "nl", "fr"; "de_AT" counts as "de"), in
/// the look-ups below. A language without school names, or none, leaves
/// the table's own names.
void UseSchoolNamesOf(std::string_view language);

/// Every ion of the reference, in the order of the table.
std::span<const TReferenceIon> ReferenceIons();

/// Whether two names are equal but for the case of letters: the ASCII ones
/// and the accented CP437 capitals (E acute, A diaeresis...).
bool SameIonName(std::string_view a, std::string_view b);

/// The ion that `name` is a name of (its Name or one of its OtherNames,
/// ignoring the case of letters), with that name as the table spells it;
/// Ion is nullptr when the reference does not know the name.
TReferenceMatch FindReferenceName(std::string_view name);

/// FindReferenceName's ion alone.
const TReferenceIon* FindReferenceIon(std::string_view name);

/// The names that start with `prefix` (ignoring case), one entry per name
/// that can be stored, ordered by that name ignoring case; a match of a
/// LongName offers the ion's Name. Nothing for an empty prefix.
std::vector<TReferenceMatch> MatchReferenceIons(std::string_view prefix);

/// Whether an ion with `symbol`, `valence` and sign `positive` is what the
/// reference says of `ion`. Symbols are compared exactly: Co is not CO.
bool AgreesWithReference(const TReferenceIon& ion, std::string_view symbol, int valence,
                         bool positive);

/// "2+" or "3-": the valence and the sign as a chemist writes a charge.
std::string ChargeText(int valence, bool positive);
