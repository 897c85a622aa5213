// Locating CLUB.DTA: the DOS find-first in the current directory, then the
// framework's file dialog.
#include "app/locate_data_file.h"

#include <dirent.h>

#include <cstdint>
#include <memory>
#include <string_view>

#include "data/data_file_name.h"
#include "dos/directory.h"
#include "dos/file_io.h"
#include "dos/io/path_parts.h"
#include "tv/app/program.h"
#include "tv/dialogs/file_dialog.h"
#include "tv/dialogs/file_input_line.h"
#include "tv/dialogs/message_box.h"
#include "tv/platform/cp437.h"
#include "tv/platform/translation.h"

namespace {

constexpr uint16_t kHistoryNumber = 100;
constexpr const char* kWrongFileMessage =
    N_("Requires the file \"CLUB.DTA\" to operate. This file should be in the same directory as "
       "your Molvane Game.");

// `path` as a full path: relative to the current directory when it is not.
std::string FullPath(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  std::string directory;
  if (!DosCurrentDirectory(directory).Ok()) return path;
  if (directory.back() != '/') directory += '/';
  return directory + path;
}

// The folder part of a full path, ending in "/".
std::string FolderPart(const std::string& path) {
  return path.substr(0, path.rfind('/') + 1);
}

// The path of the entry of `folder` named CLUB.DTA (letter case ignored)
// that is a link leading nowhere, to nothing or round in a loop: the
// find-first passes over it, but reading it tells the user why it cannot
// be read. Empty when there is none.
std::string BrokenDataFileLinkIn(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return {};
  std::string found;
  while (const dirent* entry = ::readdir(listing)) {
    if (!IsDataFileName(entry->d_name)) continue;
    const std::string path = folder + entry->d_name;
    if (DosPathKind(path) == TPathKind::BrokenLink) {
      found = path;
      break;
    }
  }
  ::closedir(listing);
  return found;
}

// A folder's CLUB.DTA, or its broken link of that name; empty for none.
std::string DataFileOrBrokenLinkIn(const std::string& folder) {
  std::string found = FindDataFileIn(folder);
  return found.empty() ? BrokenDataFileLinkIn(folder) : found;
}

}  // namespace

std::string LocateDataFile() {
  std::string here = FindDataFileInCurrentDirectory();
  if (!here.empty()) return here;
  std::string directory;
  if (DosCurrentDirectory(directory).Ok()) here = BrokenDataFileLinkIn(directory);
  return here.empty() ? AskForDataFile() : here;
}

std::string LocateDataFile(const std::string& given) {
  if (given.empty()) return LocateDataFile();
  const std::string path = FullPath(given);
  if (DosPathKind(path) == TPathKind::Directory) {
    std::string found = DataFileOrBrokenLinkIn(path);
    return found.empty() ? AskForDataFile(path) : found;
  }
  const std::string folder = FolderPart(path);
  if (!IsDataFileName(LastPartOfPath(path))) {
    MessageBox(Tr(kWrongFileMessage), mfInformation | mfOKButton);
    return AskForDataFile(folder);
  }
  std::string found = FindDataFileIn(folder);
  return found.empty() ? path : found;
}

std::string AskForDataFile() {
  return AskForDataFile({});
}

std::string AskForDataFile(const std::string& folder) {
  if (Application == nullptr || Desktop == nullptr) return {};
  std::unique_ptr<TFileDialog> dialog = Application->ValidView(std::make_unique<TFileDialog>(
      "*.DTA", Tr("Find your Molvane Game"), Tr("~L~ocate the file \"CLUB.DTA\""), fdOpenButton,
      kHistoryNumber));
  if (!dialog) return {};
  if (!folder.empty()) {
    std::string directory = folder;
    if (directory.back() != '/') directory += '/';
    // The focus and the name line as the dialog starts them.
    if (dialog->ChangeDirectory(directory, dialog->WildCard())) {
      dialog->FileName->SetText(Utf8ToCp437(dialog->WildCard()));
      dialog->FileName->Select();
    }
  }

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
    if (IsDataFileName(LastPartOfPath(chosen))) return chosen;
    MessageBox(Tr(kWrongFileMessage), mfInformation | mfOKButton);
  }
}
