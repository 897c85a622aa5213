// TDialog: a grey modal window. Esc and the close icon end it with cmCancel,
// Enter presses the default button, and the standard buttons' commands end
// its modal run. A dialog asked to fit its owner keeps within it while it
// runs, also when the screen changes size.
#pragma once

#include "tv/views/window.h"

class TDialog : public TWindow {
 public:
  TDialog(const TRect& bounds, std::string_view title);
  explicit TDialog(TStream& stream);
  void Store(TStream& stream) const override;

  void HandleEvent(TEvent& event) override;
  /// cmCancel is always granted; any other ending needs every control's Valid.
  bool Valid(uint16_t command) override;

  /// Moves and resizes the controls as their grow modes say; a control
  /// centred in the dialog (ofCenterX, ofCenterY) is centred again.
  void ChangeBounds(const TRect& bounds) override;
  /// Keeps the dialog within its owner: larger than the owner, it is
  /// shrunk to it (the controls follow their grow modes, texts wrap to the
  /// new width) and moved inside; shrunk before, it grows back towards the
  /// size it was made with when there is room again. A centred dialog is
  /// centred again. Does nothing without an owner.
  void FitIntoOwner();
  /// Fits into the owner first when FitsOwner is set.
  uint16_t Execute() override;
  /// After the owner changed size during the run (a resize of the screen):
  /// with FitsOwner fits again, else a centred dialog is centred again and
  /// any other kept where it can still be grabbed.
  void GetEvent(TEvent& event) override;

  /// Whether the modal run keeps the dialog within its owner. Not stored:
  /// whoever runs the dialog decides.
  bool FitsOwner = false;

 private:
  TPoint fullSize_;  // the size before it was first fitted
  TPoint fittedTo_;  // the owner's size when it was last fitted or placed
};
