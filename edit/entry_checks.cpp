// The checks and notes that ion entry and comment entry share.
#include "edit/entry_checks.h"

#include "data/ion_reference.h"
#include "tv/app/program.h"
#include "tv/dialogs/message_box.h"
#include "tv/menus/status_line.h"
#include "tv/platform/translation.h"
#include "tv/views/commands.h"

// The result is a view into the caller's characters, so it must not outlive them. Tabs are kept.
std::string_view WithoutSurroundingSpaces(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  // For a text of blanks only, `first` is npos, and substr would throw.
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  // " Na " gives first 1 and last 2, so two characters are kept.
  return text.substr(first, last - first + 1);
}

std::string SpacesDroppedNote(const std::vector<std::string>& typed) {
  if (typed.empty()) return "";
  // The fields named as a list: "a", "b" and "c".
  std::string named = "\"" + typed[0] + "\"";
  for (size_t i = 1; i < typed.size(); ++i) {
    const std::string quoted = "\"" + typed[i] + "\"";
    // Each round wraps what is joined so far; only the last text takes "and".
    named = FormatText(i + 1 == typed.size() ? Tr("%s and %s") : Tr("%s, %s"), {named, quoted});
  }
  return FormatText(Tr("The spaces around %s were dropped."), {named});
}

bool DifferOnlyInCase(std::string_view a, std::string_view b) {
  return a != b && SameIonName(a, b);
}

bool AskWithNoAsDefault(std::string_view question) {
  // Any result other than cmYes counts as No.
  return MessageBox(question, mfConfirmation | mfYesButton | mfNoButton | mfNoIsDefault) == cmYes;
}

bool AddBesideCaseTwin(std::string_view held, std::string_view typed) {
  return AskWithNoAsDefault(
      FormatText(Tr("The list holds \"%s\". Add \"%s\" as well?"), {held, typed}));
}

void TellOnStatusLine(std::string_view note) {
  // EditIon passes "" when no spaces were dropped; that must not reach ShowNote.
  if (StatusLine != nullptr && !note.empty()) StatusLine->ShowNote(note);
}
