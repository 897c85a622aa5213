// TListChange: one change that the list editor made to a list, as much as
// is needed to take it back: an add, an edit or a delete is an entry taken
// out at one place and an entry put in at another.
#pragma once

#include <cstdint>
#include <memory>

#include "tv/objects/collection.h"

/// What the user did, as the status line tells its undoing.
enum class TChangeKind : uint8_t { Added, Edited, Deleted };

template <class Item>
struct TListChange {
  /// Where the entry that the change took out stood, or -1 (an add).
  int Removed = -1;
  /// That entry, kept to be put back.
  std::unique_ptr<Item> Old;
  /// Where the entry that the change put in stands, or -1 (a delete, or an
  /// edit that merged into an equal entry).
  int Inserted = -1;
  /// Set by the list editor, which knows the button that made the change.
  TChangeKind Kind = TChangeKind::Edited;
  /// The entry that the change put in, as the list holds it (set by the
  /// list editor). Entries move between a list and its history by owner,
  /// never copied, so while the changes after this one are undone the very
  /// same entry stands at Inserted.
  const Item* Put = nullptr;

  bool Changed() const { return Removed >= 0 || Inserted >= 0; }
};

/// Whether `list` stands as `change` left it: the entry it put in is at
/// its place, and the place of the entry it took out is in range. A history
/// that holds every change of its list since it was read always agrees;
/// this is checked in every build, so that an undo never takes out another
/// entry than the one the change put in.
template <class List, class Item>
bool StandsAsLeft(const List& list, const TListChange<Item>& change) {
  const int count = list.Count();
  if (change.Inserted >= 0 && (change.Inserted >= count || list.At(change.Inserted) != change.Put))
    return false;
  const int afterTakingOut = change.Inserted >= 0 ? count - 1 : count;
  return change.Removed <= afterTakingOut;
}

/// Takes `change` back on `list`, which must stand as the change left it:
/// the entry it put in goes, the entry it took out returns to its very
/// place. Gives the position to focus: the entry restored, or where the
/// added one stood.
template <class List, class Item>
int Revert(List& list, TListChange<Item>& change) {
  if (change.Inserted >= 0 && change.Inserted < list.Count()) (void)list.AtDelete(change.Inserted);
  if (change.Removed >= 0 && change.Removed <= list.Count()) {
    const TInsertResult result = list.AtInsert(change.Removed, std::move(change.Old));
    if (result.Added()) return result.Index;
  }
  return change.Inserted >= 0 ? change.Inserted : 0;
}
