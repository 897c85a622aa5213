// Comment entry: the input box, its refusals and the sorted change of the
// comment list.
#include "edit/comment_entry.h"

#include <algorithm>

#include "edit/list_rec.h"
#include "tv/controls/list_box.h"
#include "tv/dialogs/input_box.h"
#include "tv/dialogs/message_box.h"
#include "tv/views/commands.h"

namespace {

// Whether `text` cannot be added to the list of `listBox`; the user has
// been told why, and the equal comment has the focus.
bool Refused(TListBox& listBox, const std::string& text) {
  const TStringCollection& comments = *listBox.List();
  int present = 0;
  if (!comments.Search(text, present) || comments.Duplicates != 0) return false;
  // The search stops at any of equal comments; the first one is shown.
  while (present > 0 && StrOf(comments.At(present - 1)) == text) --present;
  listBox.FocusItem(present);
  MessageBox("This comment is already in the list.", mfInformation | mfOKButton);
  return true;
}

}  // namespace

TListChange<TStr> EditComment(TListBox& listBox, bool adding) {
  TStringCollection* comments = listBox.List();
  if (comments == nullptr) return {};
  const int selection = ListData.Selection;
  std::string current;
  if (adding) {
    if (!comments->CanTakeOne()) {
      MessageBox("The list is full.", mfInformation | mfOKButton);
      return {};
    }
  } else {
    if (selection < 0 || selection >= comments->Count()) return {};
    current = StrOf(comments->At(selection));
  }

  // A stored comment may be longer than a typed one may be; it is offered
  // whole, so that editing never cuts it.
  const int limit = std::max(MaxCommentLength, static_cast<int>(current.size()));
  std::string text = current;
  do {
    if (InputBox("", "New Comment", text, limit) != cmOK || text.empty()) return {};
  } while (adding && Refused(listBox, text));
  // Unchanged, the comment stays where it was, even among equal ones.
  if (!adding && text == current) return {};

  TListChange<TStr> change;
  if (!adding) {
    change.Removed = selection;
    change.Old = comments->AtDelete(selection);
  }
  // An add has been checked for room, and an edit has just made room.
  const TInsertResult place = comments->Insert(NewStr(text));
  if (place.Added()) change.Inserted = place.Index;
  if (place.Index >= 0) listBox.FocusItem(place.Index);
  return change;
}
