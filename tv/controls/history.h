// THistory: the small "▐↓▌" button beside an input line. A click on it, or
// Down while the input line has the focus, drops down the texts entered
// earlier under its history number; the one chosen goes into the input line.
// What the input line holds is recorded when a button of the dialog is
// pressed (the cmRecordHistory broadcast; not for Cancel) and when the list
// is opened.
#pragma once

#include <cstdint>

#include "tv/controls/input_line.h"

class THistory : public TView {
 public:
  THistory(const TRect& bounds, TInputLine* link, uint16_t historyId);
  /// Reads the input line as a reference to a sibling.
  explicit THistory(TStream& stream);
  void Store(TStream& stream) const override;

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  /// Records the input line's text under the history number.
  void RecordHistory();
  /// Drops the list down and runs it; a chosen entry replaces the input
  /// line's text (cut to its maximum length) and is selected.
  void OpenList();

  TInputLine* Link;
  uint16_t HistoryId;
};
