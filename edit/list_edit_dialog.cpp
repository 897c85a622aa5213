// The list editor: its layout, its buttons and the dispatch of its commands.
#include "edit/list_edit_dialog.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "edit/commands.h"
#include "edit/comment_entry.h"
#include "edit/comment_list_box.h"
#include "edit/ion_entry.h"
#include "edit/ion_list_box.h"
#include "edit/list_rec.h"
#include "tv/app/program.h"
#include "tv/controls/button.h"
#include "tv/menus/status_line.h"
#include "tv/platform/keys.h"
#include "tv/platform/translation.h"
#include "tv/views/command_set.h"
#include "tv/views/commands.h"
#include "tv/views/scroll_bar.h"

namespace {

constexpr uint16_t kListColumns = 3;
constexpr int kButtonCount = 5;
constexpr int kButtonWidth = 10;         // as designed, its shadow included
constexpr int kButtonSpacing = 15;       // from one button's left edge to the next
constexpr int kNarrowestListButton = 7;  // "Delete" and its shadow
constexpr int kListButtonGap = 2;
// Below this interior height the buttons lose their bottom shadow row.
constexpr int kLowInterior = 12;

struct TButtonRows {
  int width, height, perRow, rows;
};

// The fewest rows of buttons that the interior's width takes, the widest
// buttons among those.
// A button is never narrower than `narrowest`, which its title takes.
TButtonRows ButtonRowsFor(int interiorWidth, int interiorHeight, int narrowest) {
  TButtonRows best{kButtonWidth, interiorHeight < kLowInterior ? 1 : 2, 1, kButtonCount};
  for (int width = kButtonWidth; width >= narrowest; --width) {
    const int perRow = std::clamp((interiorWidth - 2 + kListButtonGap) / (width + kListButtonGap),
                                  1, kButtonCount);
    const int rows = (kButtonCount + perRow - 1) / perRow;
    if (rows < best.rows) best = {width, best.height, perRow, rows};
  }
  return best;
}

std::string_view EntryText(const TIon* ion) {
  return ion != nullptr ? StrOf(ion->Name.get()) : std::string_view();
}

std::string_view EntryText(const TStr* comment) {
  return StrOf(comment);
}

// The entry at `index` of `list`, or nullptr for none.
template <class List>
auto EntryAt(const List& list, int index) -> decltype(list.At(0)) {
  return index >= 0 && index < list.Count() ? list.At(index) : nullptr;
}

// The entry that `change` is about, as it stands before it is undone: the
// one it added, or the one it took out.
template <class List, class Item>
std::string ChangedEntry(const List& list, const TListChange<Item>& change) {
  if (change.Kind != TChangeKind::Added) return std::string(EntryText(change.Old.get()));
  if (change.Inserted < 0 || change.Inserted >= list.Count()) return {};
  return std::string(EntryText(list.At(change.Inserted)));
}

}  // namespace

TListEditDialog::TListEditDialog(const TRect& bounds, std::string_view title, TIonList* ions)
    : TDialog(bounds, title), ions_(ions) {
  // The interior below the two button rows.
  TRect listBounds = bounds;
  listBounds.Grow(-1, -2);
  listBounds.Move(-1, 0);
  TScrollBar* scrollBar = StandardScrollBar(sbVertical | sbHandleKeyboard);
  std::unique_ptr<TListBox> listBox;
  if (ions_ != nullptr) {
    listBox = std::make_unique<TIonListBox>(listBounds, kListColumns, scrollBar, ions_);
  } else {
    listBox = std::make_unique<TCommentListBox>(listBounds, kListColumns, scrollBar);
  }
  ListBox = Insert(std::move(listBox));

  ListData.Selection = 0;
  SetData(&ListData);
  if (ions_ != nullptr && ions_->Count() == MaxIons) DisableCommand(cmAddIon);
}

TListEditDialog::~TListEditDialog() {
  // The status line is not the dialog's own, so the last entry's text would otherwise stay on it.
  if (StatusLine != nullptr) StatusLine->Hint.clear();
}

std::vector<std::string> TListEditDialog::FocusedEntryForms() const {
  if (addingEntry_) return {ions_ != nullptr ? Tr("a new ion") : Tr("a new comment")};
  const int focused = ListBox->Focused;
  if (focused < 0 || focused >= ItemCount()) return {""};
  if (ions_ != nullptr) {
    const TIon* ion = ions_->At(focused);
    if (ion == nullptr) return {""};
    return {IonStatusText(*ion), IonStatusText(*ion, true)};
  }
  return {std::string(StrOf(ListBox->List()->At(focused)))};
}

