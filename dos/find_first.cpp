// Find-first over the file system's listing of an open folder.
#include "dos/find_first.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "dos/attributes.h"

namespace {

// The directory is read through once, in find-first, and the admitted entries are kept sorted in
// the search record itself; find-next takes one off that list without going back to the disk. So
// no directory stream stays open between calls, and entries made or removed later do not change a
// running search. A search goes on only with the same record, and a new find-first empties it.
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
      // The last star takes in one more character and matching starts again behind it. For *A and
      // BAA, the first A uses up the pattern with one A left over, so the star grows to BA and the
      // last A matches.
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

namespace {

// The entry `name` of the open folder as a search finds it; false when the
// mask leaves it out or it cannot be looked at (a link that leads nowhere).
bool Found(TFileSystem& files, int folder, const std::string& name, uint8_t attrMask,
           TSearchRec& item) {
  struct stat info;
  if (files.StatAt(folder, name.c_str(), info, true) != 0) return false;
  item.Attr = DosAttributesOf(name, info.st_mode);
  const uint8_t restricting = faHidden | faSysFile | faVolumeID | faDirectory;
  if ((item.Attr & restricting & ~attrMask) != 0) return false;
  item.Name = name;
  item.Size = S_ISDIR(info.st_mode) ? 0 : static_cast<int64_t>(info.st_size);
  item.Time = static_cast<int64_t>(info.st_mtime);
  return true;
}

// The names of the folder `directory` (ending in "/"), with ".." but for the
// root, as DOS lists a folder's parent; the folder open in `folder`.
TDosStatus ListNames(TFileSystem& files, const std::string& directory, int& folder,
                     std::vector<std::string>& names) {
  folder = files.OpenAt(AT_FDCWD, directory.c_str(), O_RDONLY | O_DIRECTORY, 0);
  if (folder < 0) {
    const int error = errno;
    return {error == ENOENT ? int16_t{dosPathNotFound} : DosErrorFromErrno(error), error};
  }
  if (files.ListFolder(folder, names) != 0) {
    const int error = errno;
    (void)files.Close(folder);
    folder = -1;
    return TDosStatus::FromErrno(error);
  }
  if (directory != "/") names.emplace_back("..");
  return TDosStatus::Success();
}

}  // namespace

TDosStatus DosFindFirst(TFileSystem& files, const std::string& pattern, uint8_t attrMask,
                        TSearchRec& rec) {
  rec = TSearchRec{};
  const size_t slash = pattern.rfind('/');
  const std::string directory = slash == std::string::npos ? "./" : pattern.substr(0, slash + 1);
  const std::string namePattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  int folder = -1;
  std::vector<std::string> names;
  if (TDosStatus listed = ListNames(files, directory, folder, names); !listed.Ok()) return listed;
  std::vector<TSearchRec> found;
  for (const std::string& name : names) {
    TSearchRec item;
    if (DosNameMatches(namePattern, name) && Found(files, folder, name, attrMask, item))
      found.push_back(std::move(item));
  }
  (void)files.Close(folder);  // only read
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
  // At the end the record keeps the fields of the last entry given.
  if (rec.Pending.empty()) return {dosNoMoreFiles, 0};
  TSearchRec next = std::move(rec.Pending.back());
  rec.Pending.pop_back();
  rec.Attr = next.Attr;
  rec.Time = next.Time;
  rec.Size = next.Size;
  rec.Name = std::move(next.Name);
  return TDosStatus::Success();
}
