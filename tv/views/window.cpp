// TWindow: a framed, titled group that can be moved and closed.
#include "tv/views/window.h"

#include "tv/platform/translation.h"
#include "tv/views/scroll_bar.h"

TWindow::TWindow(const TRect& bounds, std::string_view title, int16_t number)
    : TGroup(bounds), Title(title), Number(number) {
  State |= sfShadow;
  Options |= ofSelectable | ofTopSelect;
  GrowMode = gfGrowAll | gfGrowRel;
  // Insert takes over the unique_ptr, so the group owns the frame and Frame is only a borrowed
  // pointer to it.
  Frame = Insert(std::make_unique<TFrame>(GetExtent()));
}

TWindow::TWindow(TStream& stream) : TGroup(stream) {
  Flags = stream.ReadU8();
  PString title = stream.ReadStr();
  Title = TrShown(StrOf(title.get()));
  Number = stream.ReadI16();
  Palette = stream.ReadU8();
  Frame = dynamic_cast<TFrame*>(
      FirstThat([](TView& v) { return dynamic_cast<TFrame*>(&v) != nullptr; }));
}

void TWindow::Store(TStream& stream) const {
  TGroup::Store(stream);
  stream.WriteU8(Flags);
  stream.WriteStr(Title);
  stream.WriteI16(Number);
  stream.WriteU8(Palette);
}

std::string TWindow::GetTitle(int maxSize) const {
  // A negative size cast to size_t would become huge and return the whole title.
  if (maxSize <= 0) return "";
  return Title.substr(0, static_cast<size_t>(maxSize));
}

TScrollBar* TWindow::StandardScrollBar(uint16_t options) {
  // In a 40 by 10 window the vertical bar takes column 39, rows 1 to 8, and the horizontal one row
  // 9, columns 2 to 37.
  const TRect bar = (options & sbVertical) ? TRect(Size.x - 1, 1, Size.x, Size.y - 1)
                                           : TRect(2, Size.y - 1, Size.x - 2, Size.y);
  TScrollBar* scrollBar = Insert(std::make_unique<TScrollBar>(bar));
  if (options & sbHandleKeyboard) scrollBar->Options |= ofPostProcess;
  return scrollBar;
}

void TWindow::Close() {
  if (GetState(sfModal)) {
    TEvent cancel = TEvent::Command(cmCancel, this);
    PutEvent(cancel);
    return;
  }
  if (Valid(cmClose)) Hide();
}

std::string TWindow::FrameTitle(int maxSize) const {
  return GetTitle(maxSize);
}

bool TWindow::FrameClosable() const {
  return (Flags & wfClose) != 0;
}

bool TWindow::FrameMovable() const {
  return (Flags & wfMove) != 0;
}

bool TWindow::InDialogColours() const {
  return Palette == wpGrayDialog;
}

void TWindow::HandleEvent(TEvent& event) {
  TGroup::HandleEvent(event);
  if (event.what == evCommand && event.message.command == cmClose) {
    if ((Flags & wfClose) &&
        (event.message.infoPtr == nullptr || event.message.infoPtr == static_cast<TView*>(this))) {
      ClearEvent(event);
      Close();
    }
  } else if (event.what == evKeyDown) {
    if (event.keyDown.keyCode == kbTab) {
      SelectNext(false);
      ClearEvent(event);
    } else if (event.keyDown.keyCode == kbShiftTab) {
      SelectNext(true);
      ClearEvent(event);
    }
  }
}

void TWindow::SetState(uint16_t state, bool enable) {
  TGroup::SetState(state, enable);
  // The selected window is the active one: its frame shows a double line.
  if (state & sfSelected) SetState(sfActive, enable);
}

void TWindow::SizeLimits(TPoint& min, TPoint& max) const {
  TGroup::SizeLimits(min, max);
  // Only the minimum is replaced; max stays as the group set it.
  min = {16, 6};
}
