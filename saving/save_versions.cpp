// The versions folder: a version a file, its header and then its bytes.
#include "saving/save_versions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cstdio>

#include "io/file_handle.h"
#include "lang/text.h"
#include "saving/block_hash.h"
#include "saving/state_folder.h"

namespace {

constexpr char kVersionsFolder[] = "versions";
constexpr std::string_view kVersionMagic = "clubed version 1\n";
constexpr size_t kMaxVersionHeader = 8192;
constexpr std::string_view kVersionSuffix = ".ver";
// A version's name: its number in ten digits, then the suffix.
constexpr size_t kSequenceDigits = 10;
constexpr int64_t kLastSequence = 9'999'999'999;

std::string HexOf(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, value);
  return text;
}

std::string FolderNameOf(const std::string& realPath) {
  return HexOf(HashOfBytes(realPath.data(), realPath.size()));
}

// The path as its header line holds it: a line break in it (any byte may
// be in a name) would end the line, so it is written "\n", and "\" as
// "\\"; any other path stays as it is.
std::string HeaderPath(const std::string& realPath) {
  std::string line;
  for (const char c : realPath) {
    if (c == '\\') {
      line += "\\\\";
    } else if (c == '\n') {
      line += "\\n";
    } else {
      line += c;
    }
  }
  return line;
}

// A version's header: what it was kept for, when, and how long and whole.
// The numbers have fixed widths, so that a header written before its
// content can be written again, the same length, once the content is known.
std::string HeaderOf(const std::string& realPath, int64_t now, uint64_t size, uint64_t hash) {
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "size %020" PRIu64 "\nhash %016" PRIx64 "\n\n", size,
                hash);
  return std::string(kVersionMagic) + "path " + HeaderPath(realPath) + "\ntime " +
         std::to_string(now) + "\n" + numbers;
}

// Opens (making it, 0700, when `create`) the folder `name` in `parent`,
// trusted only as the user's own that nobody else may write.
TIoStatus OpenOwnFolder(TFileSystem& files, int parent, const char* name, bool create,
                        TFileHandle& folder) {
  if (create && files.MkdirAt(parent, name, 0700) != 0 && errno != EEXIST)
    return TIoStatus::FromErrno(errno);
  const auto notOwn = [] {
    return TIoStatus::Failed(TrMessage("the versions folder is not the user's own"));
  };
  if (TIoStatus opened =
          OpenAt(files, parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0, folder);
      !opened.Ok())
    // A link or a file in the folder's place is never followed or used.
    return opened.Errno() == ELOOP || opened.Errno() == ENOTDIR ? notOwn() : opened;
  struct stat info {};
  if (files.Stat(folder.Fd(), info) != 0) return TIoStatus::FromErrno(errno);
  if (info.st_uid != ::geteuid() || (info.st_mode & 022) != 0) return notOwn();
  return TIoStatus::Done();
}

TIoStatus OpenFileVersions(TFileSystem& files, const std::string& realPath, bool create,
                           TFileHandle& state, TFileHandle& versions, TFileHandle& folder) {
  if (TIoStatus opened = OpenStateFolder(files, create, state); !opened.Ok()) return opened;
  if (TIoStatus opened = OpenOwnFolder(files, state.Fd(), kVersionsFolder, create, versions);
      !opened.Ok())
    return opened;
  return OpenOwnFolder(files, versions.Fd(), FolderNameOf(realPath).c_str(), create, folder);
}

// The sequence number a version's name holds, or -1: only a name as a
// save writes it, so that no stray name sets the next number out of range.
int64_t SequenceOf(const std::string& name) {
  if (name.size() != kSequenceDigits + kVersionSuffix.size() || !name.ends_with(kVersionSuffix))
    return -1;
  int64_t number = -1;
  const char* end = name.data() + kSequenceDigits;
  if (!std::all_of(name.data(), end, [](char c) { return c >= '0' && c <= '9'; })) return -1;
  const auto [at, fault] = std::from_chars(name.data(), end, number);
  return fault == std::errc() && at == end ? number : -1;
}

std::string NameOf(int64_t sequence) {
  char text[32];
  std::snprintf(text, sizeof text, "%010" PRId64 "%s", sequence, kVersionSuffix.data());
  return text;
}

struct TVersionFile {
  std::string Name;
  int64_t Sequence = 0;
  uint64_t Bytes = 0;  // on disk, header and all
};

// The version files of `folder`, by their names alone, oldest first.
std::vector<TVersionFile> VersionFiles(TFileSystem& files, int folder) {
  std::vector<std::string> names;
  std::vector<TVersionFile> found;
  if (files.ListFolder(folder, names) != 0) return found;
  for (std::string& name : names) {
    const int64_t sequence = SequenceOf(name);
    if (sequence < 0) continue;
    struct stat info {};
    if (files.StatAt(folder, name.c_str(), info, false) != 0 || !S_ISREG(info.st_mode)) continue;
    found.push_back({std::move(name), sequence, static_cast<uint64_t>(info.st_size)});
  }
  std::sort(found.begin(), found.end(),
            [](const TVersionFile& a, const TVersionFile& b) { return a.Sequence < b.Sequence; });
  return found;
}

