// The export file: written aside, then renamed into place.
#include "app/export_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::string Reason(int error) {
  return std::strerror(error);
}

// All of `bytes` to `fd`, then to the disk; 0 or the errno.
int WriteAllAndSync(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done = ::write(fd, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return done < 0 ? errno : EIO;
    bytes.remove_prefix(static_cast<size_t>(done));
  }
  return ::fsync(fd) != 0 ? errno : 0;
}

// The mode a new file gets by the user's umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(022);
  (void)::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

bool SomethingAt(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

std::string WriteExportFile(const std::string& path, std::string_view bytes, bool replace,
                            const std::string& shown) {
  std::vector<char> aside(path.begin(), path.end());
  const char kPattern[] = ".export-XXXXXX";
  aside.insert(aside.end(), kPattern, kPattern + sizeof kPattern);  // with its NUL
  const int fd = ::mkostemp(aside.data(), O_CLOEXEC);
  if (fd < 0) return "Could not write " + shown + ": " + Reason(errno) + ".";
  int error = ::fchmod(fd, NewFileMode()) != 0 ? errno : 0;
  if (error == 0) error = WriteAllAndSync(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0) {
    const unsigned flags = replace ? 0U : RENAME_NOREPLACE;
    if (::renameat2(AT_FDCWD, aside.data(), AT_FDCWD, path.c_str(), flags) != 0) error = errno;
  }
  if (error == 0) return {};
  (void)::unlink(aside.data());
  if (error == EEXIST) return shown + " already exists; nothing was written.";
  return "Could not write " + shown + ": " + Reason(error) + ".";
}
