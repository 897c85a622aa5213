// Paths cut into folder and name.
#include "io/path_parts.h"

#include <cerrno>

// Cuts a path at its last slash, so "/a/b" gives "/a" and "b" while "a/" gives "a" and an empty
// name, and sorts creation errors.
std::string FolderOfPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string LastPartOfPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool RefusesNewFiles(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}
