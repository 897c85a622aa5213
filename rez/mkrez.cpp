// mkrez: writes ED.REZ, the resource file of the editor, to the path given.
// The file is written beside its target, flushed to the disk and renamed
// over it only when it is complete, and then the folder is flushed too, so
// that neither a failed run nor a crash leaves a damaged ED.REZ; nobody but
// its owner may write it.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <iostream>
#include <memory>
#include <string>

#include "edit/register_editor_types.h"
#include "io/file_handle.h"
#include "io/file_system.h"
#include "io/path_parts.h"
#include "io/visible_text.h"
#include "rez/ed_resources.h"
#include "tv/objects/buf_stream.h"
#include "tv/objects/resource_file.h"

namespace {

// The permissions the editor asks of an ED.REZ: nobody but its owner may
// write it.
constexpr mode_t kResourceMode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;

// "cannot WHAT PATH: REASON", the path shown escaped as every outside text.
std::string Failure(const std::string& what, const std::string& path, int error) {
  return "cannot " + what + " " + VisibleText(path) + ": " + TIoStatus::FromErrno(error).Reason();
}

// Writes the resources into `path`, created (or emptied) with the
// permissions the editor asks for whatever the umask, and flushed to the
// disk; a link in its place is not followed.
bool WriteResources(TFileSystem& files, const std::string& path, std::string& error) {
  const int fd = files.OpenAt(AT_FDCWD, path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW,
                              kResourceMode);
  if (fd < 0) {
    error = Failure("create", path, errno);
    return false;
  }
  auto stream = std::make_unique<TBufStream>(files, fd, 1024);  // closes fd from now on
  TBufStream* file = stream.get();
  if (files.Fchmod(fd, kResourceMode) != 0) {
    error = Failure("set the permissions of", path, errno);
    return false;
  }
  TResourceFile resources(std::move(stream));
  for (const TEdResource& resource : MakeEdResources()) {
    if (!resources.Put(resource.View.get(), resource.Key)) {
      error = "cannot store " + std::string(resource.Key);
      return false;
    }
  }
  resources.Flush();
  if (file->Status == stOk && files.Fsync(fd) != 0) {
    error = Failure("flush", path, errno);
    return false;
  }
  file->Close();
  if (file->Status != stOk) {
    error = "cannot write " + VisibleText(path) + " (stream status " +
            std::to_string(file->Status) + ")";
    return false;
  }
  return true;
}

// Puts the complete `partial` in the place of `target` and flushes the
// folder, so that the new name is on the disk too.
bool Replace(TFileSystem& files, const std::string& partial, const std::string& target,
             std::string& error) {
  if (files.RenameAt(AT_FDCWD, partial.c_str(), AT_FDCWD, target.c_str()) != 0) {
    error = Failure("rename " + VisibleText(partial) + " to", target, errno);
    return false;
  }
  TFileHandle held;
  TIoStatus flushed =
      OpenAt(files, AT_FDCWD, FolderOfPath(target), O_RDONLY | O_DIRECTORY, 0, held);
  if (flushed.Ok() && files.Fsync(held.Fd()) != 0) flushed = TIoStatus::FromErrno(errno);
  if (!flushed.Ok()) {
    error = "cannot flush the folder of " + VisibleText(target) + ": " + flushed.Reason();
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: mkrez OUTPUT\n";
    return 2;
  }
  // Every kind a resource holds, registered as the editor registers them.
  RegisterEditorTypes();

  TFileSystem& files = RealFileSystem();
  const std::string target = argv[1];
  const std::string partial = target + ".partial";
  std::string error;
  if (!WriteResources(files, partial, error)) {
    (void)files.UnlinkAt(AT_FDCWD, partial.c_str());
    std::cerr << "mkrez: " << error << "\n";
    return 1;
  }
  if (!Replace(files, partial, target, error)) {
    (void)files.UnlinkAt(AT_FDCWD, partial.c_str());  // none left once renamed
    std::cerr << "mkrez: " << error << "\n";
    return 1;
  }
  return 0;
}
