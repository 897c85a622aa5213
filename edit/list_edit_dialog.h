// TListEditDialog: the list editor, the one dialog through which the ion
// list and the two comment lists are changed. It shows the list of ListData
// in a three-column list box below the buttons Add, Edit, Delete, Cancel and
// Ok; Add and Edit hand over to ion or comment entry, Delete removes the
// focused entry at once. Every change goes straight into the lists, which
// belong to the application; the dialog never frees them. Alt-Backspace
// takes back the changes of the list one by one, the last first, also those
// made before the dialog opened when the caller keeps the list's history.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/ion_list.h"
#include "edit/list_change.h"
#include "edit/list_status_hint.h"
#include "edit/undo_history.h"
#include "tv/views/dialog.h"

class TListBox;

class TListEditDialog : public TDialog {
 public:
  /// The frame, the window's vertical scroll bar and the list box, which
  /// shows its list from item 0 (ListData.Selection is set to 0). With
  /// `ions`, the dialog edits the ion list, whose list box reads the names
  /// from the ions (ListData.List is not used), and a list of exactly
  /// MaxIons ions disables cmAddIon. Without, it edits the comment list
  /// ListData.List. The buttons come from InsertButtons.
  TListEditDialog(const TRect& bounds, std::string_view title, TIonList* ions);
  /// Takes the dialog's news off the status line.
  ~TListEditDialog() override;

  /// The five buttons, 10 columns wide and 15 apart from (3,1): Add, Edit,
  /// Delete with the commands of the dialog's kind, Cancel, and Ok as the
  /// default.
  void InsertButtons();

  /// The dialog's own handling first (Ok and Cancel end it). Then, for any
  /// command, ListData is read from the dialog, the list editor's commands
  /// are carried out, and the list box is brought up to date with its list.
  /// A double click on an item (or Space) edits it, as the Edit button does.
  /// Characters typed without Alt find an entry whatever has the focus; a
  /// button is pressed by Alt and its letter, or by Enter or Space on it.
  /// Alt-Backspace, whatever has the focus, undoes the last change of the
  /// list's history not yet undone and focuses the entry it restored; with
  /// none, the status line says "Nothing to undo." until the next key. A
  /// delete and an undo are told on the status line until the next key.
  void HandleEvent(TEvent& event) override;

  /// Takes back the last add, edit or delete of the list's history that is
  /// not yet taken back and says which on the status line; false when
  /// there is none.
  bool Undo();

  /// The history that the dialog's changes go to and its undo takes from,
  /// in place of the dialog's own (which starts empty and ends with it).
  /// It must be the history of the very list the dialog edits, kept since
  /// that list was read, and outlive the dialog.
  void KeepHistoryIn(TUndoHistory<TIon>& history) { ionHistory_ = &history; }
  void KeepHistoryIn(TUndoHistory<TStr>& history) { commentHistory_ = &history; }

  /// Takes back a change made to several lists as one step (an import),
  /// given its Group, in every list it changed, and tells it; false when
  /// the lists do not stand as it left them. Without one, Undo takes back
  /// such a change in this dialog's list alone.
  void TakeGroupsBackWith(std::function<bool(uint32_t group)> undoGroup) {
    undoGroup_ = std::move(undoGroup);
  }

  /// One cell in from every side of the application, as the editor opens:
  /// the bottom frame row lies under the status line.
  TRect FittedBounds(TPoint room) const override;

  /// Before each wait for input, the status line names the list (Title)
  /// and shows the focused entry whole, as far as the line allows.
  void GetEvent(TEvent& event) override;
  /// After a resize of the screen, also while a box opened from the editor
  /// runs: fitted again, and the status line's news fitted to its new width.
  void OwnerResized() override;

  /// The dialog's list box, a subview it owns.
  TListBox* ListBox = nullptr;
  /// The list's name and purpose for the status line; the dialog's title
  /// until the caller names it.
  TListTitle ListTitle;

 private:
  void RunCommand(uint16_t command);
  void DeleteFocused();
  /// The number of entries of the list being edited.
  int ItemCount() const;
  /// After an undo changed the ion list from `before` ions: one fewer
  /// enables cmAddIon as a delete does, and one more that reaches MaxIons
  /// disables it as an add does.
  void UpdateAddIon(int before);
  /// The buttons in one row at the designed places while the size allows,
  /// else spread over as few rows as the width needs (one row high on a low
  /// screen), and the list box in the rest.
  void ArrangeControls() override;
  /// The keys that move the focus in the list, and the characters typed to
  /// find an entry (with Backspace), go to the list box even while another
  /// control has the focus.
  void RouteKeysToList(TEvent& event);
  static bool IsListMovementKey(uint16_t keyCode);
  static bool IsListSearchKey(const TEvent& event);
  /// The focused entry as the status line shows it, the fullest form
  /// first, then a shorter one for a narrow line ("" for none); "a new
  /// ion" or "a new comment" while one is being added.
  std::vector<std::string> FocusedEntryForms() const;
  void ShowFocusedOnStatusLine();
  /// Says on the status line that the list must be closed before the
  /// program is left (`leaving`) or another list is chosen.
  void TellToCloseFirst(bool leaving);
  /// Forgets a history whose last change the list does not stand as it
  /// left, and says so; true, since the key has been answered.
  template <class Item>
  bool Unmatched(TUndoHistory<Item>& history) const;
  /// Shows what a delete or an undo did to `entry` until the next key.
  void TellChange(TChangeKind kind, bool undone, std::string_view entry) const;

  TIonList* ions_;  // the ion list of the ion editor; nullptr for comments
  // The changes that undo takes back: the dialog's own, or the list's
  // history that the caller keeps.
  TUndoHistory<TIon> ownIonHistory_;
  TUndoHistory<TStr> ownCommentHistory_;
  TUndoHistory<TIon>* ionHistory_ = &ownIonHistory_;
  TUndoHistory<TStr>* commentHistory_ = &ownCommentHistory_;
  std::function<bool(uint32_t)> undoGroup_;
  /// Takes back a whole-list change of `history` (its last): through
  /// undoGroup_ when the change is one of a group.
  template <class Item>
  bool UndoWhole(TUndoHistory<Item>& history);
  bool addingEntry_ = false;  // while the box of a new entry is open
};

/// The list editor of the given kind on `bounds`, buttons and all, titled
/// "Edit Ions" with `ions` and "Edit Comments" without.
std::unique_ptr<TListEditDialog> NewListEditDialog(const TRect& bounds, TIonList* ions);
