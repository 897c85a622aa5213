// clubtool check --ions: a line per ion that departs from the reference.
#include "tools/clubtool/ion_check.h"

#include <ostream>

#include "data/ion_reference.h"
#include "tv/platform/cp437.h"
#include "tv/platform/translation.h"

namespace {

// An ion of a file as a chemist writes it: "Sodium Na 2+", as UTF-8. A flag
// byte other than 0 reads as set, as the game takes it.
std::string IonText(std::string_view name, std::string_view symbol, int valence, bool positive) {
  return Cp437ToUtf8(name) + " " + Cp437ToUtf8(symbol) + " " + ChargeText(valence, positive);
}

}  // namespace

void TIonDifferences::ListBegins(TClubList list, const TListHead& head) {
  if (list == TClubList::Ions) ions_ = head.Count;
}

void TIonDifferences::IonRead(int, const TIonRecord& ion) {
  const std::string_view name = ion.Name;
  const std::string_view symbol = ion.Symbol;
  const bool positive = ion.Flag != 0;
  const TReferenceMatch match = FindReferenceName(name);
  const TReferenceIon* reference = match.Ion;
  if (reference == nullptr) return;
  ++known_;
  if (AgreesWithReference(*reference, symbol, ion.Valence, positive)) return;
  ++differing_;
  lines_ += FormatText(TrUtf8("%s: %s is usually %s %s"),
                       {IonText(name, symbol, ion.Valence, positive), Cp437ToUtf8(match.Name),
                        reference->Symbol, ChargeText(reference->Valence, reference->Positive)}) +
            "\n";
}

int TIonDifferences::Write(std::ostream& out, const std::string& fileName) const {
  out << lines_
      << FormatText(
             TrPluralUtf8("%s: %d ion of %d known to the reference, %d differing from it.",
                          "%s: %d ions of %d known to the reference, %d differing from it.",
                          static_cast<unsigned long>(known_)),
             {fileName, std::to_string(known_), std::to_string(ions_), std::to_string(differing_)})
      << "\n";
  return differing_;
}
