// The list editor: its layout, its buttons and the dispatch of its commands.
#include "edit/list_edit_dialog.h"

#include "edit/commands.h"
#include "edit/comment_entry.h"
#include "edit/ion_entry.h"
#include "edit/ion_list_box.h"
#include "edit/list_rec.h"
#include "tv/controls/button.h"
#include "tv/platform/keys.h"
#include "tv/views/command_set.h"
#include "tv/views/commands.h"
#include "tv/views/scroll_bar.h"

namespace {

constexpr uint16_t kListColumns = 3;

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
    listBox = std::make_unique<TListBox>(listBounds, kListColumns, scrollBar);
  }
  ListBox = Insert(std::move(listBox));

  ListData.Selection = 0;
  SetData(&ListData);
  if (ions_ != nullptr && ions_->Count() == MaxIons) DisableCommand(cmAddIon);
}

void TListEditDialog::InsertButtons() {
  const bool editsIons = ions_ != nullptr;
  const struct {
    const char* text;
    uint16_t command;
    uint8_t flags;
  } buttons[] = {
      {"~A~dd", editsIons ? cmAddIon : cmAddComment, bfNormal},
      {"~E~dit", editsIons ? cmEditIon : cmEditComment, bfNormal},
      {"~D~elete", editsIons ? cmDeleteIon : cmDeleteComment, bfNormal},
      {"~C~ancel", cmCancel, bfNormal},
      {"~O~k", cmOK, bfDefault},
  };
  TRect place(3, 1, 13, 3);
  for (const auto& button : buttons) {
    Insert(std::make_unique<TButton>(place, button.text, button.command, button.flags));
    place.Move(15, 0);
  }
}

void TListEditDialog::HandleEvent(TEvent& event) {
  if (event.what == evKeyDown && event.keyDown.keyCode == kbAltBack) {
    // The dialog's own key, before the focused control could take it.
    ClearEvent(event);
    (void)Undo();
    return;
  }
  TDialog::HandleEvent(event);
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

void TListEditDialog::RunCommand(uint16_t command) {
  switch (command) {
    case cmAddIon:
    case cmEditIon:
      if (TListChange<TIon> change = EditIon(*ListBox, *ions_, command == cmAddIon);
          change.Changed())
        ionChanges_.push_back(std::move(change));
      break;
    case cmAddComment:
    case cmEditComment:
      if (TListChange<TStr> change = EditComment(*ListBox, command == cmAddComment);
          change.Changed())
        commentChanges_.push_back(std::move(change));
      break;
    default:
      DeleteFocused();
      break;
  }
}

int TListEditDialog::ItemCount() const {
  if (ions_ != nullptr) return ions_->Count();
  const TStringCollection* list = ListBox->List();
  return list != nullptr ? list->Count() : 0;
}

void TListEditDialog::DeleteFocused() {
  const int selection = ListData.Selection;
  if (selection < 0 || selection >= ItemCount()) return;
  if (ions_ != nullptr) {
    ionChanges_.push_back({selection, ions_->AtDelete(selection), -1});
    EnableCommand(cmAddIon);
  } else {
    commentChanges_.push_back({selection, ListBox->List()->AtDelete(selection), -1});
  }
}

bool TListEditDialog::Undo() {
  int focus = 0;
  if (ions_ != nullptr) {
    if (ionChanges_.empty()) return false;
    const int before = ions_->Count();
    focus = Revert(*ions_, ionChanges_.back());
    ionChanges_.pop_back();
    UpdateAddIon(before);
  } else {
    TStringCollection* list = ListBox->List();
    if (list == nullptr || commentChanges_.empty()) return false;
    focus = Revert(*list, commentChanges_.back());
    commentChanges_.pop_back();
  }
  ListBox->SetRange(ItemCount());
  ListBox->FocusItemNum(focus);
  Redraw();
  return true;
}

void TListEditDialog::UpdateAddIon(int before) {
  if (ions_->Count() < before) EnableCommand(cmAddIon);
  if (ions_->Count() > before && ions_->Count() == MaxIons) DisableCommand(cmAddIon);
}

std::unique_ptr<TListEditDialog> NewListEditDialog(const TRect& bounds, TIonList* ions) {
  auto dialog = std::make_unique<TListEditDialog>(
      bounds, ions != nullptr ? "Edit Ions" : "Edit Comments", ions);
  dialog->InsertButtons();
  return dialog;
}
