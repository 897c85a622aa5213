// The desktop and its background.
#include "tv/views/desktop.h"

#include <algorithm>

// Fills the area behind the windows with one pattern character and keeps the windows within reach
// when that area changes size. TDeskTop makes its own TBackground and points to it with
// Background, so that ChangeBounds can pass over it. cmNext and cmPrev select another view if
// TGroup has left them unhandled.
TBackground::TBackground(const TRect& bounds, uint8_t pattern) : TView(bounds), Pattern(pattern) {
  GrowMode = gfGrowHiX | gfGrowHiY;
}

TBackground::TBackground(TStream& stream) : TView(stream), Pattern(stream.ReadU8()) {}

void TBackground::Store(TStream& stream) const {
  TView::Store(stream);
  stream.WriteU8(Pattern);
}

void TBackground::Draw() {
  TDrawBuffer buffer;
  buffer.MoveChar(0, Pattern, GetColor(TColor::DesktopBackground), Size.x);
  WriteLine(0, 0, Size.x, Size.y, buffer);
}

TDeskTop::TDeskTop(const TRect& bounds) : TGroup(bounds) {
  GrowMode = gfGrowHiX | gfGrowHiY;
  Background = Insert(std::make_unique<TBackground>(GetExtent(), kDefaultPattern));
}

TDeskTop::TDeskTop(TStream& stream) : TGroup(stream) {
  // The pointer is not stored, so it is found again among the views just loaded.
  Background = dynamic_cast<TBackground*>(
      FirstThat([](TView& v) { return dynamic_cast<TBackground*>(&v) != nullptr; }));
}

void TDeskTop::Store(TStream& stream) const {
  TGroup::Store(stream);
}

void TDeskTop::HandleEvent(TEvent& event) {
  TGroup::HandleEvent(event);
  if (event.what == evCommand &&
      (event.message.command == cmNext || event.message.command == cmPrev)) {
    SelectNext(event.message.command == cmPrev);
    ClearEvent(event);
  }
}

void TDeskTop::ChangeBounds(const TRect& bounds) {
  TGroup::ChangeBounds(bounds);
  for (const auto& view : SubViews()) {
    if (view.get() == Background) continue;
    TPoint origin = view->Origin;
    if (view->Options & ofCenterX) origin.x = (Size.x - view->Size.x) / 2;
    if (view->Options & ofCenterY) origin.y = (Size.y - view->Size.y) / 2;
    // A window pushed off the screen comes back far enough to be grabbed.
    origin.x = std::clamp(origin.x, std::min(0, Size.x - view->Size.x), std::max(0, Size.x - 4));
    // In a desktop 80 by 23, a window 30 wide keeps x within 0 to 76 and y within 0 to 22; one 100
    // wide may start as far left as -20.
    origin.y = std::clamp(origin.y, 0, std::max(0, Size.y - 1));
    view->Origin = origin;
  }
}
