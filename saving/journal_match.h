// Telling what a file on disk is against the journal of its interrupted
// rewrite: the file as it was before, the file as the rewrite left it
// (the new content up to some byte, the old bytes after it), or a file that
// something else changed since, which no journal may complete.
#pragma once

#include <cstdint>

#include "io/file_system.h"
#include "io/io_status.h"
#include "saving/save_journal.h"

enum class TFileMatch : uint8_t {
  Unknown,           // a journal of the version before, which cannot tell
  AsBefore,          // byte for byte the file before the rewrite
  PartlyRewritten,   // the new content up to some byte, the old bytes after it
  ChangedElsewhere,  // neither: something else wrote it since
};

/// Reads the open file `fd` and the complete journal `journal` side by side
/// in bounded blocks and says what the file is.
TIoStatus MatchFileToJournal(TFileSystem& files, int fd, const TFoundJournal& journal,
                             TFileMatch& match);
