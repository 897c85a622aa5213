// The journal of a rewrite in place. Its layout, all numbers little-endian:
//
//   "CLUBJNL3"          8 bytes
//   device, inode       8 + 8   the identity of the file it belongs to
//   has birth time      8       1 when the next two are the file's birth time
//   birth time          8 + 8   seconds, nanoseconds
//   path length         8
//   content length      8
//   original length     8       the file's length before the rewrite
//   original hash       8       of all the file's bytes before the rewrite
//   path                        the file's full path, no link left in it
//   content
//   old bytes                   the file's first bytes before the rewrite, as
//                               many as the content covers
//   header hash         8       of everything before the path's end
//   content hash        8       of the content and the old bytes
//
// A journal is complete exactly when its length and both hashes agree; a
// save that was cut short while writing it left the file untouched. Its
// name is made from the identity, so each file has at most one. What the
// file held before lets recovery tell the file as it was, or as the rewrite
// left it, from a file that something else changed since.
//
// Journals of the version before ("CLUBJNL2") have no original length,
// hash or old bytes; they are still completed, without that check.
#include "saving/save_journal.h"

#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "lang/text.h"
#include "saving/state_folder.h"

namespace {

constexpr std::string_view kMagic = "CLUBJNL3";
constexpr std::string_view kPreviousMagic = "CLUBJNL2";
constexpr size_t kFixedHeader = 80;
constexpr size_t kPreviousFixedHeader = 64;
constexpr size_t kTrailer = 16;
constexpr size_t kLengthAt = 56;
constexpr std::string_view kSuffix = ".journal";
constexpr size_t kBlock = 256 * 1024;

void PutNumber(std::string& out, uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint64_t GetNumber(const char* in) {
  uint64_t value = 0;
  for (int i = 0; i < 8; ++i)
    value |= static_cast<uint64_t>(static_cast<unsigned char>(in[i])) << (8 * i);
  return value;
}

std::string JournalName(const TFileIdentity& identity) {
  std::string name = std::to_string(identity.Device) + "-" + std::to_string(identity.Inode);
  if (identity.HasBirth) {
    name += "-" + std::to_string(identity.BirthSeconds) + "." +
            std::to_string(identity.BirthNanoseconds);
  }
  return name + std::string(kSuffix);
}

std::string Header(const TFileIdentity& identity, const std::string& path,
                   const TOriginalFile& original) {
  std::string header(kMagic);
  PutNumber(header, identity.Device);
  PutNumber(header, identity.Inode);
  PutNumber(header, identity.HasBirth ? 1 : 0);
  PutNumber(header, static_cast<uint64_t>(identity.BirthSeconds));
  PutNumber(header, identity.BirthNanoseconds);
  PutNumber(header, path.size());
  PutNumber(header, 0);  // the content's length, once it is known
  PutNumber(header, original.Size);
  PutNumber(header, original.Hash);
  return header + path;
}

// What a journal's header says, once read and checked for its shape.
struct THeader {
  TFileIdentity Identity;
  std::string Path;
  uint64_t ContentSize = 0;
  bool HasOriginal = false;  // written by this version
  TOriginalFile Original;
  std::string Bytes;  // as stored, for its hash

  uint64_t OldSize() const { return HasOriginal ? std::min(Original.Size, ContentSize) : 0; }
  uint64_t JournalSize() const { return Bytes.size() + ContentSize + OldSize() + kTrailer; }
};

// The fixed part of a header of this version or the one before; its size,
// or 0 when it is neither.
size_t ReadFixedHeader(TFileSystem& files, int fd, char (&fixed)[kFixedHeader], THeader& header,
                       TIoStatus& status) {
  size_t got = 0;
  status = PReadFull(files, fd, fixed, sizeof fixed, 0, got);
  if (!status.Ok()) return 0;
  const std::string_view magic(fixed, std::min(got, kMagic.size()));
  if (magic == kMagic && got == kFixedHeader) {
    header.HasOriginal = true;
    header.Original.Size = GetNumber(fixed + 64);
    header.Original.Hash = GetNumber(fixed + 72);
    return kFixedHeader;
  }
  if (magic == kPreviousMagic && got >= kPreviousFixedHeader) return kPreviousFixedHeader;
  return 0;
}

TIoStatus ReadHeader(TFileSystem& files, int fd, THeader& header, bool& shaped) {
  shaped = false;
  char fixed[kFixedHeader];
  TIoStatus status;
  const size_t fixedSize = ReadFixedHeader(files, fd, fixed, header, status);
  if (!status.Ok() || fixedSize == 0) return status;
  header.Identity.Device = GetNumber(fixed + 8);
  header.Identity.Inode = GetNumber(fixed + 16);
  header.Identity.HasBirth = GetNumber(fixed + 24) == 1;
  header.Identity.BirthSeconds = static_cast<int64_t>(GetNumber(fixed + 32));
  header.Identity.BirthNanoseconds = static_cast<uint32_t>(GetNumber(fixed + 40));
  const uint64_t pathSize = GetNumber(fixed + 48);
  header.ContentSize = GetNumber(fixed + kLengthAt);
  if (pathSize == 0 || pathSize > PATH_MAX) return TIoStatus::Done();
  header.Path.resize(pathSize);
  size_t got = 0;
  if (TIoStatus read = PReadFull(files, fd, header.Path.data(), pathSize, fixedSize, got);
      !read.Ok())
    return read;
  if (got < pathSize) return TIoStatus::Done();
  header.Bytes = std::string(fixed, fixedSize) + header.Path;
  shaped = true;
  return TIoStatus::Done();
}

// The journals of earlier versions began so; they carried a mode and no key.
bool WrittenByAnOlderVersion(TFileSystem& files, int fd) {
  char magic[8];
  size_t got = 0;
  return PReadFull(files, fd, magic, sizeof magic, 0, got).Ok() && got == sizeof magic &&
         std::string_view(magic, sizeof magic) == "CLUBJNL1";
}

// The hash of `length` bytes of `fd` from `offset`, read in bounded blocks;
// `whole` is false when the file ends before.
TIoStatus HashOfRange(TFileSystem& files, int fd, uint64_t offset, uint64_t length,
                      TBlockHash& hash, bool& whole) {
  whole = false;
  std::vector<char> block(static_cast<size_t>(std::min<uint64_t>(kBlock, length)));
  for (uint64_t at = 0; at < length;) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(kBlock, length - at));
    size_t got = 0;
    if (TIoStatus read =
            PReadFull(files, fd, block.data(), want, static_cast<int64_t>(offset + at), got);
        !read.Ok())
      return read;
    if (got < want) return TIoStatus::Done();
    hash.Add(block.data(), got);
    at += got;
  }
  whole = true;
  return TIoStatus::Done();
}

