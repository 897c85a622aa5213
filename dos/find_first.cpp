// Find-first over opendir/readdir.
#include "dos/find_first.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "dos/attributes.h"

namespace {

char Fold(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool Matches(const char* pattern, const char* name) {
  // Iterative match with backtracking on the last star.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name != '\0') {
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == '?' || (*pattern != '\0' && Fold(*pattern) == Fold(*name))) {
      ++pattern;
      ++name;
    } else if (star != nullptr) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

}  // namespace

bool DosNameMatches(const std::string& pattern, const std::string& name) {
  if (pattern == "*.*") return true;
  // Patterns separated by ";" match a name that any of them matches.
  for (size_t start = 0;;) {
    const size_t end = pattern.find(';', start);
    const std::string part = pattern.substr(start, end - start);
    if (!part.empty() && Matches(part.c_str(), name.c_str())) return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

TDosStatus DosFindFirst(const std::string& pattern, uint8_t attrMask, TSearchRec& rec) {
  rec = TSearchRec{};
  const size_t slash = pattern.rfind('/');
  const std::string directory = slash == std::string::npos ? "./" : pattern.substr(0, slash + 1);
  const std::string namePattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) {
    const int error = errno;
    return {error == ENOENT ? int16_t{dosPathNotFound} : DosErrorFromErrno(error), error};
  }
  const bool isRoot = directory == "/";
  std::vector<TSearchRec> found;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || (name == ".." && isRoot)) continue;
    if (!DosNameMatches(namePattern, name)) continue;
    struct stat info;
    if (::stat((directory + name).c_str(), &info) != 0) continue;  // a dangling link
    TSearchRec item;
    item.Attr = DosAttributesOf(name, info.st_mode);
    const uint8_t restricting = faHidden | faSysFile | faVolumeID | faDirectory;
    if ((item.Attr & restricting & ~attrMask) != 0) continue;
    item.Name = name;
    item.Size = S_ISDIR(info.st_mode) ? 0 : static_cast<int64_t>(info.st_size);
    item.Time = static_cast<int64_t>(info.st_mtime);
    found.push_back(std::move(item));
  }
  ::closedir(dir);
  std::sort(found.begin(), found.end(), [&](const TSearchRec& a, const TSearchRec& b) {
    const bool aExact = a.Name == namePattern, bExact = b.Name == namePattern;
    if (aExact != bExact) return aExact;
    return a.Name < b.Name;
  });
  if (found.empty()) return {dosNoMoreFiles, 0};
  std::reverse(found.begin(), found.end());  // taken from the back
  rec.Pending = std::move(found);
  return DosFindNext(rec);
}

TDosStatus DosFindNext(TSearchRec& rec) {
  if (rec.Pending.empty()) return {dosNoMoreFiles, 0};
  TSearchRec next = std::move(rec.Pending.back());
  rec.Pending.pop_back();
  rec.Attr = next.Attr;
  rec.Time = next.Time;
  rec.Size = next.Size;
  rec.Name = std::move(next.Name);
  return TDosStatus::Success();
}
