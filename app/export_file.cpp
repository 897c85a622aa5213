// The export file: written aside, then renamed into place.
#include "app/export_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "io/file_handle.h"
#include "io/path_parts.h"
#include "lang/text.h"

namespace {

// A name beside `name` that the content is written to first: not to be
// guessed, so that another user of the folder cannot take every one first.
std::string AsideName(const std::string& name) {
  static std::mt19937 random{std::random_device{}()};
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(random()));
  return name + ".export-" + std::to_string(::getpid()) + "-" + digits;
}

TIoStatus WriteAside(TFileSystem& files, int folder, const std::string& aside,
                     std::string_view bytes) {
  TFileHandle file;
  if (TIoStatus made = OpenAt(files, folder, aside,
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666, file);
      !made.Ok())
    return made;
  TIoStatus written = WriteAll(files, file.Fd(), bytes.data(), bytes.size());
  if (written.Ok() && files.Fsync(file.Fd()) != 0) written = TIoStatus::FromErrno(errno);
  if (TIoStatus closed = file.Close(); written.Ok()) written = std::move(closed);
  // A part-written file is worth nothing; it was made by this call.
  if (!written.Ok()) (void)files.UnlinkAt(folder, aside.c_str());
  return written;
}

}  // namespace

bool SomethingAt(TFileSystem& files, const std::string& path) {
  struct stat info {};
  return files.StatAt(AT_FDCWD, path.c_str(), info, false) == 0;
}

std::string WriteExportFile(TFileSystem& files, const std::string& path, std::string_view bytes,
                            bool replace, const std::string& shown) {
  // Every step names the file in the one folder opened here: the folder of
  // a shared class cannot be swapped for a link to another between them.
  TFileHandle folder;
  if (TIoStatus opened = OpenAt(files, AT_FDCWD, FolderOfPath(path),
                                O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0, folder);
      !opened.Ok())
    return FormatText(TrUtf8("Could not write %1$s: %2$s."), {shown, opened.Reason()});
  const std::string name = LastPartOfPath(path);
  std::string aside;
  TIoStatus written = TIoStatus::FromErrno(EEXIST);
  for (int attempt = 0; attempt < 100 && !written.Ok() && written.Errno() == EEXIST; ++attempt) {
    aside = AsideName(name);
    written = WriteAside(files, folder.Fd(), aside, bytes);
  }
  // Every name tried was taken: those files are someone else's, and are
  // left alone. A side file that could not be written is gone already.
  if (!written.Ok() && written.Errno() == EEXIST)
    return FormatText(TrUtf8("Could not write %s: no new file could be made beside it."), {shown});
  if (!written.Ok())
    return FormatText(TrUtf8("Could not write %1$s: %2$s."), {shown, written.Reason()});
  // Without the question asked, a file made at `path` since the look
  // before it (by another user of a shared folder) is never replaced.
  const auto rename = replace ? &TFileSystem::RenameAt : &TFileSystem::RenameNoReplaceAt;
  if ((files.*rename)(folder.Fd(), aside.c_str(), folder.Fd(), name.c_str()) == 0) return {};
  const TIoStatus renamed = TIoStatus::FromErrno(errno);
  (void)files.UnlinkAt(folder.Fd(), aside.c_str());
  if (renamed.Errno() == EEXIST)
    return FormatText(TrUtf8("%s already exists; nothing was written."), {shown});
  return FormatText(TrUtf8("Could not write %1$s: %2$s."), {shown, renamed.Reason()});
}
