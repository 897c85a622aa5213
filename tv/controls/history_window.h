// The drop-down list of a history button: THistoryWindow, a small framed
// window run modally beside the input line, and THistoryViewer, the list of
// the entries of one history number inside it. Enter or a double click
// chooses the focused entry; Esc or a click outside closes it.
#pragma once

#include <cstdint>
#include <string>

#include "tv/views/window.h"

class THistoryViewer : public TView {
 public:
  THistoryViewer(const TRect& bounds, uint16_t historyId);

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  /// Moves the focus to entry `item` (clamped), scrolling it into view.
  void FocusItem(int item);
  int Range() const;
  /// The focused entry, or "" when the history is empty.
  std::string Selection() const;

  uint16_t HistoryId;
  int Focused = 0;
  int TopItem = 0;

 private:
  int ItemAt(TPoint global) const;
};

class THistoryWindow : public TWindow {
 public:
  THistoryWindow(const TRect& bounds, uint16_t historyId);

  void HandleEvent(TEvent& event) override;
  /// The entry chosen (meaningful after the run ended with cmOK).
  std::string GetSelection() const;

  THistoryViewer* Viewer;
};
