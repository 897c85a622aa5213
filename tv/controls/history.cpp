// The history button: recording texts and dropping the list down.
#include "tv/controls/history.h"

#include <algorithm>

#include "tv/controls/history_list.h"
#include "tv/controls/history_window.h"
#include "tv/views/group.h"

namespace {
constexpr int kMaxListRows = 7;
}  // namespace

THistory::THistory(const TRect& bounds, TInputLine* link, uint16_t historyId)
    : TView(bounds), Link(link), HistoryId(historyId) {
  // Post-processing lets the button see Down after the focused input line has passed it on; the
  // broadcast mask lets cmRecordHistory in.
  Options |= ofPostProcess;
  EventMask |= evBroadcast;
}

THistory::THistory(TStream& stream) : TView(stream), Link(nullptr) {
  TGroup::GetSubViewPtr(stream, *this, Link);
  HistoryId = stream.ReadU16();
}

void THistory::Store(TStream& stream) const {
  TView::Store(stream);
  if (Owner != nullptr) {
    Owner->PutSubViewPtr(stream, Link);
  } else {
    // Without an owner there is no sibling to refer to; the 0 fills its place so that HistoryId
    // still follows where the constructor reads it.
    stream.WriteU16(0);
  }
  stream.WriteU16(HistoryId);
}

void THistory::Draw() {
  const int width = std::clamp(static_cast<int>(Size.x), 0, TDrawBuffer::kMaxWidth);
  if (width <= 0) return;
  const uint8_t sides = GetColor(TColor::HistorySides);
  const uint8_t arrow = GetColor(TColor::HistoryArrow);
  TDrawBuffer line;
  line.MoveChar(0, ' ', GetColor(TColor::DialogInterior), width);
  line.MoveChar(0, 0xDE, sides, 1);
  line.MoveChar(1, 0x19, arrow, 1);
  line.MoveChar(2, 0xDD, sides, 1);
  WriteLine(0, 0, width, Size.y, line);
}

void THistory::RecordHistory() {
  if (Link != nullptr) HistoryAdd(HistoryId, Link->Data);
}

void THistory::OpenList() {
  if (Link == nullptr || Owner == nullptr || !Link->Focus()) return;
  // Recording before the rows are counted makes the current text the newest entry and gives it a
  // row in the list.
  RecordHistory();
  // The list covers the input line and drops down from it, as wide as the
  // line and its button, kept inside the owner (inside its frame).
  TRect bounds = Link->GetBounds();
  // A line at columns 10 to 30 in row 5, with its button ending at 33, gives a window from column
  // 9 to 33 and from row 4. Three entries make it 3 + 2 rows high, its first entry lying over the
  // input line.
  bounds.a.x -= 1;
  bounds.b.x = std::max(bounds.b.x + 1, GetBounds().b.x);
  bounds.a.y -= 1;
  const int rows = std::clamp(static_cast<int>(HistoryCount(HistoryId)), 1, kMaxListRows);
  bounds.b.y = bounds.a.y + rows + 2;
  TRect limit = Owner->GetExtent();
  if (dynamic_cast<TWindow*>(Owner) != nullptr) limit.Grow(-1, -1);
  // Moves the window up just enough to fit, but not above the top edge; what still sticks out is
  // cut off below.
  if (bounds.b.y > limit.b.y)
    bounds.Move(0, std::max(limit.b.y - bounds.b.y, limit.a.y - bounds.a.y));
  bounds.Intersect(limit);
  // Two rows and two columns go to the frame, so anything smaller has no useful room for entries.
  if (bounds.Height() < 3 || bounds.Width() < 4) return;

  THistoryWindow window(bounds, HistoryId);
  // The choice is read while the window still exists. Any other result leaves the input line's
  // text alone.
  if (Owner->ExecView(&window) == cmOK) Link->SetText(window.GetSelection());
}

void THistory::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  const bool clicked = event.what == evMouseDown;
  const bool downInLine = event.what == evKeyDown && event.keyDown.keyCode == kbDown &&
                          Link != nullptr && Link->GetState(sfFocused);
  if (clicked || downInLine) {
    ClearEvent(event);
    OpenList();
  } else if (event.what == evBroadcast && event.message.command == cmRecordHistory) {
    // The broadcast is not cleared, so other history buttons in the same dialog can record their
    // lines too.
    RecordHistory();
  }
}
