// The history list window and its viewer.
#include "tv/controls/history_window.h"

#include <algorithm>

#include "tv/controls/history_list.h"

namespace {
constexpr uint8_t kMoreAbove = 0x18;
constexpr uint8_t kMoreBelow = 0x19;
}  // namespace

THistoryViewer::THistoryViewer(const TRect& bounds, uint16_t historyId)
    : TView(bounds), HistoryId(historyId) {
  Options |= ofSelectable | ofFirstClick;
  EventMask |= evMouseWheel;
}

// The count is asked for each time, so the viewer follows changes to the list.
int THistoryViewer::Range() const {
  return static_cast<int>(HistoryCount(HistoryId));
}

std::string THistoryViewer::Selection() const {
  return HistoryStr(HistoryId, static_cast<size_t>(std::max(Focused, 0)));
}

// Every move goes through here, so callers may pass any number. With ten entries and seven rows,
// item 9 sets TopItem to 3; item 2 then brings it to 2. An empty list leaves both at 0.
void THistoryViewer::FocusItem(int item) {
  const int rows = std::max(static_cast<int>(Size.y), 1);
  Focused = std::clamp(item, 0, std::max(Range() - 1, 0));
  if (Focused < TopItem) TopItem = Focused;
  if (Focused >= TopItem + rows) TopItem = Focused - rows + 1;
  // Keeps the last page full when the list is long enough to fill it.
  TopItem = std::clamp(TopItem, 0, std::max(Range() - rows, 0));
}

void THistoryViewer::Draw() {
  const int width = std::clamp(static_cast<int>(Size.x), 0, TDrawBuffer::kMaxWidth);
  if (width <= 0) return;
  const uint8_t normal = GetColor(TColor::ListNormal);
  const uint8_t focus = GetColor(GetState(sfFocused) ? TColor::ListFocused : TColor::ListSelected);
  const TRect clip = GetClipRect();
  for (int y = std::max(clip.a.y, 0); y < std::min(clip.b.y, static_cast<int>(Size.y)); ++y) {
    const int item = TopItem + y;
    // The range test keeps an empty list from showing a highlighted row, as Focused is 0 there
    // too.
    const bool isFocused = item == Focused && item < Range();
    const uint8_t attr = isFocused ? focus : normal;
    TDrawBuffer line;
    line.MoveChar(0, ' ', attr, width);
    if (item < Range()) {
      const std::string text = HistoryStr(HistoryId, static_cast<size_t>(item));
      // One blank stays at the left and the last column is left for the arrows, so the text gets
      // two cells less than the width.
      line.MoveStr(1, std::string_view(text).substr(0, static_cast<size_t>(std::max(width - 2, 0))),
                   attr);
    }
    // Entries beyond the rows shown are announced by arrows at the right.
    if (y == 0 && TopItem > 0) line.PutChar(width - 1, kMoreAbove);
    if (y == Size.y - 1 && TopItem + Size.y < Range()) line.PutChar(width - 1, kMoreBelow);
    WriteLine(0, y, width, 1, line);
  }
}

int THistoryViewer::ItemAt(TPoint global) const {
  const TPoint local = MakeLocal(global);
  // A pointer above or below the view counts as its first or last row. The result may lie past the
  // last entry; FocusItem brings it back.
  return TopItem + std::clamp(local.y, 0, std::max(static_cast<int>(Size.y) - 1, 0));
}

void THistoryViewer::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  const int rows = std::max(static_cast<int>(Size.y), 1);
  switch (event.what) {
    case evMouseDown: {
      if (event.mouse.doubleClick) {
        FocusItem(ItemAt(event.mouse.where));
        // The result ends the ExecView in THistory::OpenList, which then takes the focused entry.
        // An empty list has nothing to choose and stays open.
        if (Range() > 0) EndModal(cmOK);
        ClearEvent(event);
        break;
      }
      FocusItem(ItemAt(event.mouse.where));
      // While the button is held the focus follows the mouse; letting go only leaves it there, and
      // a double click or Enter chooses.
      TEvent follow = event;
      while (MouseEvent(follow, evMouseMove | evMouseAuto)) FocusItem(ItemAt(follow.mouse.where));
      ClearEvent(event);
      break;
    }
    case evMouseWheel:
      FocusItem(Focused + (event.mouse.wheel == mwUp ? -1 : 1));
      ClearEvent(event);
      break;
    case evKeyDown:
      switch (event.keyDown.keyCode) {
        case kbUp:
          FocusItem(Focused - 1);
          break;
        case kbDown:
          FocusItem(Focused + 1);
          break;
        case kbPgUp:
          FocusItem(Focused - rows);
          break;
        case kbPgDn:
          FocusItem(Focused + rows);
          break;
        case kbHome:
          FocusItem(0);
          break;
        case kbEnd:
          FocusItem(Range() - 1);
          break;
        case kbEnter:
          if (Range() > 0) {
            EndModal(cmOK);
          } else {
            // With nothing to choose, Enter counts as cancelling, so the input line is not
            // overwritten with an empty text.
            EndModal(cmCancel);
          }
          break;
        default:
          // Leaves the event uncleared, so that Esc can reach THistoryWindow::HandleEvent.
          return;
      }
      ClearEvent(event);
      break;
    default:
      break;
  }
}

THistoryWindow::THistoryWindow(const TRect& bounds, uint16_t historyId) : TWindow(bounds, "", 0) {
  Flags = wfClose;
  GrowMode = 0;
  TRect inside = GetExtent();
  inside.Grow(-1, -1);
  // The viewer fills everything inside the one-cell frame. Its ownership passes to the window, and
  // Viewer is kept for reading the selection.
  Viewer = Insert(std::make_unique<THistoryViewer>(inside, historyId));
}

std::string THistoryWindow::GetSelection() const {
  return Viewer->Selection();
}

void THistoryWindow::HandleEvent(TEvent& event) {
  // A click beside the list closes it, as the click is meant for something else.
  if (event.what == evMouseDown && !MouseInView(event.mouse.where)) {
    // This comes before TWindow::HandleEvent, so that neither the frame nor the viewer acts on a
    // click outside.
    EndModal(cmCancel);
    ClearEvent(event);
    return;
  }
  // The viewer gets its turn first; a key it has used is cleared and no longer matches the tests
  // below.
  TWindow::HandleEvent(event);
  if (event.what == evKeyDown && event.keyDown.keyCode == kbEsc) {
    EndModal(cmCancel);
    ClearEvent(event);
  } else if (event.what == evCommand &&
             (event.message.command == cmOK || event.message.command == cmCancel)) {
    // The command itself becomes the modal result, so cmOK from elsewhere chooses the focused
    // entry just as Enter does.
    EndModal(event.message.command);
    ClearEvent(event);
  }
}
