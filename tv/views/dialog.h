// TDialog: a grey modal window. Esc and the close icon end it with cmCancel,
// Enter presses the default button, and the standard buttons' commands end
// its modal run. A dialog asked to fit its owner keeps within it while it
// runs, also when the screen changes size.
#pragma once

#include <functional>
#include <vector>

#include "tv/views/window.h"

class TDialog : public TWindow {
 public:
  TDialog(const TRect& bounds, std::string_view title);
  explicit TDialog(TStream& stream);
  void Store(TStream& stream) const override;

  /// cmCancel is always granted; any other ending needs every control's Valid.
  bool Valid(uint16_t command) override;

  /// Moves and resizes the controls as their grow modes say; a control
  /// centred in the dialog (ofCenterX, ofCenterY) is centred again. Once
  /// the dialog has been fitted, the controls are laid out from the design
  /// each time (never from the last layout), so the designed size brings
  /// back the designed places; what the interior cannot show scrolls, so
  /// that the focused control is in view.
  void ChangeBounds(const TRect& bounds) override;
  /// Keeps the dialog within its owner: larger than the owner, it is
  /// shrunk to it (the controls follow their grow modes, texts wrap to the
  /// new width) and moved inside; shrunk before, it grows back towards the
  /// size it was made with when there is room again. A centred dialog is
  /// centred again. Does nothing without an owner.
  void FitIntoOwner();
  /// The bounds the dialog takes in an owner of size `room`: the designed
  /// size or what of it the room holds, where it stood (centred again when
  /// it is centred), kept inside.
  virtual TRect FittedBounds(TPoint room) const;
  /// Fits into the owner first when FitsOwner is set.
  uint16_t Execute() override;
  /// After the owner changed size during the run (a resize of the screen):
  /// with FitsOwner fits again, else a centred dialog is centred again and
  /// any other kept where it can still be grabbed.
  void GetEvent(TEvent& event) override;
  void OwnerResized() override;
  /// The focused control brought into view when it moved (Tab, a hot key).
  void HandleEvent(TEvent& event) override;
  /// A control is drawn inside the frame only, also while it scrolls; one
  /// that scrolls, above the pinned controls.
  TRect ClipFor(const TView& child) const override;
  /// Keeps `view`, which ArrangeControls placed at the bottom of the
  /// interior, where it is while the controls above it scroll, so that a
  /// form's buttons stay in view. Holds until the next layout.
  void PinInView(const TView* view);

  /// Whether the modal run keeps the dialog within its owner. Not stored:
  /// whoever runs the dialog decides.
  bool FitsOwner = true;
  /// For a dialog read from a stream, which cannot bring its own layout:
  /// called where ArrangeControls is, to place the controls for the size.
  /// Not stored; whoever runs the dialog sets it.
  std::function<void(TDialog&)> Arrange;

 protected:
  /// The size the dialog was made with (0, 0 before its first fit).
  TPoint DesignedSize() const { return fullSize_; }
  /// Once fitted, after the controls were laid out from the design and
  /// before they scroll: a dialog that places its controls itself for the
  /// size does it here. By default, Arrange when it is set.
  virtual void ArrangeControls();

 private:
  struct TDesigned {
    TView* view;
    TRect bounds;
    bool inside;  // within the frame: scrolls and is clipped to the interior
  };
  void RememberDesign();
  void LayOutFromDesign();
  /// The interior, inside the frame.
  TRect Interior() const;
  /// The interior above the pinned controls, where the others scroll.
  TRect ScrollArea() const;
  /// Whether the designed control scrolls: inside the frame, not pinned.
  bool Scrolls(const TDesigned& designed) const;
  const TDesigned* DesignOf(const TView& view) const;
  /// The scroll that shows `focus` with the least change from now.
  TPoint ScrollFor(const TView* focus) const;
  void ScrollToFocus();

  TPoint fullSize_;  // the size before it was first fitted
  TPoint fittedTo_;  // the owner's size when it was last fitted or placed
  std::vector<TDesigned> design_;
  TPoint scroll_;                       // how far the controls are scrolled
  const TView* scrolledFor_ = nullptr;  // the control the scroll shows
  std::vector<const TView*> pinned_;
};
