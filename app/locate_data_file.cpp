// Locating CLUB.DTA: the DOS find-first in the current directory, then the
// framework's file dialog.
#include "app/locate_data_file.h"

#include <cstdint>
#include <memory>
#include <string_view>

#include "data/data_file_name.h"
#include "tv/app/program.h"
#include "tv/dialogs/file_dialog.h"
#include "tv/dialogs/message_box.h"

namespace {

constexpr uint16_t kHistoryNumber = 100;
constexpr std::string_view kWrongFileMessage =
    "Requires the file \"CLUB.DTA\" to operate. This file should be in the same directory as "
    "your Molvane Game.";

std::string_view NamePart(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string LocateDataFile() {
  std::string here = FindDataFileInCurrentDirectory();
  if (!here.empty()) return here;
  return AskForDataFile();
}

std::string AskForDataFile() {
  if (Application == nullptr || Desktop == nullptr) return {};
  std::unique_ptr<TFileDialog> dialog = Application->ValidView(std::make_unique<TFileDialog>(
      "*.DTA", "Find your Molvane Game", "~L~ocate the file \"CLUB.DTA\"", fdOpenButton,
      kHistoryNumber));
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
