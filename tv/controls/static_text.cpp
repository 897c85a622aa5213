// Wrapping and drawing static texts.
#include "tv/controls/static_text.h"

#include <algorithm>

namespace {
constexpr char kCentre = 3;
}  // namespace

TStaticText::TStaticText(const TRect& bounds, std::string_view text) : TView(bounds), Text(text) {}

TStaticText::TStaticText(TStream& stream) : TView(stream), Text(stream.ReadText()) {}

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

void TStaticText::Draw() {
  const int width = std::clamp(static_cast<int>(Size.x), 0, TDrawBuffer::kMaxWidth);
  if (width <= 0 || Size.y <= 0) return;
  const uint8_t attr = GetColor(TColor::StaticText);
  const std::vector<TLine> lines = WrapText(GetText(), width);
  const TRect clip = GetClipRect();
  for (int y = std::max(clip.a.y, 0); y < std::min(clip.b.y, static_cast<int>(Size.y)); ++y) {
    TDrawBuffer row;
    row.MoveChar(0, ' ', attr, width);
    if (static_cast<size_t>(y) < lines.size()) {
      const TLine& line = lines[static_cast<size_t>(y)];
      const int length = static_cast<int>(line.text.size());
      row.MoveStr(line.centred ? (width - length) / 2 : 0, line.text, attr);
    }
    WriteLine(0, y, width, 1, row);
  }
}
