// Drawing the scroll bar and following clicks, drags, the wheel and keys.
#include "tv/views/scroll_bar.h"

#include <algorithm>
#include <cstdint>

#include "tv/views/frame.h"
#include "tv/views/group.h"

namespace {

// Glyphs: backward arrow, forward arrow, page area, thumb.
struct TBarChars {
  uint8_t back, forward, page, thumb;
};
constexpr TBarChars kVertical = {0x1E, 0x1F, 0xB1, 0xFE};
constexpr TBarChars kHorizontal = {0x11, 0x10, 0xB1, 0xFE};

// A step is negated for the backward parts; the one value that cannot be
// negated is left out.
int SaneStep(int step) {
  return std::max(step, -INT32_MAX);
}

}  // namespace

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
  EventMask |= evMouseWheel;
  // A bar stays on its window's edge when the window changes size.
  GrowMode =
      IsVertical() ? (gfGrowLoX | gfGrowHiX | gfGrowHiY) : (gfGrowLoY | gfGrowHiX | gfGrowHiY);
}

TScrollBar::TScrollBar(TStream& stream) : TView(stream) {
  const int value = stream.ReadI32();
  const int min = stream.ReadI32();
  const int max = stream.ReadI32();
  PgStep = SaneStep(stream.ReadI32());
  ArStep = SaneStep(stream.ReadI32());
  Min = min;
  Max = std::max(min, max);
  Value = std::clamp(value, Min, Max);
}

void TScrollBar::Store(TStream& stream) const {
  TView::Store(stream);
  stream.WriteI32(Value);
  stream.WriteI32(Min);
  stream.WriteI32(Max);
  stream.WriteI32(PgStep);
  stream.WriteI32(ArStep);
}

// ---- geometry -------------------------------------------------------------

int TScrollBar::ThumbPos() const {
  const int64_t range = static_cast<int64_t>(Max) - Min;
  const int track = std::max(Length(), 3) - 3;  // the thumb moves over track + 1 cells
  if (range <= 0) return 1;
  return static_cast<int>(((static_cast<int64_t>(Value) - Min) * track + range / 2) / range) + 1;
}

int TScrollBar::ValueAt(int pos) const {
  const int track = Length() - 3;
  if (track <= 0) return Min;
  const int64_t range = static_cast<int64_t>(Max) - Min;
  return static_cast<int>(Min + ((static_cast<int64_t>(pos) - 1) * range + track / 2) / track);
}

int TScrollBar::GetPartCode(TPoint local) const {
  if (!GetExtent().Contains(local)) return -1;
  const int mark = IsVertical() ? local.y : local.x;
  const int length = Length();
  int part;
  if (mark == 0) {
    part = sbLeftArrow;
  } else if (mark == length - 1) {
    part = sbRightArrow;
  } else {
    const int thumb = ThumbPos();
    if (mark == thumb) return sbIndicator;
    part = mark < thumb ? sbPageLeft : sbPageRight;
  }
  return IsVertical() ? part + sbUpArrow : part;
}

int TScrollBar::ScrollStep(int part) const {
  const int step = (part & 2) ? PgStep : ArStep;
  return (part & 1) ? step : -step;
}

// ---- value ----------------------------------------------------------------

void TScrollBar::SetParams(int value, int min, int max, int pgStep, int arStep) {
  if (max < min) max = min;
  value = std::clamp(value, min, max);
  const int oldValue = Value;
  Value = value;
  Min = min;
  Max = max;
  PgStep = SaneStep(pgStep);
  ArStep = SaneStep(arStep);
  if (oldValue != value) ScrollDraw();
  DrawView();
}

void TScrollBar::SetRange(int min, int max) {
  SetParams(Value, min, max, PgStep, ArStep);
}

void TScrollBar::SetStep(int pgStep, int arStep) {
  SetParams(Value, Min, Max, pgStep, arStep);
}

void TScrollBar::SetValue(int value) {
  SetParams(value, Min, Max, PgStep, ArStep);
}

void TScrollBar::StepBy(int64_t delta) {
  // In 64 bits, so that a huge step from a stream cannot overflow.
  SetValue(static_cast<int>(std::clamp<int64_t>(Value + delta, Min, Max)));
}

void TScrollBar::ScrollDraw() {
  Message(Owner, evBroadcast, cmScrollBarChanged, this);
}

