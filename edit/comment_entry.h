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
/// ListData.Selection, then puts it at its sorted place in `listBox`'s list
/// and focuses it. The box takes up to MaxCommentLength characters, or the
/// whole of a longer stored comment, so editing never cuts one. Nothing
/// changes when the box is cancelled or the text is empty, nor for an edit
/// that keeps the text. A new comment that the list already holds (and
/// does not admit twice) is refused with the reason and the box comes back
/// with the text; an edited one that equals another comment merges into
/// it, which is focused. A list that cannot grow is told before the box
/// opens. Editing does nothing on an empty list. Gives what was changed,
/// to undo.
TListChange<TStr> EditComment(TListBox& listBox, bool adding);
