// What the file dialog knows of the file system it is given, in one place: the entries
// of a directory that a wildcard admits, and the resolving of what the user
// typed (a name, a directory, a path or a wildcard) against the dialog's
// directory. Names on disk are bytes as the system keeps them (UTF-8 as a
// rule); the dialog shows and the user types CP437, so every entry carries
// both forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "io/file_system.h"

/// One entry of a directory listing.
struct TFileEntry {
  std::string Name;   // as the directory holds it
  std::string Shown;  // the name in CP437, as shown and typed
  bool Directory = false;
  bool Parent = false;  // the ".." entry
  int64_t Size = 0;
  int64_t Time = 0;  // modification time, seconds since 1970
};

/// A directory's listing, or why there is none.
struct [[nodiscard]] TDirectoryListing {
  bool Ok = false;
  /// A sentence for the user (CP437) when not Ok.
  std::string Message;
  /// Files matching the wildcard by name (letter case ignored), then the
  /// sub-directories, then "..": each group in name order. Hidden entries
  /// (dot-names) are left out.
  std::vector<TFileEntry> Entries;
};

/// Lists `directory` (a full path ending in "/") with `wildCard` (a DOS
/// pattern, "*" and "?").
TDirectoryListing ReadDirectoryEntries(TFileSystem& files, const std::string& directory,
                                       const std::string& wildCard);

/// What the user typed, resolved: the directory it names (a full path
/// ending in "/") and the last part (a name, a wildcard, or empty when the
/// text names a directory only: "sub/", "..", "/").
struct TTypedPath {
  std::string Directory;
  std::string Name;
};

/// Resolves CP437 `typed` against `directory` (a full path ending in "/"):
/// relative texts start from it, "." and ".." are taken by their names, and
/// every part is given as it stands on disk when an entry of that name
/// exists with other letter case (else as typed).
TTypedPath ResolveTypedPath(TFileSystem& files, const std::string& directory,
                            std::string_view typed);

/// Whether a name holds the wildcard characters "*" or "?".
bool IsWildCard(std::string_view name);
/// Whether `path` names a directory (following symbolic links).
bool IsDirectoryPath(TFileSystem& files, const std::string& path);
/// The current directory, ending in "/"; "/" when it cannot be told.
std::string CurrentDirectory(TFileSystem& files);
