// The list viewer: drawing the columns, moving the focus by key, mouse and
// wheel, and keeping the scroll bars in step.
#include "tv/controls/list_viewer.h"

#include <algorithm>

#include "tv/views/draw_buffer.h"
#include "tv/views/group.h"
#include "tv/views/scroll_bar.h"

namespace {

constexpr uint8_t kDivider = 0xB3;
constexpr uint8_t kCutMark = 0x10;  // the right-pointing triangle: more text
// While the button is held outside the list, only every so many repeats of
// the mouse move the focus on, so that the list does not race away.
constexpr int kAutosToSkip = 2;
// The most items a stored list viewer may claim; more means the stream is
// not one we wrote (and item arithmetic must stay far from overflowing).
constexpr int kMaxStoredRange = 1 << 24;
// A notch of the mouse wheel moves the list by this many rows.
constexpr int kWheelRows = 3;
// The letters typed to find an item are forgotten after such a pause.
constexpr std::chrono::milliseconds kSearchPause{1000};
constexpr int kLongestSearchedText = 255;

}  // namespace

TListViewer::TListViewer(const TRect& bounds, uint16_t numCols, TScrollBar* hScrollBar,
                         TScrollBar* vScrollBar)
    : TView(bounds),
      HScrollBar(hScrollBar),
      VScrollBar(vScrollBar),
      NumCols(std::clamp<uint16_t>(numCols, 1, kMaxColumns)) {
  Options |= ofFirstClick | ofSelectable;
  EventMask |= evBroadcast | evMouseWheel;
  SetSteps();
  if (VScrollBar != nullptr) VScrollBar->SetParams(0, 0, 0, VScrollBar->PgStep, VScrollBar->ArStep);
}

TListViewer::TListViewer(TStream& stream) : TView(stream) {
  TGroup::GetSubViewPtr(stream, *this, HScrollBar);
  TGroup::GetSubViewPtr(stream, *this, VScrollBar);
  NumCols = std::clamp<uint16_t>(stream.ReadU16(), 1, kMaxColumns);
  const int top = stream.ReadI32();
  const int focused = stream.ReadI32();
  Range = std::clamp(stream.ReadI32(), 0, kMaxStoredRange);
  Focused = std::clamp(focused, 0, std::max(0, Range - 1));
  TopItem = std::clamp(top, 0, Focused);
  ScrollToFocus();
}

void TListViewer::Store(TStream& stream) const {
  TView::Store(stream);
  if (Owner != nullptr) {
    Owner->PutSubViewPtr(stream, HScrollBar);
    Owner->PutSubViewPtr(stream, VScrollBar);
  } else {
    // Outside a group there are no siblings to link to.
    stream.WriteU16(0);
    stream.WriteU16(0);
  }
  stream.WriteU16(NumCols);
  stream.WriteI32(TopItem);
  stream.WriteI32(Focused);
  stream.WriteI32(Range);
}

// ---- layout ---------------------------------------------------------------

int TListViewer::ColumnWidth() const {
  return Size.x / NumCols + 1;
}

int TListViewer::TextWidthAt(int at) const {
  return std::max(0, std::min(ColumnWidth() - 2, Size.x - at - 1));
}

int TListViewer::ItemTextWidth(int item) const {
  int column = 0;
  if (Size.y > 0 && item >= TopItem && item < TopItem + PageSize())
    column = (item - TopItem) / Size.y;
  return TextWidthAt(column * ColumnWidth());
}

int TListViewer::PageSize() const {
  return std::max(0, Size.y) * NumCols;
}

int TListViewer::ItemAt(TPoint local) const {
  return local.y + Size.y * (local.x / ColumnWidth()) + TopItem;
}

void TListViewer::SetSteps() {
  // A click on the arrow moves one item, or one column of a list of
  // several columns; a page is what the view shows.
  if (VScrollBar != nullptr) {
    if (NumCols == 1) {
      VScrollBar->SetStep(std::max(1, Size.y - 1), 1);
    } else {
      VScrollBar->SetStep(std::max(1, PageSize()), std::max(1, Size.y));
    }
  }
  if (HScrollBar != nullptr) HScrollBar->SetStep(std::max(1, Size.x / NumCols), 1);
}

void TListViewer::ScrollToFocus() {
  if (Size.y <= 0) return;
  if (Focused < TopItem) {
    // Several columns scroll by whole columns.
    TopItem = NumCols == 1 ? Focused : Focused - Focused % Size.y;
  } else if (Focused >= TopItem + PageSize()) {
    TopItem =
        NumCols == 1 ? Focused - Size.y + 1 : Focused - Focused % Size.y - Size.y * (NumCols - 1);
  }
  TopItem = std::max(0, TopItem);
}

void TListViewer::ChangeBounds(const TRect& bounds) {
  TView::ChangeBounds(bounds);
  SetSteps();
  ScrollToFocus();
}

// ---- items and focus ------------------------------------------------------

std::string TListViewer::GetText(int, int) {
  return "";
}

bool TListViewer::IsSelected(int item) {
  return item == Focused;
}

