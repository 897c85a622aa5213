// TView: geometry, clipped drawing into the screen picture, state, events.
#include "tv/views/view.h"

#include <algorithm>

#include "tv/views/group.h"
#include "tv/views/screen_buffer.h"

namespace {
// The innermost view of the modal runs in progress (set by TGroup::ExecView
// and by the program's own run).
TView* theTopView = nullptr;

// Bits of State that describe a view's place in a running program rather than
// the view itself; they are not stored.
constexpr uint16_t kTransientState =
    sfActive | sfSelected | sfFocused | sfExposed | sfModal | sfDragging;

// Where a drag that was not let go over the screen ends: outside every view,
// even one moved partly off the screen.
constexpr TPoint kNowhere{-30000, -30000};
}  // namespace

// Shared with group.cpp, which sets it around a modal run.
TView*& TopViewSlot() {
  // Returned by reference, so that a caller can replace the view in the slot as well as read it.
  return theTopView;
}

TView::TView(const TRect& bounds) {
  SetBounds(bounds);
}

TView::TView(TStream& stream) {
  // The reads must keep the order and widths of Store; a derived class goes on reading where this
  // stops.
  Origin.x = stream.ReadI16();
  Origin.y = stream.ReadI16();
  Size.x = stream.ReadI16();
  Size.y = stream.ReadI16();
  Cursor.x = stream.ReadI16();
  Cursor.y = stream.ReadI16();
  GrowMode = stream.ReadU8();
  DragMode = stream.ReadU8();
  HelpCtx = stream.ReadU16();
  // Masked here as well as in Store, so that a stream with these bits set still gives a view that
  // is not focused or modal.
  State = stream.ReadU16() & ~kTransientState;
  Options = stream.ReadU16();
  EventMask = stream.ReadU16();
}

TView::~TView() {
  // The slot must not outlive its view, or TopView and EndModal would use a dangling pointer.
  if (theTopView == this) theTopView = nullptr;
}

void TView::Store(TStream& stream) const {
  stream.WriteI16(static_cast<int16_t>(Origin.x));
  stream.WriteI16(static_cast<int16_t>(Origin.y));
  stream.WriteI16(static_cast<int16_t>(Size.x));
  stream.WriteI16(static_cast<int16_t>(Size.y));
  stream.WriteI16(static_cast<int16_t>(Cursor.x));
  stream.WriteI16(static_cast<int16_t>(Cursor.y));
  stream.WriteU8(GrowMode);
  stream.WriteU8(DragMode);
  stream.WriteU16(HelpCtx);
  stream.WriteU16(State & ~kTransientState);
  stream.WriteU16(Options);
  stream.WriteU16(EventMask);
}

// ---- geometry -------------------------------------------------------------

TRect TView::GetBounds() const {
  return TRect(Origin, Origin + Size);
}

TRect TView::GetExtent() const {
  return TRect(0, 0, Size.x, Size.y);
}

// Works in screen coordinates and converts back at the end. A view 10 wide at x 5 in a group at x
// 70 covers columns 75 to 85; an 80-column screen cuts that to 75 to 80, so the result spans 0 to
// 5, if the owners allow as much.
TRect TView::GetClipRect() const {
  TPoint global = MakeGlobal({0, 0});
  TRect clip(global, global + Size);
  const TScreenBuffer& screen = ScreenBuffer();
  clip.Intersect(TRect(0, 0, screen.Size().x, screen.Size().y));
  const TView* child = this;
  // `child` trails `owner` by one level, because ClipFor is asked about the view directly inside
  // that owner.
  for (const TGroup* owner = Owner; owner != nullptr; child = owner, owner = owner->Owner) {
    const TPoint ownerGlobal = owner->MakeGlobal({0, 0});
    TRect allowed = owner->ClipFor(*child);
    allowed.Move(ownerGlobal.x, ownerGlobal.y);
    clip.Intersect(allowed);
  }
  clip.Move(-global.x, -global.y);
  if (clip.Empty()) return TRect(0, 0, 0, 0);
  return clip;
}

// Sets the fields only: no limits are applied and no virtual method is called. Locate is the way
// in that does both.
void TView::SetBounds(const TRect& bounds) {
  Origin = bounds.a;
  Size = bounds.b - bounds.a;
}

void TView::SizeLimits(TPoint& min, TPoint& max) const {
  min = {0, 0};
  if (Owner != nullptr) {
    max = Owner->Size;
  } else {
    max = {INT16_MAX, INT16_MAX};
  }
}

