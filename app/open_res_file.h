// Opening ED.REZ at start-up: found in the current directory in any letter
// case, as DOS names ignore it, and, when it cannot be opened, the reason.
#pragma once

#include <string>

/// Opens the current directory's ED.REZ (its name in any letter case) for
/// reading and writing into ResFile. Empty on success; else the message for
/// the user: "This program requires the file ED.REZ to operate." and, on the
/// next line, why (missing, a folder, not a regular file, unreadable,
/// read-only, not writable by this user). ResFile is then empty.
std::string OpenResFile();

/// The second line of that message for `name`, which could not be opened for
/// reading and writing with the DOS error `dosCode`.
std::string ResFileProblem(const std::string& name, int16_t dosCode);

/// For an ED.REZ that holds no bar: when it is cut short (it ends before the
/// index that its header points to, or inside its header), the message for
/// the user, whose second line says so and where; else empty.
std::string ResFileCutShortText();
