// TFrame: the border of a window or dialog, with its title and close icon.
// It also fills the window's interior, so that the window's background is
// whatever colour its kind has.
#pragma once

#include "tv/views/view.h"

class TWindow;

class TFrame : public TView {
 public:
  explicit TFrame(const TRect& bounds);
  explicit TFrame(TStream& stream);
  void Store(TStream& stream) const override;

  void Draw() override;
  /// A click on the close icon sends cmClose to the window; a drag on the
  /// top line moves a window that may be moved.
  void HandleEvent(TEvent& event) override;

 private:
  TWindow* Window() const;
  void DragWindow(TEvent& event);
};
