// The texts of the list editor's status line.
#include "edit/list_status_hint.h"

#include <algorithm>
#include <span>

#include "data/ion_reference.h"
#include "tv/platform/translation.h"

namespace {

constexpr int kNoLimit = 1 << 20;

// The entry as a note names it, cut to `room` characters where it can be.
std::string NamedEntry(std::string_view entry, bool quoted, int room) {
  constexpr std::string_view kCut = "...";
  constexpr int kShortest = 8;  // an entry cut shorter says nothing
  std::string shown(entry);
  if (shown.empty()) shown = quoted ? "" : Tr("(no name)");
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
    return entry.empty() ? Tr("(no entries)") : std::string(entry);
  };
  const auto fits = [room](const std::string& hint) {
    return static_cast<int>(hint.size()) <= room;
  };
  // The fuller entry first, with the list's purpose where it fits.
  for (const std::string& form : entryForms) {
    // TRANSLATORS: the list's name, what it is for, and its focused entry.
    std::string hint = FormatText(Tr("%s (%s): %s"), {title.Name, title.Purpose, shown(form)});
    if (!title.Purpose.empty() && fits(hint)) return hint;
    hint = FormatText(Tr("%s: %s"), {title.Name, shown(form)});
    if (fits(hint)) return hint;
  }
  // On a narrow line the entry matters more than the list's name, which the
  // dialog's title gives too.
  for (const std::string& form : entryForms)
    if (fits(shown(form))) return shown(form);
  return FormatText(Tr("%s: %s"), {title.Name, shown(last)});
}

std::string IonStatusText(const TIon& ion, bool brief) {
  const std::string name(StrOf(ion.Name.get()));
  const std::string symbol(StrOf(ion.Symbol.get()));
  // TRANSLATORS: an ion's name, symbol and charge ("Sulfate, SO4, 2-").
  if (brief)
    return FormatText(Tr("%s, %s, %s"), {name, symbol, ChargeText(ion.Valence, ion.Flag != 0)});
  return FormatText(
      ion.Flag != 0 ? Tr("%s, %s, valence %s, positive") : Tr("%s, %s, valence %s, negative"),
      {name, symbol, std::to_string(ion.Valence)});
}

std::string ChangeNote(TChangeKind kind, bool undone, std::string_view entry, bool quoted,
                       int width) {
  // The forms of each note, the fullest first; a narrow line takes a
  // shorter one rather than cut the entry or the key.
  // Each form is a sentence whose "%s" is the entry.
  using TForm = const char*;
  static constexpr TForm kDeleted[] = {N_("%s deleted. Alt-Backspace brings it back."),
                                       N_("%s deleted. Alt-Backspace undoes."), N_("%s deleted.")};
  static constexpr TForm kBack[] = {N_("%s is back.")};
  static constexpr TForm kEditUndone[] = {N_("The edit of %s is undone."),
                                          N_("Edit of %s undone.")};
  static constexpr TForm kAddUndone[] = {N_("The addition of %s is undone."),
                                         N_("Addition of %s undone.")};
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
  // The room a form leaves for the entry: the width but its own text.
  const auto roomIn = [width](const std::string& form) {
    return width - static_cast<int>(FormatText(form, {}).size());
  };
  std::string chosen = Tr(forms.back());
  for (TForm form : forms) {
    if (std::string translated = Tr(form); roomIn(translated) >= needed) {
      chosen = std::move(translated);
      break;
    }
  }
  return FormatText(chosen, {NamedEntry(entry, quoted, roomIn(chosen))});
}
