// Locating CLUB.DTA: the DOS find-first in the current directory, then the
// framework's file dialog.
#include "app/locate_data_file.h"

#include <fcntl.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "data/data_file_name.h"
#include "dos/directory.h"
#include "dos/file_io.h"
#include "io/path_parts.h"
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
std::string FullPath(TFileSystem& files, const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  std::string directory;
  if (!DosCurrentDirectory(files, directory).Ok()) return path;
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
std::string BrokenDataFileLinkIn(TFileSystem& files, std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  const int listing = files.OpenAt(AT_FDCWD, folder.c_str(), O_RDONLY | O_DIRECTORY, 0);
  if (listing < 0) return {};
  std::vector<std::string> names;
  const bool listed = files.ListFolder(listing, names) == 0;
  (void)files.Close(listing);  // only read
  if (!listed) return {};
  for (const std::string& name : names) {
    if (IsDataFileName(name) && DosPathKind(files, folder + name) == TPathKind::BrokenLink)
      return folder + name;
  }
  return {};
}

// A folder's CLUB.DTA, or its broken link of that name; empty for none.
std::string DataFileOrBrokenLinkIn(TFileSystem& files, const std::string& folder) {
  std::string found = FindDataFileIn(files, folder);
  return found.empty() ? BrokenDataFileLinkIn(files, folder) : found;
}

}  // namespace

std::string LocateDataFile(TFileSystem& files) {
  std::string here = FindDataFileInCurrentDirectory(files);
  if (!here.empty()) return here;
  std::string directory;
  if (DosCurrentDirectory(files, directory).Ok()) here = BrokenDataFileLinkIn(files, directory);
  return here.empty() ? AskForDataFile(files) : here;
}

std::string LocateDataFile(TFileSystem& files, const std::string& given) {
  if (given.empty()) return LocateDataFile(files);
  const std::string path = FullPath(files, given);
  if (DosPathKind(files, path) == TPathKind::Directory) {
    std::string found = DataFileOrBrokenLinkIn(files, path);
    return found.empty() ? AskForDataFile(files, path) : found;
  }
  const std::string folder = FolderPart(path);
  if (!IsDataFileName(LastPartOfPath(path))) {
    MessageBox(Tr(kWrongFileMessage), mfInformation | mfOKButton);
    return AskForDataFile(files, folder);
  }
  std::string found = FindDataFileIn(files, folder);
  return found.empty() ? path : found;
}

std::string AskForDataFile(TFileSystem& files) {
  return AskForDataFile(files, {});
}

std::string AskForDataFile(TFileSystem& files, const std::string& folder) {
  if (Application == nullptr || Desktop == nullptr) return {};
  std::unique_ptr<TFileDialog> dialog = Application->ValidView(std::make_unique<TFileDialog>(
      "*.DTA", Tr("Find your Molvane Game"), Tr("~L~ocate the file \"CLUB.DTA\""), fdOpenButton,
      kHistoryNumber, files));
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
