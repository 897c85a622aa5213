// Overwriting the start of an existing file so that a failure at any step
// leaves the old content in place: a new file beside it, flushed and renamed
// over it, or, where the directory takes no new file, a rewrite in place that
// puts the old bytes back when it fails.
#pragma once

#include <string>
#include <string_view>

/// What a failed overwrite left on disk.
enum class TDiskState : uint8_t {
  Unchanged,     // the old file, byte for byte
  Replaced,      // the new content, but a later step (a flush or the read-only bit) failed
  MayBeDamaged,  // a rewrite in place failed and the old bytes could not be put back
};

struct [[nodiscard]] TOverwriteResult {
  bool Ok = true;
  /// When not Ok: why, as a sentence part ("No space left on device").
  std::string Reason;
  TDiskState State = TDiskState::Unchanged;
  /// The file was not there (it is never created).
  bool FileMissing = false;
};

/// Replaces the first content.size() bytes of the existing file `path` with
/// `content`, keeping any old bytes beyond them (the file never gets shorter),
/// and leaves the file read-only (no write permission bits). Symbolic links are
/// followed to the real file. A file that does not exist is not created.
///
/// The new image goes to a file created exclusively in the same directory,
/// given the original's mode and (as far as allowed) owner, flushed, renamed
/// over the original, and the directory is flushed. When the directory
/// refuses a new file, or the file has other hard links, the file is
/// rewritten in place, and on failure its old bytes are written back. A failed
/// write, fsync, close or rename is a failure; the temporary file is removed.
TOverwriteResult OverwriteFileSafely(const std::string& path, std::string_view content);
