// The data file's name: the whole name compared without regard to letter
// case, and the DOS find-first in a folder.
#include "data/data_file_name.h"

#include <cstddef>
#include <cstdint>

#include "dos/directory.h"
#include "dos/find_first.h"

namespace {

constexpr uint8_t kAnyAttribute = 0x3F;  // read-only, hidden, system, volume, directory, archive

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

bool IsDataFileName(std::string_view name) {
  // The whole name counts: a name cut to the 8.3 form first would take
  // CLUB.DTAX for CLUB.DTA.
  if (name.size() != kDataFileName.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (Upper(name[i]) != kDataFileName[i]) return false;
  return true;
}

std::string FindDataFileIn(TFileSystem& files, const std::string& folder) {
  std::string directory = folder;
  if (directory.empty() || directory.back() != '/') directory += '/';
  TSearchRec found;
  if (!DosFindFirst(files, directory + std::string(kDataFileName), kAnyAttribute, found).Ok())
    return {};
  return directory + found.Name;
}

std::string FindDataFileInCurrentDirectory(TFileSystem& files) {
  std::string directory;
  if (!DosCurrentDirectory(files, directory).Ok()) return {};
  return FindDataFileIn(files, directory);
}