void TListViewer::FocusItem(int item) {
  Focused = item;
  ScrollToFocus();
  if (VScrollBar != nullptr) {
    // An item just added lies beyond the bar's range until SetRange
    // follows; the bar's clamped value must not pull the focus back.
    movingBar_ = true;
    VScrollBar->SetValue(item);
    movingBar_ = false;
  }
  DrawView();
}

void TListViewer::FocusItemNum(int item) {
  if (Range <= 0) return;
  FocusItem(std::clamp(item, 0, Range - 1));
}

void TListViewer::SelectItem(int) {
  Message(Owner, evBroadcast, cmListItemSelected, this);
}

void TListViewer::SetRange(int range) {
  Range = std::max(0, range);
  if (Focused >= Range) Focused = std::max(0, Range - 1);
  // No empty pages after the end when the list has become shorter.
  if (Size.y > 0) {
    const int lastTop =
        NumCols == 1 ? Range - Size.y : ((Range + Size.y - 1) / Size.y - NumCols) * Size.y;
    TopItem = std::clamp(TopItem, 0, std::max(0, lastTop));
  }
  ScrollToFocus();
  if (VScrollBar != nullptr) {
    VScrollBar->SetParams(Focused, 0, std::max(0, Range - 1), VScrollBar->PgStep,
                          VScrollBar->ArStep);
  }
  DrawView();
}

// ---- drawing --------------------------------------------------------------

void TListViewer::Draw() {
  const bool showFocus = GetState(sfFocused);
  const uint8_t normal = GetColor(TColor::ListNormal);
  const uint8_t focused = GetColor(TColor::ListFocused);
  const uint8_t selected = GetColor(TColor::ListSelected);
  const uint8_t divider = GetColor(TColor::ListDivider);
  const int indent = HScrollBar != nullptr ? std::max(0, HScrollBar->Value) : 0;
  const int colWidth = ColumnWidth();
  const int width = std::min(Size.x, TDrawBuffer::kMaxWidth);
  const TRect clip = GetClipRect();

  for (int row = clip.a.y; row < clip.b.y; ++row) {
    TDrawBuffer line;
    for (int col = 0; col < NumCols; ++col) {
      const int item = col * Size.y + row + TopItem;
      const int at = col * colWidth;
      if (at >= width) break;
      uint8_t attr = normal;
      if (item < Range && item == Focused && showFocus) {
        attr = focused;
      } else if (item < Range && IsSelected(item)) {
        attr = selected;
      }
      line.MoveChar(at, ' ', attr, colWidth);
      if (item < Range) {
        DrawItemText(line, at, item, colWidth, indent);
      } else if (item == 0 && Range == 0) {
        line.MoveStr(at + 1, "<empty>", 0);
      }
      line.MoveChar(at + colWidth - 1, kDivider, divider, 1);
    }
    WriteLine(0, row, width, 1, line);
  }
  // The cursor rests, hidden, on the focused entry: screen readers follow it.
  const int shown = Focused - TopItem;
  if (Size.y > 0 && shown >= 0) SetCursor(shown / Size.y * colWidth + 1, shown % Size.y);
}

void TListViewer::DrawItemText(TDrawBuffer& line, int at, int item, int colWidth, int indent) {
  // The last column may end before its divider would: it shows what the
  // view has left, and a text cut there is marked like any other.
  const int shown = TextWidthAt(at);
  const std::string text = GetText(item, colWidth + indent);
  if (static_cast<int>(text.size()) <= indent) return;
  line.MoveStr(
      at + 1,
      std::string_view(text).substr(static_cast<size_t>(indent), static_cast<size_t>(shown)), 0);
  // A text longer than its column ends in a mark, so that nobody takes the
  // cut text for the whole.
  if (shown > 0 && static_cast<int>(text.size()) > indent + shown)
    line.MoveChar(at + shown, kCutMark, 0, 1);
}

// ---- events ---------------------------------------------------------------

void TListViewer::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  switch (event.what) {
    case evMouseDown:
      TrackMouse(event);
      ClearEvent(event);
      break;
    case evMouseWheel:
      if (event.mouse.wheel != mwNone) {
        ScrollByWheel(event.mouse.wheel < 0 ? -1 : 1);
        ClearEvent(event);
      }
      break;
    case evKeyDown:
      if (HandleKey(event)) ClearEvent(event);
      break;
    case evBroadcast:
      if (Options & ofSelectable) HandleBroadcast(event);
      break;
    default:
      break;
  }
}

void TListViewer::HandleBroadcast(const TEvent& event) {
  const void* from = event.message.infoPtr;
  if (from == nullptr) return;
  if (event.message.command == cmScrollBarClicked && (from == HScrollBar || from == VScrollBar)) {
    Focus();
  } else if (event.message.command == cmScrollBarChanged) {
    if (from == VScrollBar) {
      if (!movingBar_ && VScrollBar->Value != Focused) FocusItemNum(VScrollBar->Value);
    } else if (from == HScrollBar) {
      DrawView();
    }
  }
}

int TListViewer::LastTopItem() const {
  return std::max(0, Range - PageSize());
}