// Whether the content, the old bytes and both hashes agree with the header.
TIoStatus ChecksAgree(TFileSystem& files, int fd, const THeader& header, bool& agree) {
  agree = false;
  const uint64_t start = header.Bytes.size();
  const uint64_t length = header.ContentSize + header.OldSize();
  TBlockHash hash;
  bool whole = false;
  if (TIoStatus read = HashOfRange(files, fd, start, length, hash, whole); !read.Ok() || !whole)
    return read;
  char trailer[kTrailer];
  size_t got = 0;
  if (TIoStatus read =
          PReadFull(files, fd, trailer, sizeof trailer, static_cast<int64_t>(start + length), got);
      !read.Ok())
    return read;
  agree = got == sizeof trailer &&
          GetNumber(trailer) == HashOfBytes(header.Bytes.data(), header.Bytes.size()) &&
          GetNumber(trailer + 8) == hash.Value();
  return TIoStatus::Done();
}

// A journal this user's saves could have written: a regular file of the
// effective user that nobody else may write, not larger than `limit`.
std::string WhyRefused(const struct stat& info, uint64_t limit) {
  if (!S_ISREG(info.st_mode)) return TrMessage("it is not a regular file");
  if (info.st_uid != ::geteuid()) return TrMessage("it belongs to another user");
  if ((info.st_mode & 022) != 0) return TrMessage("others may write it");
  if (static_cast<uint64_t>(info.st_size) > limit)
    return TrMessage("it is larger than any save could make it");
  return {};
}

// The largest journal a save can write for content of at most `maxContent`
// bytes: the content, as many old bytes, the header and the checks.
uint64_t LargestJournal(uint64_t pathSize, uint64_t maxContent) {
  return kFixedHeader + pathSize + 2 * maxContent + kTrailer;
}

