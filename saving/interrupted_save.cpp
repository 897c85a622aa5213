// Completing a save that was cut short while it rewrote a file in place,
// from the user's own journal, through handles whose identity is checked,
// never leaving the file worse than it was found.
#include "saving/interrupted_save.h"

#include <cerrno>
#include <cstring>

#include "lang/text.h"
#include "saving/save_journal.h"
#include "saving/state_folder.h"

namespace {

// Writes the journal's content from `from` on over the file, flushed.
TIoStatus WriteContent(TFileSystem& files, int writer, const TFoundJournal& journal,
                       uint64_t from) {
  TStreamedWrite write(files, writer, from);
  if (files.Seek(writer, static_cast<off_t>(from), SEEK_SET) < 0)
    return TIoStatus::FromErrno(errno);
  if (from < journal.ContentSize) {
    if (TIoStatus status =
            CopyBytes(files, journal.Handle.Fd(), static_cast<int64_t>(journal.ContentStart + from),
                      write, journal.ContentSize - from);
        !status.Ok())
      return status;
  }
  if (files.Fsync(writer) != 0) return TIoStatus::FromErrno(errno);
  return TIoStatus::Done();
}

// Makes sure of the room for the whole content. Where the file system
// cannot reserve, the part beyond the file's end is written first: on a full
// disk it is cut off again, and the rest only overwrites bytes that have
// their room.
TIoStatus MakeRoom(TFileSystem& files, int writer, const TFoundJournal& journal) {
  TIoStatus reserved = ReserveRoom(files, writer, journal.ContentSize);
  if (reserved.Ok() || reserved.Errno() != EOPNOTSUPP) return reserved;
  struct stat info;
  if (TIoStatus status = StatOf(files, writer, info); !status.Ok()) return status;
  const auto size = static_cast<uint64_t>(info.st_size);
  if (size >= journal.ContentSize) return TIoStatus::Done();
  TIoStatus beyond = WriteContent(files, writer, journal, size);
  if (!beyond.Ok()) (void)files.Ftruncate(writer, static_cast<off_t>(size));
  return beyond;
}

// Puts back the bytes the file held before the rewrite, from the journal.
TIoStatus PutOriginalBack(TFileSystem& files, int writer, const TFoundJournal& journal) {
  if (files.Seek(writer, 0, SEEK_SET) < 0) return TIoStatus::FromErrno(errno);
  TStreamedWrite write(files, writer);
  if (TIoStatus status = CopyBytes(files, journal.Handle.Fd(),
                                   static_cast<int64_t>(journal.ContentStart + journal.ContentSize),
                                   write, journal.OldSize);
      !status.Ok())
    return status;
  if (files.Ftruncate(writer, static_cast<off_t>(journal.Original.Size)) != 0)
    return TIoStatus::FromErrno(errno);
  if (files.Fsync(writer) != 0) return TIoStatus::FromErrno(errno);
  return TIoStatus::Done();
}

TIoStatus Refusal(TRecoveryResult& result, const THeldFile& file, TIoStatus status) {
  result.OwnedByAnother = IsPermissionRefusal(status) && file.BelongsToAnother();
  return status;
}

TIoStatus ApplyJournal(TFileSystem& files, THeldFile& file, TFoundJournal& journal,
                       TRecoveryResult& result) {
  if (TIoStatus read = MatchFileToJournal(files, file.File(), journal, result.OnDisk); !read.Ok())
    return read;
  if (result.OnDisk == TFileMatch::ChangedElsewhere) {
    return TIoStatus::Failed(
        TrMessage("the file was changed by something else after the save was cut short, so its "
                  "journal no longer fits it"));
  }
  mode_t mode = 0;
  if (TIoStatus status = file.AllowWriting(files, mode); !status.Ok())
    return Refusal(result, file, status);
  TFileHandle writer;
  TIoStatus written = file.OpenForWriting(files, writer);
  if (!written.Ok()) written = Refusal(result, file, written);
  if (written.Ok()) written = MakeRoom(files, writer.Fd(), journal);
  if (!written.Ok()) {
    (void)files.Fchmod(file.File(), mode);
    return written;
  }
  written = WriteContent(files, writer.Fd(), journal, 0);
  if (written.Ok()) written = writer.Close();
  if (!written.Ok()) {
    // A file found as it was goes back to that; one found part written
    // stays part written, which its journal still completes.
    if (result.OnDisk == TFileMatch::AsBefore &&
        !((writer.IsOpen() || file.OpenForWriting(files, writer).Ok()) &&
          PutOriginalBack(files, writer.Fd(), journal).Ok()))
      result.OnDisk = TFileMatch::Unknown;
    (void)files.Fchmod(file.File(), mode);
    return written;
  }
  // The content is complete; a member of the file's group may write it but
  // not change its mode, which then stays as it is.
  (void)file.MakeReadOnly(files, mode);
  return file.Refresh(files);
}

std::string IgnoredLine(const TFoundJournal& journal) {
  return FormatText(TrMessage("The journal %1$s was ignored: %2$s."),
                    {StateFolderPath() + "/" + journal.Name, journal.Reason});
}

// Why no journal is read from the state folder: empty when it is simply not
// there yet.
std::string UntrustedFolderLine(const TIoStatus& opened) {
  if (opened.Errno() == ENOENT) return {};
  return FormatText(TrMessage("No journal is read from %1$s: %2$s."),
                    {StateFolderPath(), opened.Reason()});
}

// Removes the named journal from the state folder; gone already is as good.
TIoStatus RemoveJournal(TFileSystem& files, int state, const TFoundJournal& journal) {
  if (files.UnlinkAt(state, journal.Name.c_str()) != 0 && errno != ENOENT)
    return TIoStatus::FromErrno(errno);
  return TIoStatus::Done();
}

void CompleteFound(TFileSystem& files, THeldFile& file, int state, TFoundJournal& journal,
                   TRecoveryResult& result) {
  switch (journal.State) {
    case TJournalState::None:
    case TJournalState::InProgress:
      break;
    case TJournalState::Refused:
      result.Ignored = IgnoredLine(journal);
      break;
    case TJournalState::Incomplete:
      // The file was never touched: the journal has nothing left to do.
      result.Status = RemoveJournal(files, state, journal);
      break;
    case TJournalState::Complete:
      result.Status = ApplyJournal(files, file, journal, result);
      if (!result.Status.Ok()) return;
      result.Completed = true;
      if (TIoStatus removed = RemoveJournal(files, state, journal); !removed.Ok()) {
        // Done all the same: the journal would only write the same bytes again.
        result.Ignored = FormatText(TrMessage("Its journal could not be removed (%s); the next "
                                              "opening writes the same content again."),
                                    {removed.Reason()});
      }
      break;
  }
}

}  // namespace

