// The game's data file by name: CLUB.DTA, written on disk in any letter
// case, and the look-up of it in a folder.
#pragma once

#include <string>
#include <string_view>

#include "io/file_system.h"

/// The name of the data file. On disk it may be written in any letter case.
inline constexpr std::string_view kDataFileName = "CLUB.DTA";

/// Whether `name` (a file name without a directory) is the data file's name,
/// letter case ignored.
bool IsDataFileName(std::string_view name);

/// `folder` (a full path, with or without the final "/") followed by the
/// name of its entry named CLUB.DTA (letter case ignored, whatever its
/// attributes), or "" when it has none or cannot be searched.
std::string FindDataFileIn(TFileSystem& files, const std::string& folder);

/// The full path of the current directory's entry named CLUB.DTA (letter
/// case ignored, whatever its attributes), or "" when there is none or the
/// current directory cannot be named. Paths are full POSIX paths, never cut.
std::string FindDataFileInCurrentDirectory(TFileSystem& files);
