// Drawing a pull-down menu and finding the item under the mouse.
#include "tv/menus/menu_box.h"

#include <algorithm>
#include <string>

namespace {

// Single-line frame, CP437.
constexpr uint8_t kTopLeft = 0xDA, kTopRight = 0xBF, kBottomLeft = 0xC0, kBottomRight = 0xD9;
constexpr uint8_t kHorizontal = 0xC4, kVertical = 0xB3, kTeeLeft = 0xC3, kTeeRight = 0xB4;
// The mark of an item that opens a sub-menu.
constexpr char kSubMenuMark = '\x10';

// What an item shows at its right: its shortcut, or the sub-menu mark.
std::string RightText(const TMenuItem& item) {
  if (item.SubMenu) return std::string(1, kSubMenuMark);
  return item.Param;
}

}  // namespace

TMenuBox::TMenuBox(const TRect& bounds, TMenu* menu) : TMenuView(bounds, menu) {
  State |= sfShadow;
}

TMenuBox::TMenuBox(const TRect& bounds, std::unique_ptr<TMenu> menu)
    : TMenuView(bounds, std::move(menu)) {
  State |= sfShadow;
}

TMenuBox::TMenuBox(TStream& stream) : TMenuView(stream) {}

void TMenuBox::Store(TStream& stream) const {
  TMenuView::Store(stream);
}

TPoint TMenuBox::SizeFor(const TMenu& menu) {
  // A frame column and a blank on each side of the widest item.
  int widest = 0;
  for (const TMenuItem& item : menu.Items) {
    if (item.IsSeparator()) continue;
    const std::string right = RightText(item);
    const int width = CStrLen(item.Name) + (right.empty() ? 0 : 2 + static_cast<int>(right.size()));
    widest = std::max(widest, width);
  }
  return {std::max(widest + 4, 6), static_cast<int>(menu.Items.size()) + 2};
}

TRect TMenuBox::BoundsFor(const TMenu& menu, TPoint origin, const TRect& limits) {
  TPoint size = SizeFor(menu);
  size.y = std::min(size.y, std::max(2, limits.b.y - limits.a.y));
  TPoint at = origin;
  if (at.x + size.x > limits.b.x) at.x = limits.b.x - size.x;
  if (at.y + size.y > limits.b.y) at.y = limits.b.y - size.y;
  at.x = std::max(at.x, limits.a.x);
  at.y = std::max(at.y, limits.a.y);
  return TRect(at, at + size);
}

void TMenuBox::Draw() {
  const int w = Size.x;
  if (w <= 0 || Size.y <= 0) return;
  const uint8_t frameAttr = GetColor(TColor::MenuNormal);

  TDrawBuffer line;
  line.MoveChar(0, kHorizontal, frameAttr, w);
  line.PutChar(0, kTopLeft);
  line.PutChar(w - 1, kTopRight);
  WriteLine(0, 0, w, 1, line);

  const int rows = std::min(static_cast<int>(Menu->Items.size()), Size.y - 2);
  for (int row = 0; row < rows; ++row) {
    const TMenuItem& item = Menu->Items[static_cast<size_t>(row)];
    TDrawBuffer buffer;
    if (item.IsSeparator()) {
      buffer.MoveChar(0, kHorizontal, frameAttr, w);
      buffer.PutChar(0, kTeeLeft);
      buffer.PutChar(w - 1, kTeeRight);
    } else {
      const TItemColors colors = ItemColors(item, row == Current);
      if (row == Current) SetCursor(2, row + 1);
      buffer.MoveChar(0, ' ', colors.text, w);
      buffer.MoveCStr(2, item.Name, colors.text, colors.hotKey);
      const std::string right = RightText(item);
      if (!right.empty())
        buffer.MoveStr(w - 2 - static_cast<int>(right.size()), right, colors.text);
      // The frame goes last, so that a text too long for the box never
      // covers it.
      buffer.MoveChar(0, kVertical, frameAttr, 1);
      buffer.MoveChar(w - 1, kVertical, frameAttr, 1);
    }
    WriteLine(0, row + 1, w, 1, buffer);
  }

  // Rows a loaded box has beyond its items stay inside the frame.
  TDrawBuffer empty;
  empty.MoveChar(0, ' ', frameAttr, w);
  empty.PutChar(0, kVertical);
  empty.PutChar(w - 1, kVertical);
  const TRect clip = GetClipRect();
  const int last = std::min(Size.y - 1, clip.b.y);
  for (int row = std::max(rows + 1, clip.a.y); row < last; ++row) WriteLine(0, row, w, 1, empty);

  if (Size.y >= 2) {
    TDrawBuffer bottom;
    bottom.MoveChar(0, kHorizontal, frameAttr, w);
    bottom.PutChar(0, kBottomLeft);
    bottom.PutChar(w - 1, kBottomRight);
    WriteLine(0, Size.y - 1, w, 1, bottom);
  }
}

TPoint TMenuBox::SubMenuOrigin(int index) const {
  // Beside the box, its frame on the item's row.
  return {Origin.x + Size.x, Origin.y + std::max(index, 0)};
}

int TMenuBox::ItemAt(TPoint local) const {
  if (local.x < 1 || local.x >= Size.x - 1) return -1;
  const int index = local.y - 1;
  if (index < 0 || index >= Size.y - 2 || index >= static_cast<int>(Menu->Items.size())) return -1;
  if (Menu->Items[static_cast<size_t>(index)].IsSeparator()) return -1;
  return index;
}
