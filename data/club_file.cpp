// The held data file: opening it once, completing an interrupted save from
// the user's own journal, reading the lists from the held handle and saving
// them into it.
#include "data/club_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <string_view>
#include <utility>

#include "data/handle_stream.h"
#include "data/image_stream.h"
#include "dos/dos_error.h"
#include "dos/file_io.h"
#include "io/path_parts.h"
#include "lang/text.h"
#include "saving/interrupted_save.h"
#include "saving/safe_overwrite.h"
#include "saving/save_journal.h"
#include "saving/save_versions.h"

namespace {

// The most characters of a path that a message names a file by; a longer
// one gives up its start, so that the name of the file stays in view.
constexpr size_t kShownPathLimit = 200;
constexpr std::string_view kCut = "...";

std::string ShownPath(const std::string& path) {
  if (path.size() <= kShownPathLimit) return path;
  return std::string(kCut) + path.substr(path.size() - (kShownPathLimit - kCut.size()));
}

}  // namespace

bool TClubFile::NamesHeldFile(const std::string& path) const {
  struct stat entry;
  return files_->StatAt(AT_FDCWD, path.c_str(), entry, false) == 0 && !S_ISLNK(entry.st_mode) &&
         entry.st_dev == held_.Info().st_dev && entry.st_ino == held_.Info().st_ino;
}

TDataStatus TClubFile::Open(const std::string& path, const std::string& shownName) {
  shownName_ = shownName.empty() ? LastPartOfPath(path) : shownName;
  // A name that is a link stands for a file elsewhere, perhaps another
  // class's: the messages name the file it leads to, the one held once it
  // is open.
  struct stat entry;
  const bool link = shownName.empty() &&
                    files_->StatAt(AT_FDCWD, path.c_str(), entry, false) == 0 &&
                    S_ISLNK(entry.st_mode);
  const TIoStatus opened = THeldFile::Open(*files_, path, held_);
  if (opened.Ok()) {
    // The name looked at again: one swapped for a link (or back) while the
    // file was opened does not name the file held.
    if (shownName.empty() && (link || !NamesHeldFile(path)))
      shownName_ = ShownPath(held_.RealPath());
    return TDataStatus::Done();
  }
  if (std::string real; link && files_->ResolvePath(path, real) == 0) shownName_ = ShownPath(real);
  return TDataStatus::Failed(
      CannotOpenText(*files_, path, shownName_, DosErrorFromErrno(opened.Errno())));
}

namespace {

std::string CouldNotOpen(const std::string& name, const std::string& reason) {
  return FormatText(TrMessage("Could not open %1$s: %2$s."), {name, reason});
}

// What the file on disk is after a recovery that could not complete, which
// left it as it was found.
std::string OnDiskSentence(TFileMatch match) {
  switch (match) {
    case TFileMatch::AsBefore:
      return TrMessage("The file on disk is unchanged.");
    case TFileMatch::PartlyRewritten:
      return TrMessage(
          "The file on disk is unchanged since the save was cut short, and holds part of the "
          "old lists and part of the new.");
    case TFileMatch::ChangedElsewhere:
      return TrMessage("The file on disk is as that change left it.");
    case TFileMatch::Unknown:
      break;
  }
  return TrMessage("The file on disk may hold part of the old lists and part of the new.");
}

// What went amiss in a save that was done: `overwrite`'s warning and the
// version not kept; empty when nothing did.
std::string SaveWarning(const std::string& overwrite, const TIoStatus& kept) {
  if (kept.Ok()) return overwrite;
  std::string notKept =
      FormatText(TrMessage("the version it replaced could not be kept: %s"), {kept.Reason()});
  if (overwrite.empty()) return notKept;
  return FormatText(TrMessage("%1$s; and %2$s"), {overwrite, notKept});
}

std::string SaveFailureTail(TDiskState state) {
  switch (state) {
    case TDiskState::Unchanged:
      break;
    case TDiskState::UnchangedJournalKept:
      return " " + TrMessage(
                       "The file on disk is unchanged, but the journal of this save could not be "
                       "removed, so opening the file again completes the save.");
    case TDiskState::MayBeDamaged:
      return " " +
             TrMessage("The file on disk may be damaged; opening it again completes the save.");
  }
  return " " + TrMessage("The file on disk is unchanged.");
}

std::string RecoveryError(const std::string& name, const TRecoveryResult& recovery) {
  if (recovery.Status.Errno() == ENOSPC) {
    return FormatText(recovery.OnDisk == TFileMatch::AsBefore
                          ? TrMessage("There is not enough room on the disk to complete the save "
                                      "of %s; it is unchanged.")
                          : TrMessage("There is not enough room on the disk to complete the save "
                                      "of %s; it is as the interrupted save left it, part old and "
                                      "part new."),
                      {name});
  }
  if (recovery.OwnedByAnother) {
    return FormatText(TrMessage("You may not write %s: it belongs to another user, so its "
                                "interrupted save cannot be completed."),
                      {name}) +
           " " + OnDiskSentence(recovery.OnDisk);
  }
  return FormatText(TrMessage("An interrupted save of %1$s could not be completed: %2$s."),
                    {name, recovery.Status.Reason()}) +
         " " + OnDiskSentence(recovery.OnDisk);
}

}  // namespace

