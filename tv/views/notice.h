// Short notes for the user about what just happened to a key: a field that
// is full, a character that was refused. Views report them here, since they
// do not know where notes are shown; the program shows them on its status
// line until the next key of another kind.
#pragma once

#include <functional>
#include <string_view>

using TNoticeHandler = std::function<void(std::string_view text)>;

/// Who shows the notes from now on (nullptr: nobody, they are dropped).
void SetNoticeHandler(TNoticeHandler handler);
/// Hands `text` to the current handler, if any.
void ShowNotice(std::string_view text);
