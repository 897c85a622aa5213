// The journal of a rewrite in place. Its layout, all numbers little-endian:
//
//   "CLUBJNL1"  8 bytes
//   device      8      the file it belongs to, so a journal never lands in
//   inode       8      another file that took the same name
//   mode        4      the file's mode once the save is done
//   length      8      of the new content
//   content     length
//   checksum    8      FNV-1a over everything before it
//
// A journal is complete exactly when its length and checksum agree; a save
// that was cut short while writing it left the file untouched.
#include "dos/save_journal.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "dos/fault_injection.h"

namespace {

constexpr std::string_view kMagic = "CLUBJNL1";
constexpr size_t kHeaderSize = 8 + 8 + 8 + 4 + 8;
constexpr size_t kChecksumSize = 8;
constexpr std::string_view kJournalSuffix = ".journal";

uint64_t Fnv1a(std::string_view bytes, uint64_t hash = 14695981039346656037ULL) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

void PutNumber(std::string& out, uint64_t value, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint64_t GetNumber(std::string_view in, size_t at, int size) {
  uint64_t value = 0;
  for (int i = 0; i < size; ++i)
    value |= static_cast<uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return value;
}

std::string Hex(uint64_t value, int digits) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text(static_cast<size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4)
    text[static_cast<size_t>(i)] = kDigits[value & 0xF];
  return text;
}

std::string StateJournalPath(const struct stat& info) {
  return JournalStateFolder() + "/" + std::to_string(static_cast<uint64_t>(info.st_dev)) + "-" +
         std::to_string(static_cast<uint64_t>(info.st_ino)) + std::string(kJournalSuffix);
}

std::string BesideJournalPath(const std::string& target) {
  const std::string folder = FolderOfPath(target);
  return folder + "/" + SideFileName(folder, LastPartOfPath(target), kJournalSuffix);
}

// Makes `folder` and the folders above it that are missing, for us only.
int MakeFolders(const std::string& folder) {
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    if (slash == std::string::npos) return 0;
  }
}

bool RefusesNewFiles(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

// The whole of a small or large file, from an open descriptor.
int ReadAll(int fd, std::string& bytes) {
  bytes.clear();
  struct stat info;
  if (::fstat(fd, &info) == 0 && info.st_size > 0) bytes.reserve(static_cast<size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) return 0;
    bytes.append(buffer, static_cast<size_t>(got));
  }
}

struct TJournalContent {
  uint64_t Device = 0, Inode = 0;
  mode_t Mode = 0;
  std::string_view Image;
};

bool Parse(std::string_view bytes, TJournalContent& content) {
  if (bytes.size() < kHeaderSize + kChecksumSize || bytes.substr(0, kMagic.size()) != kMagic)
    return false;
  const uint64_t length = GetNumber(bytes, 28, 8);
  if (length != bytes.size() - kHeaderSize - kChecksumSize) return false;
  const size_t end = bytes.size() - kChecksumSize;
  if (Fnv1a(bytes.substr(0, end)) != GetNumber(bytes, end, 8)) return false;
  content.Device = GetNumber(bytes, 8, 8);
  content.Inode = GetNumber(bytes, 16, 8);
  content.Mode = static_cast<mode_t>(GetNumber(bytes, 24, 4) & 07777);
  content.Image = bytes.substr(kHeaderSize, length);
  return true;
}

// Writes `image` over the start of `target` and flushes it, getting write
// permission first where the file is read-only.
int WriteOver(const std::string& target, std::string_view image) {
  int fd = SysOpen(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0 && errno == EACCES) {
    struct stat info;
    if (::stat(target.c_str(), &info) != 0) return errno;
    if (::chmod(target.c_str(), (info.st_mode & 07777) | S_IWUSR) != 0) return EACCES;
    fd = SysOpen(target.c_str(), O_WRONLY | O_CLOEXEC);
  }
  if (fd < 0) return errno;
  size_t written = 0;
  int error = 0;
  if (::lseek(fd, 0, SEEK_SET) < 0) error = errno;
  if (error == 0) error = SysWriteAll(fd, image.data(), image.size(), written);
  if (error == 0 && SysFsync(fd) != 0) error = errno;
  if (SysClose(fd) != 0 && error == 0) error = errno;
  return error;
}