TClubRecoveryResult TClubFile::CompleteInterruptedSave() {
  const TRecoveryResult recovery = ::CompleteInterruptedSave(*files_, held_, MaxListsSize());
  TClubRecoveryResult result;
  if (!recovery.Status.Ok()) {
    result.Status = TDataStatus::Failed(RecoveryError(shownName_, recovery));
    result.AsFound = true;
    return result;
  }
  result.Status = TDataStatus::Done();
  if (recovery.Completed)
    result.Notice = FormatText(TrMessage("An interrupted save of %s was completed."), {shownName_});
  if (!recovery.Ignored.empty()) {
    result.Notice += (result.Notice.empty() ? "" : " ") + recovery.Ignored;
  }
  return result;
}

TDataStatus TClubFile::DropInterruptedSave() {
  const TIoStatus dropped = ::DropInterruptedSave(*files_, held_, MaxListsSize());
  if (dropped.Ok()) return TDataStatus::Done();
  return TDataStatus::Failed(
      FormatText(TrMessage("The interrupted save of %1$s could not be given up: %2$s."),
                 {shownName_, dropped.Reason()}));
}

bool TClubFile::HasInterruptedSave(std::string& ignored) {
  return ::HasInterruptedSave(*files_, held_, MaxListsSize(), ignored);
}

TClubReadResult TClubFile::Read(TListOrder order) {
  THandleStream stream(*files_, held_.File());
  if (stream.Status != stOk) {
    return {nullptr, CouldNotOpen(shownName_, DosErrorText(stream.ErrorInfo))};
  }
  return ReadClubStream(stream, shownName_, order);
}

TDataStatus TClubFile::Walk(TClubWalker& walker) {
  THandleStream stream(*files_, held_.File());
  if (stream.Status != stOk) {
    return TDataStatus::Failed(CouldNotOpen(shownName_, DosErrorText(stream.ErrorInfo)));
  }
  return WalkClubStream(stream, shownName_, walker);
}

TClubSaveResult TClubFile::Save(const TIonCollection* ions, const TStringCollection* firstComments,
                                const TStringCollection* secondComments) {
  const auto couldNotSave = [this](const std::string& reason) {
    return FormatText(TrMessage("Could not save %1$s: %2$s"), {shownName_, reason});
  };
  if (!IsOpen())
    return {{}, couldNotSave(TrMessage("The file is not open, and a save does not create it."))};
  TClubDigest written;
  bool unwritable = false;
  // The lists are encoded as they are written; the digest of the last
  // encoding is that of the bytes in the file.
  auto write = [&](TContentSink& sink) {
    TImageStream image(&sink);
    image.PutLists(ions, firstComments, secondComments);
    written = DigestOf(image);
    if (image.Status == stOk) return TIoStatus::Done();
    if (!image.SinkStatus().Ok()) return image.SinkStatus();
    unwritable = true;
    return TIoStatus::Failed("a list holds an object that cannot be written");
  };
  // What the save replaces is kept first as an earlier version, so that a
  // save cut short and completed later has its version too; a save that
  // replaced nothing takes it away again, and a save goes on without one,
  // saying so. Versions go to the state folder by the machine's own file
  // system, apart from the one the save is tried on.
  std::string version;
  const TIoStatus kept =
      KeepVersionOf(RealFileSystem(), held_.File(), held_.RealPath(), std::time(nullptr), &version);
  TOverwriteResult result = OverwriteHeldFile(*files_, held_, write);
  if (!result.Ok() && !version.empty() && result.State == TDiskState::Unchanged)
    DropVersion(RealFileSystem(), held_.RealPath(), version);
  if (result.Ok()) {
    TClubSaveResult saved{TIoStatus::Done(), {}, {}, written};
    const std::string warning = SaveWarning(result.Warning, kept);
    if (!warning.empty())
      saved.Warning = FormatText(TrMessage("%1$s was saved, but %2$s."), {shownName_, warning});
    return saved;
  }
  if (unwritable) {
    return {{},
            couldNotSave(TrMessage("a list holds an object that cannot be written. The file on "
                                   "disk is unchanged."))};
  }
  // Nothing was written, and no journal was left: the file stays as it is.
  if (result.OwnedByAnother)
    return {
        std::move(result.Status),
        FormatText(TrMessage("You may not write %s: it belongs to another user."), {shownName_})};
  // The message is made before the status is moved into the result.
  std::string message = couldNotSave(result.Status.Reason() + ".") + SaveFailureTail(result.State);
  return {std::move(result.Status), std::move(message)};
}

std::string CannotOpenText(TFileSystem& files, const std::string& path,
                           const std::string& shownName, int16_t dosCode) {
  // The opening refuses these without waiting on them; the user is told
  // what the entry is rather than a bare "Access denied".
  if (std::string refusal = PathKindRefusal(DosPathKind(files, path), shownName,
                                            N_("%s is a folder, not a data file."));
      !refusal.empty())
    return refusal;
  return CouldNotOpen(shownName, DosErrorText(dosCode));
}
