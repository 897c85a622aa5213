// TIonListBox: the list box of the ion list editor. It shows the ion names
// as any list box does, and beside each name the ion's symbol, valence and
// sign, so a teacher sees the whole ion without opening it.
#pragma once

#include <string>

#include "data/ion_collection.h"
#include "tv/controls/list_box.h"

/// The text of one ion as the list shows it: the name in 12 columns, the
/// symbol in 7, then the valence and "+" for a positive ion (its flag set)
/// or "-": "Sodium       Na      1+". Longer names and symbols are shown
/// whole and push the rest to the right.
std::string IonItemText(const TIon& ion);

class TIonListBox : public TListBox {
 public:
  /// A list box whose list (IonNames) is index-parallel with `ions`, which
  /// it reads but never changes or owns.
  TIonListBox(const TRect& bounds, uint16_t numCols, TScrollBar* vScrollBar,
              const TIonCollection* ions);

  /// The ion at `item` as IonItemText gives it, cut to `maxLen`; the plain
  /// name when the ion list does not hold that item.
  std::string GetText(int item, int maxLen) override;

 private:
  const TIonCollection* ions_;
};
