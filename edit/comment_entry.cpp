// Comment entry: the input box, its refusals and questions, and the sorted
// change of the comment list.
#include "edit/comment_entry.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "data/ion_reference.h"
#include "edit/entry_checks.h"
#include "edit/list_rec.h"
#include "tv/controls/list_box.h"
#include "tv/dialogs/input_box.h"
#include "tv/dialogs/message_box.h"
#include "tv/platform/translation.h"
#include "tv/views/commands.h"

namespace {

// The first comment of `comments` other than the one at `editing` (-1 when
// adding) for which `matches` holds; -1 for none.
template <class Match>
int FirstOther(const TStringCollection& comments, int editing, Match matches) {
  for (int k = 0; k < comments.Count(); ++k) {
    if (k != editing && matches(StrOf(comments.At(k)))) return k;
  }
  return -1;
}

// Whether `text` may go into the list of `listBox` in place of `current`
// (the comment at `editing`, or nothing when adding). A text the list holds
// already, and does not admit twice, is refused with the reason; one that
// differs from a comment of the list only in case is asked about, No being
// the default. When adding, the comment refused for is focused.
bool MayStore(TListBox& listBox, const std::string& text, int editing, std::string_view current) {
  const TStringCollection& comments = *listBox.List();
  const int equal =
      FirstOther(comments, editing, [&](std::string_view held) { return held == text; });
  if (equal >= 0 && comments.Duplicates == 0) {
    if (editing < 0) {
      listBox.FocusItem(equal);
      MessageBox(Tr("This comment is already in the list."), mfInformation | mfOKButton);
    } else {
      MessageBox(FormatText(Tr("The comment \"%s\" is already in the list."), {text}),
                 mfInformation | mfOKButton);
    }
    return false;
  }
  // An edit is not asked about a comment that its old text already matched
  // but for case.
  const int twin = FirstOther(comments, editing, [&](std::string_view held) {
    return DifferOnlyInCase(held, text) && !SameIonName(held, current);
  });
  return twin < 0 || AddBesideCaseTwin(StrOf(comments.At(twin)), text);
}

// A text as typed and as it is stored, without the spaces around it.
struct TTypedComment {
  std::string Typed, Stored;
};

// Runs the input box until it gives a text that may take the place of
// `current` (the comment at `editing`, or nothing when adding); the box
// comes back as typed after a refusal or a No. Nothing when the box is
// cancelled, the text is empty, or an edit keeps the text as it was.
std::optional<TTypedComment> AskForComment(TListBox& listBox, int editing,
                                           const std::string& current) {
  // A stored comment may be longer than a typed one may be; it is offered
  // whole, so that editing never cuts it.
  const int limit = std::max(MaxCommentLength, static_cast<int>(current.size()));
  std::string text = current;
  for (;;) {
    if (InputBox("", Tr("New Comment"), text, limit) != cmOK) return std::nullopt;
    // Unchanged, the comment stays where it was, even among equal ones.
    if (editing >= 0 && text == current) return std::nullopt;
    std::string stored(WithoutSurroundingSpaces(text));
    if (stored.empty()) return std::nullopt;
    if ((editing >= 0 && stored == current) || MayStore(listBox, stored, editing, current))
      return TTypedComment{text, std::move(stored)};
  }
}

}  // namespace

TListChange<TStr> EditComment(TListBox& listBox, bool adding) {
  TStringCollection* comments = listBox.List();
  if (comments == nullptr) return {};
  const int selection = ListData.Selection;
  std::string current;
  if (adding) {
    if (!comments->CanTakeOne()) {
      MessageBox(Tr("The list is full."), mfInformation | mfOKButton);
      return {};
    }
  } else {
    if (selection < 0 || selection >= comments->Count()) return {};
    current = StrOf(comments->At(selection));
  }

  const std::optional<TTypedComment> text =
      AskForComment(listBox, adding ? -1 : selection, current);
  if (!text) return {};
  TListChange<TStr> change;
  // An edit that only dropped spaces keeps the comment as it was.
  if (adding || text->Stored != current) {
    if (!adding) {
      change.Removed = selection;
      change.Old = comments->AtDelete(selection);
    }
    // An add has been checked for room, and an edit has just made room.
    const TInsertResult place = comments->Insert(NewStr(text->Stored));
    if (place.Added()) change.Inserted = place.Index;
    if (place.Index >= 0) listBox.FocusItem(place.Index);
  }
  if (text->Stored != text->Typed) TellOnStatusLine(SpacesDroppedNote({text->Typed}));
  return change;
}
