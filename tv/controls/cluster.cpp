// Clusters: the layout of items in columns, keys, mouse and the value word.
#include "tv/controls/cluster.h"

#include <algorithm>
#include <cstring>

#include "tv/controls/button.h"
#include "tv/platform/translation.h"
#include "tv/views/group.h"

namespace {
// The icons handed to DrawItems must fill exactly this many cells, because Column and the text
// position in DrawItems both count on it.
constexpr int kIconWidth = 5;           // " [X] " before each text
constexpr int kColumnGap = 1;           // blank after the longest text of a column
constexpr uint8_t kFocusMarker = 0x10;  // the focused item on a screen without colours
constexpr uint8_t kBullet = 0x07;
}  // namespace

TCluster::TCluster(const TRect& bounds, std::vector<std::string> strings)
    : TView(bounds), Strings(std::move(strings)) {
  // The loading constructor refuses a count above kMaxItems, so a longer list is cut here to keep
  // what Store writes readable.
  if (Strings.size() > static_cast<size_t>(kMaxItems)) Strings.resize(kMaxItems);
  // ofPostProcess lets the cluster see keys the focused view did not use, which HandleHotKey needs
  // to work from elsewhere in the dialog.
  Options |= ofSelectable | ofFirstClick | ofPostProcess;
  State |= sfCursorVis;
  PlaceCursor();
}

TCluster::TCluster(const TRect& bounds, std::initializer_list<std::string_view> strings)
    : TCluster(bounds, std::vector<std::string>(strings.begin(), strings.end())) {}

// Reads the fields in the order Store writes them. A count above kMaxItems marks the stream as
// failed before any text is read, which leaves the cluster empty.
TCluster::TCluster(TStream& stream) : TView(stream) {
  Value = stream.ReadU16();
  Sel = stream.ReadI16();
  const uint16_t count = stream.ReadU16();
  if (count > kMaxItems) {
    stream.Error(stReadError, 0);
  } else {
    for (uint16_t i = 0; i < count && stream.Status == stOk; ++i) {
      PString text = stream.ReadStr();
      Strings.push_back(TrShown(StrOf(text.get())));
    }
  }
  // A stored index may not fit the list: with 4 items a stored 9 becomes 3. The inner max keeps
  // the upper bound at 0 for an empty list, since clamp needs bounds in order.
  Sel = std::clamp(Sel, 0, std::max(ItemCount() - 1, 0));
  PlaceCursor();
}

void TCluster::Store(TStream& stream) const {
  TView::Store(stream);
  stream.WriteU16(Value);
  stream.WriteI16(static_cast<int16_t>(Sel));
  stream.WriteU16(static_cast<uint16_t>(Strings.size()));
  for (const std::string& text : Strings) stream.WriteStr(text);
}

// ---- layout ---------------------------------------------------------------

int TCluster::Row(int item) const {
  return Size.y > 0 ? item % Size.y : 0;
}

// Adds up the widths of all columns to the left. With 3 rows and a longest text of 6 in the first
// column, item 3 starts at 5 + 6 + 1 = 12.
int TCluster::Column(int item) const {
  if (Size.y <= 0) return 0;
  // Each column is as wide as its longest text, plus the icon and a gap.
  const int column = item / Size.y;
  int x = 0;
  for (int c = 0; c < column; ++c) {
    int longest = 0;
    for (int i = c * Size.y; i < std::min((c + 1) * Size.y, ItemCount()); ++i) {
      longest = std::max(longest, CStrLen(Strings[static_cast<size_t>(i)]));
    }
    x += kIconWidth + longest + kColumnGap;
  }
  return x;
}

// The first test also proves Size.y positive, so the loop always advances. The last column reaches
// to the view's right edge, and a point below its last item gives -1: with 3 rows and 5 items, row
// 2 of the second column would be item 5.
int TCluster::FindItem(TPoint local) const {
  if (local.y < 0 || local.y >= Size.y || local.x < 0) return -1;
  for (int first = 0; first < ItemCount(); first += Size.y) {
    const int start = Column(first);
    const int next = first + Size.y < ItemCount() ? Column(first + Size.y) : Size.x;
    if (local.x >= start && local.x < next) {
      const int item = first + local.y;
      return item < ItemCount() ? item : -1;
    }
  }
  return -1;
}

