// The comment list editors' list box.
#include "edit/comment_list_box.h"

#include <algorithm>

uint16_t ColumnsFitting(uint16_t designed, int width, int narrowest) {
  uint16_t columns = designed;
  for (; columns > 1; --columns) {
    // A column shows its text between a blank and the divider; the last one
    // is the narrowest, as it ends where the view does.
    const int columnWidth = width / columns + 1;
    const int last = width - (columns - 1) * columnWidth - 1;
    if (std::min(columnWidth - 2, last) >= narrowest) break;
  }
  return std::max<uint16_t>(columns, 1);
}

TCommentListBox::TCommentListBox(const TRect& bounds, uint16_t numCols, TScrollBar* vScrollBar)
    : TListBox(bounds, numCols, vScrollBar), designedColumns_(NumCols) {
  NumCols = ColumnsFitting(designedColumns_, Size.x, NarrowestColumn);
}

void TCommentListBox::ChangeBounds(const TRect& bounds) {
  SetBounds(bounds);
  NumCols = ColumnsFitting(designedColumns_, Size.x, NarrowestColumn);
  TListBox::ChangeBounds(bounds);
  // Fewer columns show fewer items: the first shown is brought back so
  // that the view ends with the list, not with empty rows.
  SetRange(Range);
}
