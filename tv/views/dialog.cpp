// TDialog: the modal grey window of the framework.
#include "tv/views/dialog.h"

#include <algorithm>

TDialog::TDialog(const TRect& bounds, std::string_view title) : TWindow(bounds, title, 0) {
  GrowMode = 0;
  Flags = wfMove | wfClose;
  Palette = wpGrayDialog;
}

TDialog::TDialog(TStream& stream) : TWindow(stream) {}

void TDialog::Store(TStream& stream) const {
  TWindow::Store(stream);
}

void TDialog::HandleEvent(TEvent& event) {
  TWindow::HandleEvent(event);
  if (event.what == evKeyDown) {
    if (event.keyDown.keyCode == kbEsc) {
      ClearEvent(event);
      PutEvent(TEvent::Command(cmCancel, this));
    } else if (event.keyDown.keyCode == kbEnter) {
      // Nobody took Enter (a focused button would have): the default button
      // answers the broadcast and presses itself.
      ClearEvent(event);
      Message(this, evBroadcast, cmDefault, nullptr);
    }
  } else if (event.what == evCommand) {
    switch (event.message.command) {
      case cmOK:
      case cmCancel:
      case cmYes:
      case cmNo:
        if (GetState(sfModal)) {
          EndModal(event.message.command);
          ClearEvent(event);
        }
        break;
      default:
        break;
    }
  }
}

bool TDialog::Valid(uint16_t command) {
  if (command == cmCancel) return true;
  return TWindow::Valid(command);
}

void TDialog::ChangeBounds(const TRect& bounds) {
  TWindow::ChangeBounds(bounds);
  for (const auto& view : SubViews()) {
    TPoint origin = view->Origin;
    if (view->Options & ofCenterX) origin.x = (Size.x - view->Size.x) / 2;
    if (view->Options & ofCenterY) origin.y = (Size.y - view->Size.y) / 2;
    view->Origin = origin;
  }
}

void TDialog::FitIntoOwner() {
  if (Owner == nullptr) return;
  const TPoint room = Owner->Size;
  if (fullSize_ == TPoint{}) fullSize_ = Size;
  fittedTo_ = room;
  const TPoint size{std::min(fullSize_.x, room.x), std::min(fullSize_.y, room.y)};
  TPoint origin = Origin;
  if (Options & ofCenterX) origin.x = (room.x - size.x) / 2;
  if (Options & ofCenterY) origin.y = (room.y - size.y) / 2;
  origin.x = std::clamp(origin.x, 0, std::max(0, room.x - size.x));
  origin.y = std::clamp(origin.y, 0, std::max(0, room.y - size.y));
  Locate(TRect(origin.x, origin.y, origin.x + size.x, origin.y + size.y));
}

uint16_t TDialog::Execute() {
  if (FitsOwner) FitIntoOwner();
  if (Owner != nullptr) fittedTo_ = Owner->Size;
  return TWindow::Execute();
}

void TDialog::GetEvent(TEvent& event) {
  TWindow::GetEvent(event);
  // The owner follows a resize of the screen before the event comes back.
  // A dialog borrowed for a modal run is not among the subviews that the
  // owner places again, so it places itself.
  if (Owner == nullptr || Owner->Size == fittedTo_) return;
  if (FitsOwner) {
    FitIntoOwner();
    return;
  }
  fittedTo_ = Owner->Size;
  TPoint origin = Origin;
  if (Options & ofCenterX) origin.x = (fittedTo_.x - Size.x) / 2;
  if (Options & ofCenterY) origin.y = (fittedTo_.y - Size.y) / 2;
  origin.x = std::clamp(origin.x, std::min(0, fittedTo_.x - Size.x), std::max(0, fittedTo_.x - 4));
  origin.y = std::clamp(origin.y, 0, std::max(0, fittedTo_.y - 1));
  MoveTo(origin.x, origin.y);
}
