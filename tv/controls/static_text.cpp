// Wrapping and drawing static texts.
#include "tv/controls/static_text.h"

#include <algorithm>

#include "tv/platform/keys.h"
#include "tv/platform/translation.h"

namespace {
// Wraps a text into rows and shows those that fit the view. Drawing, scrolling and event handling
// all get their rows from ShownRows, which wraps the result of GetText anew for the present size
// on each call, so no stored layout can go stale. TopRow carries the scroll position between
// calls: events move it through ScrollBy, while Draw reads it and limits it without writing it
// back.
constexpr char kCentre = 3;
constexpr uint8_t kArrowUp = 0x18;  // CP437 arrows
constexpr uint8_t kArrowDown = 0x19;
}  // namespace

// The text sees the keys that the focused control leaves, so that a long
// text scrolls while the focus stays on the dialog's button.
TStaticText::TStaticText(const TRect& bounds, std::string_view text) : TView(bounds), Text(text) {
  Options |= ofPostProcess;
  EventMask |= evMouseWheel;
}

TStaticText::TStaticText(TStream& stream) : TView(stream), Text(TrShown(stream.ReadText())) {
  Options |= ofPostProcess;
  EventMask |= evMouseWheel;
}

void TStaticText::Store(TStream& stream) const {
  TView::Store(stream);
  stream.WriteText(Text);
}

std::string TStaticText::GetText() const {
  return Text;
}

std::vector<TStaticText::TLine> TStaticText::WrapText(std::string_view text, int width) {
  std::vector<TLine> lines;
  if (width <= 0) return lines;
  const auto w = static_cast<size_t>(width);
  size_t start = 0;
  // The test includes the end of the text, so an empty text gives one empty row and a closing line
  // break adds one: "a\n" becomes "a" and "".
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view paragraph = text.substr(start, end - start);
    bool centred = false;
    if (!paragraph.empty() && paragraph.front() == kCentre) {
      centred = true;
      paragraph.remove_prefix(1);
    }
    size_t pos = 0;
    do {
      std::string_view rest = paragraph.substr(pos);
      if (rest.size() <= w) {
        lines.push_back({std::string(rest), centred});
        break;
      }
      // Break at the last blank that keeps the row within the width; the
      // blank itself is dropped.
      const size_t blank = rest.rfind(' ', w);
      // The search may hit the cell just past the row, since that blank is dropped: "hello world"
      // at width 5 splits at index 5. A blank at index 0 would yield an empty row, so the text is
      // cut at the width instead.
      if (blank != std::string_view::npos && blank > 0) {
        lines.push_back({std::string(rest.substr(0, blank)), centred});
        pos += blank + 1;
      } else {
        lines.push_back({std::string(rest.substr(0, w)), centred});
        pos += w;
      }
    } while (pos < paragraph.size());
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

std::vector<TStaticText::TLine> TStaticText::ShownRows(bool& scrolls) const {
  const int width = std::clamp(static_cast<int>(Size.x), 0, TDrawBuffer::kMaxWidth);
  const std::string text = GetText();
  std::vector<TLine> lines = WrapText(text, width);
  // A text of one row is a caption (a label is one) and never scrolls.
  scrolls = static_cast<int>(lines.size()) > Size.y && width > 1 && Size.y > 1;
  if (scrolls) lines = WrapText(text, width - 1);
  return lines;
}

void TStaticText::ScrollBy(int rows) {
  bool scrolls = false;
  const int count = static_cast<int>(ShownRows(scrolls).size());
  const int last = std::max(0, count - static_cast<int>(Size.y));
  // TopRow can lie past the end after the view grew or the text shrank, so it is limited before
  // moving. With TopRow 10 and last 4, one row up gives 3; without the inner limit it would stay
  // at 4.
  const int top = std::clamp(std::min(TopRow, last) + rows, 0, last);
  if (top != TopRow) {
    TopRow = top;
    DrawView();
  }
}

void TStaticText::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.what == evNothing || !GetState(sfVisible)) return;
  bool scrolls = false;
  ShownRows(scrolls);
  if (!scrolls) return;
  // A page is one row less than the view, so one row stays in sight as a guide: 4 rows in a view
  // of 5.
  const int page = std::max(1, static_cast<int>(Size.y) - 1);
  if (event.what == evMouseWheel) {
    ScrollBy(event.mouse.wheel == mwUp ? -3 : 3);
    ClearEvent(event);
  } else if (event.what == evKeyDown) {
    int rows = 0;
    switch (event.keyDown.keyCode) {
      case kbUp:
        rows = -1;
        break;
      case kbDown:
        rows = 1;
        break;
      case kbPgUp:
        rows = -page;
        break;
      case kbPgDn:
        rows = page;
        break;
      case kbHome:
        // Larger than a usual text; ScrollBy stops at the first row.
        rows = -INT16_MAX;
        break;
      case kbEnd:
        rows = INT16_MAX;
        break;
      default:
        return;
    }
    ScrollBy(rows);
    // A scrolling key is used up even when the text is already at its end.
    ClearEvent(event);
  }
}

void TStaticText::Draw() {
  const int width = std::clamp(static_cast<int>(Size.x), 0, TDrawBuffer::kMaxWidth);
  if (width <= 0 || Size.y <= 0) return;
  const uint8_t attr = GetColor(TColor::StaticText);
  bool scrolls = false;
  const std::vector<TLine> lines = ShownRows(scrolls);
  const int textWidth = scrolls ? width - 1 : width;
  const int count = static_cast<int>(lines.size());
  // A view made smaller, or given a shorter text, shows its last page.
  const int top = scrolls ? std::clamp(TopRow, 0, count - static_cast<int>(Size.y)) : 0;
  const TRect clip = GetClipRect();
  for (int y = std::max(clip.a.y, 0); y < std::min(clip.b.y, static_cast<int>(Size.y)); ++y) {
    TDrawBuffer row;
    // Blanks go in first, so short rows and rows below the text erase what stood there.
    row.MoveChar(0, ' ', attr, width);
    if (top + y < count) {
      const TLine& line = lines[static_cast<size_t>(top) + static_cast<size_t>(y)];
      const int length = static_cast<int>(line.text.size());
      // Rows were wrapped to textWidth, so the offset is not negative. An odd spare cell goes to
      // the right: length 5 in 10 starts at 2.
      row.MoveStr(line.centred ? (textWidth - length) / 2 : 0, line.text, attr);
    }
    if (scrolls && y == 0 && top > 0) row.MoveChar(width - 1, kArrowUp, attr, 1);
    // With 10 rows in a view of 4, this arrow shows until top reaches 6.
    if (scrolls && y == Size.y - 1 && top + Size.y < count)
      row.MoveChar(width - 1, kArrowDown, attr, 1);
    WriteLine(0, y, width, 1, row);
  }
}
