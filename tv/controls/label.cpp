// Labels: drawing and moving the focus to the linked control.
#include "tv/controls/label.h"

#include <algorithm>

#include "tv/controls/button.h"
#include "tv/views/group.h"

namespace {
constexpr uint8_t kLightMarker = 0x10;  // shows the highlight on a screen without colours
}  // namespace

TLabel::TLabel(const TRect& bounds, std::string_view text, TView* link)
    : TStaticText(bounds, text), Link(link) {
  // The label never needs the focus: as a post-process view it is offered the keys that the
  // focused control left unused.
  Options |= ofPostProcess;
}

TLabel::TLabel(TStream& stream) : TStaticText(stream), Link(nullptr) {
  TGroup::GetSubViewPtr(stream, *this, Link);
}

void TLabel::Store(TStream& stream) const {
  TStaticText::Store(stream);
  if (Owner != nullptr) {
    Owner->PutSubViewPtr(stream, Link);
  } else {
    // The loading constructor always reads a link, so a zero takes its place and what follows in
    // the stream stays aligned.
    stream.WriteU16(0);
  }
}

bool TLabel::Light() const {
  // Nothing is remembered: the answer comes from the linked control's state at the moment of
  // asking.
  return Link != nullptr && Link->GetState(sfFocused);
}

void TLabel::Draw() {
  const int width = std::clamp(static_cast<int>(Size.x), 0, TDrawBuffer::kMaxWidth);
  if (width <= 0 || Size.y <= 0) return;
  const bool light = Light();
  const uint8_t attr = GetColor(light ? TColor::LabelSelected : TColor::LabelNormal);
  TDrawBuffer line;
  line.MoveChar(0, ' ', attr, width);
  // The caption starts one column in, leaving room for the marker.
  line.MoveCStr(1, Text, attr, GetColor(TColor::LabelHotKey));
  if (light && !UsingColorPalette()) line.PutChar(0, kLightMarker);
  WriteLine(0, 0, width, 1, line);
  if (Size.y > 1) {
    TDrawBuffer blank;
    blank.MoveChar(0, ' ', attr, width);
    WriteLine(0, 1, width, Size.y - 1, blank);
  }
}

void TLabel::FocusLink(TEvent& event) {
  if (Link != nullptr && (Link->Options & ofSelectable)) Link->Focus();
  // The click or key is used up even when there is no link or it cannot be selected.
  ClearEvent(event);
}

void TLabel::HandleEvent(TEvent& event) {
  TStaticText::HandleEvent(event);
  if (event.what == evMouseDown) {
    FocusLink(event);
  } else if (event.what == evKeyDown) {
    const char hot = HotKey(Text);
    // A caption without a hot key leaves every key to other views.
    if (hot == 0) return;
    const uint16_t key = event.keyDown.keyCode;
    // The typed letter is raised to upper case before comparing: with "~N~ame", both "n" and "N"
    // match the hot key "N".
    const bool plain = key < 0x100 && event.keyDown.charCode != 0 &&
                       UpCase(static_cast<char>(event.keyDown.charCode)) == hot &&
                       ButtonHasFocus(Owner);
    if (key == GetAltCode(hot) || plain) FocusLink(event);
  }
}
