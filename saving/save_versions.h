// Earlier versions of a data file: every save keeps the content it
// replaces in the user's private state folder (saving/state_folder.h), under
// "versions", a folder per file named by the hash of its real path. A
// version is trusted as a journal is: a regular file of the effective user
// that nobody else may write, found without following links, whole by its
// length and hash, and naming the very file it was kept for. The last
// kMaxVersions of each file are kept, within kMaxVersionBytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "io/file_system.h"
#include "io/io_status.h"

constexpr size_t kMaxVersions = 30;
constexpr uint64_t kMaxVersionBytes = uint64_t{100} << 20;

struct TSavedVersion {
  /// Its name in the file's versions folder.
  std::string Name;
  /// When the save that replaced it was made (seconds since 1970, UTC).
  int64_t Time = 0;
  uint64_t Size = 0;
};

/// Keeps `bytes`, what the file at `realPath` holds before a save replaces
/// it, as its newest version, at the time `now`; then drops the oldest
/// beyond kMaxVersions, or while all of them together exceed
/// kMaxVersionBytes. The state folder and its versions folders are made
/// as needed.
/// `kept`, when given, gets the version's name, for DropVersion.
TIoStatus KeepVersion(TFileSystem& files, const std::string& realPath, std::string_view bytes,
                      int64_t now, std::string* kept = nullptr);

/// Removes the version `name` of the file at `realPath` again: the save it
/// was kept for replaced nothing.
void DropVersion(TFileSystem& files, const std::string& realPath, const std::string& name);

/// The same for what the open file `fd` holds now, copied block by block:
/// at most kMaxVersionBytes (EFBIG beyond, and nothing is kept).
TIoStatus KeepVersionOf(TFileSystem& files, int fd, const std::string& realPath, int64_t now,
                        std::string* kept = nullptr);

/// The versions kept for the file at `realPath`, newest first; none when
/// there is no state folder yet. A version that is not trusted or not
/// whole is passed over.
TIoStatus ListVersions(TFileSystem& files, const std::string& realPath,
                       std::vector<TSavedVersion>& versions);

/// The content of `version` of the file at `realPath`, checked again.
TIoStatus ReadVersion(TFileSystem& files, const std::string& realPath, const TSavedVersion& version,
                      std::string& bytes);
