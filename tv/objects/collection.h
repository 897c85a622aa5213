// Collections: the growable, owning item lists of the framework. The template
// TCollectionOf holds the counts and items that every list shares and reads
// and writes their stream record; TCollection (type 50) holds streamable
// objects.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "tv/objects/object.h"
#include "tv/objects/stream.h"

/// The most items any collection can hold, and the highest `Limit`.
constexpr int MaxCollectionSize = 16380;

/// What became of an insertion.
enum class TInsertOutcome : uint8_t {
  Inserted,    // the list now holds the item
  KeyPresent,  // a sorted list without duplicates already holds an equal key
  ListFull,    // the list cannot grow: `Delta` is 0 or less, or it holds 16380 items
};

/// The result of `Insert` and `AtInsert`. An item that was not added has been
/// freed by the list.
struct [[nodiscard]] TInsertResult {
  TInsertOutcome Outcome = TInsertOutcome::Inserted;
  /// Where the item now is; for KeyPresent, where the equal item is; -1 when
  /// the list is full.
  int Index = -1;

  bool Added() const { return Outcome == TInsertOutcome::Inserted; }
  /// A text for the user when the list is full; empty otherwise, since an
  /// equal key already present is not an error.
  std::string_view Message() const {
    return Outcome == TInsertOutcome::ListFull ? std::string_view("The list is full.")
                                               : std::string_view();
  }
};

/// What Load found wrong in a stored list, so that a reader can say where.
struct TLoadFault {
  enum class TKind : uint8_t {
    None,
    CountOutOfRange,  // Count below 0, above Limit or above 16380
    WrongItem,        // an item is missing or not of the kind the list holds
  };
  TKind Kind = TKind::None;
  int64_t Position = 0;  // stream position of the Count field, or of the item
  int Index = 0;         // WrongItem: the item's position in the list
  uint16_t ObjType = 0;  // WrongItem: the type number found there; 0 for none
  int16_t Count = 0;     // CountOutOfRange: the stored Count
  int16_t Limit = 0;     // CountOutOfRange: the stored Limit
};

/// The head of a stored list, before its items.
struct TListHead {
  int16_t Count = 0;
  int16_t Limit = 0;  // above MaxCollectionSize taken as MaxCollectionSize
  int16_t Delta = 0;
  bool operator==(const TListHead&) const = default;
};

/// Reads the head of a stored list: `Count`, `Limit` and `Delta`. A `Limit`
/// above MaxCollectionSize is taken as MaxCollectionSize. A Count that does
/// not fit (below 0 or above Limit) is recorded in `fault` and puts the
/// stream into stReadError, since the rest of the record cannot be found.
/// True when the items may be read.
inline bool ReadListHead(TStream& stream, TListHead& head, TLoadFault& fault) {
  const int64_t position = stream.GetPos();
  head.Count = stream.ReadI16();
  const int16_t limit = stream.ReadI16();
  head.Delta = stream.ReadI16();
  head.Limit = static_cast<int16_t>(std::min<int>(limit, MaxCollectionSize));
  if (stream.Status != stOk) return false;
  if (head.Count < 0 || head.Count > head.Limit) {
    fault.Kind = TLoadFault::TKind::CountOutOfRange;
    fault.Position = position;
    fault.Count = head.Count;
    fault.Limit = limit;
    stream.Error(stReadError, 0);
    return false;
  }
  return true;
}

/// An owning list of items of type Item, held by pointer. Items are placed at
/// positions 0 to Count() - 1. `Limit` is the capacity: it grows by `Delta`
/// when an insertion finds the list full, never beyond MaxCollectionSize, and
/// never shrinks.
template <class Item>
class TCollectionOf : public TObject {
 public:
  int16_t Limit = 0;
  int16_t Delta = 0;
  /// Set by Load when the stored record could not be taken as it is.
  TLoadFault LoadFault;

  /// An empty list with room for `limit` items (at most MaxCollectionSize).
  TCollectionOf(int16_t limit, int16_t delta)
      : Limit(static_cast<int16_t>(std::clamp<int>(limit, 0, MaxCollectionSize))), Delta(delta) {}

  int Count() const { return static_cast<int>(items_.size()); }
  /// How many times the list's items have changed through its own functions
  /// (insertions, deletions, reordering). Comparing it with an earlier value
  /// tells, without reading the items, that nothing has changed since.
  uint64_t Changes() const { return changes_; }
  /// For whoever changes an item in place, through the pointer that At gives.
  void NoteChange() { ++changes_; }

  /// Whether one more item fits: there is room, or the list can still grow.
  bool CanTakeOne() const {
    return Count() < Limit || std::min<int>(Count() + Delta, MaxCollectionSize) > Count();
  }

