// Get and set file attributes through the file system's stat and chmod.
#include "dos/attributes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

// Carries file state between POSIX mode bits and DOS attribute bits. Both path functions stat the
// file first: the getter passes its name and mode on to be translated, while the setter alters
// nothing but write bits.
uint8_t DosAttributesOf(const std::string& name, unsigned mode) {
  uint8_t attributes = 0;
  // One write bit for anybody is enough to clear it: 0444 is read-only, 0464 is not.
  if ((mode & 0222) == 0) attributes |= faReadOnly;
  if (S_ISDIR(mode)) attributes |= faDirectory;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attributes |= faHidden;
  return attributes;
}

namespace {

// "/a/.b/" gives ".b"; "/" gives an empty name, which DosAttributesOf accepts.
std::string BaseName(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const size_t slash = trimmed.rfind('/');
  return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

}  // namespace

TDosStatus DosGetAttributes(TFileSystem& files, const std::string& path, uint8_t& attributes) {
  attributes = 0;
  struct stat info;
  if (files.StatAt(AT_FDCWD, path.c_str(), info, true) != 0)
    return TDosStatus::FromErrno(errno, files, path);
  attributes = DosAttributesOf(BaseName(path), info.st_mode);
  return TDosStatus::Success();
}

TDosStatus DosSetAttributes(TFileSystem& files, const std::string& path, uint8_t attributes) {
  struct stat info;
  if (files.StatAt(AT_FDCWD, path.c_str(), info, true) != 0)
    return TDosStatus::FromErrno(errno, files, path);
  mode_t mode = info.st_mode & 07777;
  if (attributes & faReadOnly) {
    mode &= ~static_cast<mode_t>(0222);
  } else if ((mode & 0222) == 0) {
    // 0444 becomes 0644, but 0464 stays, since somebody can already write.
    mode |= S_IWUSR;
  }
  // Without a change there is no chmod, which would fail for a user who does not own the file.
  if (mode == (info.st_mode & 07777)) return TDosStatus::Success();
  if (files.ChmodAt(AT_FDCWD, path.c_str(), mode) != 0) return TDosStatus::FromErrno(errno);
  return TDosStatus::Success();
}
