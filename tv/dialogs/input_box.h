// InputBox: the standard one-line input dialog of the framework: a labelled
// input line with OK (the default) and Cancel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TDialog;
class TInputLine;

/// Runs a box titled `title` whose input line, captioned `label`, starts
/// with `text` (its first `limit` characters) and takes at most `limit`
/// characters (0 to 255). Returns the ending command; unless it is cmCancel
/// the entered text is put into `text`. Without a desktop it gives cmCancel
/// and leaves `text` alone.
uint16_t InputBox(std::string_view title, std::string_view label, std::string& text, int limit);

/// Builds the box that InputBox runs; `input` receives its input line.
std::unique_ptr<TDialog> MakeInputBox(std::string_view title, std::string_view label, int limit,
                                      TInputLine*& input);