  /// The item at `index` (0 <= index < Count()); it may be absent (nullptr).
  Item* At(int index) const {
    assert(index >= 0 && index < Count());
    if (index < 0 || index >= Count()) return nullptr;
    return items_[static_cast<size_t>(index)].get();
  }

  /// Removes the item at `index` and gives it to the caller; the items behind
  /// it move down one place and `Limit` stays as it is.
  std::unique_ptr<Item> AtDelete(int index) {
    assert(index >= 0 && index < Count());
    if (index < 0 || index >= Count()) return nullptr;
    std::unique_ptr<Item> item = std::move(items_[static_cast<size_t>(index)]);
    items_.erase(items_.begin() + index);
    NoteChange();
    return item;
  }

  /// Puts `item` at `index` (0 <= index <= Count()); the items from there on
  /// move up one place. A full list that cannot grow frees the item and says so.
  [[nodiscard]] TInsertResult AtInsert(int index, std::unique_ptr<Item> item) {
    assert(index >= 0 && index <= Count());
    if (!MakeRoom()) return {TInsertOutcome::ListFull, -1};
    items_.insert(items_.begin() + index, std::move(item));
    NoteChange();
    return {TInsertOutcome::Inserted, index};
  }

  /// Destroys one item that the list no longer holds.
  void FreeItem(std::unique_ptr<Item> item) const { item.reset(); }
  /// Destroys every item; `Limit` stays as it is.
  void FreeAll() {
    items_.clear();
    NoteChange();
  }

  /// Adds `item`; a plain collection puts it at the end.
  [[nodiscard]] virtual TInsertResult Insert(std::unique_ptr<Item> item) {
    return AtInsert(Count(), std::move(item));
  }

  /// The position of this very item, or -1.
  virtual int IndexOf(const Item* item) const {
    for (size_t i = 0; i < items_.size(); ++i) {
      if (items_[i].get() == item) return static_cast<int>(i);
    }
    return -1;
  }

  /// Writes `Count`, `Limit`, `Delta`, then every item with PutItem.
  virtual void Store(TStream& stream) const {
    stream.WriteI16(static_cast<int16_t>(Count()));
    stream.WriteI16(Limit);
    stream.WriteI16(Delta);
    for (const auto& item : items_) PutItem(stream, item.get());
  }

 protected:
  TCollectionOf() = default;

  /// Reads the head (ReadListHead), then Count items in stored order. A
  /// head that does not fit places no item: it is recorded in LoadFault.
  /// Reading stops at the first stream error, keeping the items read
  /// before it.
  void LoadRecord(TStream& stream) {
    LoadFault = {};
    TListHead head;
    const bool fits = ReadListHead(stream, head, LoadFault);
    Limit = head.Limit;
    Delta = head.Delta;
    if (!fits) return;
    const int count = head.Count;
    items_.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      std::unique_ptr<Item> item = GetItem(stream);
      if (stream.Status != stOk) break;
      items_.push_back(std::move(item));
      ItemLoaded(Count() - 1);
    }
  }

  /// Called by LoadRecord after each item it placed, at `index`, while that
  /// item is still in the cache; a sorted list checks its order here.
  virtual void ItemLoaded(int index) { (void)index; }

  /// Reads one item of the stream record.
  virtual std::unique_ptr<Item> GetItem(TStream& stream) = 0;
  /// Writes one item (which may be absent) of the stream record.
  virtual void PutItem(TStream& stream, const Item* item) const = 0;

  /// Makes sure there is room for one more item, growing `Limit` by `Delta`
  /// up to MaxCollectionSize; false when that gives no room.
  bool MakeRoom() {
    if (Count() < Limit) return true;
    const int grown = std::min<int>(Count() + Delta, MaxCollectionSize);
    if (grown <= Count()) return false;
    Limit = static_cast<int16_t>(grown);
    return true;
  }

  std::vector<std::unique_ptr<Item>> items_;

 private:
  uint64_t changes_ = 0;
};

/// The framework's general collection (stream type 50): streamable objects,
/// each read with Get and written with Put, in insertion order.
class TCollection : public TCollectionOf<TObject> {
 public:
  TCollection(int16_t limit, int16_t delta) : TCollectionOf(limit, delta) {}
  /// Reads the stream record written by Store.
  explicit TCollection(TStream& stream) { LoadRecord(stream); }

 protected:
  std::unique_ptr<TObject> GetItem(TStream& stream) override { return stream.Get(); }
  void PutItem(TStream& stream, const TObject* item) const override { stream.Put(item); }
};