// Completes or discards the journal at `journalPath` for the file `target`.
// Gives 0 when there was nothing to do or it was done.
int Recover(const std::string& journalPath, const std::string& target, const struct stat& info,
            bool& completed) {
  const int fd = SysOpen(journalPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    const int error = errno;
    // A journal that cannot even be seen (in a folder we may not search) is
    // not one of our saves.
    if (error == ENOENT || error == ENOTDIR ||
        (error == EACCES && ::access(journalPath.c_str(), F_OK) != 0)) {
      return 0;
    }
    return error;
  }
  struct TCloser {
    int fd;
    ~TCloser() { ::close(fd); }
  } closer{fd};
  // A save that still holds its journal is in progress, not interrupted. A
  // file system without locks cannot tell; the journal is taken as it is.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return 0;
  struct stat journalInfo;
  if (::fstat(fd, &journalInfo) != 0) return errno;
  if (journalInfo.st_nlink == 0 || !S_ISREG(journalInfo.st_mode)) return 0;  // finished meanwhile
  std::string bytes;
  if (const int error = ReadAll(fd, bytes); error != 0) return error;
  TJournalContent content;
  const bool ours = Parse(bytes, content) && content.Device == static_cast<uint64_t>(info.st_dev) &&
                    content.Inode == static_cast<uint64_t>(info.st_ino);
  if (ours) {
    if (const int error = WriteOver(target, content.Image); error != 0) return error;
    // The content is complete; a member of the file's group may write it
    // but not change its mode, which then stays as it is.
    (void)::chmod(target.c_str(), content.Mode);
    completed = true;
  }
  // An incomplete journal means the file was never touched; one of another
  // file (this name now stands for a new one) has nothing left to do here.
  if (::unlink(journalPath.c_str()) != 0 && errno != ENOENT) return errno;
  (void)FlushDirectory(FolderOfPath(journalPath));
  return 0;
}

}  // namespace

std::string FolderOfPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string LastPartOfPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string SideFileName(const std::string& folder, const std::string& name,
                         std::string_view suffix) {
  long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  if (limit <= 0) limit = NAME_MAX;
  if (1 + name.size() + suffix.size() <= static_cast<size_t>(limit))
    return "." + name + std::string(suffix);
  return ".clubed-" + Hex(Fnv1a(name), 16) + std::string(suffix);
}

int FlushDirectory(const std::string& directory) {
  const int fd = SysOpen(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = 0;
  if (SysFsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) error = errno;
  ::close(fd);
  return error;
}

std::string JournalStateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return std::string(state) + "/clubed";
  const char* home = std::getenv("HOME");
  std::string base = home != nullptr ? home : "";
  if (base.empty()) {
    const struct passwd* user = ::getpwuid(::geteuid());
    if (user != nullptr && user->pw_dir != nullptr) base = user->pw_dir;
  }
  return base + "/.local/state/clubed";
}

TSaveJournal::~TSaveJournal() {
  if (fd_ >= 0) ::close(fd_);
}

int TSaveJournal::Write(const std::string& target, const struct stat& info, mode_t finalMode,
                        std::string_view image) {
  std::string header(kMagic);
  PutNumber(header, static_cast<uint64_t>(info.st_dev), 8);
  PutNumber(header, static_cast<uint64_t>(info.st_ino), 8);
  PutNumber(header, finalMode & 07777, 4);
  PutNumber(header, image.size(), 8);
  std::string checksum;
  PutNumber(checksum, Fnv1a(image, Fnv1a(header)), 8);

  // Readable by whoever may read the file, so that they can finish the save.
  const mode_t journalMode = (info.st_mode & 0444) | 0600;
  path_ = BesideJournalPath(target);
  fd_ = SysOpen(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, journalMode);
  if (fd_ < 0 && RefusesNewFiles(errno)) {
    const std::string folder = JournalStateFolder();
    if (const int error = MakeFolders(folder); error != 0) return error;
    path_ = StateJournalPath(info);
    fd_ = SysOpen(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, journalMode);
  }
  if (fd_ < 0) {
    const int error = errno;
    path_.clear();
    return error;
  }
  // Held until the journal is removed: an opening of the file meanwhile
  // must not take the save in progress for an interrupted one. Where the
  // file system has no locks, the save goes on without.
  (void)::flock(fd_, LOCK_EX);
  size_t written = 0;
  int error = SysWriteAll(fd_, header.data(), header.size(), written);
  if (error == 0) error = SysWriteAll(fd_, image.data(), image.size(), written);
  if (error == 0) error = SysWriteAll(fd_, checksum.data(), checksum.size(), written);
  if (error == 0 && SysFsync(fd_) != 0) error = errno;
  if (error != 0) {
    Remove();
    return error;
  }
  // The entry too should be on disk before the file is touched; a folder
  // that cannot be flushed still holds the journal against a kill.
  (void)FlushDirectory(FolderOfPath(path_));
  return error;
}

void TSaveJournal::Remove() {
  if (path_.empty()) return;
  ::unlink(path_.c_str());
  (void)FlushDirectory(FolderOfPath(path_));
  Keep();
}

void TSaveJournal::Keep() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  path_.clear();
}

TJournalRecovery CompleteInterruptedSave(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return {};  // no file: whoever opens it says so
  const std::string target = real;
  std::free(real);
  struct stat info;
  if (::stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  TJournalRecovery result;
  for (const std::string& journal : {BesideJournalPath(target), StateJournalPath(info)}) {
    result.Error = Recover(journal, target, info, result.Completed);
    if (result.Error != 0) return result;
  }
  return result;
}
