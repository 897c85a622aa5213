// TCommentListBox: the list box of the comment list editors. It is the
// framework's list box of strings, but on a narrow screen it takes fewer
// columns, so that each column still shows enough of a comment to read it
// (the rest is on the status line while it has the focus).
#pragma once

#include <cstdint>

#include "tv/controls/list_box.h"

/// How many of `designed` columns a list box `width` cells wide can show
/// while every column, the last and narrowest included, shows at least
/// `narrowest` characters; one at the least.
uint16_t ColumnsFitting(uint16_t designed, int width, int narrowest);

class TCommentListBox : public TListBox {
 public:
  /// The characters of a comment that each column shows at the least.
  static constexpr int NarrowestColumn = 12;

  /// A list box in `numCols` columns where the width leaves each of them
  /// NarrowestColumn characters, else in fewer.
  TCommentListBox(const TRect& bounds, uint16_t numCols, TScrollBar* vScrollBar);

  /// Takes the new bounds with as many columns, up to those it was made
  /// with, as the width leaves room for.
  void ChangeBounds(const TRect& bounds) override;

 private:
  uint16_t designedColumns_;
};
