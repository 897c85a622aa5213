// TSortedCollection: a collection kept in ascending key order, with the
// search by halving on which insertion and lookup rely.
#pragma once

#include <algorithm>
#include <cstdint>

#include "tv/objects/collection.h"

/// A collection ordered by `Compare` of `KeyOf` of its items. Items inserted
/// with Insert go to their sorted place; items read by Load stay in stored
/// order. `Duplicates` is kept as the stored byte: nonzero admits equal keys.
template <class Item, class Key>
class TSortedCollection : public TCollectionOf<Item> {
 public:
  uint8_t Duplicates = 0;

  TSortedCollection(int16_t limit, int16_t delta) : TCollectionOf<Item>(limit, delta) {}

  /// The key by which `item` is ordered.
  virtual Key KeyOf(const Item* item) const = 0;
  /// Negative, zero or positive as key1 comes before, equals or comes after key2.
  virtual int Compare(Key key1, Key key2) const = 0;

  /// Halving search for `key`. Gives true when an equal key is present; `index`
  /// is then its position (with Duplicates, that of the first equal key), else
  /// the position at which the key would be inserted.
  bool Search(Key key, int& index) const {
    int low = 0;
    int high = this->Count() - 1;
    bool found = false;
    while (low <= high) {
      const int middle = (low + high) / 2;
      const int order = Compare(KeyOf(this->items_[static_cast<size_t>(middle)].get()), key);
      if (order < 0) {
        low = middle + 1;
      } else {
        high = middle - 1;
        if (order == 0) {
          found = true;
          if (!Duplicates) low = middle;
        }
      }
    }
    index = low;
    return found;
  }

  /// Puts `item` at its sorted place. With Duplicates it goes before the items
  /// of equal key; without, an equal key already present keeps the list as it
  /// is (KeyPresent, with that key's position) and the item is freed.
  [[nodiscard]] TInsertResult Insert(std::unique_ptr<Item> item) override {
    // Always the halving search, even where the last item is smaller: a list
    // read in stored order need not be sorted, and only the search finds an
    // equal key wherever the halving leads, as the game's own editor did.
    const Key key = KeyOf(item.get());
    int index = 0;
    if (Search(key, index) && !Duplicates) {
      return {TInsertOutcome::KeyPresent, index};
    }
    return this->AtInsert(index, std::move(item));
  }

  /// The position of the item with `item`'s key; with Duplicates, of this very
  /// item among those of equal key. -1 when there is none.
  int IndexOf(const Item* item) const override {
    int index = 0;
    if (!Search(KeyOf(item), index)) return -1;
    if (Duplicates) {
      while (index < this->Count() && this->items_[static_cast<size_t>(index)].get() != item)
        ++index;
    }
    return index < this->Count() ? index : -1;
  }

  /// Whether the items are in key order. Known without a look at them when
  /// the list has not changed since Load, or a sort, found them so.
  bool IsSorted() const {
    if (sortedAtChange_ == this->Changes()) return true;
    auto before = [this](const std::unique_ptr<Item>& a, const std::unique_ptr<Item>& b) {
      return Compare(KeyOf(a.get()), KeyOf(b.get())) < 0;
    };
    return std::is_sorted(this->items_.begin(), this->items_.end(), before);
  }

  /// Brings items read in another order into key order; items of equal key
  /// keep their order. Gives true when anything moved.
  bool SortStable() {
    if (IsSorted()) {
      sortedAtChange_ = this->Changes();
      return false;
    }
    auto before = [this](const std::unique_ptr<Item>& a, const std::unique_ptr<Item>& b) {
      return Compare(KeyOf(a.get()), KeyOf(b.get())) < 0;
    };
    std::stable_sort(this->items_.begin(), this->items_.end(), before);
    this->NoteChange();
    sortedAtChange_ = this->Changes();
    return true;
  }

  /// The collection's record, then the `Duplicates` byte.
  void Store(TStream& stream) const override {
    TCollectionOf<Item>::Store(stream);
    stream.WriteU8(Duplicates);
  }

 protected:
  TSortedCollection() = default;

  /// The collection's record, then the `Duplicates` byte.
  void LoadRecord(TStream& stream) {
    loadedInOrder_ = true;
    TCollectionOf<Item>::LoadRecord(stream);
    if (loadedInOrder_ && InOrderAt(this->Count() - 1)) sortedAtChange_ = this->Changes();
    Duplicates = stream.ReadU8();
  }

  // Each item is compared with the one before it once the next one is
  // read: by then the copy that filled it has reached the cache.
  void ItemLoaded(int index) override {
    if (loadedInOrder_) loadedInOrder_ = InOrderAt(index - 1);
  }

 private:
  // Whether the item at `index` does not come before the one in front of it.
  bool InOrderAt(int index) const {
    if (index <= 0) return true;
    const auto& items = this->items_;
    return Compare(KeyOf(items[static_cast<size_t>(index) - 1].get()),
                   KeyOf(items[static_cast<size_t>(index)].get())) <= 0;
  }

  // The change count at which the items were last known to be in order;
  // any change since leaves it behind.
  uint64_t sortedAtChange_ = ~uint64_t{0};
  bool loadedInOrder_ = true;
};
