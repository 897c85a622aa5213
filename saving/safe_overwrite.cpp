// The safe overwrite of a held file: replace by rename where that keeps
// everything the file had, else rewrite in place behind a journal, with the
// old bytes kept to put back.
#include "saving/safe_overwrite.h"

#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <random>
#include <vector>

#include "io/path_parts.h"
#include "lang/text.h"
#include "saving/block_hash.h"
#include "saving/save_journal.h"
#include "saving/state_folder.h"

namespace {

constexpr std::string_view kTemporarySuffix = ".00000000.tmp";  // its shape: 8 hex digits

TOverwriteResult Failure(TIoStatus status, TDiskState state = TDiskState::Unchanged) {
  return {std::move(status), state, {}};
}

// The part of the temporary names of `name` before the digits: "." + name,
// or a stand-in made from its hash when that would be too long a name.
std::string TemporaryStem(TFileSystem& files, const THeldFile& file) {
  // A folder that tells no limit is held to the usual one.
  long limit = files.NameMax(file.Folder());
  if (limit <= 0) limit = NAME_MAX;
  const std::string& name = file.Name();
  if (1 + name.size() + kTemporarySuffix.size() <= static_cast<size_t>(limit)) return "." + name;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx",
                static_cast<unsigned long long>(HashOfBytes(name.data(), name.size())));
  return std::string(".clubed-") + hex;
}

