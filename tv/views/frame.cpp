// Drawing the border of a window and following clicks on it.
#include "tv/views/frame.h"

#include <algorithm>

#include "tv/views/group.h"

namespace {
// Paints a window's border, title and interior, and turns mouse presses on the top row into a
// close command or a move. What to show and allow is asked of the owner through TFramed, so
// nothing about the window is kept here. A press is followed to its release inside HandleEvent, by
// loops that read further mouse events themselves.
struct TBorder {
  uint8_t topLeft, horizontal, topRight, vertical, bottomLeft, bottomRight;
};
constexpr TBorder kDouble = {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC};
constexpr TBorder kSingle = {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9};
constexpr uint8_t kCloseMark = 0xFE;  // the square of "[■]"
}  // namespace

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
  GrowMode = gfGrowHiX | gfGrowHiY;
  // A group passes a mouse event only to views whose mask includes it.
  EventMask |= evMouseDown | evMouseUp;
}

TFrame::TFrame(TStream& stream) : TView(stream) {}

void TFrame::Store(TStream& stream) const {
  TView::Store(stream);
}

const TFramed* TFrame::Framed() const {
  // Gives nullptr both without an owner and for a group that is not a TFramed; a non-null result
  // therefore also proves Owner usable.
  return dynamic_cast<const TFramed*>(Owner);
}

void TFrame::Draw() {
  const TFramed* window = Framed();
  const bool dialog = window != nullptr && window->InDialogColours();
  const bool active = window != nullptr && Owner->GetState(sfActive);
  const uint8_t frameAttr =
      GetColor(dialog ? (active ? TColor::DialogFrameActive : TColor::DialogFramePassive)
                      : (active ? TColor::WindowFrameActive : TColor::WindowFramePassive));
  const uint8_t interior = GetColor(dialog ? TColor::DialogInterior : TColor::WindowInterior);
  const uint8_t iconAttr = GetColor(dialog ? TColor::DialogFrameIcon : TColor::WindowFrameIcon);
  const TBorder& border = active ? kDouble : kSingle;
  const int w = Size.x;

  TDrawBuffer line;
  line.MoveChar(0, border.horizontal, frameAttr, w);
  line.PutChar(0, border.topLeft);
  line.PutChar(w - 1, border.topRight);
  if (window != nullptr) {
    const std::string title = window->FrameTitle(std::max(0, w - 10));
    if (!title.empty()) {
      const int length = static_cast<int>(title.size()) + 2;
      // The title carries a space on each side: "Open" takes 6 cells and starts at column 17 of
      // 40.
      const int at = std::max(1, (w - length) / 2);
      line.MoveStr(at, " " + title + " ", frameAttr);
    }
    // The icon covers columns 2 to 4, so narrower frames have no room for it beside the corner.
    if (active && window->FrameClosable() && w >= 6) {
      line.MoveStr(2, "[ ]", frameAttr);
      // Fills the blank left between the brackets, then recolours that one cell.
      line.PutChar(3, kCloseMark);
      line.PutAttribute(3, iconAttr);
    }
  }
  WriteLine(0, 0, w, 1, line);

  TDrawBuffer middle;
  // The interior goes in first, as the two border cells overwrite its ends.
  middle.MoveChar(0, ' ', interior, w);
  middle.MoveChar(0, border.vertical, frameAttr, 1);
  middle.MoveChar(w - 1, border.vertical, frameAttr, 1);
  WriteLine(0, 1, w, Size.y - 2, middle);

  TDrawBuffer bottom;
  bottom.MoveChar(0, border.horizontal, frameAttr, w);
  bottom.PutChar(0, border.bottomLeft);
  bottom.PutChar(w - 1, border.bottomRight);
  WriteLine(0, Size.y - 1, w, 1, bottom);
}

void TFrame::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  const TFramed* window = Framed();
  // The base class may have used up the event, so its type is tested only now.
  if (event.what != evMouseDown || window == nullptr) return;
  const TPoint where = MakeLocal(event.mouse.where);
  if (where.y != 0) return;
  // The same columns and active state as in Draw; on an inactive window the press can start a drag
  // instead.
  if (window->FrameClosable() && Owner->GetState(sfActive) && where.x >= 2 && where.x <= 4) {
    // The close icon acts on release, and only when released over it.
    TEvent follow = event;
    // Each pass overwrites follow, which ends up holding the place of release.
    while (MouseEvent(follow, evMouseMove | evMouseAuto)) {
    }
    const TPoint up = MakeLocal(follow.mouse.where);
    // Addressed to the window as a view, as it looks for itself.
    if (up.y == 0 && up.x >= 2 && up.x <= 4)
      PutEvent(TEvent::Command(cmClose, static_cast<TView*>(Owner)));
    // Cleared even when the release missed the icon, so the press never turns into a drag.
    ClearEvent(event);
    return;
  }
  if (window->FrameMovable()) {
    DragWindow(event);
    ClearEvent(event);
  }
}

void TFrame::DragWindow(TEvent& event) {
  TGroup* window = Owner;
  if (window->Owner == nullptr) return;
  // The pointer's offset from the window's origin, kept constant while dragging: gripped at 15
  // with the origin at 10, a pointer at 40 puts the origin at 35. The owner's own position cancels
  // out between the two subtractions.
  const TPoint grip = event.mouse.where - window->Origin;
  TEvent follow = event;
  while (MouseEvent(follow, evMouseMove)) {
    const TPoint ownerSize = window->Owner->Size;
    TPoint origin = follow.mouse.where - grip;
    // Keep the title line on the owner so the window can always be grabbed again.
    origin.x = std::clamp(origin.x, -window->Size.x + 4, std::max(0, ownerSize.x - 4));
    // An owner of 25 rows allows 0 to 24, so the top line, which is the handle for dragging,
    // cannot leave it.
    origin.y = std::clamp(origin.y, 0, std::max(0, ownerSize.y - 1));
    window->MoveTo(origin.x, origin.y);
  }
}
