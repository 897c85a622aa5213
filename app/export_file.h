// Writing a file the user names for File ▸ Export lists…: the CSV table of
// the lists, written aside and renamed into place.
#pragma once

#include <string>
#include <string_view>

#include "io/file_system.h"

/// Writes `bytes` as the file at `path` (a full path, UTF-8): into a new
/// file beside it, made by this call alone (exclusively, no link
/// followed), flushed, then renamed to `path`, so that a failure or a kill
/// leaves the file as it was. A link at `path` is replaced, never followed.
/// With `replace` false an entry found at `path` is left alone and
/// refused. Empty when written; else the reason, naming the file as
/// `shown`, and nothing is left behind.
std::string WriteExportFile(TFileSystem& files, const std::string& path, std::string_view bytes,
                            bool replace, const std::string& shown);

/// Whether anything (a file, a link, a folder) stands at `path`.
bool SomethingAt(TFileSystem& files, const std::string& path);