void TView::Locate(TRect bounds) {
  TPoint min, max;
  SizeLimits(min, max);
  // The top left corner stays and the size gives way. The inner max keeps the range of clamp in
  // order when the owner is smaller than the minimum, which then wins: limits of 16 and 10 give
  // 16.
  bounds.b.x = bounds.a.x + std::clamp(bounds.b.x - bounds.a.x, min.x, std::max(min.x, max.x));
  bounds.b.y = bounds.a.y + std::clamp(bounds.b.y - bounds.a.y, min.y, std::max(min.y, max.y));
  if (bounds != GetBounds()) ChangeBounds(bounds);
  DrawView();
}

void TView::ChangeBounds(const TRect& bounds) {
  SetBounds(bounds);
}

// The owner must already have its new size, and `delta` is new minus old. Without gfGrowRel each
// flagged edge moves by delta: columns 10 to 20 with a delta of 5 become 10 to 25 with gfGrowHiX
// alone, 15 to 25 with gfGrowLoX too. The view itself is not changed.
void TView::CalcBounds(TRect& bounds, TPoint delta) const {
  bounds = GetBounds();
  if (GrowMode & gfGrowRel) {
    // Relative growth keeps the view's share of its owner.
    const TPoint ownerSize = Owner ? Owner->Size : TPoint{0, 0};
    const TPoint oldSize = ownerSize - delta;
    auto scale = [](int value, int oldTotal, int newTotal) {
      // Adding half the old total rounds to the nearest cell: 3 of 40 becomes (3 * 50 + 20) / 40 =
      // 4 of 50. An old total of 0 has no share to keep, so the edge stays.
      return oldTotal == 0 ? value : (value * newTotal + oldTotal / 2) / oldTotal;
    };
    if (GrowMode & gfGrowLoX) bounds.a.x = scale(bounds.a.x, oldSize.x, ownerSize.x);
    if (GrowMode & gfGrowHiX) bounds.b.x = scale(bounds.b.x, oldSize.x, ownerSize.x);
    if (GrowMode & gfGrowLoY) bounds.a.y = scale(bounds.a.y, oldSize.y, ownerSize.y);
    if (GrowMode & gfGrowHiY) bounds.b.y = scale(bounds.b.y, oldSize.y, ownerSize.y);
  } else {
    if (GrowMode & gfGrowLoX) bounds.a.x += delta.x;
    if (GrowMode & gfGrowHiX) bounds.b.x += delta.x;
    if (GrowMode & gfGrowLoY) bounds.a.y += delta.y;
    if (GrowMode & gfGrowHiY) bounds.b.y += delta.y;
  }
  TPoint min, max;
  SizeLimits(min, max);
  // A shrinking owner can push the far edge past the near one: 10 to 20 with a delta of -30 on
  // gfGrowHiX gives a width of -20, which the default limits raise to 0.
  bounds.b.x = bounds.a.x + std::clamp(bounds.b.x - bounds.a.x, min.x, std::max(min.x, max.x));
  bounds.b.y = bounds.a.y + std::clamp(bounds.b.y - bounds.a.y, min.y, std::max(min.y, max.y));
}

void TView::MoveTo(int x, int y) {
  Locate(TRect(x, y, x + Size.x, y + Size.y));
}

// `x` and `y` are the new size, not an increase.
void TView::GrowTo(int x, int y) {
  Locate(TRect(Origin.x, Origin.y, Origin.x + x, Origin.y + y));
}

TPoint TView::MakeGlobal(TPoint local) const {
  // The topmost owner's Origin is added too, which makes the result a screen position. MakeLocal
  // subtracts the same chain.
  for (const TView* view = this; view != nullptr; view = view->Owner) local = local + view->Origin;
  return local;
}

TPoint TView::MakeLocal(TPoint global) const {
  for (const TView* view = this; view != nullptr; view = view->Owner)
    global = global - view->Origin;
  return global;
}

bool TView::MouseInView(TPoint globalWhere) const {
  return GetExtent().Contains(MakeLocal(globalWhere));
}

bool TView::ContainsMouse(const TEvent& event) const {
  if (!GetState(sfVisible) || !MouseInView(event.mouse.where)) return false;
  // A part that an owner keeps for itself (a dialog's frame) takes no clicks.
  const TView* child = this;
  for (const TGroup* owner = Owner; owner != nullptr; child = owner, owner = owner->Owner) {
    // ClipFor answers in the owner's coordinates, so the pointer is converted afresh at each
    // level.
    if (!owner->ClipFor(*child).Contains(owner->MakeLocal(event.mouse.where))) return false;
  }
  return true;
}

// ---- drawing --------------------------------------------------------------

void TView::Draw() {
  TDrawBuffer buffer;
  buffer.MoveChar(0, ' ', GetColor(TColor::DialogInterior), Size.x);
  WriteLine(0, 0, Size.x, Size.y, buffer);
}

