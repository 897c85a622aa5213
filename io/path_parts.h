// The parts of a path, and the errors that say a folder takes no new file:
// shared by the DOS services, the save and the journal.
#pragma once

#include <string>

/// The folder of `path` ("." for a bare name, "/" for a name in the root).
std::string FolderOfPath(const std::string& path);
/// The last part of `path`: the name in its folder.
std::string LastPartOfPath(const std::string& path);
/// Whether a failed creation with this errno means the folder refuses new
/// files (rather than a fault of the disk).
bool RefusesNewFiles(int error);