// ---- drawing --------------------------------------------------------------

void TScrollBar::Draw() {
  const auto* window = dynamic_cast<const TFramed*>(Owner);
  const bool dialog = window != nullptr && window->InDialogColours();
  const uint8_t pageAttr = GetColor(dialog ? TColor::DialogScrollBar : TColor::ScrollBarPage);
  const uint8_t controlAttr =
      GetColor(dialog ? TColor::DialogScrollBar : TColor::ScrollBarControls);
  const TBarChars& chars = IsVertical() ? kVertical : kHorizontal;
  const int length = std::min(Length(), TDrawBuffer::kMaxWidth);
  if (length <= 0) return;

  TDrawBuffer line;
  line.MoveChar(0, chars.page, pageAttr, length);
  line.MoveChar(0, chars.back, controlAttr, 1);
  if (length > 1) line.MoveChar(length - 1, chars.forward, controlAttr, 1);
  if (length >= 3) line.MoveChar(ThumbPos(), chars.thumb, controlAttr, 1);

  if (IsVertical()) {
    for (int y = 0; y < length; ++y) WriteBuf(0, y, 1, 1, &line.Data()[y]);
  } else {
    WriteLine(0, 0, length, Size.y, line);
  }
}

// ---- events ---------------------------------------------------------------

void TScrollBar::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  switch (event.what) {
    case evMouseDown: {
      // The list that owns the bar takes the focus on a click on it.
      Message(Owner, evBroadcast, cmScrollBarClicked, this);
      const int part = GetPartCode(MakeLocal(event.mouse.where));
      if (part == sbIndicator) {
        DragThumb(event);
      } else if (part >= 0) {
        FollowArrowOrPage(event, part);
      }
      ClearEvent(event);
      break;
    }
    case evMouseWheel:
      if (event.mouse.wheel != mwNone) {
        // One notch moves as far as a click on the arrow.
        StepBy(event.mouse.wheel < 0 ? -ArStep : ArStep);
        ClearEvent(event);
      }
      break;
    case evKeyDown:
      if (GetState(sfVisible) && HandleKey(event)) ClearEvent(event);
      break;
    default:
      break;
  }
}

void TScrollBar::FollowArrowOrPage(TEvent& event, int part) {
  // Held down, the arrow or page area repeats for as long as the pointer
  // stays on that part (the thumb passing under it ends the paging).
  do {
    if (GetPartCode(MakeLocal(event.mouse.where)) == part) StepBy(ScrollStep(part));
  } while (MouseEvent(event, evMouseAuto));
}

void TScrollBar::DragThumb(TEvent& event) {
  const int last = std::max(1, Length() - 2);
  do {
    const TPoint local = MakeLocal(event.mouse.where);
    const int pos = std::clamp(IsVertical() ? local.y : local.x, 1, last);
    // The thumb stands for a span of values: only moving it to another
    // place changes the value.
    if (pos != ThumbPos()) SetValue(ValueAt(pos));
  } while (MouseEvent(event, evMouseMove | evMouseAuto));
}

bool TScrollBar::HandleKey(const TEvent& event) {
  const uint16_t key = event.keyDown.keyCode;
  if (IsVertical()) {
    switch (key) {
      case kbUp:
        StepBy(ScrollStep(sbUpArrow));
        return true;
      case kbDown:
        StepBy(ScrollStep(sbDownArrow));
        return true;
      case kbPgUp:
        StepBy(ScrollStep(sbPageUp));
        return true;
      case kbPgDn:
        StepBy(ScrollStep(sbPageDown));
        return true;
      case kbCtrlPgUp:
        SetValue(Min);
        return true;
      case kbCtrlPgDn:
        SetValue(Max);
        return true;
      default:
        return false;
    }
  }
  switch (key) {
    case kbLeft:
      StepBy(ScrollStep(sbLeftArrow));
      return true;
    case kbRight:
      StepBy(ScrollStep(sbRightArrow));
      return true;
    case kbCtrlLeft:
      StepBy(ScrollStep(sbPageLeft));
      return true;
    case kbCtrlRight:
      StepBy(ScrollStep(sbPageRight));
      return true;
    case kbHome:
      SetValue(Min);
      return true;
    case kbEnd:
      SetValue(Max);
      return true;
    default:
      return false;
  }
}