void TCluster::PlaceCursor() {
  SetCursor(Column(Sel) + 2, Row(Sel));
}

// ---- drawing --------------------------------------------------------------

void TCluster::Draw() {
  DrawItems("     ", ' ');
}

void TCluster::DrawItems(std::string_view icon, uint8_t marker) {
  const int width = std::clamp(static_cast<int>(Size.x), 0, TDrawBuffer::kMaxWidth);
  if (width <= 0 || Size.y <= 0) return;
  const bool disabled = GetState(sfDisabled);
  const uint8_t normal = GetColor(disabled ? TColor::ClusterDisabled : TColor::ClusterNormal);
  const uint8_t selected = GetColor(TColor::ClusterSelected);
  const uint8_t hot = disabled ? normal : GetColor(TColor::ClusterHotKey);
  const bool focused = GetState(sfFocused);
  const TRect clip = GetClipRect();
  // Only rows inside the clip rectangle are built. The items of one row lie Size.y apart in
  // Strings.
  for (int y = std::max(clip.a.y, 0); y < std::min(clip.b.y, static_cast<int>(Size.y)); ++y) {
    TDrawBuffer line;
    line.MoveChar(0, ' ', normal, width);
    for (int item = y; item < ItemCount(); item += Size.y) {
      const int x = Column(item);
      // Later columns start further right still, so none of them can be visible either.
      if (x >= width) break;
      const uint8_t attr = (focused && item == Sel) ? selected : normal;
      line.MoveStr(x, icon, attr);
      if (Mark(item)) line.PutChar(x + 2, marker);
      line.MoveCStr(x + kIconWidth, Strings[static_cast<size_t>(item)], attr, hot);
      // Comes after the icon, whose first blank cell it replaces; without colours the attribute
      // alone would not show the focus.
      if (focused && item == Sel && !UsingColorPalette()) line.PutChar(x, kFocusMarker);
    }
    WriteLine(0, y, width, 1, line);
  }
  PlaceCursor();
}

// ---- behaviour ------------------------------------------------------------

bool TCluster::Mark(int) const {
  return false;
}
void TCluster::Press(int) {}
void TCluster::MovedTo(int) {}

// An index outside the list changes nothing. Sel is set before MovedTo so that an override already
// sees the new focus.
void TCluster::MoveSel(int item) {
  if (item < 0 || item >= ItemCount()) return;
  Sel = item;
  MovedTo(item);
  PlaceCursor();
}

void TCluster::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.what == evMouseDown) {
    HandleMouseDown(event);
  } else if (event.what == evKeyDown && ItemCount() > 0) {
    // Arrows and Space need the focus, while hot keys are tried without it. The item count tested
    // above keeps HandleMoveKey from dividing by zero.
    if (GetState(sfFocused) && HandleMoveKey(event)) return;
    HandleHotKey(event);
  }
}

void TCluster::HandleMouseDown(TEvent& event) {
  // The item pressed acts when the button is let go over it.
  const int item = FindItem(MakeLocal(event.mouse.where));
  if (item >= 0) {
    MoveSel(item);
    TEvent follow = event;
    // The empty loop runs until the button is released and leaves the last pointer position in
    // follow.
    while (MouseEvent(follow, evMouseMove | evMouseAuto)) {
    }
    if (FindItem(MakeLocal(follow.mouse.where)) == item) Press(item);
  }
  ClearEvent(event);
}

int TCluster::ItemRightOf(int item) const {
  // The same row of the next column; from the last column, the next row
  // of the first.
  const int count = ItemCount();
  const int rows = std::max(static_cast<int>(Size.y), 1);
  const int target = item + rows;
  if (target < count) return target;
  // With 3 rows and 5 items, Right goes from 1 to 4, and from 4 to row 2 of the first column. Row
  // 2 has no right neighbour and wraps to 0.
  const int nextRow = (item % rows + 1) % rows;
  return nextRow < count ? nextRow : 0;
}