void TListViewer::ScrollByWheel(int direction) {
  // A notch moves the rows shown by a few; the focus stays on an item in
  // view. Where the list cannot move further, the focus moves instead.
  const int top = std::clamp(TopItem + direction * kWheelRows, 0, std::max(TopItem, LastTopItem()));
  if (top == TopItem || Size.y <= 0) {
    FocusItemNum(Focused + direction * kWheelRows);
    return;
  }
  TopItem = top;
  const int lastShown = std::min(Range, TopItem + PageSize()) - 1;
  FocusItemNum(std::clamp(Focused, TopItem, std::max(TopItem, lastShown)));
  DrawView();
}

int TListViewer::KeyTarget(uint16_t keyCode) const {
  switch (keyCode) {
    case kbUp:
      return Focused - 1;
    case kbDown:
      return Focused + 1;
    case kbRight:  // a single column leaves it to a horizontal scroll bar
      return NumCols == 1 ? kNoTarget : Focused + Size.y;
    case kbLeft:
      return NumCols == 1 ? kNoTarget : Focused - Size.y;
    case kbPgDn:
      return Focused + PageSize();
    case kbPgUp:
      return Focused - PageSize();
    case kbHome:
    case kbCtrlPgUp:
      return 0;
    case kbEnd:
    case kbCtrlPgDn:
      return Range - 1;
    default:
      return kNoTarget;
  }
}

bool TListViewer::HandleKey(const TEvent& event) {
  const uint16_t key = event.keyDown.keyCode;
  if (FindsByTyping && HandleSearchKey(event)) return true;
  if (event.keyDown.charCode == ' ' && key == ' ') {
    if (Focused < Range) SelectItem(Focused);
    return true;
  }
  const int target = KeyTarget(key);
  if (target == kNoTarget) return false;
  search_.clear();
  FocusItemNum(target);
  return true;
}

// ---- finding an item by typing ---------------------------------------------

TListViewer::TClock TListViewer::Clock = [] { return std::chrono::steady_clock::now(); };

bool TListViewer::HandleSearchKey(const TEvent& event) {
  const uint16_t key = event.keyDown.keyCode;
  const auto now = Clock();
  if (!search_.empty() && now - lastSearchKey_ > kSearchPause) search_.clear();
  std::string wanted = search_;
  if (key == kbBack) {
    if (wanted.empty()) return false;
    wanted.pop_back();
  } else if (key >= 0x20 && key < 0x100 && event.keyDown.charCode != 0 &&
             (key != ' ' || !wanted.empty())) {
    // A space opens no search: it chooses the focused item.
    wanted += static_cast<char>(event.keyDown.charCode);
  } else {
    return false;
  }
  lastSearchKey_ = now;
  search_ = wanted;
  if (wanted.empty()) return true;
  const int found = FindPrefix(wanted);
  if (found >= 0) {
    FocusItemNum(found);
  } else {
    // Nothing starts so: the letter is not kept, and the focus stays.
    search_.pop_back();
  }
  return true;
}

std::string TListViewer::SearchText(int item) {
  // The whole text: a list may shorten what it shows to fit a column.
  return GetText(item, kLongestSearchedText);
}

std::string TListViewer::FallbackSearchText(int) {
  return "";
}

int TListViewer::FindPrefix(std::string_view prefix) {
  auto same = [](char a, char b) { return UpCase(a) == UpCase(b); };
  auto startsWith = [&](const std::string& text) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), same);
  };
  for (int item = 0; item < Range; ++item) {
    if (startsWith(SearchText(item))) return item;
  }
  for (int item = 0; item < Range; ++item) {
    if (startsWith(FallbackSearchText(item))) return item;
  }
  return -1;
}

// ---- the mouse --------------------------------------------------------------

int TListViewer::AutoScrollTarget(TPoint local) const {
  // Held outside the list: it scrolls towards the pointer.
  if (NumCols == 1) return Focused + (local.y < 0 ? -1 : (local.y >= Size.y ? 1 : 0));
  if (local.x < 0) return Focused - Size.y;
  if (local.x >= Size.x) return Focused + Size.y;
  if (local.y < 0) return Focused - Focused % Size.y;
  if (local.y >= Size.y) return Focused + Size.y - 1 - Focused % Size.y;
  return Focused;
}

void TListViewer::TrackMouse(TEvent& event) {
  const bool doubleClick = event.mouse.doubleClick;
  const TPoint pressAt = MakeLocal(event.mouse.where);
  const int pressed = GetExtent().Contains(pressAt) ? ItemAt(pressAt) : -1;
  search_.clear();
  int autos = 0;
  do {
    const TPoint local = MakeLocal(event.mouse.where);
    if (GetExtent().Contains(local)) {
      if (ItemAt(local) != Focused) FocusItemNum(ItemAt(local));
    } else if (event.what == evMouseAuto && ++autos >= kAutosToSkip && Size.y > 0) {
      autos = 0;
      FocusItemNum(AutoScrollTarget(local));
    }
  } while (MouseEvent(event, evMouseMove | evMouseAuto));
  // A double click chooses the item under the pointer, never the empty
  // space after the last item.
  if (doubleClick && pressed >= 0 && pressed < Range && pressed == Focused) SelectItem(Focused);
}
