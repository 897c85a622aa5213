// Writing a file the user names outside the data file's folder rules: the
// CSV table of the lists that File ▸ Export lists… makes.
#pragma once

#include <string>
#include <string_view>

/// Writes `bytes` as the file at `path` (a full path, UTF-8): into a new
/// file beside it, made by this call alone, which is then renamed to `path`.
/// A link at `path` is replaced, never followed. With `replace` false an
/// existing entry at `path` is left alone and refused. Empty when written;
/// else the reason, naming the file as `shown`, and nothing is left behind.
std::string WriteExportFile(const std::string& path, std::string_view bytes, bool replace,
                            const std::string& shown);

/// Whether anything (a file, a link, a folder) stands at `path`.
bool SomethingAt(const std::string& path);
