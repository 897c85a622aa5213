// Overwriting the start of a held file so that a failure or a kill at any
// step leaves the old content or the new: a new file in the held folder,
// flushed and renamed over it, or, where that would change the file's
// owner, links or attributes or the folder takes no new file, a rewrite in
// place behind a journal in the user's state folder (saving/save_journal.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "io/io_status.h"
#include "saving/held_file.h"

/// What a failed overwrite left on disk.
enum class TDiskState : uint8_t {
  Unchanged,             // the old file, byte for byte
  UnchangedJournalKept,  // the old file, but the journal of the failed save could not be
                         // removed: the next opening completes that save from it
  MayBeDamaged,          // a rewrite in place failed and the old bytes could not be put
                         // back; the next opening completes the save from its journal
};

/// Where the new content goes, a block at a time.
class TContentSink {
 public:
  virtual ~TContentSink() = default;
  virtual TIoStatus Put(const void* bytes, size_t count) = 0;
};

/// Puts the new first bytes of the file into the sink. It may be called a
/// second time, when the first way of saving gave way to the other, and
/// must then put the same bytes.
using TContentWriter = std::function<TIoStatus(TContentSink&)>;

struct [[nodiscard]] TOverwriteResult {
  /// Failed until the new content is in place.
  TIoStatus Status;
  TDiskState State = TDiskState::Unchanged;
  /// The file could not be opened for writing: it belongs to another user,
  /// who has not let this one write it.
  bool OwnedByAnother = false;
  /// When done: empty, or what was not quite done although the new content
  /// is in place, as a sentence part about the file ("it could not be made
  /// read-only (Operation not permitted)").
  std::string Warning{};

  bool Ok() const { return Status.Ok(); }
};

/// Replaces the first bytes of the held file with what `write` puts,
/// keeping the old bytes beyond them (read from the held handle: the file
/// never gets shorter), and leaves the file read-only (no write bit, no
/// set-id or sticky bit). First the temporary files that killed saves left
/// in the folder are removed. The new image goes to a file created
/// exclusively in the held folder without following links, private until
/// complete, given the original's owner, group, extended attributes and
/// permission bits, flushed and renamed over the name; the folder is
/// flushed, and the new file is held from then on, locked. The file is
/// rewritten in place instead when it has other hard links, the folder
/// refuses a new file or the rename, or the new file cannot get the owner,
/// group or attributes: the file is opened for writing first (a file that
/// cannot be leaves no journal), then a journal holding the new content and
/// the old bytes it covers is written, the room for the content reserved,
/// and on failure the old bytes are written back. A failed write, fsync, close
/// or rename is a failure and leaves no file behind; a folder that cannot
/// be flushed after the rename is a Warning.
TOverwriteResult OverwriteHeldFile(TFileSystem& files, THeldFile& file,
                                   const TContentWriter& write);
