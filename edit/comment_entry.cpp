// Comment entry: the input box and the sorted change of the comment list.
#include "edit/comment_entry.h"

#include <algorithm>
#include <string>

#include "edit/list_rec.h"
#include "tv/controls/list_box.h"
#include "tv/dialogs/input_box.h"
#include "tv/dialogs/message_box.h"
#include "tv/views/commands.h"

void EditComment(TListBox& listBox, bool adding) {
  TStringCollection* comments = listBox.List();
  if (comments == nullptr) return;
  const int selection = ListData.Selection;
  std::string text;
  if (!adding) {
    if (selection < 0 || selection >= comments->Count()) return;
    text = StrOf(comments->At(selection));
  }

  // A stored comment may be longer than a typed one may be; it is offered
  // whole, so that editing never cuts it.
  const int limit = std::max(MaxCommentLength, static_cast<int>(text.size()));
  if (InputBox("", "New Comment", text, limit) != cmOK || text.empty()) return;

  if (!adding) comments->AtDelete(selection);
  const TInsertResult place = comments->Insert(NewStr(text));
  if (place.Outcome == TInsertOutcome::ListFull) {
    // Only an add can find the list full: an edit has just made room.
    MessageBox(place.Message(), mfInformation | mfOKButton);
    return;
  }
  listBox.FocusItem(place.Index);
}
