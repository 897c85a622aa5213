// The journal of a rewrite in place: before a file is overwritten where it
// stands, its new first bytes go to a journal in the user's private state
// folder, so that a rewrite cut short (a crash, a kill) can be finished the
// next time the file is opened. A journal names the one file it was written
// for by its identity; it never carries a mode, and no journal anywhere
// else is ever read.
#pragma once

#include <cstdint>
#include <string>

#include "io/file_handle.h"
#include "io/io_status.h"
#include "saving/block_hash.h"
#include "saving/held_file.h"

/// What a file held before a rewrite in place: its length and the hash of
/// all its bytes.
struct TOriginalFile {
  uint64_t Size = 0;
  uint64_t Hash = 0;
};

/// Reads the open file `fd` whole, in bounded blocks, for its TOriginalFile.
TIoStatus OriginalOf(TFileSystem& files, int fd, TOriginalFile& original);

/// A journal being written, or kept, while a file is rewritten in place. It
/// is locked for as long as this object holds it, so that nobody completes a
/// save still in progress.
class TSaveJournal {
 public:
  TSaveJournal() = default;
  TSaveJournal(const TSaveJournal&) = delete;
  TSaveJournal& operator=(const TSaveJournal&) = delete;
  /// A journal neither removed nor kept is removed.
  ~TSaveJournal();

  /// Creates the journal of `file` in the open state folder, exclusively
  /// (EEXIST: another save of the file is in progress), with what the file
  /// holds now (its length and hash).
  TIoStatus Begin(TFileSystem& files, int stateFolder, const THeldFile& file);
  /// The next bytes of the new content.
  TIoStatus Append(const void* bytes, size_t count);
  /// Ends the content: adds the file's old bytes that the content covers,
  /// writes its length and checks, flushes the journal and its folder. From
  /// here on the journal completes the save.
  TIoStatus Finish();
  uint64_t ContentSize() const { return contentSize_; }
  /// Once finished: the file's length before the rewrite, and its first
  /// bytes, as many as the content covers.
  uint64_t OriginalSize() const { return original_.Size; }
  const std::string& OldBytes() const { return oldBytes_; }
  /// Writes the content where `target` stands.
  TIoStatus CopyContentTo(TStreamedWrite& target);

  /// Removes the journal: the rewrite is complete, or the old bytes are back.
  TIoStatus Remove();
  /// Lets go of the journal without removing it, so that the next opening
  /// of the file completes the save.
  void Keep();

 private:
  TFileSystem* files_ = nullptr;
  int stateFolder_ = -1;
  int heldFile_ = -1;
  TOriginalFile original_;
  std::string oldBytes_;
  std::string name_;
  TFileHandle handle_;
  uint64_t contentStart_ = 0;
  uint64_t contentSize_ = 0;
  std::string header_;
  TBlockHash contentHash_;
  TStreamedWrite contentWrite_{RealFileSystem(), -1};
};

/// What the state folder holds for one file.
enum class TJournalState : uint8_t {
  None,        // no journal: nothing to do
  InProgress,  // a save holds it at this moment
  Complete,    // it completes an interrupted save
  Incomplete,  // a save was cut short while writing it: the file was never touched
  Refused,     // not one this user's saves could have written: left alone, with a reason
};

struct TFoundJournal {
  TJournalState State = TJournalState::None;
  std::string Reason;  // when Refused, or when it could not be read
  std::string Name;    // its name in the state folder
  TFileHandle Handle;  // when Complete: open, locked
  uint64_t ContentStart = 0;
  uint64_t ContentSize = 0;
  /// The old bytes follow the content; a journal of the version before
  /// has none, and no TOriginalFile.
  uint64_t OldSize = 0;
  bool HasOriginal = false;
  TOriginalFile Original;
};

/// Looks in the open state folder for the journal of `file`, never
/// following a link and never waiting: it must be a regular file of the
/// effective user that nobody else may write, no larger than the checks
/// plus twice `maxContent` (the content and the old bytes), and complete by its length and checks.
/// It is read in bounded pieces.
TIoStatus FindJournal(TFileSystem& files, int stateFolder, const THeldFile& file,
                      uint64_t maxContent, TFoundJournal& found);

/// Removes the journals of the state folder whose file is gone (or whose
/// name now stands for another file). Journals in progress are left alone.
void RemoveOrphanJournals(TFileSystem& files, int stateFolder, uint64_t maxContent);
