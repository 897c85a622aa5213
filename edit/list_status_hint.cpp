// The texts of the list editor's status line.
#include "edit/list_status_hint.h"

#include <algorithm>

namespace {

// The entry as a note names it, cut to `room` characters where it can be.
std::string NamedEntry(std::string_view entry, bool quoted, int room) {
  constexpr std::string_view kCut = "...";
  constexpr int kShortest = 8;  // an entry cut shorter says nothing
  std::string shown(entry);
  if (shown.empty()) shown = quoted ? "" : "(no name)";
  const int fits = std::max(kShortest, room - (quoted ? 2 : 0));
  if (static_cast<int>(shown.size()) > fits)
    shown = shown.substr(0, static_cast<size_t>(fits) - kCut.size()) + std::string(kCut);
  return quoted ? "\"" + shown + "\"" : shown;
}

}  // namespace

std::string ListStatusHint(const TListTitle& title, std::string_view entry, int room) {
  const std::string shown = entry.empty() ? std::string("(no entries)") : std::string(entry);
  std::string hint = title.Name + " (" + title.Purpose + "): " + shown;
  if (title.Purpose.empty() || static_cast<int>(hint.size()) > room)
    hint = title.Name + ": " + shown;
  return hint;
}

std::string IonStatusText(const TIon& ion) {
  return std::string(StrOf(ion.Name.get())) + ", " + std::string(StrOf(ion.Symbol.get())) +
         ", valence " + std::to_string(ion.Valence) + (ion.Flag != 0 ? ", positive" : ", negative");
}

std::string ChangeNote(TChangeKind kind, bool undone, std::string_view entry, bool quoted,
                       int width) {
  std::string before, after;
  if (!undone) {
    after = " deleted. Alt-Backspace brings it back.";
  } else if (kind == TChangeKind::Deleted) {
    after = " is back.";
  } else {
    before = kind == TChangeKind::Added ? "The addition of " : "The edit of ";
    after = " is undone.";
  }
  const int room = width - static_cast<int>(before.size() + after.size());
  return before + NamedEntry(entry, quoted, room) + after;
}
