// Texts from outside (paths, names, fields of a file) as they may stand in a
// message: a terminal takes some characters as commands (escape sequences
// that set the title or write the clipboard, a line break that fakes a new
// line, a direction override that shows a name backwards), so none of those
// reaches one raw.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// The most characters of one outside text that a message shows.
constexpr size_t kVisibleTextLimit = 200;

/// `text` with every C0 and C1 control character, DEL and bidirectional
/// override or isolate (U+202A-U+202E, U+2066-U+2069) shown as an escape
/// ("\x1B", "\u202E"), every byte that is not valid UTF-8 as "\xHH", and a
/// backslash doubled so that an escape cannot be faked; cut after
/// `limit` characters with "…". The result is one line of plain UTF-8.
std::string VisibleText(std::string_view text, size_t limit = kVisibleTextLimit);

/// The most characters of a whole message that VisibleLine shows: room for
/// a few outside texts at their own limit, each escape counted whole.
constexpr size_t kVisibleLineLimit = 4000;

/// A whole message, made up of fixed wording and outside texts, as it may
/// go to a terminal: the same escapes as VisibleText, but a backslash is
/// kept as it is, so that a text already shown by VisibleText passes
/// unchanged. The last guard where a message is printed, for a text that
/// reached it without passing VisibleText; cut after `limit` characters.
std::string VisibleLine(std::string_view message, size_t limit = kVisibleLineLimit);
