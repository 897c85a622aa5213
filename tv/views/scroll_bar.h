// TScrollBar: a vertical (one column wide) or horizontal bar with two arrows,
// page areas and a thumb that shows Value between Min and Max. Clicks, drags,
// the wheel and, when it is allowed to, the scrolling keys change the value;
// every change is broadcast to the owner (cmScrollBarChanged), which is how a
// list keeps in step with its bar.
#pragma once

#include <cstdint>

#include "tv/views/view.h"

/// Options of TWindow::StandardScrollBar.
enum : uint16_t {
  sbHorizontal = 0x0000,
  sbVertical = 0x0001,
  sbHandleKeyboard = 0x0002,  // the bar takes the scrolling keys its owner's focused view leaves
};

/// The parts of a bar (GetPartCode, ScrollStep). Bit 0 says forward, bit 1
/// says page, bit 2 says vertical.
enum : int {
  sbLeftArrow = 0,
  sbRightArrow = 1,
  sbPageLeft = 2,
  sbPageRight = 3,
  sbUpArrow = 4,
  sbDownArrow = 5,
  sbPageUp = 6,
  sbPageDown = 7,
  sbIndicator = 8,
};

class TScrollBar : public TView {
 public:
  /// A bar one column wide is vertical, any other is horizontal.
  explicit TScrollBar(const TRect& bounds);
  /// Load: the view, then Value, Min, Max, PgStep and ArStep (values out of
  /// range are brought into it).
  explicit TScrollBar(TStream& stream);
  void Store(TStream& stream) const override;

  void Draw() override;
  void HandleEvent(TEvent& event) override;

  bool IsVertical() const { return Size.x == 1; }

  /// Sets everything at once: Max below Min becomes Min, the value is kept
  /// between them. Broadcasts cmScrollBarChanged when the value changed.
  void SetParams(int value, int min, int max, int pgStep, int arStep);
  void SetRange(int min, int max);
  void SetStep(int pgStep, int arStep);
  void SetValue(int value);

  /// Tells the owner that the value changed (cmScrollBarChanged, info: this).
  virtual void ScrollDraw();
  /// How far a click on `part` moves the value (negative backwards).
  virtual int ScrollStep(int part) const;

  /// The part under `local` (view coordinates), or -1 outside the bar.
  int GetPartCode(TPoint local) const;
  /// Where the thumb is along the bar (1 .. length - 2).
  int ThumbPos() const;

  int Value = 0;
  int Min = 0;
  int Max = 0;
  int PgStep = 1;
  int ArStep = 1;

 private:
  int Length() const { return IsVertical() ? Size.y : Size.x; }
  /// The value the thumb stands for at `pos` along the bar.
  int ValueAt(int pos) const;
  void StepBy(int64_t delta);
  void FollowArrowOrPage(TEvent& event, int part);
  void DragThumb(TEvent& event);
  bool HandleKey(const TEvent& event);
};