void TView::DrawView() {}

// `cells` holds h rows of w cells. Clipping skips cells without shifting the rest: with x at -2,
// the cell at index 2 lands in the view's column 0.
void TView::WriteBuf(int x, int y, int w, int h, const TCell* cells) {
  const TRect clip = GetClipRect();
  if (clip.Empty()) return;
  TScreenBuffer& screen = ScreenBuffer();
  const TPoint global = MakeGlobal({0, 0});
  for (int row = 0; row < h; ++row) {
    const int ly = y + row;
    if (ly < clip.a.y || ly >= clip.b.y) continue;
    for (int col = 0; col < w; ++col) {
      const int lx = x + col;
      if (lx < clip.a.x || lx >= clip.b.x) continue;
      // The clip lies within the screen picture, which matters because At does not check its
      // indexes.
      screen.At(global.x + lx, global.y + ly) = cells[row * w + col];
    }
  }
}

void TView::WriteLine(int x, int y, int w, int h, const TDrawBuffer& buffer) {
  // A draw buffer holds kMaxWidth cells; a wider view (one read from a
  // damaged stream) must not make WriteBuf read past them.
  w = std::min(w, TDrawBuffer::kMaxWidth);
  for (int row = 0; row < h; ++row) WriteBuf(x, y + row, w, 1, buffer.Data());
}

void TView::WriteChar(int x, int y, uint8_t ch, uint8_t attr, int count) {
  if (count <= 0) return;
  TDrawBuffer buffer;
  buffer.MoveChar(0, ch, attr, count);
  WriteBuf(x, y, std::min(count, TDrawBuffer::kMaxWidth), 1, buffer.Data());
}

void TView::WriteStr(int x, int y, std::string_view text, uint8_t attr) {
  TDrawBuffer buffer;
  const int count = std::min(buffer.MoveStr(0, text, attr), TDrawBuffer::kMaxWidth);
  WriteBuf(x, y, count, 1, buffer.Data());
}

void TView::Shade(const TRect& area) {
  TRect clip = GetClipRect();
  clip.Intersect(area);
  if (clip.Empty()) return;
  TScreenBuffer& screen = ScreenBuffer();
  const TPoint global = MakeGlobal({0, 0});
  for (int y = clip.a.y; y < clip.b.y; ++y) {
    // Only the attribute changes, so the characters underneath remain.
    for (int x = clip.a.x; x < clip.b.x; ++x)
      screen.At(global.x + x, global.y + y).attr = kShadowAttr;
  }
}

// ---- cursor ---------------------------------------------------------------

void TView::SetCursor(int x, int y) {
  // Stores the position only; sfCursorVis says whether the cursor shows.
  Cursor = {x, y};
}
void TView::ShowCursor() {
  SetState(sfCursorVis, true);
}
void TView::HideCursor() {
  SetState(sfCursorVis, false);
}
void TView::BlockCursor() {
  SetState(sfCursorIns, true);
}
void TView::NormalCursor() {
  SetState(sfCursorIns, false);
}

// ---- state ----------------------------------------------------------------