TRecoveryResult CompleteInterruptedSave(TFileSystem& files, THeldFile& file, uint64_t maxContent) {
  TRecoveryResult result;
  TFileHandle state;
  // A state folder that is missing, or not the user's own, holds no
  // journal this user may trust.
  if (TIoStatus opened = OpenStateFolder(files, false, state); !opened.Ok())
    return {TIoStatus::Done(), false, UntrustedFolderLine(opened)};
  TFoundJournal journal;
  result.Status = FindJournal(files, state.Fd(), file, maxContent, journal);
  if (!result.Status.Ok()) return result;
  result.Status = TIoStatus::Done();
  CompleteFound(files, file, state.Fd(), journal, result);
  if (!result.Status.Ok()) return result;
  (void)FlushFolder(files, state.Fd());
  RemoveOrphanJournals(files, state.Fd(), maxContent);
  return result;
}

bool HasInterruptedSave(TFileSystem& files, const THeldFile& file, uint64_t maxContent,
                        std::string& ignored) {
  ignored.clear();
  TFileHandle state;
  if (TIoStatus opened = OpenStateFolder(files, false, state); !opened.Ok()) {
    ignored = UntrustedFolderLine(opened);
    return false;
  }
  TFoundJournal journal;
  if (!FindJournal(files, state.Fd(), file, maxContent, journal).Ok()) return false;
  if (journal.State == TJournalState::Refused) ignored = IgnoredLine(journal);
  return journal.State == TJournalState::Complete;
}

TIoStatus DropInterruptedSave(TFileSystem& files, const THeldFile& file, uint64_t maxContent) {
  TFileHandle state;
  if (TIoStatus opened = OpenStateFolder(files, false, state); !opened.Ok())
    return opened.Errno() == ENOENT ? TIoStatus::Done() : opened;
  TFoundJournal journal;
  if (TIoStatus found = FindJournal(files, state.Fd(), file, maxContent, journal); !found.Ok())
    return found;
  if (journal.State == TJournalState::InProgress)
    return TIoStatus::Failed(TrMessage("A save of the file is in progress at this moment"));
  if (journal.State != TJournalState::Complete && journal.State != TJournalState::Incomplete)
    return TIoStatus::Done();
  if (TIoStatus removed = RemoveJournal(files, state.Fd(), journal); !removed.Ok()) return removed;
  return FlushFolder(files, state.Fd());
}
