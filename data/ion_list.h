// TIonList: the ion list as the editor shows and changes it. It owns the
// ions and keeps them in the order of their names; each name is held once,
// by its ion, and the list editor reads the names from the ions, so a
// position names the same ion in what is shown and in what is saved.
#pragma once

#include <memory>
#include <string_view>

#include "data/ion_collection.h"

/// What became of a Replace: where the new ion stands (or why it was not
/// taken), and the ion it replaced, which the caller may keep to undo.
struct [[nodiscard]] TIonReplaceResult {
  TInsertResult Place;
  std::unique_ptr<TIon> Replaced;
};

/// The fields of a stored list's head besides its count.
struct TStoredHead {
  int16_t Limit = 0, Delta = 0;
  uint8_t Duplicates = 0;
};

class TIonList {
 public:
  /// Takes `ions` and brings them into name order; ions of equal name keep
  /// their stored order. Sorted tells whether anything moved.
  explicit TIonList(std::unique_ptr<TIonCollection> ions);

  int Count() const { return ions_->Count(); }
  /// The ion at `index` (0 <= index < Count()); it may be absent.
  const TIon* At(int index) const { return ions_->At(index); }
  /// The name of the ion at `index`; empty for an absent ion or name.
  std::string_view NameAt(int index) const;
  /// The ions as they are saved.
  const TIonCollection& Collection() const { return *ions_; }
  /// Whether one more ion fits: there is room, or the list can still grow.
  bool CanTakeOne() const { return ions_->CanTakeOne(); }
  /// The position of the first ion named `name` (names compare as bytes),
  /// or -1.
  int Find(std::string_view name) const;

  /// Puts `ion` at its name's place. A name that another ion holds is not
  /// taken (KeyPresent, with that ion's position), whatever the stored
  /// Duplicates says: the editor names every ion it makes apart. A full list
  /// that cannot grow takes nothing (ListFull). A refused ion is freed.
  TInsertResult Add(std::unique_ptr<TIon> ion);
  /// Puts `ion` in the place of the ion at `index` and hands that one back.
  /// An ion that keeps the name goes to the very same place, even beside an
  /// ion of equal name; a renamed one goes to its new name's place, unless
  /// another ion holds that name (KeyPresent: nothing changes, `ion` is
  /// freed and nothing is handed back).
  TIonReplaceResult Replace(int index, std::unique_ptr<TIon> ion);
  /// Removes the ion at `index` and hands it to the caller.
  std::unique_ptr<TIon> AtDelete(int index);
  /// Puts `ion` back at exactly `index` (0 <= index <= Count()), where an
  /// undone change took it from. The position it ends at is returned.
  TInsertResult AtInsert(int index, std::unique_ptr<TIon> ion);

  /// The head the list is saved with, and a new one (an import's).
  TStoredHead Head() const { return {ions_->Limit, ions_->Delta, ions_->Duplicates}; }
  void SetHead(const TStoredHead& head) {
    ions_->Limit = head.Limit;
    ions_->Delta = head.Delta;
    ions_->Duplicates = head.Duplicates;
  }

  /// Set when the constructor had to sort the ions.
  bool Sorted = false;

 private:
  /// The check of the order around a changed position, made in every
  /// build: should an ion ever stand out of name order, the list is sorted
  /// again (stably, so nothing is lost), since finding names by halving
  /// depends on the order. Gives the position of `ion` afterwards.
  int KeepInOrder(const TIon* ion, int index);
  bool InOrderAt(int index) const;

  std::unique_ptr<TIonCollection> ions_;
};