void TView::SetState(uint16_t state, bool enable) {
  if (enable) {
    State |= state;
  } else {
    State &= static_cast<uint16_t>(~state);
  }
  if (Owner == nullptr) return;
  if (state & sfVisible) {
    // A hidden current view gives the selection to the next one.
    if (!enable && Owner->Current == this) Owner->SelectNext(false);
    // Still current after SelectNext means that no other view took over, so the owner is left
    // without one.
    if (!enable && Owner->Current == this) Owner->SetCurrent(nullptr);
    if (enable && (Options & ofSelectable) && Owner->Current == nullptr) Owner->SetCurrent(this);
  }
  if (state & sfFocused) {
    // Sent whenever sfFocused is in the mask, even if the bit already had that value.
    Message(Owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
  }
}

void TView::Show() {
  if (!GetState(sfVisible)) SetState(sfVisible, true);
}

void TView::Hide() {
  if (GetState(sfVisible)) SetState(sfVisible, false);
}

// Worked out afresh from visibility and clipping; the sfExposed bit is not consulted.
bool TView::Exposed() const {
  for (const TView* view = this; view != nullptr; view = view->Owner) {
    if (!view->GetState(sfVisible)) return false;
  }
  return !GetClipRect().Empty();
}

void TView::Select() {
  if (!(Options & ofSelectable)) return;
  // MakeFirst takes the view out of its owner and inserts it again, so SetCurrent comes afterwards
  // to settle which view is current.
  if (Options & ofTopSelect) MakeFirst();
  if (Owner != nullptr) Owner->SetCurrent(this);
}

bool TView::Focus() {
  // Owners come first: the call climbs to the nearest focused owner or the top, and a refusal
  // there leaves this view's selection as it was.
  if (Owner != nullptr && !Owner->GetState(sfFocused) && !Owner->Focus()) return false;
  if (GetState(sfSelected)) return true;
  if (!(Options & ofSelectable) || GetState(sfDisabled)) return false;
  // Leaving the current view must be allowed by it (an input line that
  // refuses its text keeps the focus).
  if (Owner != nullptr && Owner->Current != nullptr && !Owner->Current->Valid(cmReleasedFocus)) {
    return false;
  }
  Select();
  return true;
}

void TView::MakeFirst() {
  if (Owner == nullptr) return;
  // Kept in a local, since Owner cannot be relied on once the view is removed. `self` holds the
  // ownership until Insert takes it.
  TGroup* owner = Owner;
  std::unique_ptr<TView> self = owner->Remove(this);
  owner->Insert(std::move(self));
}

bool TView::IsFocusedChain() const {
  for (const TView* view = this; view != nullptr; view = view->Owner) {
    if (!view->GetState(sfFocused)) return false;
  }
  return true;
}

// ---- events ---------------------------------------------------------------

void TView::HandleEvent(TEvent& event) {
  if (event.what == evMouseDown && (Options & ofSelectable) && !GetState(sfSelected) &&
      !GetState(sfDisabled)) {
    // The click is used up when the focus is refused or when it only served to select. A derived
    // handler that calls this first then finds evNothing; with ofFirstClick it goes on to act on
    // the click.
    if (!Focus() || !(Options & ofFirstClick)) ClearEvent(event);
  }
}

void TView::GetEvent(TEvent& event) {
  if (Owner != nullptr) {
    Owner->GetEvent(event);
  } else {
    event.what = evNothing;
  }
}

void TView::PutEvent(const TEvent& event) {
  if (Owner != nullptr) Owner->PutEvent(event);
}

bool TView::EventAvail() {
  return Owner != nullptr && Owner->EventAvail();
}

void TView::ClearEvent(TEvent& event) {
  event.what = evNothing;
  // Message hands this pointer back to the sender as the view that took the event.
  event.message.infoPtr = this;
}

bool TView::MouseEvent(TEvent& event, uint16_t mask) {
  const TEvent last = event;
  // Counts empty reads over the whole wait: the 1001st ends it, and other events do not reset it.
  int idle = 0;
  for (;;) {
    GetEvent(event);
    // A release ends the wait whatever the mask. Events of other kinds are read and dropped.
    if (event.what & (mask | evMouseUp)) return event.what != evMouseUp;
    // A modal run started meanwhile (a help box opened by its key) took the
    // release, or a driver has no more events (a test script that ended
    // while a button was held): the drag is over, and it was let go nowhere.
    if (MouseButtonsUp() || (event.what == evNothing && ++idle > 1000)) {
      // GetEvent has overwritten the event by now, so the fields not set below come from the last
      // one the caller saw.
      event = last;
      event.what = evMouseUp;
      event.mouse.where = kNowhere;
      return false;
    }
  }
}

bool TView::MouseButtonsUp() {
  return Owner != nullptr && Owner->MouseButtonsUp();
}

// ---- modal runs -----------------------------------------------------------

uint16_t TView::Execute() {
  // A plain view has no modal loop, so running it ends at once as cancelled.
  return cmCancel;
}

void TView::EndModal(uint16_t command) {
  TView* top = TopView();
  // The request goes to the innermost modal view, so a view deep inside it can end the run. The
  // test against `this` stops endless recursion; a view that runs modally has to override this
  // method.
  if (top != nullptr && top != this) top->EndModal(command);
}

TView* TView::TopView() {
  return theTopView;
}

// ---- data -----------------------------------------------------------------

size_t TView::DataSize() {
  // Zero bytes goes with the empty GetData and SetData below: a view without data takes no room in
  // a record.
  return 0;
}
void TView::GetData(void*) {}
void TView::SetData(const void*) {}
bool TView::Valid(uint16_t) {
  return true;
}

void* Message(TView* receiver, uint16_t what, uint16_t command, void* info) {
  // Accepting nullptr lets a view pass its Owner unchecked.
  if (receiver == nullptr) return nullptr;
  TEvent event;
  event.what = what;
  event.message.command = command;
  event.message.infoPtr = info;
  receiver->HandleEvent(event);
  // Only an event turned into evNothing counts as handled; otherwise the sender's own `info` would
  // come back as if it were the handler.
  return event.what == evNothing ? event.message.infoPtr : nullptr;
}
