// The screen-update writer: the bytes that take a terminal from what it
// shows to what the program wants, given the terminal's capabilities. It
// keeps a copy of what the terminal shows and writes only the cells that
// changed, with the shortest motion the capabilities offer, only the part
// of a pen that changed (joined into one SGR sequence where they allow),
// runs of one character as a repetition, and no attribute reset
// between updates. It sends nothing itself: the bytes are returned.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tv/platform/driver.h"
#include "tv/platform/terminal_look.h"
#include "tv/platform/terminfo.h"

class TScreenWriter {
 public:
  TScreenWriter(TTerminalCaps caps, const TTerminalLook& look);

  /// A screen of a new size; nothing of it is known.
  void Resize(int columns, int rows);
  /// Nothing the terminal shows is known any more: the next update sends
  /// it all, from an absolute motion and a reset pen.
  void Forget();
  /// The terminal was just cleared, reset to its default rendition (sgr0)
  /// and its cursor hidden: the next update sends every row, but needs no
  /// reset before it.
  void AfterReset();

  /// The bytes for an update to `wanted` (columns × rows cells, row by row)
  /// with the cursor at `cursor` in `shape`; a hidden cursor goes to its
  /// place as well, unless that is off the screen. Afterwards the writer takes the
  /// terminal to show `wanted`. Returns nothing for cells of another size.
  [[nodiscard]] std::string Update(const std::vector<TCell>& wanted, TPoint cursor,
                                   TCursorShape shape);

 private:
  /// One row of the update: what is wanted, what is shown.
  struct TRow {
    int y;
    const TCell* want;
    TCell* shown;
    bool known;  // false: the terminal's row is not known, send it all
    bool Changed(int x) const { return !known || want[x] != shown[x]; }
  };

  void DrawRow(int y);
  [[nodiscard]] int EraseFrom(const TRow& row) const;
  [[nodiscard]] bool Erasable(const TCell& cell) const;
  int WriteRun(const TRow& row, int x, int end);
  int Repetition(const TRow& row, int x, int end);
  int Erasure(const TRow& row, int x, int end);
  void RewriteGap(const TRow& row, int x);
  void PutLastCell(const TRow& row);
  void MoveTo(int x, int y);
  void KeepShorterFromWrap(std::string& best, int wrapRow, int x, int y);
  [[nodiscard]] std::optional<std::string> RelativeMotion(int x, int y) const;
  [[nodiscard]] std::optional<std::string> HorizontalMotion(int x) const;
  [[nodiscard]] std::optional<std::string> VerticalMotion(int y) const;
  void SetPen(const TPen& want);
  [[nodiscard]] bool NeedsReset(const TPen& want) const;
  [[nodiscard]] bool OnScreen(TPoint cursor) const;
  [[nodiscard]] int CursorState(TPoint cursor, TCursorShape shape) const;
  void Put(const TCell& cell) { out_ += look_.glyph[cell.ch].Text(); }

  TTerminalCaps caps_;
  TTerminalLook look_;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<TCell> shown_;
  std::vector<bool> rowKnown_;
  const TCell* wanted_ = nullptr;  // during an update
  std::string out_;                // the update being put together

  // The terminal's state as the update leaves it.
  TPen shownPen_;
  bool penKnown_ = false;
  bool acsKnown_ = false;
  int cursorX_ = -1;  // -1: not known, the next motion is absolute
  int cursorY_ = -1;
  int wrapRow_ = -1;      // the row at whose end the cursor waits to wrap; -1: none or not known
  int cursorState_ = -1;  // 0 hidden, 1 normal, 2 very visible; -1 not known
};
