// The texts of the list editor's status line.
#include "edit/list_status_hint.h"

#include <algorithm>
#include <span>

#include "data/ion_reference.h"

namespace {

constexpr int kNoLimit = 1 << 20;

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
  const std::string forms[] = {std::string(entry)};
  return ListStatusHint(title, forms, room);
}

std::string ListStatusHint(const TListTitle& title, std::span<const std::string> entryForms,
                           int room) {
  const std::string_view last = entryForms.empty() ? std::string_view() : entryForms.back();
  const auto shown = [](std::string_view entry) {
    return entry.empty() ? std::string("(no entries)") : std::string(entry);
  };
  const auto fits = [room](const std::string& hint) {
    return static_cast<int>(hint.size()) <= room;
  };
  // The fuller entry first, with the list's purpose where it fits.
  for (const std::string& form : entryForms) {
    std::string hint = title.Name + " (" + title.Purpose + "): " + shown(form);
    if (!title.Purpose.empty() && fits(hint)) return hint;
    hint = title.Name + ": " + shown(form);
    if (fits(hint)) return hint;
  }
  // On a narrow line the entry matters more than the list's name, which the
  // dialog's title gives too.
  for (const std::string& form : entryForms)
    if (fits(shown(form))) return shown(form);
  return title.Name + ": " + shown(last);
}

std::string IonStatusText(const TIon& ion, bool brief) {
  const std::string nameAndSymbol =
      std::string(StrOf(ion.Name.get())) + ", " + std::string(StrOf(ion.Symbol.get()));
  if (brief) return nameAndSymbol + ", " + ChargeText(ion.Valence, ion.Flag != 0);
  return nameAndSymbol + ", valence " + std::to_string(ion.Valence) +
         (ion.Flag != 0 ? ", positive" : ", negative");
}

std::string ChangeNote(TChangeKind kind, bool undone, std::string_view entry, bool quoted,
                       int width) {
  // The forms of each note, the fullest first; a narrow line takes a
  // shorter one rather than cut the entry or the key.
  struct TForm {
    std::string_view before, after;
  };
  static constexpr TForm kDeleted[] = {{"", " deleted. Alt-Backspace brings it back."},
                                       {"", " deleted. Alt-Backspace undoes."},
                                       {"", " deleted."}};
  static constexpr TForm kBack[] = {{"", " is back."}};
  static constexpr TForm kEditUndone[] = {{"The edit of ", " is undone."},
                                          {"Edit of ", " undone."}};
  static constexpr TForm kAddUndone[] = {{"The addition of ", " is undone."},
                                         {"Addition of ", " undone."}};
  std::span<const TForm> forms = kEditUndone;
  if (!undone) {
    forms = kDeleted;
  } else if (kind == TChangeKind::Deleted) {
    forms = kBack;
  } else if (kind == TChangeKind::Added) {
    forms = kAddUndone;
  }
  // The fullest form that shows the entry whole, or at least its first
  // letters; else the shortest, with the entry cut to fit.
  constexpr int kReadable = 16;
  const int whole = static_cast<int>(NamedEntry(entry, quoted, kNoLimit).size());
  const int needed = std::min(whole, kReadable);
  const auto roomIn = [width](const TForm& form) {
    return width - static_cast<int>(form.before.size() + form.after.size());
  };
  const TForm* chosen = &forms.back();
  for (const TForm& form : forms) {
    if (roomIn(form) >= needed) {
      chosen = &form;
      break;
    }
  }
  return std::string(chosen->before) + NamedEntry(entry, quoted, roomIn(*chosen)) +
         std::string(chosen->after);
}
