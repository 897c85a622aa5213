// TWindow: a framed group with a title; TDialog builds on it.
#pragma once

#include <string>

#include "tv/views/frame.h"
#include "tv/views/group.h"

class TScrollBar;

/// Window flags (`Flags`).
enum : uint8_t {
  wfMove = 0x01,
  wfGrow = 0x02,
  wfClose = 0x04,
  wfZoom = 0x08,
};

/// The colour family of a window (`Palette`).
enum : uint8_t {
  wpBlueWindow = 0,
  wpGrayDialog = 1,
};

class TWindow : public TGroup, public TFramed {
 public:
  TWindow(const TRect& bounds, std::string_view title, int16_t number);
  explicit TWindow(TStream& stream);
  void Store(TStream& stream) const override;

  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t state, bool enable) override;
  void SizeLimits(TPoint& min, TPoint& max) const override;
  /// Ends a modal window with cmCancel; hides another one when Valid(cmClose)
  /// agrees.
  virtual void Close();
  /// The title as shown, or "" for none.
  virtual std::string GetTitle(int maxSize) const;
  /// Inserts a scroll bar on the frame: on the right edge for sbVertical,
  /// on the bottom edge otherwise; with sbHandleKeyboard it also takes the
  /// scrolling keys that the focused control leaves. Returns the bar.
  TScrollBar* StandardScrollBar(uint16_t options);

  /// What the frame shows: GetTitle, the close icon and moving by the flags,
  /// the dialog colours by the palette.
  std::string FrameTitle(int maxSize) const override;
  bool FrameClosable() const override;
  bool FrameMovable() const override;
  bool InDialogColours() const override;

  uint8_t Flags = wfMove | wfGrow | wfClose | wfZoom;
  std::string Title;
  int16_t Number = 0;
  uint8_t Palette = wpBlueWindow;
  TFrame* Frame = nullptr;
};
