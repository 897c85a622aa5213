// TIonListBox: the list box of the ion list editor. It shows the ions of a
// TIonList, each as its name and, beside it, its symbol, valence and sign,
// so a teacher sees the whole ion without opening it. The names are read
// from the ions themselves; the box holds no list of names.
#pragma once

#include <string>

#include "data/ion_list.h"
#include "tv/controls/list_box.h"

/// The text of one ion as the list shows it: the name in 12 columns, the
/// symbol in 7, then the valence and "+" for a positive ion (its flag set)
/// or "-": "Sodium       Na      1+". Longer names and symbols are shown
/// whole and push the rest to the right. Where that is wider than `width`,
/// the symbol and valence close up at the right ("Su\x10 SO4 2-"): the name is
/// cut first, its cut marked with the list's \x10, and the symbol is never
/// cut; where not even they fit, the name alone is shown, cut and marked
/// ("Sulfate\x10").
std::string IonItemText(const TIon& ion, size_t width = std::string::npos);

class TIonListBox : public TListBox {
 public:
  /// A list box of `ions`, which it reads but never changes or owns, in
  /// `numCols` columns where the width gives each of them room for an ion's
  /// symbol, valence and sign (see ChangeBounds).
  TIonListBox(const TRect& bounds, uint16_t numCols, TScrollBar* vScrollBar, const TIonList* ions);

  /// Takes the new bounds with as many columns, up to those it was made
  /// with, as leave every column room for the widest symbol the ion dialog
  /// takes, a valence and sign, and a letter of the name with its cut mark;
  /// one column at the least.
  void ChangeBounds(const TRect& bounds) override;

  /// The ion at `item` as IonItemText gives it, within what a column shows
  /// and at most `maxLen`; "" for an item the list does not hold.
  std::string GetText(int item, int maxLen) override;
  /// The ion's whole text, its name first, however narrow the column.
  std::string SearchText(int item) override;
  /// The ion's symbol, so that letters no name starts with find an ion by
  /// its symbol ("k" finds Potassium).
  std::string FallbackSearchText(int item) override;
  /// Shows the ions from the first one; the box has no string list, so
  /// `list` is not used.
  void NewList(TStringCollection* list) override;
  /// The number of ions, the box's range after every change.
  int ItemCount() const { return ions_ != nullptr ? ions_->Count() : 0; }

 private:
  /// The column count for the present width.
  uint16_t FittingColumns() const;

  const TIonList* ions_;
  uint16_t designedColumns_;
};
