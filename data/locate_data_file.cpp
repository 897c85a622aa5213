// Locating CLUB.DTA: the DOS find-first in the current directory, then the
// framework's file dialog.
#include "data/locate_data_file.h"

#include <memory>

#include "dos/directory.h"
#include "dos/find_first.h"
#include "tv/app/program.h"
#include "tv/dialogs/file_dialog.h"
#include "tv/dialogs/message_box.h"

namespace {

constexpr uint8_t kAnyAttribute = 0x3F;  // read-only, hidden, system, volume, directory, archive
constexpr uint16_t kHistoryNumber = 100;
constexpr std::string_view kWrongFileMessage =
    "Requires the file \"CLUB.DTA\" to operate. This file should be in the same directory as "
    "your Molvane Game.";

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string_view NamePart(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool IsDataFileName(std::string_view name) {
  // The whole name counts: a name cut to the 8.3 form first would take
  // CLUB.DTAX for CLUB.DTA.
  if (name.size() != kDataFileName.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (Upper(name[i]) != kDataFileName[i]) return false;
  return true;
}

std::string LocateDataFile() {
  TSearchRec found;
  std::string directory;
  if (DosFindFirst(std::string(kDataFileName), kAnyAttribute, found).Ok() &&
      DosCurrentDirectory(directory).Ok()) {
    if (directory.empty() || directory.back() != '/') directory += '/';
    return directory + found.Name;
  }
  return AskForDataFile();
}

std::string AskForDataFile() {
  if (Application == nullptr || Desktop == nullptr) return {};
  std::unique_ptr<TFileDialog> dialog = Application->ValidView(std::make_unique<TFileDialog>(
      "*.DTA", "Find your Molvane Game", "~L~ocate the file \"CLUB.DTA\"", fdOpenButton, kHistoryNumber));
  if (!dialog) return {};

  for (;;) {
    if (Desktop->ExecView(dialog.get()) == cmCancel) {
      Application->PutEvent(TEvent::Command(cmQuit));
      return {};
    }
    // The dialog gives the name as the directory holds it when such an
    // entry exists, else as typed; either way the letter case is free. The
    // file is the one the user named, in the directory typed with it: the
    // dialog's own directory would name another file, or none.
    std::string chosen = dialog->GetFileName();
    if (IsDataFileName(NamePart(chosen))) return chosen;
    MessageBox(kWrongFileMessage, mfInformation | mfOKButton);
  }
}
