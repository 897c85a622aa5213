// TDialog: the modal grey window of the framework.
#include "tv/views/dialog.h"

#include <algorithm>

// Lays out, scrolls and ends a modal window that may be designed larger than its owner. The first
// fit records the full size and the controls' bounds in design_; while that list is empty,
// resizing is left to the base class. Later resizes start again from the record, centre the
// controls, let ArrangeControls place and pin them, and scroll to the focus last. From then on a
// scrolling control's Origin is its laid-out place less scroll_.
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
  // Routing the event may have changed Current, so the test comes after it.
  if (!design_.empty() && Current != scrolledFor_) ScrollToFocus();
  if (event.what == evKeyDown) {
    if (event.keyDown.keyCode == kbEsc) {
      ClearEvent(event);
      // The command comes back as an event of its own and meets the cmCancel case below.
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
        // When the dialog is not running modally, the command stays uncleared for others to
        // handle.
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
  if (design_.empty()) {
    TWindow::ChangeBounds(bounds);
  } else {
    // Only the dialog's own bounds change here. A group's resize would grow the controls from
    // their present, possibly scrolled places.
    SetBounds(bounds);
    LayOutFromDesign();
  }
  for (const auto& view : SubViews()) {
    TPoint origin = view->Origin;
    if (view->Options & ofCenterX) origin.x = (Size.x - view->Size.x) / 2;
    if (view->Options & ofCenterY) origin.y = (Size.y - view->Size.y) / 2;
    view->Origin = origin;
  }
  if (!design_.empty()) {
    // ArrangeControls pins afresh for each layout, so old pins go first. The layout has also
    // undone any scroll, hence scroll_ returns to zero before ScrollToFocus measures.
    pinned_.clear();
    ArrangeControls();
    scroll_ = {};
    scrolledFor_ = nullptr;
    ScrollToFocus();
  }
}

void TDialog::ArrangeControls() {
  if (Arrange) Arrange(*this);
}

void TDialog::RememberDesign() {
  fullSize_ = Size;
  const TRect interior = Interior();
  for (const auto& view : SubViews()) {
    const TRect bounds = view->GetBounds();
    TRect within = bounds;
    within.Intersect(interior);
    // A control that touches the border, or has empty bounds, counts as outside and so stays put
    // when the others scroll.
    const bool inside = view.get() != Frame && within == bounds && !bounds.Empty();
    design_.push_back({view.get(), bounds, inside});
  }
}

void TDialog::LayOutFromDesign() {
  // Negative when shrunk: designed 60 by 20 and now 50 by 15 gives (-10, -5).
  const TPoint delta = Size - fullSize_;
  for (const TDesigned& designed : design_) {
    // The control may have been removed since the design was recorded; IndexOf compares addresses
    // without touching the view.
    if (IndexOf(designed.view) < 0) continue;
    designed.view->SetBounds(designed.bounds);
    TRect bounds;
    designed.view->CalcBounds(bounds, delta);
    designed.view->ChangeBounds(bounds);
  }
}

TRect TDialog::Interior() const {
  // The lower limit of 1 makes a tiny dialog's interior empty instead of inverted.
  return TRect(1, 1, std::max(1, Size.x - 1), std::max(1, Size.y - 1));
}

const TDialog::TDesigned* TDialog::DesignOf(const TView& view) const {
  for (const TDesigned& designed : design_) {
    if (designed.view == &view) return &designed;
  }
  return nullptr;
}

TRect TDialog::ScrollArea() const {
  TRect area = Interior();
  // The topmost pinned control sets the limit: an interior ending at row 11 with buttons at row 8
  // scrolls above row 8.
  for (const TView* view : pinned_) area.b.y = std::min(area.b.y, static_cast<int>(view->Origin.y));
  area.b.y = std::max(area.b.y, area.a.y);
  return area;
}

bool TDialog::Scrolls(const TDesigned& designed) const {
  return designed.inside && IndexOf(designed.view) >= 0 &&
         std::find(pinned_.begin(), pinned_.end(), designed.view) == pinned_.end();
}

void TDialog::PinInView(const TView* view) {
  if (view != nullptr && IndexOf(view) >= 0) pinned_.push_back(view);
}

TRect TDialog::ClipFor(const TView& child) const {
  const TDesigned* designed = DesignOf(child);
  // The frame, and controls inserted after the design was recorded, may draw over the whole
  // dialog.
  if (designed == nullptr || !designed->inside) return GetExtent();
  return Scrolls(*designed) ? ScrollArea() : Interior();
}

TPoint TDialog::ScrollFor(const TView* focus) const {
  // How far the controls reach, as laid out before any scroll.
  const TRect interior = ScrollArea();
  // Starting at the area's own corner keeps the furthest scroll from going negative, as the clamp
  // at the end requires.
  TPoint reach = interior.b;
  for (const TDesigned& designed : design_) {
    if (!Scrolls(designed)) continue;
    const TRect bounds = designed.view->GetBounds();
    reach.x = std::max(reach.x, bounds.b.x + scroll_.x);
    reach.y = std::max(reach.y, bounds.b.y + scroll_.y);
  }
  const TPoint most = reach - interior.b;
  TPoint scroll = scroll_;
  const TDesigned* designed = focus != nullptr ? DesignOf(*focus) : nullptr;
  if (designed != nullptr && Scrolls(*designed)) {
    TRect bounds = focus->GetBounds();
    bounds.Move(scroll_.x, scroll_.y);
    // Its far edge in view, and its near edge too where both do not fit.
    scroll.x = std::min(std::max(scroll.x, bounds.b.x - interior.b.x), bounds.a.x - interior.a.x);
    // With an area of rows 1 to 11 and no scroll yet, a control from 14 to 15 needs max(0, 4) = 4,
    // and min(4, 13) leaves 4. One from 2 to 20 asks for 9, but min(9, 1) gives 1, which shows its
    // top.
    scroll.y = std::min(std::max(scroll.y, bounds.b.y - interior.b.y), bounds.a.y - interior.a.y);
  }
  return {std::clamp(scroll.x, 0, most.x), std::clamp(scroll.y, 0, most.y)};
}

void TDialog::ScrollToFocus() {
  // Recorded even if nothing moves, so that HandleEvent does not measure again until the focus
  // changes.
  scrolledFor_ = Current;
  const TPoint scroll = ScrollFor(Current);
  if (scroll == scroll_) return;
  // Old minus new: scrolling from 0 to 4 moves the controls by -4, that is, up.
  const TPoint by = scroll_ - scroll;
  for (const TDesigned& designed : design_) {
    if (!Scrolls(designed)) continue;
    designed.view->Origin = designed.view->Origin + by;
  }
  scroll_ = scroll;
  DrawView();
}

void TDialog::FitIntoOwner() {
  if (Owner == nullptr) return;
  const bool first = design_.empty();
  // Must come before any resize, or a shrunken size would be taken for the design.
  if (first) RememberDesign();
  fittedTo_ = Owner->Size;
  const TRect bounds = FittedBounds(Owner->Size);
  // A dialog made at the size it fits still lays out its controls for it.
  if (first && bounds == GetBounds()) ChangeBounds(bounds);
  Locate(bounds);
}

TRect TDialog::FittedBounds(TPoint room) const {
  // Measuring from the full size lets a shrunken dialog grow back. A design of 60 by 20 in a room
  // of 50 by 25 gives 50 by 20, centred at (0, 2).
  const TPoint full = fullSize_ == TPoint{} ? Size : fullSize_;
  const TPoint size{std::min(full.x, room.x), std::min(full.y, room.y)};
  TPoint origin = Origin;
  if (Options & ofCenterX) origin.x = (room.x - size.x) / 2;
  if (Options & ofCenterY) origin.y = (room.y - size.y) / 2;
  origin.x = std::clamp(origin.x, 0, std::max(0, room.x - size.x));
  origin.y = std::clamp(origin.y, 0, std::max(0, room.y - size.y));
  return TRect(origin.x, origin.y, origin.x + size.x, origin.y + size.y);
}

uint16_t TDialog::Execute() {
  if (FitsOwner) FitIntoOwner();
  // Also set without FitsOwner, so that the first GetEvent does not take the starting size for a
  // resize.
  if (Owner != nullptr) fittedTo_ = Owner->Size;
  return TWindow::Execute();
}

void TDialog::GetEvent(TEvent& event) {
  TWindow::GetEvent(event);
  // The owner follows a resize of the screen before the event comes back.
  if (Owner != nullptr && Owner->Size != fittedTo_) OwnerResized();
}

void TDialog::OwnerResized() {
  if (Owner == nullptr) return;
  if (FitsOwner) {
    FitIntoOwner();
    return;
  }
  fittedTo_ = Owner->Size;
  TPoint origin = Origin;
  if (Options & ofCenterX) origin.x = (fittedTo_.x - Size.x) / 2;
  if (Options & ofCenterY) origin.y = (fittedTo_.y - Size.y) / 2;
  // In an owner 80 wide, a dialog 30 wide may start at columns 0 to 76, and one 100 wide at -20 to
  // 76.
  origin.x = std::clamp(origin.x, std::min(0, fittedTo_.x - Size.x), std::max(0, fittedTo_.x - 4));
  origin.y = std::clamp(origin.y, 0, std::max(0, fittedTo_.y - 1));
  MoveTo(origin.x, origin.y);
}
