// Comment entry: adding a comment to the comment list being edited, or
// changing the focused one, through the framework's one-line input box,
// which comes back with what was typed after a refused entry.
#pragma once

#include <string>

#include "edit/list_change.h"

class TListBox;

/// The longest comment that can be typed for a new comment.
constexpr int MaxCommentLength = 35;

/// Asks for the text of a new comment (`adding`) or of the comment at
/// ListData.Selection, then puts it, without the spaces around it (which
/// the status line then says), at its sorted place in `listBox`'s list and
/// focuses it. The box takes up to MaxCommentLength characters, or the
/// whole of a longer stored comment, so editing never cuts one. Nothing
/// changes when the box is cancelled or the text is empty (or only spaces),
/// nor for an edit that keeps the text. A comment that the list already
/// holds (and does not admit twice) is refused with the reason, whether
/// added or edited into it, and the box comes back as typed; a new one
/// refused so focuses the equal comment. A comment that differs from one
/// in the list only in case is added only when the user says so, No being
/// the default; else the box comes back. A list that cannot grow is told
/// before the box opens. Editing does nothing on an empty list. Gives what
/// was changed, to undo.
TListChange<TStr> EditComment(TListBox& listBox, bool adding);