bool IsTemporaryOf(const std::string& entry, const std::string& stem) {
  if (entry.size() != stem.size() + kTemporarySuffix.size() ||
      entry.compare(0, stem.size(), stem) != 0)
    return false;
  const std::string_view rest = std::string_view(entry).substr(stem.size());
  if (rest[0] != '.' || rest.substr(9) != ".tmp") return false;
  return std::all_of(rest.begin() + 1, rest.begin() + 9,
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

bool MadeBySaveOf(const THeldFile& file, const struct stat& info) {
  return info.st_uid == ::geteuid() || info.st_uid == file.Info().st_uid;
}

// Removes the temporary files that saves killed before their rename left in
// the folder. One that is locked belongs to a save in progress; one of
// neither this user nor the file's owner (whose owner a save gives its
// temporary file) was made by no save of the file.
void RemoveLeftovers(TFileSystem& files, const THeldFile& file) {
  const std::string stem = TemporaryStem(files, file);
  std::vector<std::string> names;
  if (files.ListFolder(file.Folder(), names) != 0) return;
  for (const std::string& name : names) {
    if (!IsTemporaryOf(name, stem)) continue;
    // Looked at before it is opened: a FIFO by that name is not even opened.
    struct stat entry;
    if (files.StatAt(file.Folder(), name.c_str(), entry, false) != 0 || !S_ISREG(entry.st_mode) ||
        !MadeBySaveOf(file, entry))
      continue;
    TFileHandle handle;
    if (!OpenAt(files, file.Folder(), name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0,
                handle)
             .Ok())
      continue;
    struct stat info;
    if (files.Lock(handle.Fd(), LOCK_EX | LOCK_NB) == 0 && StatOf(files, handle.Fd(), info).Ok() &&
        S_ISREG(info.st_mode) && MadeBySaveOf(file, info))
      (void)files.UnlinkAt(file.Folder(), name.c_str());  // gone already: as good
  }
}

// A new, empty file in the held folder, readable and writable by us only
// until it is complete, and locked while the save runs.
TIoStatus CreateTemporary(TFileSystem& files, const THeldFile& file, TFileHandle& handle,
                          std::string& name) {
  static std::mt19937 random{std::random_device{}()};
  const std::string stem = TemporaryStem(files, file) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(random()));
    name = stem + digits + ".tmp";
    TIoStatus created =
        OpenAt(files, file.Folder(), name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600, handle);
    if (!created.Ok()) {
      if (created.Errno() == EEXIST) continue;
      return created;
    }
    // Another save's clean-up may have taken it between the creation and
    // the lock; then it is no longer ours. Without locks (some file systems)
    // the clean-up leaves it alone.
    struct stat info;
    const bool locked = files.Lock(handle.Fd(), LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
    if (locked && StatOf(files, handle.Fd(), info).Ok() && info.st_nlink > 0)
      return TIoStatus::Done();
    handle = TFileHandle();
  }
  return TIoStatus::FromErrno(EEXIST);
}

mode_t ReadOnlyMode(const struct stat& info) {
  return static_cast<mode_t>(info.st_mode & 0555);
}

// Gives the new file every extended attribute of the old one (ACLs are
// such attributes).
TIoStatus CopyExtendedAttributes(TFileSystem& files, int from, int to) {
  ssize_t size = files.ListAttributes(from, nullptr, 0);
  if (size < 0) return errno == ENOTSUP ? TIoStatus::Done() : TIoStatus::FromErrno(errno);
  std::string names(static_cast<size_t>(size), '\0');
  size = files.ListAttributes(from, names.data(), names.size());
  if (size < 0) return TIoStatus::FromErrno(errno);  // the list grew meanwhile: do not guess
  names.resize(static_cast<size_t>(size));
  std::string value;
  // The names follow each other, each ended by a zero byte.
  for (size_t at = 0, end; at < names.size(); at = end + 1) {
    end = names.find('\0', at);
    if (end == std::string::npos) end = names.size();
    const std::string name = names.substr(at, end - at);
    const ssize_t length = files.GetAttribute(from, name.c_str(), nullptr, 0);
    if (length < 0) return TIoStatus::FromErrno(errno);
    value.assign(static_cast<size_t>(length), '\0');
    const ssize_t got = files.GetAttribute(from, name.c_str(), value.data(), value.size());
    if (got < 0) return TIoStatus::FromErrno(errno);
    if (files.SetAttribute(to, name.c_str(), value.data(), static_cast<size_t>(got)) != 0)
      return TIoStatus::FromErrno(errno);
  }
  return TIoStatus::Done();
}

// Whether the new file can get everything the old one had. Such a file is
// rewritten in place where it cannot, which keeps it all.
bool TakeOverIdentity(TFileSystem& files, const THeldFile& file, int fd) {
  // The owner first: changing it may clear set-id bits that the mode then sets.
  const struct stat& info = file.Info();
  struct stat made;
  if (!StatOf(files, fd, made).Ok()) return false;
  if ((made.st_uid != info.st_uid || made.st_gid != info.st_gid) &&
      files.Fchown(fd, info.st_uid, info.st_gid) != 0)
    return false;
  return CopyExtendedAttributes(files, file.File(), fd).Ok();
}

std::string FolderWarning(const TIoStatus& status) {
  return FormatText(TrMessage("its folder could not be flushed to disk (%s); only a power "
                              "failure in the next moments could bring back the old file"),
                    {status.Reason()});
}

// Writes every block put into it to one new file, from its first byte.
class TFileSink : public TContentSink {
 public:
  TFileSink(TFileSystem& files, int fd) : write_(files, fd) {}
  TIoStatus Put(const void* bytes, size_t count) override { return write_.Write(bytes, count); }
  uint64_t Size() const { return write_.Position(); }
  TStreamedWrite& Writer() { return write_; }

 private:
  TStreamedWrite write_;
};

// The old bytes of the held file beyond `from`, appended where `to` stands.
TIoStatus CopyTail(TFileSystem& files, const THeldFile& file, uint64_t from, TStreamedWrite& to) {
  struct stat info;
  if (TIoStatus status = StatOf(files, file.File(), info); !status.Ok()) return status;
  const auto size = static_cast<uint64_t>(info.st_size);
  if (size <= from) return TIoStatus::Done();
  return CopyBytes(files, file.File(), static_cast<int64_t>(from), to, size - from);
}

// How the rename path ended: done, failed, or better left to the rewrite in
// place (nothing of it is left on disk then).
struct TRenameOutcome {
  TOverwriteResult Result;
  bool UseInPlace = false;
};

TIoStatus FillTemporary(TFileSystem& files, const THeldFile& file, int fd,
                        const TContentWriter& write) {
  // The new file is the content followed by whatever lay beyond it in the
  // old one: the file is never shortened.
  TFileSink sink(files, fd);
  if (TIoStatus status = write(sink); !status.Ok()) return status;
  if (TIoStatus status = CopyTail(files, file, sink.Size(), sink.Writer()); !status.Ok())
    return status;
  if (files.Fchmod(fd, ReadOnlyMode(file.Info())) != 0) return TIoStatus::FromErrno(errno);
  if (files.Fsync(fd) != 0) return TIoStatus::FromErrno(errno);
  return TIoStatus::Done();
}

TRenameOutcome ReplaceByRename(TFileSystem& files, THeldFile& file, const TContentWriter& write,
                               TFileHandle temporary, const std::string& name) {
  auto removeTemporary = [&] { (void)files.UnlinkAt(file.Folder(), name.c_str()); };
  if (!TakeOverIdentity(files, file, temporary.Fd())) {
    removeTemporary();
    return {{}, true};
  }
  if (TIoStatus filled = FillTemporary(files, file, temporary.Fd(), write); !filled.Ok()) {
    removeTemporary();
    return {Failure(filled)};
  }
  // Closed, checked, before the rename: a file whose close failed is not
  // put in the old one's place.
  TFileIdentity identity;
  if (TIoStatus status = IdentityOf(files, temporary.Fd(), identity); !status.Ok()) {
    removeTemporary();
    return {Failure(status)};
  }
  if (TIoStatus closed = temporary.Close(); !closed.Ok()) {
    removeTemporary();
    return {Failure(closed)};
  }
  if (files.RenameAt(file.Folder(), name.c_str(), file.Folder(), file.Name().c_str()) != 0) {
    const int error = errno;
    removeTemporary();
    // A shared folder (sticky bit) lets a user write a file of another
    // owner, but not replace it.
    if (error == EPERM || error == EACCES) return {{}, true};
    return {Failure(TIoStatus::FromErrno(error))};
  }
  TOverwriteResult done{TIoStatus::Done(), TDiskState::Unchanged, {}};
  if (TIoStatus flushed = FlushFolder(files, file.Folder()); !flushed.Ok())
    done.Warning = FolderWarning(flushed);
  // The new file is the one held from now on, with its lock.
  if (TIoStatus taken = file.TakeOver(files, identity); !taken.Ok())
    done.Warning = FormatText(TrMessage("it could not be looked at again after the save (%s)"),
                              {taken.Reason()});
  return {std::move(done)};
}

// Writes the journal's content over the file from its first byte, through
// the open writer, and flushes it.
TIoStatus WriteFromJournal(TFileSystem& files, int writer, TSaveJournal& journal) {
  TStreamedWrite write(files, writer);
  if (TIoStatus status = journal.CopyContentTo(write); !status.Ok()) return status;
  if (files.Fsync(writer) != 0) return TIoStatus::FromErrno(errno);
  return TIoStatus::Done();
}

TIoStatus PutOldBytesBack(TFileSystem& files, int writer, const std::string& old,
                          uint64_t oldSize) {
  if (TIoStatus status = PWriteAll(files, writer, old.data(), old.size(), 0); !status.Ok())
    return status;
  if (files.Ftruncate(writer, static_cast<off_t>(oldSize)) != 0) return TIoStatus::FromErrno(errno);
  if (files.Fsync(writer) != 0) return TIoStatus::FromErrno(errno);
  return TIoStatus::Done();
}

// Whether the file still holds exactly its old bytes: a rewrite that failed
// before its first byte reached the file left nothing to complete.
bool StillHoldsTheOldBytes(TFileSystem& files, const THeldFile& file, const std::string& old,
                           uint64_t oldSize) {
  struct stat info;
  if (!StatOf(files, file.File(), info).Ok() || static_cast<uint64_t>(info.st_size) != oldSize)
    return false;
  std::string now(old.size(), '\0');
  size_t got = 0;
  return PReadFull(files, file.File(), now.data(), now.size(), 0, got).Ok() && got == old.size() &&
         now == old;
}

// Writes the new content into the journal; from its end on, the journal
// completes the save.
TIoStatus WriteJournal(TFileSystem& files, const THeldFile& file, int state, TSaveJournal& journal,
                       const TContentWriter& write) {
  class TJournalSink : public TContentSink {
   public:
    explicit TJournalSink(TSaveJournal& journal) : journal_(journal) {}
    TIoStatus Put(const void* bytes, size_t count) override {
      return journal_.Append(bytes, count);
    }

   private:
    TSaveJournal& journal_;
  } sink(journal);
  if (TIoStatus begun = journal.Begin(files, state, file); !begun.Ok()) return begun;
  if (TIoStatus written = write(sink); !written.Ok()) return written;
  return journal.Finish();
}

TOverwriteResult JournalFailure(const TIoStatus& status) {
  if (status.Errno() == EEXIST)
    return Failure(
        TIoStatus::Failed(TrMessage("Another program is saving the file at this moment")));
  return Failure(
      TIoStatus::Failed(FormatText(TrMessage("The safety copy that a save in place makes first "
                                             "could not be written (%s)"),
                                   {status.Reason()})));
}

// The file opened for writing where its mode lets this user write it, with
// its permission bits in `mode`. Where only its read-only bit stands in the
// way (the user owns it, and may change its mode, as a change to the same
// mode shows), the writer stays closed until the journal is complete, so
// that a kill before then leaves the mode as it was.
TOverwriteResult OpenToRewrite(TFileSystem& files, const THeldFile& file, TFileHandle& writer,
                               mode_t& mode) {
  struct stat info;
  TIoStatus status = StatOf(files, file.File(), info);
  mode = info.st_mode & 07777;
  if (status.Ok()) status = file.OpenForWriting(files, writer);
  if (status.Ok()) return {TIoStatus::Done(), TDiskState::Unchanged, {}};
  if (status.Errno() == EACCES && !file.BelongsToAnother() && (mode & S_IWUSR) == 0) {
    if (files.Fchmod(file.File(), mode) == 0) return {TIoStatus::Done(), TDiskState::Unchanged, {}};
    status = TIoStatus::FromErrno(errno);
  }
  TOverwriteResult refused = Failure(status);
  refused.OwnedByAnother = IsPermissionRefusal(status) && file.BelongsToAnother();
  return refused;
}

// The writer of a read-only file, once its journal is complete: the owner's
// write bit is added for the opening; `mode` stays the file's own.
TIoStatus OpenReadOnlyFileToRewrite(TFileSystem& files, const THeldFile& file,
                                    TFileHandle& writer) {
  mode_t mode = 0;
  if (TIoStatus allowed = file.AllowWriting(files, mode); !allowed.Ok()) return allowed;
  TIoStatus opened = file.OpenForWriting(files, writer);
  if (!opened.Ok()) (void)files.Fchmod(file.File(), mode);
  return opened;
}

// Where the rewrite failed: the old bytes put back, or found untouched, make
// the journal worthless; else it stays for the next opening to complete
// the save.
TOverwriteResult UndoRewrite(TFileSystem& files, const THeldFile& file, TFileHandle& writer,
                             mode_t mode, TSaveJournal& journal, const TIoStatus& failure) {
  const std::string& old = journal.OldBytes();
  const uint64_t oldSize = journal.OriginalSize();
  // A failed close has closed the writer all the same.
  if (!writer.IsOpen()) (void)file.OpenForWriting(files, writer);
  if (StillHoldsTheOldBytes(files, file, old, oldSize) ||
      (writer.IsOpen() && PutOldBytesBack(files, writer.Fd(), old, oldSize).Ok())) {
    (void)files.Fchmod(file.File(), mode);  // the owner's write bit, if it was added
    // A journal left behind would complete, at the next opening, the save
    // that is told here to have failed.
    if (journal.Remove().Ok()) return Failure(failure);
    return Failure(failure, TDiskState::UnchangedJournalKept);
  }
  journal.Keep();
  return Failure(failure, TDiskState::MayBeDamaged);
}

TOverwriteResult RewriteInPlace(TFileSystem& files, THeldFile& file, const TContentWriter& write) {
  TFileHandle state;
  if (TIoStatus opened = OpenStateFolder(files, true, state); !opened.Ok()) {
    return Failure(TIoStatus::Failed(
        FormatText(TrMessage("It can only be saved in place here, which needs a safety copy in "
                             "your own state folder, and %s"),
                   {opened.Reason()})));
  }
  // A journal only for a write that can happen: the file is opened for
  // writing first, and nothing is left when it cannot be.
  mode_t mode = 0;
  TFileHandle writer;
  if (TOverwriteResult opened = OpenToRewrite(files, file, writer, mode); !opened.Ok())
    return opened;
  // Until the journal is complete the file is not touched, so a kill leaves
  // the old file; after that the next opening finishes the save.
  TSaveJournal journal;
  if (TIoStatus written = WriteJournal(files, file, state.Fd(), journal, write); !written.Ok())
    return JournalFailure(written);
  if (!writer.IsOpen()) {
    if (TIoStatus opened = OpenReadOnlyFileToRewrite(files, file, writer); !opened.Ok())
      return Failure(opened);
  }
  // The room for the whole content is made sure of before the first byte:
  // a full disk then fails here, with the file untouched. Where the file
  // system cannot tell beforehand, a failed write puts the old bytes back.
  if (TIoStatus reserved = ReserveRoom(files, writer.Fd(), journal.ContentSize());
      !reserved.Ok() && reserved.Errno() != EOPNOTSUPP) {
    (void)files.Fchmod(file.File(), mode);
    return Failure(reserved);
  }
  TIoStatus written = WriteFromJournal(files, writer.Fd(), journal);
  if (written.Ok()) written = writer.Close();
  if (!written.Ok()) return UndoRewrite(files, file, writer, mode, journal, written);
  // A member of the file's group may write it but not change its mode. The
  // journal goes only once the mode is set.
  TOverwriteResult done{TIoStatus::Done(), TDiskState::Unchanged, {}};
  if (TIoStatus made = file.MakeReadOnly(files, mode); !made.Ok())
    done.Warning = FormatText(TrMessage("it could not be made read-only (%s)"), {made.Reason()});
  if (TIoStatus removed = journal.Remove(); !removed.Ok() && done.Warning.empty())
    done.Warning =
        FormatText(TrMessage("its journal could not be removed (%s)"), {removed.Reason()});
  (void)file.Refresh(files);
  return done;
}

}  // namespace

TOverwriteResult OverwriteHeldFile(TFileSystem& files, THeldFile& file,
                                   const TContentWriter& write) {
  // What counts is the file as it is now: a link made or a mode changed
  // since the reading.
  if (TIoStatus status = file.Refresh(files); !status.Ok()) return Failure(status);
  RemoveLeftovers(files, file);
  if (file.Info().st_nlink <= 1) {
    TFileHandle temporary;
    std::string name;
    TIoStatus created = CreateTemporary(files, file, temporary, name);
    if (created.Ok()) {
      TRenameOutcome outcome = ReplaceByRename(files, file, write, std::move(temporary), name);
      if (!outcome.UseInPlace) return std::move(outcome.Result);
    } else if (!RefusesNewFiles(created.Errno())) {
      return Failure(created);
    }
  }
  // A rename would cut the other hard links off the new content, and a
  // folder that takes no new file leaves no other way.
  return RewriteInPlace(files, file, write);
}