void TListEditDialog::ShowFocusedOnStatusLine() {
  if (StatusLine == nullptr) return;
  const TListTitle title = ListTitle.Name.empty() ? TListTitle{Title, ""} : ListTitle;
  // The room is that left beside a hint, which leaves out the dim items.
  if (StatusLine->Hint.empty()) StatusLine->Hint.assign(1, ' ');
  std::string hint = ListStatusHint(title, FocusedEntryForms(), StatusLine->HintRoom());
  if (hint != StatusLine->Hint) {
    StatusLine->Hint = std::move(hint);
    StatusLine->DrawView();
  }
}

void TListEditDialog::GetEvent(TEvent& event) {
  ShowFocusedOnStatusLine();
  TDialog::GetEvent(event);
}

void TListEditDialog::OwnerResized() {
  TDialog::OwnerResized();
  ShowFocusedOnStatusLine();
}

TRect TListEditDialog::FittedBounds(TPoint) const {
  if (Application == nullptr) return GetBounds();
  TRect bounds = Application->GetExtent();
  bounds.Grow(-1, -1);
  return bounds;
}

void TListEditDialog::ArrangeControls() {
  std::vector<TButton*> buttons;
  for (const auto& view : SubViews()) {
    if (auto* button = dynamic_cast<TButton*>(view.get())) buttons.push_back(button);
  }
  if (ListBox == nullptr || buttons.size() != kButtonCount) return;
  const int interiorWidth = Size.x - 2;
  const int interiorHeight = Size.y - 2;
  int listTop = 3;
  if (3 + kButtonSpacing * (kButtonCount - 1) + kButtonWidth <= interiorWidth &&
      interiorHeight >= kLowInterior) {
    for (int i = 0; i < kButtonCount; ++i) {
      const int left = 3 + kButtonSpacing * i;
      buttons[static_cast<size_t>(i)]->Locate(TRect(left, 1, left + kButtonWidth, 3));
    }
  } else {
    int narrowest = kNarrowestListButton;
    for (const TButton* button : buttons)
      narrowest = std::max(narrowest, CStrLen(button->Title) + 1);
    const TButtonRows rows = ButtonRowsFor(interiorWidth, interiorHeight, narrowest);
    for (int i = 0; i < kButtonCount; ++i) {
      const int left = 2 + (i % rows.perRow) * (rows.width + kListButtonGap);
      const int top = 1 + (i / rows.perRow) * rows.height;
      buttons[static_cast<size_t>(i)]->Locate(
          TRect(left, top, left + rows.width, top + rows.height));
    }
    listTop = 1 + rows.rows * rows.height;
  }
  ListBox->Locate(TRect(1, listTop, Size.x - 1, std::max(listTop + 1, Size.y - 1)));
}

void TListEditDialog::InsertButtons() {
  const bool editsIons = ions_ != nullptr;
  const struct {
    const char* text;
    uint16_t command;
    uint8_t flags;
  } buttons[] = {
      {N_("~A~dd"), editsIons ? cmAddIon : cmAddComment, bfNormal},
      {N_("~E~dit"), editsIons ? cmEditIon : cmEditComment, bfNormal},
      {N_("~D~elete"), editsIons ? cmDeleteIon : cmDeleteComment, bfNormal},
      {N_("~C~ancel"), cmCancel, bfNormal},
      {N_("~O~k"), cmOK, bfDefault},
  };
  TRect place(3, 1, 13, 3);
  for (const auto& button : buttons) {
    Insert(std::make_unique<TButton>(place, Tr(button.text), button.command, button.flags));
    place.Move(15, 0);
  }
}

bool TListEditDialog::IsListMovementKey(uint16_t keyCode) {
  switch (keyCode) {
    case kbUp:
    case kbDown:
    case kbLeft:
    case kbRight:
    case kbPgUp:
    case kbPgDn:
    case kbHome:
    case kbEnd:
    case kbCtrlPgUp:
    case kbCtrlPgDn:
      return true;
    default:
      return false;
  }
}

bool TListEditDialog::IsListSearchKey(const TEvent& event) {
  // A plain character, Alt not held; a space presses a focused button.
  const uint16_t key = event.keyDown.keyCode;
  // Backspace is accepted before the range test, which turns away the space and control characters
  // such as Enter, Tab and Esc.
  if (key == kbBack) return true;
  return key > ' ' && key < 0x100 && event.keyDown.charCode != 0 &&
         (event.keyDown.controlKeyState & kbAltState) == 0;
}