// Drops the oldest versions beyond the count or the size allowed.
void DropOldest(TFileSystem& files, int folder) {
  std::vector<TVersionFile> kept = VersionFiles(files, folder);
  uint64_t total = 0;
  for (const TVersionFile& file : kept) total += file.Bytes;
  size_t first = 0;
  while (first < kept.size() && (kept.size() - first > kMaxVersions || total > kMaxVersionBytes)) {
    (void)files.UnlinkAt(folder, kept[first].Name.c_str());
    total -= kept[first].Bytes;
    ++first;
  }
}

// All of the open file `fd`, at most `limit` bytes; EFBIG beyond.
TIoStatus ReadAllOf(TFileSystem& files, int fd, uint64_t limit, std::string& bytes) {
  bytes.clear();
  char block[65536];
  for (;;) {
    const ssize_t got = files.PRead(fd, block, sizeof block, static_cast<off_t>(bytes.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return TIoStatus::FromErrno(errno);
    if (got == 0) return TIoStatus::Done();
    if (bytes.size() + static_cast<size_t>(got) > limit) return TIoStatus::FromErrno(EFBIG);
    bytes.append(block, static_cast<size_t>(got));
  }
}

// The value of the header line "key value", or empty.
std::string_view HeaderValue(std::string_view header, std::string_view key) {
  const std::string line = "\n" + std::string(key) + " ";
  const size_t at = header.find(line);
  if (at == std::string_view::npos) return {};
  const size_t start = at + line.size();
  const size_t end = header.find('\n', start);
  return header.substr(start, end == std::string_view::npos ? end : end - start);
}

template <class Number>
bool NumberOf(std::string_view text, Number& number, int base = 10) {
  const auto [at, fault] = std::from_chars(text.data(), text.data() + text.size(), number, base);
  return !text.empty() && fault == std::errc() && at == text.data() + text.size();
}

// Reads and checks the version file `name`: trusted, whole, kept for
// `realPath`. Gives its time and content.
TIoStatus ReadVersionFile(TFileSystem& files, int folder, const std::string& name,
                          const std::string& realPath, TSavedVersion& version,
                          std::string& content) {
  TFileHandle file;
  if (TIoStatus opened =
          OpenAt(files, folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0, file);
      !opened.Ok())
    return opened;
  struct stat info {};
  if (files.Stat(file.Fd(), info) != 0) return TIoStatus::FromErrno(errno);
  if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 022) != 0)
    return TIoStatus::Failed(TrMessage("the version is not the user's own"));
  std::string all;
  if (TIoStatus read = ReadAllOf(files, file.Fd(), kMaxVersionBytes + kMaxVersionHeader, all);
      !read.Ok())
    return read;
  const size_t end = all.find("\n\n");
  if (!all.starts_with(kVersionMagic) || end == std::string::npos || end > kMaxVersionHeader)
    return TIoStatus::Failed(TrMessage("the version has no header"));
  // From the magic line's end to the blank line, both line breaks in.
  const size_t headerStart = kVersionMagic.size() - 1;
  const std::string_view header = std::string_view(all).substr(headerStart, end + 1 - headerStart);
  uint64_t size = 0, hash = 0;
  int64_t time = 0;
  content = all.substr(end + 2);
  if (HeaderValue(header, "path") != HeaderPath(realPath) ||
      !NumberOf(HeaderValue(header, "time"), time) ||
      !NumberOf(HeaderValue(header, "size"), size) ||
      !NumberOf(HeaderValue(header, "hash"), hash, 16) || size != content.size() ||
      hash != HashOfBytes(content.data(), content.size()))
    return TIoStatus::Failed(TrMessage("the version is not whole"));
  version = {name, time, size};
  return TIoStatus::Done();
}

}  // namespace

