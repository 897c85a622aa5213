// Overwriting the start of an existing file so that a failure or a kill at
// any step leaves the old content or the new: a new file beside it, flushed
// and renamed over it, or, where that would change the file's owner, links or
// attributes or the directory takes no new file, a rewrite in place behind a
// journal (dos/save_journal.h).
#pragma once

#include <string>
#include <string_view>

/// What a failed overwrite left on disk.
enum class TDiskState : uint8_t {
  Unchanged,     // the old file, byte for byte
  MayBeDamaged,  // a rewrite in place failed and the old bytes could not be put back;
                 // the next opening completes the save from its journal
};

struct [[nodiscard]] TOverwriteResult {
  bool Ok = true;
  /// When not Ok: why, as a sentence part ("No space left on device").
  std::string Reason;
  TDiskState State = TDiskState::Unchanged;
  /// The file was not there (it is never created).
  bool FileMissing = false;
  /// When Ok: empty, or what was not quite done although the new content is
  /// in place, as a sentence part about the file ("it could not be made
  /// read-only (Operation not permitted)").
  std::string Warning{};
};

/// Replaces the first content.size() bytes of the existing file `path` with
/// `content`, keeping any old bytes beyond them (the file never gets shorter),
/// and leaves the file read-only (no write permission bits). Symbolic links are
/// followed to the real file. A file that does not exist is not created.
///
/// First an interrupted earlier save of the file is completed, and temporary
/// files that such saves left beside it are removed. The new image then goes
/// to a file created exclusively in the same directory, given the original's
/// owner, group, extended attributes and mode, flushed, renamed over the
/// original, and the directory is flushed. The file is rewritten in place
/// instead when it has other hard links, the directory refuses a new file or
/// the rename, or the new file cannot get the owner, group or attributes; a
/// journal holding the new image comes first, so that a kill is completed at
/// the next opening (CompleteInterruptedSave), and on failure the old bytes
/// are written back. A failed write, fsync, close or rename is a failure and
/// leaves no file behind; a directory that cannot be flushed after the rename
/// is a Warning.
TOverwriteResult OverwriteFileSafely(const std::string& path, std::string_view content);