// Does nothing when the list is already current, because TDialog::HandleEvent delivers the key to
// it then and a second delivery would move it twice.
void TListEditDialog::RouteKeysToList(TEvent& event) {
  // The keys that move in the list move in it wherever the focus is, so an
  // arrow pressed on a button steps one row, not a column of the scroll bar;
  // and typed letters find an entry rather than press the button whose hot
  // key they are (Alt and the letter does that).
  if (event.what != evKeyDown || Current == ListBox) return;
  if (IsListMovementKey(event.keyDown.keyCode) || IsListSearchKey(event))
    ListBox->HandleEvent(event);
}

void TListEditDialog::HandleEvent(TEvent& event) {
  if (event.what == evKeyDown && event.keyDown.keyCode == kbAltBack) {
    // The dialog's own key, before the focused control could take it.
    ClearEvent(event);
    if (!Undo() && StatusLine != nullptr) StatusLine->ShowNote(Tr("Nothing to undo."));
    return;
  }
  RouteKeysToList(event);
  TDialog::HandleEvent(event);
  if (event.what == evKeyDown &&
      (event.keyDown.keyCode == kbAltX || event.keyDown.keyCode == kbF2)) {
    // Leaving and choosing another list wait until this one is closed; the
    // keys that do them elsewhere say so rather than do nothing unseen.
    TellToCloseFirst(event.keyDown.keyCode == kbAltX);
    ClearEvent(event);
    return;
  }
  if (event.what == evBroadcast && event.message.command == cmListItemSelected &&
      event.message.infoPtr == ListBox) {
    // The item the user chose is the focused one: edit it as Edit would.
    ClearEvent(event);
    PutEvent(TEvent::Command(ions_ != nullptr ? cmEditIon : cmEditComment, this));
    return;
  }
  if (event.what != evCommand) return;

  GetData(&ListData);
  const uint16_t command = event.message.command;
  const bool ours =
      ions_ != nullptr
          ? (command == cmAddIon || command == cmEditIon || command == cmDeleteIon)
          : (command == cmAddComment || command == cmEditComment || command == cmDeleteComment);
  if (ours) {
    ClearEvent(event);
    RunCommand(command);
  }
  ListBox->SetRange(ItemCount());
  Redraw();
}

void TListEditDialog::TellToCloseFirst(bool leaving) {
  if (StatusLine == nullptr) return;
  const std::string forms[] = {
      leaving ? Tr("To leave, close the list first: Alt-O saves it, Alt-C keeps the changes.")
              : Tr("To choose another list, close this one: Alt-O saves, Alt-C keeps changes."),
      leaving ? Tr("To leave, close the list: Alt-O or Alt-C.")
              : Tr("To choose another list, close the list: Alt-O or Alt-C."),
      Tr("Close the list first: Alt-O or Alt-C."),
      Tr("Close the list first."),
  };
  const size_t room = static_cast<size_t>(std::max(0, StatusLine->Size.x - 1));
  const std::string* chosen = &forms[std::size(forms) - 1];
  for (const std::string& form : forms) {
    if (form.size() <= room) {
      chosen = &form;
      break;
    }
  }
  StatusLine->ShowNote(*chosen);
}

void TListEditDialog::RunCommand(uint16_t command) {
  const bool adding = command == cmAddIon || command == cmAddComment;
  const TChangeKind kind = adding ? TChangeKind::Added : TChangeKind::Edited;
  // While a new entry is typed, the status line says so rather than name
  // the focused entry, which the box does not change.
  if (adding) {
    addingEntry_ = true;
    ShowFocusedOnStatusLine();
  }
  switch (command) {
    case cmAddIon:
    case cmEditIon: {
      TListChange<TIon> change = EditIon(*ListBox, *ions_, adding);
      change.Kind = kind;
      change.Put = EntryAt(*ions_, change.Inserted);
      ionHistory_->Push(std::move(change));
      break;
    }
    case cmAddComment:
    case cmEditComment: {
      TListChange<TStr> change = EditComment(*ListBox, adding);
      change.Kind = kind;
      change.Put = EntryAt(*ListBox->List(), change.Inserted);
      commentHistory_->Push(std::move(change));
      break;
    }
    default:
      DeleteFocused();
      break;
  }
  addingEntry_ = false;
}

int TListEditDialog::ItemCount() const {
  if (ions_ != nullptr) return ions_->Count();
  const TStringCollection* list = ListBox->List();
  return list != nullptr ? list->Count() : 0;
}

