// THeadlessDriver: a screen in memory and a script of events, so views and
// whole applications run in tests without a terminal.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tv/platform/driver.h"

class THeadlessDriver : public TDriver {
 public:
  /// A screen of `size` blank cells (space, attribute 0x07). With
  /// `colors` false the driver reports a monochrome screen.
  explicit THeadlessDriver(TPoint size, bool colors = true);

  TPoint Size() const override { return size_; }
  bool HasColors() const override { return colors_; }
  void WriteRow(int x, int y, const TCell* cells, int count) override;
  void SetCursor(TPoint where, TCursorShape shape) override;
  void Flush() override { ++flushCount_; }
  /// Takes the next scripted event. When the script is empty, OnIdle (if
  /// set) is called once and may push more; if the script is still empty
  /// the result is false with evNothing. Never waits. A program that keeps
  /// waiting (a negative timeout) on an empty script would wait forever on a
  /// terminal: after MaxDryWaits such waits in a row the driver prints the
  /// screen to stderr and aborts, so the test fails at once with the picture.
  bool NextEvent(TEvent& event, int timeoutMs) override;
  /// Dry waits in a row that are still taken as a program's idle passes.
  static constexpr int MaxDryWaits = 100;

  // --- Reading the screen back ---

  /// The cell at (x, y); outside the screen a blank cell with attribute 0.
  TCell At(int x, int y) const;
  uint8_t AttrAt(int x, int y) const { return At(x, y).attr; }
  /// Row y as CP437 bytes, one per column (empty outside the screen).
  std::string RowText(int y) const;
  /// Row y as UTF-8, each byte shown as its CP437 glyph, for comparing with
  /// a literal picture in a test ("╔═[■]═ Title ═╗").
  std::string RowUtf8(int y) const;
  /// The attributes of row y, one per column.
  std::vector<uint8_t> RowAttrs(int y) const;
  /// The rows of `area` (clipped to the screen) as UTF-8, joined by '\n';
  /// without an area, the whole screen.
  std::string Picture() const;
  std::string Picture(TRect area) const;

  TPoint CursorPos() const { return cursor_; }
  TCursorShape CursorShape() const { return cursorShape_; }
  /// How many times Flush was called.
  int FlushCount() const { return flushCount_; }

  // --- Scripting events ---

  void Push(const TEvent& event);
  /// A key: a code below 0x100 is a plain character and gets it as charCode.
  void PushKey(uint16_t keyCode, uint8_t shiftState = 0);
  /// One character event per CP437 byte of `text`.
  void PushText(std::string_view text);
  /// A command event, as a menu or status item would send it.
  void PushCommand(uint16_t command);
  /// A press and a release at `where` (the release names the button let
  /// go, as the terminal driver does); with doubleClick the press carries
  /// the double-click flag (push a single click before it, as a real mouse
  /// sends two).
  void PushMouseClick(TPoint where, uint8_t buttons = mbLeftButton, bool doubleClick = false);
  /// A wheel turn (mwUp or mwDown) at `where`.
  void PushWheel(TPoint where, int8_t direction);
  /// A resize that takes effect when the script reaches it: the screen gets
  /// the new size and the cmScreenResized command is delivered.
  void PushResize(TPoint size);
  /// Resizes at once (contents kept where they fit, the rest blank) and
  /// queues the cmScreenResized command.
  void Resize(TPoint size);
  /// Events still in the script.
  size_t Pending() const { return script_.size(); }
  void ClearScript() { script_.clear(); }

  /// Called by NextEvent when the script is empty; a test can push more
  /// events from here or end the run (say, by pushing cmQuit).
  std::function<void()> OnIdle;

 private:
  struct TStep {
    TEvent event;
    std::optional<TPoint> resize;  // applied when the step is taken
  };

  void ApplySize(TPoint size);
  [[noreturn]] void ReportDryScript() const;

  TPoint size_;
  bool colors_;
  std::vector<TCell> cells_;
  TPoint cursor_;
  TCursorShape cursorShape_ = TCursorShape::Hidden;
  int flushCount_ = 0;
  std::deque<TStep> script_;
  int dryWaits_ = 0;
};
