// TDialog: a grey modal window. Esc and the close icon end it with cmCancel,
// Enter presses the default button, and the standard buttons' commands end
// its modal run.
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
};
