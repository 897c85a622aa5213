// Directory listings and path resolving for the file dialog, over the DOS
// find-first service.
#include "tv/dialogs/file_entries.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "dos/attributes.h"
#include "dos/directory.h"
#include "dos/find_first.h"
#include "tv/platform/cp437.h"
#include "tv/platform/translation.h"
#include "tv/views/draw_buffer.h"

namespace {

// Lists a directory as filtered, sorted entries, and splits typed text into a directory and a last
// part. Names on disk are converted to CP437 for display and comparison, and typed CP437 is
// converted back before it touches the file system. ReadDirectoryEntries filters and sorts what
// the DOS search yields. ResolveTypedPath walks the typed text from left to right, and ResolvePart
// looks each part up in the directory formed by the parts before it, so that order matters. No
// state is kept between calls.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpCase(a[i]) != UpCase(b[i])) return false;
  }
  return true;
}

// Name order: letter case ignored, then the bytes, so "a" and "A" keep a
// fixed order.
bool NameBefore(const TFileEntry& a, const TFileEntry& b) {
  const size_t common = std::min(a.Shown.size(), b.Shown.size());
  for (size_t i = 0; i < common; ++i) {
    // Unsigned, because CP437 letters from 128 up would be negative as signed chars and sort
    // before the ASCII ones.
    const auto x = static_cast<unsigned char>(UpCase(a.Shown[i]));
    const auto y = static_cast<unsigned char>(UpCase(b.Shown[i]));
    if (x != y) return x < y;
  }
  // A name that begins the other one comes first: "read" before "README".
  if (a.Shown.size() != b.Shown.size()) return a.Shown.size() < b.Shown.size();
  return a.Name < b.Name;
}

// Sort key: files 0, directories 1, ".." 2. Parent is tested first because ".." may carry the
// directory flag too.
int Group(const TFileEntry& entry) {
  return entry.Parent ? 2 : (entry.Directory ? 1 : 0);
}

// Links are not followed, so a link whose target is gone still counts as existing. A failed stat
// for whatever reason counts as absent.
bool Exists(TFileSystem& files, const std::string& path) {
  struct stat info;
  return files.StatAt(AT_FDCWD, path.c_str(), info, false) == 0;
}

// One part of a typed path, as it stands in `prefix` (a directory ending in
// "/"): the entry of that name, else the one of that name with other letter
// case, else the part as typed.
std::string ResolvePart(TFileSystem& files, const std::string& prefix, std::string_view typedPart) {
  std::string asTyped = Cp437ToUtf8(typedPart);
  // An exact match wins before the search starts: with both "Readme" and "README" on disk, typing
  // "README" gives that very entry.
  if (IsWildCard(typedPart) || Exists(files, prefix + asTyped)) return asTyped;
  TSearchRec rec;
  // When the search fails at once, the loop is skipped and the part stays as typed, which lets the
  // name of a new file through.
  for (TDosStatus status = DosFindFirst(files, prefix + "*", faAnyFile, rec); status.Ok();
       status = DosFindNext(rec)) {
    if (rec.Name != ".." && SameIgnoringCase(Utf8ToCp437(rec.Name), typedPart)) return rec.Name;
  }
  return asTyped;
}

// The result ends in "/", as ResolvePart needs of its prefix: no parts give "/", and {"home", "a"}
// give "/home/a/".
std::string Join(const std::vector<std::string>& parts) {
  std::string path = "/";
  for (const std::string& part : parts) path += part + "/";
  return path;
}

}  // namespace

bool IsWildCard(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

bool IsDirectoryPath(TFileSystem& files, const std::string& path) {
  struct stat info;
  return files.StatAt(AT_FDCWD, path.c_str(), info, true) == 0 && S_ISDIR(info.st_mode);
}

std::string CurrentDirectory(TFileSystem& files) {
  std::string directory;
  if (!DosCurrentDirectory(files, directory).Ok() || directory.empty() || directory.front() != '/')
    return "/";
  if (directory.back() != '/') directory += '/';
  return directory;
}

TDirectoryListing ReadDirectoryEntries(TFileSystem& files, const std::string& directory,
                                       const std::string& wildCard) {
  TDirectoryListing listing;
  TSearchRec rec;
  // Searches for "*" and not for the wildcard, so that sub-directories are found whatever the
  // wildcard is; files are matched against it in the loop below.
  TDosStatus status =
      DosFindFirst(files, directory + "*", faReadOnly | faDirectory | faArchive, rec);
  // Finding nothing is no error: such a directory gives an empty listing with Ok set.
  if (!status.Ok() && status.Code != dosNoMoreFiles) {
    const std::string shown = Utf8ToCp437(directory);
    listing.Message = status.Code == dosPathNotFound
                          ? FormatText(Tr("The directory %s does not exist."), {shown})
                          : FormatText(Tr("Cannot read the directory %s: %s."),
                                       {shown, Utf8ToCp437(status.Message())});
    return listing;
  }
  for (; status.Ok(); status = DosFindNext(rec)) {
    TFileEntry entry;
    entry.Name = rec.Name;
    entry.Shown = Utf8ToCp437(rec.Name);
    entry.Directory = (rec.Attr & faDirectory) != 0;
    entry.Parent = rec.Name == "..";
    entry.Size = rec.Size;
    entry.Time = rec.Time;
    // With "*.txt" a directory "src" stays in the list, so the user can still enter it.
    if (!entry.Directory && !DosNameMatches(wildCard, rec.Name)) continue;
    listing.Entries.push_back(std::move(entry));
  }
  std::sort(listing.Entries.begin(), listing.Entries.end(),
            [](const TFileEntry& a, const TFileEntry& b) {
              if (Group(a) != Group(b)) return Group(a) < Group(b);
              return NameBefore(a, b);
            });
  listing.Ok = true;
  return listing;
}

TTypedPath ResolveTypedPath(TFileSystem& files, const std::string& directory,
                            std::string_view typed) {
  std::vector<std::string> parts;
  if (typed.empty() || typed.front() != '/') {
    // Relative: from the parts of the directory, which is already resolved.
    std::string_view rest = directory;
    while (!rest.empty()) {
      const size_t slash = rest.find('/');
      const std::string_view part = rest.substr(0, slash);
      // "/home/a/" splits into "", "home" and "a"; the empty piece before the first slash is
      // dropped.
      if (!part.empty()) parts.emplace_back(part);
      // Must leave here: npos + 1 wraps to 0, so nothing would be removed and the loop would not
      // end.
      if (slash == std::string_view::npos) break;
      rest.remove_prefix(slash + 1);
    }
  }
  // The last part is a name (or wildcard) unless the text ends in "/",
  // ".", ".." or is empty.
  bool endsInName = false;
  size_t start = 0;
  for (;;) {
    const size_t slash = typed.find('/', start);
    const std::string_view part =
        typed.substr(start, slash == std::string_view::npos ? slash : slash - start);
    // Reset for each part, so only the last one decides; in "sub/" that is the empty part after
    // the slash.
    endsInName = false;
    if (part == "..") {
      // Goes up by the text alone, without asking the disk where a link leads. At the root ".."
      // has no effect.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(ResolvePart(files, Join(parts), part));
      endsInName = slash == std::string_view::npos;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  TTypedPath result;
  if (endsInName) {
    // There is a last part here, since endsInName is set only just after one was pushed.
    result.Name = std::move(parts.back());
    parts.pop_back();
  }
  result.Directory = Join(parts);
  return result;
}
