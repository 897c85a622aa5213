// The checks and notes that ion entry and comment entry share.
#include "edit/entry_checks.h"

#include "data/ion_reference.h"
#include "tv/app/program.h"
#include "tv/dialogs/message_box.h"
#include "tv/menus/status_line.h"
#include "tv/views/commands.h"

std::string_view WithoutSurroundingSpaces(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string SpacesDroppedNote(const std::vector<std::string>& typed) {
  if (typed.empty()) return "";
  std::string note = "The spaces around ";
  for (size_t i = 0; i < typed.size(); ++i) {
    if (i > 0) note += i + 1 == typed.size() ? " and " : ", ";
    note += "\"" + typed[i] + "\"";
  }
  return note + " were dropped.";
}

bool DifferOnlyInCase(std::string_view a, std::string_view b) {
  return a != b && SameIonName(a, b);
}

bool AskWithNoAsDefault(std::string_view question) {
  return MessageBox(question, mfConfirmation | mfYesButton | mfNoButton | mfNoIsDefault) == cmYes;
}

bool AddBesideCaseTwin(std::string_view held, std::string_view typed) {
  return AskWithNoAsDefault("The list holds \"" + std::string(held) + "\". Add \"" +
                            std::string(typed) + "\" as well?");
}

void TellOnStatusLine(std::string_view note) {
  if (StatusLine != nullptr && !note.empty()) StatusLine->ShowNote(note);
}
