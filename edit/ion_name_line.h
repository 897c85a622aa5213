// TIonNameLine: the name field of the ion dialog. It is an input line like
// any other, and it tells its dialog each time the user changes the name, so
// that the list of known ions beside it can follow while the name is typed.
#pragma once

#include <cstdint>

#include "tv/controls/input_line.h"

/// The stream type number of TIonNameLine.
constexpr uint16_t kIonNameLineType = 510;

class TIonNameLine : public TInputLine {
 public:
  using TInputLine::TInputLine;

  /// Handles the event as an input line does, then broadcasts
  /// cmIonNameChanged (this line as info) to the owner when the text
  /// changed. Texts set by the program (SetData, SetText) are not told.
  void HandleEvent(TEvent& event) override;
};

/// Registers TIonNameLine as stream type 510.
void RegisterIonNameLine();
