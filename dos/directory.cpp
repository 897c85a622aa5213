// The current directory, as the file system reports it.
#include "dos/directory.h"

#include <cerrno>

TDosStatus DosCurrentDirectory(TFileSystem& files, std::string& directory) {
  if (files.CurrentFolder(directory) != 0) {
    directory.clear();
    return TDosStatus::FromErrno(errno);
  }
  return TDosStatus::Success();
}
