// The screen, keyboard and mouse as the framework sees them. The terminal
// driver (ncursesw) and the headless driver (tests) implement it.
#pragma once

#include <cstdint>

#include "tv/objects/rect.h"
#include "tv/platform/event.h"

/// One screen cell: a CP437 byte and an attribute byte, as on the original
/// text screen (low nibble foreground 0-15, high nibble background 0-7).
struct TCell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  friend bool operator==(const TCell&, const TCell&) = default;
};

enum class TCursorShape : uint8_t { Hidden, Underline, Block };

/// A resize arrives as a command event with this command; TProgram re-lays
/// out the screen on it. Its value is the framework's own.
constexpr uint16_t cmScreenResized = 58;

class TDriver {
 public:
  virtual ~TDriver() = default;

  /// The screen size in columns (x) and rows (y).
  virtual TPoint Size() const = 0;
  /// Whether the screen shows colours; without them the framework uses its
  /// monochrome palette (reverse video for highlights).
  virtual bool HasColors() const = 0;
  /// Puts `count` cells on row y from column x. Cells outside the screen are
  /// dropped. Nothing reaches the terminal before Flush.
  virtual void WriteRow(int x, int y, const TCell* cells, int count) = 0;
  /// Where the cursor is, and how it shows. A hidden cursor still goes to
  /// `where` (screen readers and braille displays follow it); a place off
  /// the screen leaves it where it is.
  virtual void SetCursor(TPoint where, TCursorShape shape) = 0;
  /// Sends what changed since the last Flush.
  virtual void Flush() = 0;
  /// Waits up to timeoutMs (negative: forever) for the next event. Returns
  /// false, with `event.what` evNothing, when none came in time.
  virtual bool NextEvent(TEvent& event, int timeoutMs) = 0;
};
