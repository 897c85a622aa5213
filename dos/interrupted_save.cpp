// Completing a save that was cut short while it rewrote a file in place,
// from the user's own journal, through handles whose identity is checked.
#include <cerrno>
#include <cstring>

#include "dos/save_journal.h"
#include "dos/state_folder.h"

namespace {

TIoStatus ApplyJournal(TFileSystem& files, THeldFile& file, TFoundJournal& journal) {
  mode_t mode = 0;
  if (TIoStatus status = file.AllowWriting(files, mode); !status.Ok()) return status;
  TFileHandle writer;
  if (TIoStatus status = file.OpenForWriting(files, writer); !status.Ok()) return status;
  TStreamedWrite write(files, writer.Fd());
  if (TIoStatus status =
          CopyBytes(files, journal.Handle.Fd(), static_cast<int64_t>(journal.ContentStart), write,
                    journal.ContentSize);
      !status.Ok())
    return status;
  if (files.Fsync(writer.Fd()) != 0) return TIoStatus::FromErrno(errno);
  if (TIoStatus status = writer.Close(); !status.Ok()) return status;
  // The content is complete; a member of the file's group may write it but
  // not change its mode, which then stays as it is.
  (void)file.MakeReadOnly(files, mode);
  return file.Refresh(files);
}

std::string IgnoredLine(const TFoundJournal& journal) {
  return "The journal " + StateFolderPath() + "/" + journal.Name +
         " was ignored: " + journal.Reason + ".";
}

// Why no journal is read from the state folder: empty when it is simply not
// there yet.
std::string UntrustedFolderLine(const TIoStatus& opened) {
  if (opened.Errno() == ENOENT) return {};
  return "No journal is read from " + StateFolderPath() + ": " + opened.Reason() + ".";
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
  switch (journal.State) {
    case TJournalState::None:
    case TJournalState::InProgress:
      break;
    case TJournalState::Refused:
      result.Ignored = IgnoredLine(journal);
      break;
    case TJournalState::Incomplete:
      // The file was never touched: the journal has nothing left to do.
      if (files.UnlinkAt(state.Fd(), journal.Name.c_str()) != 0 && errno != ENOENT) {
        result.Status = TIoStatus::FromErrno(errno);
        return result;
      }
      break;
    case TJournalState::Complete:
      result.Status = ApplyJournal(files, file, journal);
      if (!result.Status.Ok()) return result;
      result.Completed = true;
      if (files.UnlinkAt(state.Fd(), journal.Name.c_str()) != 0 && errno != ENOENT) {
        // Done all the same: the journal would only write the same bytes again.
        result.Ignored = "Its journal could not be removed (" + std::string(std::strerror(errno)) +
                         "); the next opening writes the same content again.";
      }
      break;
  }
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
