// TListChange: one change made to a list, as much as is needed to take it
// back: an add, an edit or a delete is an entry taken out at one place and
// an entry put in at another; an import or an earlier version restored puts
// other entries in place of the whole list.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/ion_list.h"
#include "tv/objects/collection.h"

/// What the user did, as the status line tells its undoing.
enum class TChangeKind : uint8_t { Added, Edited, Deleted, Replaced };

/// The head of a list, a collection or the ion list.
template <class List>
TStoredHead HeadOf(const List& list) {
  return {list.Limit, list.Delta, list.Duplicates};
}
inline TStoredHead HeadOf(const TIonList& list) {
  return list.Head();
}
template <class List>
void SetHeadOf(List& list, const TStoredHead& head) {
  list.Limit = head.Limit;
  list.Delta = head.Delta;
  list.Duplicates = head.Duplicates;
}
inline void SetHeadOf(TIonList& list, const TStoredHead& head) {
  list.SetHead(head);
}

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

  /// A whole-list change (Kind Replaced): every entry the list held before,
  /// in order, with its head, and the entries put in their place as the
  /// list holds them. Changes of several lists made as one step share a
  /// Group other than 0.
  std::vector<std::unique_ptr<Item>> Before{};
  TStoredHead HeadBefore{};
  std::vector<const Item*> After{};
  uint32_t Group = 0;

  bool Changed() const { return Removed >= 0 || Inserted >= 0 || Kind == TChangeKind::Replaced; }
};

/// Whether `list` stands as `change` left it: the entry it put in is at
/// its place, and the place of the entry it took out is in range. A history
/// that holds every change of its list since it was read always agrees;
/// this is checked in every build, so that an undo never takes out another
/// entry than the one the change put in.
template <class List, class Item>
bool StandsAsLeft(const List& list, const TListChange<Item>& change) {
  const int count = list.Count();
  if (change.Kind == TChangeKind::Replaced) {
    if (static_cast<size_t>(count) != change.After.size()) return false;
    for (int i = 0; i < count; ++i)
      if (list.At(i) != change.After[static_cast<size_t>(i)]) return false;
    return true;
  }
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
  if (change.Kind == TChangeKind::Replaced) {
    while (list.Count() > 0) (void)list.AtDelete(list.Count() - 1);
    SetHeadOf(list, change.HeadBefore);
    for (std::unique_ptr<Item>& entry : change.Before)
      (void)list.AtInsert(list.Count(), std::move(entry));
    change.Before.clear();
    return 0;
  }
  if (change.Inserted >= 0 && change.Inserted < list.Count()) (void)list.AtDelete(change.Inserted);
  if (change.Removed >= 0 && change.Removed <= list.Count()) {
    const TInsertResult result = list.AtInsert(change.Removed, std::move(change.Old));
    if (result.Added()) return result.Index;
  }
  return change.Inserted >= 0 ? change.Inserted : 0;
}

/// Puts the entries of `from` in place of those of `list`, with its head,
/// as one change that Revert takes back; `from` is left empty.
template <class Item, class List, class From>
TListChange<Item> ReplaceWhole(List& list, From& from, uint32_t group) {
  TListChange<Item> change;
  change.Kind = TChangeKind::Replaced;
  change.Group = group;
  change.HeadBefore = HeadOf(list);
  // Taken from the back, so that no entry moves up.
  while (list.Count() > 0) change.Before.push_back(list.AtDelete(list.Count() - 1));
  std::reverse(change.Before.begin(), change.Before.end());
  std::vector<std::unique_ptr<Item>> entries;
  while (from.Count() > 0) entries.push_back(from.AtDelete(from.Count() - 1));
  SetHeadOf(list, HeadOf(from));
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    const TInsertResult result = list.AtInsert(list.Count(), std::move(*entry));
    if (result.Added()) change.After.push_back(list.At(result.Index));
  }
  return change;
}
