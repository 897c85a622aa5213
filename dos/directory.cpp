// The current directory through getcwd, with a buffer as long as it needs.
#include "dos/directory.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

TDosStatus DosCurrentDirectory(std::string& directory) {
  directory.clear();
  std::vector<char> buffer(256);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return TDosStatus::FromErrno(errno);
    buffer.resize(buffer.size() * 2);
  }
  directory = buffer.data();
  return TDosStatus::Success();
}
