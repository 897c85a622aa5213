// TUndoHistory: the changes made to one list, for Alt-Backspace to take
// back, the last first. The application keeps one for each list from start
// to end, so closing a list editor and opening it again keeps what can be
// undone. Only the last MaxUndoSteps changes are kept, so that its memory
// stays bounded however long the editor runs: each step holds at most one
// entry of the list.
#pragma once

#include <cstddef>
#include <deque>
#include <utility>

#include "edit/list_change.h"

/// How many changes of one list can be undone, the last first.
constexpr size_t MaxUndoSteps = 500;

template <class Item>
class TUndoHistory {
 public:
  /// Keeps `change` as the last one; beyond MaxUndoSteps the oldest is
  /// dropped. A change that changed nothing is not kept.
  void Push(TListChange<Item> change) {
    if (!change.Changed()) return;
    changes_.push_back(std::move(change));
    if (changes_.size() > MaxUndoSteps) changes_.pop_front();
  }
  bool Empty() const { return changes_.empty(); }
  size_t Size() const { return changes_.size(); }
  /// The last change kept (the history is not empty).
  TListChange<Item>& Last() { return changes_.back(); }
  /// Forgets the last change, once it has been taken back.
  void DropLast() { changes_.pop_back(); }
  void Clear() { changes_.clear(); }

 private:
  std::deque<TListChange<Item>> changes_;
};