void TListEditDialog::DeleteFocused() {
  const int selection = ListData.Selection;
  if (selection < 0 || selection >= ItemCount()) return;
  std::string deleted;
  if (ions_ != nullptr) {
    TListChange<TIon> change{selection, ions_->AtDelete(selection), -1, TChangeKind::Deleted};
    deleted = EntryText(change.Old.get());
    ionHistory_->Push(std::move(change));
    EnableCommand(cmAddIon);
  } else {
    TListChange<TStr> change{selection, ListBox->List()->AtDelete(selection), -1,
                             TChangeKind::Deleted};
    deleted = EntryText(change.Old.get());
    commentHistory_->Push(std::move(change));
  }
  TellChange(TChangeKind::Deleted, false, deleted);
}

void TListEditDialog::TellChange(TChangeKind kind, bool undone, std::string_view entry) const {
  if (StatusLine == nullptr) return;
  // The note stands whole, a blank either side, where the line allows.
  const int width = StatusLine->Size.x - 2;
  StatusLine->ShowNote(ChangeNote(kind, undone, entry, ions_ == nullptr, width));
}

bool TListEditDialog::Undo() {
  int focus = 0;
  TChangeKind kind = TChangeKind::Edited;
  std::string entry;
  if (ions_ != nullptr) {
    if (ionHistory_->Empty()) return false;
    TListChange<TIon>& change = ionHistory_->Last();
    if (change.Kind == TChangeKind::Replaced) return UndoWhole(*ionHistory_);
    if (!StandsAsLeft(*ions_, change)) return Unmatched(*ionHistory_);
    kind = change.Kind;
    entry = ChangedEntry(*ions_, change);
    const int before = ions_->Count();
    focus = Revert(*ions_, change);
    ionHistory_->DropLast();
    UpdateAddIon(before);
  } else {
    TStringCollection* list = ListBox->List();
    if (list == nullptr || commentHistory_->Empty()) return false;
    TListChange<TStr>& change = commentHistory_->Last();
    if (change.Kind == TChangeKind::Replaced) return UndoWhole(*commentHistory_);
    if (!StandsAsLeft(*list, change)) return Unmatched(*commentHistory_);
    kind = change.Kind;
    entry = ChangedEntry(*list, change);
    focus = Revert(*list, change);
    commentHistory_->DropLast();
  }
  ListBox->SetRange(ItemCount());
  ListBox->FocusItemNum(focus);
  Redraw();
  TellChange(kind, true, entry);
  return true;
}

template <class Item>
bool TListEditDialog::UndoWhole(TUndoHistory<Item>& history) {
  TListChange<Item>& change = history.Last();
  const int before = ions_ != nullptr ? ions_->Count() : 0;
  if (change.Group != 0 && undoGroup_) {
    if (!undoGroup_(change.Group)) return Unmatched(history);
  } else {
    bool stands = false;
    if constexpr (std::is_same_v<Item, TIon>) {
      stands = StandsAsLeft(*ions_, change);
      if (stands) (void)Revert(*ions_, change);
    } else {
      TStringCollection* list = ListBox->List();
      stands = list != nullptr && StandsAsLeft(*list, change);
      if (stands) (void)Revert(*list, change);
    }
    if (!stands) return Unmatched(history);
    history.DropLast();
    if (StatusLine != nullptr)
      StatusLine->ShowNote("The list is back as it was before it was replaced.");
  }
  if (ions_ != nullptr) UpdateAddIon(before);
  ListBox->SetRange(ItemCount());
  ListBox->FocusItemNum(0);
  Redraw();
  return true;
}

template <class Item>
bool TListEditDialog::Unmatched(TUndoHistory<Item>& history) const {
  // Only a fault could bring this about; the history is of no use for this
  // list any more, and the list is left as it is.
  history.Clear();
  if (StatusLine != nullptr)
    StatusLine->ShowNote(Tr("The list was changed past its undo history: nothing was undone."));
  return true;
}

// `before` is the count ahead of the undo. Going from 60 to 59 allows adding again, 59 to 60 stops
// it, and an undone edit that keeps the count leaves the command as it was.
void TListEditDialog::UpdateAddIon(int before) {
  if (ions_->Count() < before) EnableCommand(cmAddIon);
  if (ions_->Count() > before && ions_->Count() == MaxIons) DisableCommand(cmAddIon);
}

std::unique_ptr<TListEditDialog> NewListEditDialog(const TRect& bounds, TIonList* ions) {
  auto dialog = std::make_unique<TListEditDialog>(
      bounds, ions != nullptr ? Tr("Edit Ions") : Tr("Edit Comments"), ions);
  dialog->InsertButtons();
  return dialog;
}
