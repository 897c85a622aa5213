// The list viewer: drawing the columns, moving the focus by key, mouse and
// wheel, and keeping the scroll bars in step.
#include "tv/controls/list_viewer.h"

#include <algorithm>

#include "tv/views/group.h"
#include "tv/views/scroll_bar.h"

namespace {

constexpr uint8_t kDivider = 0xB3;
// While the button is held outside the list, only every so many repeats of
// the mouse move the focus on, so that the list does not race away.
constexpr int kAutosToSkip = 2;
// The most items a stored list viewer may claim; more means the stream is
// not one we wrote (and item arithmetic must stay far from overflowing).
constexpr int kMaxStoredRange = 1 << 24;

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
        const std::string text = GetText(item, colWidth + indent);
        if (static_cast<int>(text.size()) > indent) {
          line.MoveStr(
              at + 1,
              std::string_view(text).substr(static_cast<size_t>(indent),
                                            static_cast<size_t>(std::max(0, colWidth - 2))),
              0);
        }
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
        // A notch moves as far as the scroll bar's arrow: an item, or a
        // column of a list of several columns.
        const int step = NumCols == 1 ? 1 : std::max(1, Size.y);
        FocusItemNum(Focused + (event.mouse.wheel < 0 ? -step : step));
        ClearEvent(event);
      }
      break;
    case evKeyDown:
      if (HandleKey(event)) ClearEvent(event);
      break;
    case evBroadcast:
      if (!(Options & ofSelectable)) break;
      if (event.message.command == cmScrollBarClicked && event.message.infoPtr != nullptr &&
          (event.message.infoPtr == HScrollBar || event.message.infoPtr == VScrollBar)) {
        Focus();
      } else if (event.message.command == cmScrollBarChanged) {
        if (VScrollBar != nullptr && event.message.infoPtr == VScrollBar) {
          if (!movingBar_ && VScrollBar->Value != Focused) FocusItemNum(VScrollBar->Value);
        } else if (HScrollBar != nullptr && event.message.infoPtr == HScrollBar) {
          DrawView();
        }
      }
      break;
    default:
      break;
  }
}

bool TListViewer::HandleKey(const TEvent& event) {
  if (event.keyDown.charCode == ' ' && event.keyDown.keyCode == ' ') {
    if (Focused < Range) SelectItem(Focused);
    return true;
  }
  int target;
  switch (event.keyDown.keyCode) {
    case kbUp:
      target = Focused - 1;
      break;
    case kbDown:
      target = Focused + 1;
      break;
    case kbRight:
      if (NumCols == 1) return false;  // left to a horizontal scroll bar
      target = Focused + Size.y;
      break;
    case kbLeft:
      if (NumCols == 1) return false;
      target = Focused - Size.y;
      break;
    case kbPgDn:
      target = Focused + PageSize();
      break;
    case kbPgUp:
      target = Focused - PageSize();
      break;
    case kbHome:
      target = TopItem;
      break;  // the first item shown
    case kbEnd:
      target = TopItem + PageSize() - 1;
      break;  // the last item shown
    case kbCtrlPgDn:
      target = Range - 1;
      break;
    case kbCtrlPgUp:
      target = 0;
      break;
    default:
      return false;
  }
  FocusItemNum(target);
  return true;
}

void TListViewer::TrackMouse(TEvent& event) {
  const bool doubleClick = event.mouse.doubleClick;
  const TPoint pressAt = MakeLocal(event.mouse.where);
  const int pressed = GetExtent().Contains(pressAt) ? ItemAt(pressAt) : -1;
  int autos = 0;
  bool held = true;
  while (held) {
    const TPoint local = MakeLocal(event.mouse.where);
    if (GetExtent().Contains(local)) {
      const int item = ItemAt(local);
      if (item != Focused) FocusItemNum(item);
    } else if (event.what == evMouseAuto && ++autos >= kAutosToSkip && Size.y > 0) {
      // Held outside the list: it scrolls towards the pointer.
      autos = 0;
      int item = Focused;
      if (NumCols == 1) {
        item += local.y < 0 ? -1 : (local.y >= Size.y ? 1 : 0);
      } else if (local.x < 0) {
        item -= Size.y;
      } else if (local.x >= Size.x) {
        item += Size.y;
      } else if (local.y < 0) {
        item -= Focused % Size.y;
      } else if (local.y >= Size.y) {
        item += Size.y - 1 - Focused % Size.y;
      }
      FocusItemNum(item);
    }
    held = MouseEvent(event, evMouseMove | evMouseAuto);
  }
  // A double click chooses the item under the pointer, never the empty
  // space after the last item.
  if (doubleClick && pressed >= 0 && pressed < Range && pressed == Focused) SelectItem(Focused);
}
