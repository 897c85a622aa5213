// The texts of the list editor's status line.
#include "edit/list_status_hint.h"

std::string ListStatusHint(const TListTitle& title, std::string_view entry, int room) {
  const std::string shown = entry.empty() ? std::string("(no entries)") : std::string(entry);
  std::string hint = title.Name + " (" + title.Purpose + "): " + shown;
  // Only the long form is measured, so the short one may still exceed `room`. "First comments
  // (after a right answer): Well done!" takes 49 characters; at room 48 it becomes "First
  // comments: Well done!", 26 characters.
  if (title.Purpose.empty() || static_cast<int>(hint.size()) > room)
    hint = title.Name + ": " + shown;
  return hint;
}

std::string IonStatusText(const TIon& ion) {
  return std::string(StrOf(ion.Name.get())) + ", " + std::string(StrOf(ion.Symbol.get())) +
         ", valence " + std::to_string(ion.Valence) + (ion.Flag != 0 ? ", positive" : ", negative");
}