int TCluster::ItemLeftOf(int item) const {
  // The same row of the column before; from the first column, the row
  // before in the last column that has it.
  const int count = ItemCount();
  const int rows = std::max(static_cast<int>(Size.y), 1);
  int target = item - rows;
  if (target >= 0) return target;
  // Starts in the last column, one row up with wrapping, then steps back by columns until the item
  // exists. With 3 rows and 5 items, item 0 aims at 5 and lands on 2.
  target = ((count - 1) / rows) * rows + (item % rows + rows - 1) % rows;
  while (target >= count) target -= rows;
  // Negative when the only column is not full: with 2 items in 3 rows, item 0 aims at 2, drops to
  // -1 and so goes to item 1.
  return target < 0 ? count - 1 : target;
}

bool TCluster::HandleMoveKey(TEvent& event) {
  const int count = ItemCount();
  int target = -1;
  switch (event.keyDown.keyCode) {
    case kbUp:
      // Adding count first keeps the remainder from going negative: from item 0 of 5 this gives 4.
      target = (Sel + count - 1) % count;
      break;
    case kbDown:
      target = (Sel + 1) % count;
      break;
    case kbRight:
      target = ItemRightOf(Sel);
      break;
    case kbLeft:
      target = ItemLeftOf(Sel);
      break;
    case ' ':
      Press(Sel);
      ClearEvent(event);
      return true;
    default:
      return false;
  }
  MoveSel(target);
  ClearEvent(event);
  return true;
}

void TCluster::HandleHotKey(TEvent& event) {
  // Hot keys: Alt+letter from anywhere in the dialog; the plain letter
  // while the cluster or a button has the focus.
  const uint16_t key = event.keyDown.keyCode;
  const bool plain =
      key < 0x100 && event.keyDown.charCode != 0 && (GetState(sfFocused) || ButtonHasFocus(Owner));
  // Zero stands for no plain letter; it can match no item, because items without a hot key are
  // skipped below.
  const char typed = plain ? UpCase(static_cast<char>(event.keyDown.charCode)) : 0;
  for (int item = 0; item < ItemCount(); ++item) {
    const char hot = HotKey(Strings[static_cast<size_t>(item)]);
    if (hot == 0 || (key != GetAltCode(hot) && typed != hot)) continue;
    // When the focus cannot be taken, the item stays as it was, but the key is still used up. With
    // duplicate hot keys the first item wins.
    if (Focus()) {
      MoveSel(item);
      Press(item);
    }
    ClearEvent(event);
    return;
  }
}

// ---- data -----------------------------------------------------------------

size_t TCluster::DataSize() {
  return sizeof(uint16_t);
}

void TCluster::GetData(void* record) {
  // The bytes are split by hand so that the record is the same on any host: 0x0103 is stored as 03
  // 01.
  const uint8_t bytes[2] = {static_cast<uint8_t>(Value & 0xFF), static_cast<uint8_t>(Value >> 8)};
  std::memcpy(record, bytes, sizeof bytes);
}

void TCluster::SetData(const void* record) {
  uint8_t bytes[2];
  std::memcpy(bytes, record, sizeof bytes);
  Value = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

// ---- check boxes ----------------------------------------------------------

void TCheckBoxes::Draw() {
  DrawItems(" [ ] ", 'X');
}

bool TCheckBoxes::Mark(int item) const {
  // The range test keeps the shift within the word, so items from 16 on are never marked. A Value
  // of 5 marks boxes 0 and 2.
  return item >= 0 && item < 16 && (Value >> item) & 1;
}

void TCheckBoxes::Press(int item) {
  // Exclusive or flips just this box: with Value 5, pressing item 2 gives 1.
  if (item >= 0 && item < 16) Value ^= static_cast<uint16_t>(1u << item);
}

// ---- radio buttons --------------------------------------------------------

void TRadioButtons::Draw() {
  DrawItems(" ( ) ", kBullet);
}

bool TRadioButtons::Mark(int item) const {
  // A Value beyond the last item leaves every button unmarked.
  return item == Value;
}

void TRadioButtons::Press(int item) {
  Value = static_cast<uint16_t>(item);
}

void TRadioButtons::MovedTo(int item) {
  Value = static_cast<uint16_t>(item);
}

void TRadioButtons::SetData(const void* record) {
  TCluster::SetData(record);
  // Sel is set directly because MoveSel would call MovedTo and overwrite Value. With 3 buttons a
  // Value of 7 is kept, while the focus goes to button 2.
  Sel = std::clamp(static_cast<int>(Value), 0, std::max(ItemCount() - 1, 0));
  PlaceCursor();
}
