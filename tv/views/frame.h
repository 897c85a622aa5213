// TFrame: the border of a window or dialog, with its title and close icon.
// It also fills the window's interior, so that the window's background is
// whatever colour its kind has.
#pragma once

#include <string>

#include "tv/views/view.h"

/// What a frame shows of the group it borders, and asks of it: a window
/// (TWindow) is one. The frame lies inside that group, as one of its
/// subviews, and finds it as its owner; knowing it by this face alone, the
/// frame needs nothing of the window, which owns it.
class TFramed {
 public:
  /// The title as the frame shows it, or "" for none.
  virtual std::string FrameTitle(int maxSize) const = 0;
  /// Whether the frame shows a close icon, which sends cmClose.
  virtual bool FrameClosable() const = 0;
  /// Whether a drag on the top line moves the group.
  virtual bool FrameMovable() const = 0;
  /// Whether the group and what it holds (its frame, its scroll bars) take
  /// the dialog colours.
  virtual bool InDialogColours() const = 0;

 protected:
  TFramed() = default;
  TFramed(const TFramed&) = default;
  TFramed& operator=(const TFramed&) = default;
  ~TFramed() = default;
};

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
  /// The owner as the group framed, or nullptr when it is none.
  const TFramed* Framed() const;
  void DragWindow(TEvent& event);
};