bool BelongsTo(const THeader& header, const THeldFile& file) {
  if (!(header.Identity == file.Identity())) return false;
  // Without a birth time an inode number may come back for another file;
  // the path the journal was written for must then be the file's too.
  return header.Identity.HasBirth || header.Path == file.RealPath();
}

}  // namespace

TIoStatus OriginalOf(TFileSystem& files, int fd, TOriginalFile& original) {
  struct stat info;
  if (TIoStatus status = StatOf(files, fd, info); !status.Ok()) return status;
  TBlockHash hash;
  bool whole = false;
  const auto size = static_cast<uint64_t>(info.st_size);
  if (TIoStatus read = HashOfRange(files, fd, 0, size, hash, whole); !read.Ok()) return read;
  if (!whole) return TIoStatus::Failed(TrMessage("The file became shorter meanwhile"));
  original = {size, hash.Value()};
  return TIoStatus::Done();
}

TSaveJournal::~TSaveJournal() {
  if (handle_.IsOpen()) (void)Remove();
}

TIoStatus TSaveJournal::Begin(TFileSystem& files, int stateFolder, const THeldFile& file) {
  files_ = &files;
  stateFolder_ = stateFolder;
  heldFile_ = file.File();
  name_ = JournalName(file.Identity());
  if (TIoStatus read = OriginalOf(files, heldFile_, original_); !read.Ok()) return read;
  header_ = Header(file.Identity(), file.RealPath(), original_);
  if (TIoStatus created =
          OpenAt(files, stateFolder, name_, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600, handle_);
      !created.Ok())
    return created;
  // Held until the journal is removed: an opening of the file meanwhile
  // must not take the save in progress for an interrupted one.
  // An opening of the file between the creation and the lock may have taken
  // it for one cut short and removed it: then it is no longer ours.
  struct stat info;
  const bool locked = files.Lock(handle_.Fd(), LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
  if (!locked || !StatOf(files, handle_.Fd(), info).Ok() || info.st_nlink == 0) {
    handle_ = TFileHandle();
    return TIoStatus::FromErrno(EEXIST);
  }
  contentStart_ = header_.size();
  contentSize_ = 0;
  contentHash_ = TBlockHash();
  contentWrite_ = TStreamedWrite(files, handle_.Fd(), contentStart_);
  return WriteAll(files, handle_.Fd(), header_.data(), header_.size());
}

TIoStatus TSaveJournal::Append(const void* bytes, size_t count) {
  contentHash_.Add(bytes, count);
  contentSize_ += count;
  return contentWrite_.Write(bytes, count);
}

TIoStatus TSaveJournal::Finish() {
  // The old bytes that the content covers, to tell later what the rewrite
  // changed and to put back.
  oldBytes_.assign(static_cast<size_t>(std::min(original_.Size, contentSize_)), '\0');
  size_t got = 0;
  if (TIoStatus read = PReadFull(*files_, heldFile_, oldBytes_.data(), oldBytes_.size(), 0, got);
      !read.Ok())
    return read;
  if (got < oldBytes_.size())
    return TIoStatus::Failed(TrMessage("The file became shorter meanwhile"));
  contentHash_.Add(oldBytes_.data(), oldBytes_.size());
  if (TIoStatus written = contentWrite_.Write(oldBytes_.data(), oldBytes_.size()); !written.Ok())
    return written;
  std::string length;
  PutNumber(length, contentSize_);
  header_.replace(kLengthAt, 8, length);
  std::string trailer;
  PutNumber(trailer, HashOfBytes(header_.data(), header_.size()));
  PutNumber(trailer, contentHash_.Value());
  if (TIoStatus status = PWriteAll(*files_, handle_.Fd(), length.data(), length.size(), kLengthAt);
      !status.Ok())
    return status;
  if (TIoStatus status = WriteAll(*files_, handle_.Fd(), trailer.data(), trailer.size());
      !status.Ok())
    return status;
  if (files_->Fsync(handle_.Fd()) != 0) return TIoStatus::FromErrno(errno);
  // The entry too must be on disk before the file is touched.
  return FlushFolder(*files_, stateFolder_);
}

TIoStatus TSaveJournal::CopyContentTo(TStreamedWrite& target) {
  return CopyBytes(*files_, handle_.Fd(), static_cast<int64_t>(contentStart_), target,
                   contentSize_);
}

TIoStatus TSaveJournal::Remove() {
  if (!handle_.IsOpen()) return TIoStatus::Done();
  TIoStatus removed = TIoStatus::Done();
  if (files_->UnlinkAt(stateFolder_, name_.c_str()) != 0 && errno != ENOENT)
    removed = TIoStatus::FromErrno(errno);
  handle_ = TFileHandle();
  if (!removed.Ok()) return removed;
  return FlushFolder(*files_, stateFolder_);
}

void TSaveJournal::Keep() {
  handle_ = TFileHandle();
}

TIoStatus FindJournal(TFileSystem& files, int stateFolder, const THeldFile& file,
                      uint64_t maxContent, TFoundJournal& found) {
  found = TFoundJournal();
  found.Name = JournalName(file.Identity());
  TFileHandle handle;
  TIoStatus opened = OpenAt(files, stateFolder, found.Name,
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0, handle);
  if (!opened.Ok()) {
    if (opened.Errno() == ENOENT) return TIoStatus::Done();
    found.State = TJournalState::Refused;
    found.Reason = opened.Errno() == ELOOP ? TrMessage("it is a link") : opened.Reason();
    return TIoStatus::Done();
  }
  struct stat info;
  if (TIoStatus status = StatOf(files, handle.Fd(), info); !status.Ok()) return status;
  found.Reason = WhyRefused(info, LargestJournal(file.RealPath().size(), maxContent));
  if (!found.Reason.empty()) {
    found.State = TJournalState::Refused;
    return TIoStatus::Done();
  }
  if (files.Lock(handle.Fd(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    found.State = TJournalState::InProgress;
    return TIoStatus::Done();
  }
  THeader header;
  bool shaped = false;
  if (TIoStatus read = ReadHeader(files, handle.Fd(), header, shaped); !read.Ok()) return read;
  if (!shaped && WrittenByAnOlderVersion(files, handle.Fd())) {
    found.State = TJournalState::Refused;
    found.Reason = TrMessage(
        "it was written by an older version of the editor, which kept journals that "
        "others could plant");
    return TIoStatus::Done();
  }
  bool agree = false;
  const auto size = static_cast<uint64_t>(info.st_size);
  // Each part no larger than the whole, so that their sum cannot wrap.
  const bool fits = header.ContentSize <= size && header.Original.Size <= size;
  if (shaped && fits && BelongsTo(header, file) && header.JournalSize() == size) {
    if (TIoStatus read = ChecksAgree(files, handle.Fd(), header, agree); !read.Ok()) return read;
  }
  found.State = agree ? TJournalState::Complete : TJournalState::Incomplete;
  found.ContentStart = header.Bytes.size();
  found.ContentSize = header.ContentSize;
  found.OldSize = header.OldSize();
  found.HasOriginal = header.HasOriginal;
  found.Original = header.Original;
  found.Handle = std::move(handle);
  return TIoStatus::Done();
}

void RemoveOrphanJournals(TFileSystem& files, int stateFolder, uint64_t maxContent) {
  std::vector<std::string> names;
  if (files.ListFolder(stateFolder, names) != 0) return;
  for (const std::string& name : names) {
    if (name.size() <= kSuffix.size() ||
        name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
      continue;
    TFileHandle handle;
    if (!OpenAt(files, stateFolder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0, handle)
             .Ok())
      continue;
    struct stat info;
    THeader header;
    bool shaped = false;
    if (!StatOf(files, handle.Fd(), info).Ok() ||
        !WhyRefused(info, LargestJournal(PATH_MAX, maxContent)).empty() ||
        files.Lock(handle.Fd(), LOCK_EX | LOCK_NB) != 0 ||
        !ReadHeader(files, handle.Fd(), header, shaped).Ok() || !shaped)
      continue;
    // Only a file that is certainly gone, or certainly another, frees its
    // journal: one in a folder we cannot reach now is kept.
    struct stat now;
    bool gone = false;
    if (files.StatAt(AT_FDCWD, header.Path.c_str(), now, true) != 0) {
      gone = errno == ENOENT || errno == ENOTDIR;
    } else {
      gone = static_cast<uint64_t>(now.st_dev) != header.Identity.Device ||
             static_cast<uint64_t>(now.st_ino) != header.Identity.Inode;
    }
    if (gone && files.UnlinkAt(stateFolder, name.c_str()) == 0)
      (void)FlushFolder(files, stateFolder);
  }
}
