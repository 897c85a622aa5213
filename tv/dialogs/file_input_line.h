// TFileInputLine: the file dialog's name line. While the focus is elsewhere
// (on the list, say) it shows the entry that the list has focused, so that
// Open acts on it.
#pragma once

#include "tv/controls/input_line.h"

class TFileInputLine : public TInputLine {
 public:
  TFileInputLine(const TRect& bounds, int maxLen);
  void HandleEvent(TEvent& event) override;
};
