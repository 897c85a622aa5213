// Comment entry: adding a comment to the comment list being edited, or
// changing the focused one, through the framework's one-line input box.
#pragma once

class TListBox;

/// The longest comment that can be typed for a new comment.
constexpr int MaxCommentLength = 35;

/// Asks for the text of a new comment (`adding`) or of the comment at
/// ListData.Selection, then puts it at its sorted place in `listBox`'s list
/// and focuses it. The box takes up to MaxCommentLength characters, or the
/// whole of a longer stored comment, so editing never cuts one. Nothing
/// changes when the box is cancelled or the text is empty; a text the list
/// already holds (and does not admit twice) is not added again and the equal
/// comment is focused; a list that cannot grow is told in a box. Editing
/// does nothing on an empty list.
void EditComment(TListBox& listBox, bool adding);
