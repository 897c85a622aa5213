// Opening ED.REZ at start-up: the current directory's (found in any letter
// case, as DOS names ignore it), else the installed one; and, when none can
// be opened, the reason.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Opens ED.REZ for reading into ResFile. The current directory's comes
/// first (its name in any letter case); when it has none, the installed
/// one: in the data folder beside the program's own folder (for a package
/// unpacked or moved elsewhere), then in the configured data folder. The
/// editor never writes ED.REZ, so a read-only one serves. Empty on success;
/// else the message for the user: "This program requires the file ED.REZ
/// to operate." and, on the next line, why (not in any of those folders;
/// or, for the one found, a folder, not a regular file, unreadable).
/// ResFile is then empty.
std::string OpenResFile();

/// The installed folders looked in, in order, each ending in "/", without
/// repeats: beside the program, then the configured data folder.
std::vector<std::string> InstalledResFolders();

/// The second line of that message for `name`, which could not be opened for
/// reading with the DOS error `dosCode`.
std::string ResFileProblem(const std::string& name, int16_t dosCode);

/// For an ED.REZ that holds no bar: when it is cut short (it ends before the
/// index that its header points to, or inside its header), the message for
/// the user, whose second line says so and where; else empty.
std::string ResFileCutShortText();
