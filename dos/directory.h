// The current directory, as the DOS service reports it.
#pragma once

#include <string>

#include "dos/dos_error.h"
#include "io/file_system.h"

/// The absolute POSIX path of the current directory, in full (never cut to a
/// DOS length). It ends in "/" only for the root, as a DOS path ends in "\"
/// only for a root directory; callers append "/" before a file name.
TDosStatus DosCurrentDirectory(TFileSystem& files, std::string& directory);
