// Completing a save that was cut short while it rewrote a file in place,
// from the user's own journal (saving/save_journal.h), so that recovery never
// makes a file worse: the file must be the one the journal was written for,
// as it was or as the rewrite left it, and the room for the whole content
// is made sure of before the first byte is written.
#pragma once

#include <cstdint>
#include <string>

#include "io/file_system.h"
#include "io/io_status.h"
#include "saving/held_file.h"
#include "saving/journal_match.h"

struct [[nodiscard]] TRecoveryResult {
  /// Done when there was nothing to complete or it was completed.
  TIoStatus Status;
  bool Completed = false;
  /// Empty, or why a journal found was not used (a line for the user).
  std::string Ignored;
  /// When it failed: what the file on disk is (it was left as it was found).
  TFileMatch OnDisk = TFileMatch::Unknown;
  /// When it failed: the file cannot be written because it belongs to
  /// another user who has not let this one write it.
  bool OwnedByAnother = false;
};

/// Completes an interrupted save of the held file from the user's own
/// journal: the content is written through a handle whose identity is
/// checked against the held one, the file is left read-only (no bit is ever
/// added, set-id and sticky bits are dropped), and the journal is removed.
/// An incomplete journal is removed, and the file left as it is. A file that
/// something else changed since the journal, a disk without room for the
/// content or a file that may not be written fail before the first byte,
/// with the file exactly as it was and the journal kept; a write that fails
/// later on a file found as it was before puts its old bytes back.
TRecoveryResult CompleteInterruptedSave(TFileSystem& files, THeldFile& file, uint64_t maxContent);

/// Whether the user's own journal holds an interrupted save of the file,
/// without changing anything; `ignored` gets why a journal found was not
/// one to use, as CompleteInterruptedSave says it.
bool HasInterruptedSave(TFileSystem& files, const THeldFile& file, uint64_t maxContent,
                        std::string& ignored);

/// Removes the user's own journal of the file, leaving the file as it is on
/// disk: the interrupted save is given up. Done when there is none; a save
/// in progress is not disturbed.
TIoStatus DropInterruptedSave(TFileSystem& files, const THeldFile& file, uint64_t maxContent);