namespace {

// Makes the next version file of `folder`, exclusively: another save of the
// file may take a number at once.
TIoStatus NewVersionFile(TFileSystem& files, int folder, TFileHandle& file, std::string& name) {
  const std::vector<TVersionFile> before = VersionFiles(files, folder);
  for (int64_t sequence = before.empty() ? 1 : before.back().Sequence + 1;; ++sequence) {
    if (sequence > kLastSequence)
      return TIoStatus::Failed(
          TrMessage("the versions folder has no number left for another version"));
    name = NameOf(sequence);
    TIoStatus made = OpenAt(files, folder, name,
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600, file);
    if (made.Ok() || made.Errno() != EEXIST) return made;
  }
}

// Copies what `fd` holds after the header into `file`, block by block, for
// its length and hash; the header is written again with them.
TIoStatus CopyContent(TFileSystem& files, int fd, int file, std::string header,
                      const std::string& realPath, int64_t now) {
  TBlockHash hash;
  uint64_t size = 0;
  std::vector<char> block(size_t{1} << 20);
  for (;;) {
    const ssize_t got = files.PRead(fd, block.data(), block.size(), static_cast<off_t>(size));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return TIoStatus::FromErrno(errno);
    if (got == 0) break;
    if (size + static_cast<uint64_t>(got) > kMaxVersionBytes) return TIoStatus::FromErrno(EFBIG);
    if (TIoStatus put = WriteAll(files, file, block.data(), static_cast<size_t>(got)); !put.Ok())
      return put;
    hash.Add(block.data(), static_cast<size_t>(got));
    size += static_cast<uint64_t>(got);
  }
  header = HeaderOf(realPath, now, size, hash.Value());
  if (files.PWrite(file, header.data(), header.size(), 0) != static_cast<ssize_t>(header.size()))
    return TIoStatus::FromErrno(errno != 0 ? errno : EIO);
  return TIoStatus::Done();
}

// Writes a new version of the file at `realPath` by `write`, which puts
// its header and content into the open version file.
template <class Write>
TIoStatus WriteVersion(TFileSystem& files, const std::string& realPath, std::string* kept,
                       Write write) {
  TFileHandle state, versions, folder, file;
  if (TIoStatus opened = OpenFileVersions(files, realPath, true, state, versions, folder);
      !opened.Ok())
    return opened;
  std::string name;
  if (TIoStatus made = NewVersionFile(files, folder.Fd(), file, name); !made.Ok()) return made;
  TIoStatus written = write(file.Fd());
  // Not flushed: a version is a copy beside the file, not the file, and one
  // that a crash cut short is found not whole by its hash and passed over.
  // The save's own flushes stay as they were.
  if (TIoStatus closed = file.Close(); written.Ok()) written = std::move(closed);
  if (!written.Ok()) {
    (void)files.UnlinkAt(folder.Fd(), name.c_str());
    return written;
  }
  if (kept != nullptr) *kept = name;
  DropOldest(files, folder.Fd());
  return TIoStatus::Done();
}

}  // namespace

TIoStatus KeepVersion(TFileSystem& files, const std::string& realPath, std::string_view bytes,
                      int64_t now, std::string* kept) {
  return WriteVersion(files, realPath, kept, [&](int file) {
    const std::string header =
        HeaderOf(realPath, now, bytes.size(), HashOfBytes(bytes.data(), bytes.size()));
    TIoStatus written = WriteAll(files, file, header.data(), header.size());
    if (written.Ok()) written = WriteAll(files, file, bytes.data(), bytes.size());
    return written;
  });
}

TIoStatus KeepVersionOf(TFileSystem& files, int fd, const std::string& realPath, int64_t now,
                        std::string* kept) {
  return WriteVersion(files, realPath, kept, [&](int file) {
    // The header first with no length and hash yet, the same length.
    const std::string header = HeaderOf(realPath, now, 0, 0);
    TIoStatus written = WriteAll(files, file, header.data(), header.size());
    if (written.Ok()) written = CopyContent(files, fd, file, header, realPath, now);
    return written;
  });
}

void DropVersion(TFileSystem& files, const std::string& realPath, const std::string& name) {
  TFileHandle state, versions, folder;
  if (OpenFileVersions(files, realPath, false, state, versions, folder).Ok())
    (void)files.UnlinkAt(folder.Fd(), name.c_str());
}

TIoStatus ListVersions(TFileSystem& files, const std::string& realPath,
                       std::vector<TSavedVersion>& versions) {
  versions.clear();
  TFileHandle state, versionsFolder, folder;
  if (TIoStatus opened = OpenFileVersions(files, realPath, false, state, versionsFolder, folder);
      !opened.Ok())
    return opened.Errno() == ENOENT ? TIoStatus::Done() : opened;
  std::vector<TVersionFile> found = VersionFiles(files, folder.Fd());
  for (auto file = found.rbegin(); file != found.rend(); ++file) {
    TSavedVersion version;
    std::string content;
    if (ReadVersionFile(files, folder.Fd(), file->Name, realPath, version, content).Ok())
      versions.push_back(std::move(version));
  }
  return TIoStatus::Done();
}

TIoStatus ReadVersion(TFileSystem& files, const std::string& realPath, const TSavedVersion& version,
                      std::string& bytes) {
  TFileHandle state, versionsFolder, folder;
  if (TIoStatus opened = OpenFileVersions(files, realPath, false, state, versionsFolder, folder);
      !opened.Ok())
    return opened;
  TSavedVersion checked;
  return ReadVersionFile(files, folder.Fd(), version.Name, realPath, checked, bytes);
}
