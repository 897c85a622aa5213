// Growing a box of text to the lines of its texts.
#include "app/text_box_fit.h"

#include <algorithm>

#include "tv/controls/label.h"
#include "tv/controls/static_text.h"
#include "tv/views/dialog.h"

namespace {

// The rows that the texts of `box` lack for their lines, at a box wider by
// `wider` columns (its texts grow with it).
int RowsLacking(const TDialog& box, int wider) {
  int lacking = 0;
  for (const auto& view : box.SubViews()) {
    const auto* text = dynamic_cast<const TStaticText*>(view.get());
    if (text == nullptr || dynamic_cast<const TLabel*>(text) != nullptr) continue;
    const int lines =
        static_cast<int>(TStaticText::WrapText(text->Text, text->Size.x + wider).size());
    lacking = std::max(lacking, lines - text->Size.y);
  }
  return lacking;
}

}  // namespace

void GrowToItsText(TDialog& box, TPoint room) {
  int wider = 0;
  int lacking = RowsLacking(box, 0);
  if (lacking <= 0) return;
  const int maxWider = std::max(0, room.x - 2 - box.Size.x);
  const int maxTaller = std::max(0, room.y - box.Size.y);
  while (lacking > maxTaller && wider + 2 <= maxWider) {
    wider += 2;
    lacking = RowsLacking(box, wider);
  }
  const int taller = std::clamp(lacking, 0, maxTaller);
  TRect bounds = box.GetBounds();
  bounds.b.x += wider;
  bounds.b.y += taller;
  box.ChangeBounds(bounds);
}
