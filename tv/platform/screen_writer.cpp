// The screen-update writer. (curses' own update re-sends both colours on
// every change and resets the attributes at the end of every update.)
#include "tv/platform/screen_writer.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

/// `count` copies of a one-step motion, or nothing when that is no
/// shorter than the usual forms can be.
std::string Repeat(const std::string& step, int count) {
  if (step.empty() || count > 4) return {};
  std::string out;
  for (int i = 0; i < count; ++i) out += step;
  return out;
}

/// Keeps `candidate` in `held` when it is a motion at all and shorter.
void KeepShorter(std::optional<std::string>& held, std::string candidate) {
  if (!candidate.empty() && (!held || candidate.size() < held->size())) {
    held = std::move(candidate);
  }
}

/// Whether `text` is one select-graphic-rendition sequence, ESC [ digits
/// and semicolons m, which can share its ESC [ with its neighbours.
bool IsPlainSgr(std::string_view text) {
  if (text.size() < 3 || text[0] != '\x1b' || text[1] != '[' || text.back() != 'm') return false;
  return std::all_of(text.begin() + 2, text.end() - 1,
                     [](char c) { return (c >= '0' && c <= '9') || c == ';'; });
}

/// Appends renditions to an output, joining plain SGR sequences that follow
/// each other: ESC[1m ESC[34m ESC[47m become ESC[1;34;47m.
class TSgrJoiner {
 public:
  explicit TSgrJoiner(std::string& out) : out_(out) {}

  void Add(const std::string& piece) {
    if (piece.empty()) return;
    if (sgrAt_ != std::string::npos && IsPlainSgr(piece)) {
      std::string_view params(piece.data() + 2, piece.size() - 3);
      out_.pop_back();
      if (out_.size() == sgrAt_ + 2) out_ += '0';  // ESC[m resets: its parameter is 0
      out_ += ';';
      out_ += params.empty() ? std::string_view("0") : params;
      out_ += 'm';
      return;
    }
    out_ += piece;
    // Does the output now end with a plain SGR sequence?
    size_t start = out_.rfind("\x1b[");
    bool endsInSgr = start != std::string::npos && IsPlainSgr(std::string_view(out_).substr(start));
    sgrAt_ = endsInSgr ? start : std::string::npos;
  }

 private:
  std::string& out_;
  size_t sgrAt_ = std::string::npos;  // where a plain SGR sequence ends the output
};

}  // namespace

TScreenWriter::TScreenWriter(TTerminalCaps caps, const TTerminalLook& look)
    : caps_(std::move(caps)), look_(look) {}

void TScreenWriter::Resize(int columns, int rows) {
  columns_ = std::max(columns, 0);
  rows_ = std::max(rows, 0);
  shown_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), TCell{});
  Forget();
}

void TScreenWriter::Forget() {
  wrapRow_ = -1;
  rowKnown_.assign(static_cast<size_t>(rows_), false);
  penKnown_ = false;
  acsKnown_ = false;
  cursorX_ = cursorY_ = -1;
}

void TScreenWriter::AfterReset() {
  Forget();
  penKnown_ = true;
  shownPen_ = TPen{};
  acsKnown_ = caps_.sgr0EndsAcs;
  cursorState_ = 0;
}

bool TScreenWriter::OnScreen(TPoint cursor) const {
  return cursor.x >= 0 && cursor.y >= 0 && cursor.x < columns_ && cursor.y < rows_;
}

int TScreenWriter::CursorState(TPoint cursor, TCursorShape shape) const {
  if (shape == TCursorShape::Hidden || !OnScreen(cursor)) return 0;
  return shape == TCursorShape::Block && !caps_.cvvis.empty() ? 2 : 1;
}

std::string TScreenWriter::Update(const std::vector<TCell>& wanted, TPoint cursor,
                                  TCursorShape shape) {
  if (wanted.size() != shown_.size()) return {};
  wanted_ = wanted.data();
  int state = CursorState(cursor, shape);
  out_.clear();
  // The cursor hides before the drawing, so that it does not flicker along.
  if (state == 0 && cursorState_ != 0) out_ += caps_.civis;
  for (int y = 0; y < rows_; ++y) DrawRow(y);
  // A hidden cursor still goes to its place: screen readers and braille
  // displays follow it to the focused control.
  if (OnScreen(cursor)) MoveTo(cursor.x, cursor.y);
  if (state != 0 && state != cursorState_) out_ += state == 2 ? caps_.cvvis : caps_.cnorm;
  cursorState_ = state;
  wanted_ = nullptr;
  return std::exchange(out_, std::string());
}

void TScreenWriter::DrawRow(int y) {
  size_t rowStart = static_cast<size_t>(y) * static_cast<size_t>(columns_);
  TRow row{y, wanted_ + rowStart, shown_.data() + rowStart, rowKnown_[static_cast<size_t>(y)]};
  if (row.known && std::equal(row.want, row.want + columns_, row.shown)) return;

  int eraseFrom = EraseFrom(row);
  // Without xenl, writing the last cell of the screen would scroll it.
  int end = eraseFrom;
  if (y == rows_ - 1 && caps_.autoMargins && !caps_.newlineGlitch && end == columns_) --end;

  for (int x = 0; x < end;) x = row.Changed(x) ? WriteRun(row, x, end) : x + 1;
  if (end < eraseFrom && row.Changed(end)) PutLastCell(row);
  if (eraseFrom < columns_) {
    MoveTo(eraseFrom, y);
    SetPen(look_.PenOf(row.want[columns_ - 1]));
    out_ += caps_.el;
  }
  std::copy(row.want, row.want + columns_, row.shown);
  rowKnown_[static_cast<size_t>(y)] = true;
}

/// Whether a blank in this cell's pen can be made by erasing (in colour
/// only where the terminal erases with the current background).
bool TScreenWriter::Erasable(const TCell& cell) const {
  TPen pen = look_.PenOf(cell);
  if (caps_.el.empty() || look_.glyph[cell.ch].Text() != " " || pen.acs) return false;
  return caps_.eraseInColour || (pen.fg < 0 && pen.bg < 0 && pen.modes == 0);
}

/// Where a row that ends in blanks of one pen is better finished by
/// erase-to-end-of-line; the row's width when it is not.
int TScreenWriter::EraseFrom(const TRow& row) const {
  const TCell last = row.want[columns_ - 1];
  if (!Erasable(last)) return columns_;
  int from = columns_;
  while (from > 0 && row.want[from - 1] == last) --from;
  int changedBlanks = 0;
  for (int x = from; x < columns_; ++x) changedBlanks += row.Changed(x) ? 1 : 0;
  return changedBlanks > static_cast<int>(caps_.el.size()) ? from : columns_;
}

/// Writes the changed cell at x and the run of equal changed cells after
/// it that a repetition can send; returns the column after them.
int TScreenWriter::WriteRun(const TRow& row, int x, int end) {
  RewriteGap(row, x);
  MoveTo(x, row.y);
  SetPen(look_.PenOf(row.want[x]));
  Put(row.want[x]);
  int written = Repetition(row, x, end);
  if (written == 1) written = Erasure(row, x, end);
  x += written;
  cursorX_ = x;
  // After the last column the cursor waits to wrap: where it is depends on
  // the terminal, so the next motion is absolute, or begins with a carriage
  // return, which ends the wait on the same row where xenl says so.
  if (cursorX_ >= columns_) {
    cursorX_ = cursorY_ = -1;
    if (caps_.newlineGlitch && !caps_.cr.empty() && caps_.HasRepeatOrErase()) wrapRow_ = row.y;
  }
  return x;
}

/// A run is the character once and then the repetition of the character
/// before it (ECMA-48's REP), kept inside the row: terminals differ on
/// whether a repetition wraps. Any character of one cell is repeated, the
/// desktop's shade in UTF-8 too (but for a one-byte one only where a
/// multiplexer stands between), and never a line drawing character of the
/// alternate set, which may not count as the last one printed. Returns the
/// cells written, the first included.
int TScreenWriter::Repetition(const TRow& row, int x, int end) {
  const TCell cell = row.want[x];
  const TGlyph& glyph = look_.glyph[cell.ch];
  if (caps_.repeatRest.empty() || glyph.length == 0 || glyph.acs) return 1;
  if (glyph.length > 1 && !caps_.repeatsWide) return 1;
  int run = 1;
  while (x + run < end && row.want[x + run] == cell && row.Changed(x + run)) ++run;
  // A repetition that stops just before the last column makes some
  // terminals (libvterm among them) wrap the character that follows it
  // there: its last cell goes out on its own.
  if (x + run == columns_ - 1) --run;
  if (run <= 1) return 1;
  std::string repeat = FillParameters(caps_.repeatRest, 0, run);
  if (repeat.empty() || repeat.size() >= static_cast<size_t>(run - 1) * glyph.length) return 1;
  out_ += repeat;
  return run;
}

/// Where the terminal erases characters but cannot repeat them, a run of
/// blanks after the one just written is erased and stepped over, when that
/// is shorter than writing it. Returns the cells done, the first included.
int TScreenWriter::Erasure(const TRow& row, int x, int end) {
  const TCell cell = row.want[x];
  if (caps_.ech.empty() || !caps_.repeatRest.empty() || !Erasable(cell)) return 1;
  int run = 1;
  while (x + run < end && row.want[x + run] == cell && row.Changed(x + run)) ++run;
  int rest = run - 1;
  if (rest < 2) return 1;
  std::string erase = FillParameters(caps_.ech, rest) + FillParameters(caps_.cuf, rest);
  if (caps_.cuf.empty() || erase.size() >= static_cast<size_t>(rest)) return 1;
  out_ += erase;
  return run;
}

/// Cells on the way to x that are already right, in the current pen, may
/// cost less to write again than a motion over them.
void TScreenWriter::RewriteGap(const TRow& row, int x) {
  if (cursorY_ != row.y || cursorX_ < 0 || cursorX_ >= x || !penKnown_ || !acsKnown_) return;
  size_t gapBytes = 0;
  for (int g = cursorX_; g < x; ++g) {
    if (!(look_.PenOf(row.want[g]) == shownPen_)) return;
    gapBytes += look_.glyph[row.want[g].ch].length;
  }
  if (gapBytes > FillParameters(caps_.cuf, x - cursorX_).size()) return;
  for (int g = cursorX_; g < x; ++g) Put(row.want[g]);
  cursorX_ = x;
}

/// The last cell of the screen on a terminal that would scroll when it is
/// written: its character goes one cell to the left and is pushed into
/// place by inserting the character that belongs there.
void TScreenWriter::PutLastCell(const TRow& row) {
  int x = columns_ - 2;
  bool insertChar = !caps_.ich.empty() || !caps_.ich1.empty();
  if (x < 0 || (!insertChar && caps_.smir.empty())) return;
  MoveTo(x, row.y);
  SetPen(look_.PenOf(row.want[x + 1]));
  Put(row.want[x + 1]);
  cursorX_ = x + 1;
  MoveTo(x, row.y);
  SetPen(look_.PenOf(row.want[x]));
  if (insertChar) {
    out_ += caps_.ich.empty() ? caps_.ich1 : FillParameters(caps_.ich, 1);
    Put(row.want[x]);
  } else {
    out_ += caps_.smir;
    Put(row.want[x]);
    out_ += caps_.rmir;
  }
  cursorX_ = cursorY_ = -1;
}

void TScreenWriter::MoveTo(int x, int y) {
  if (cursorX_ == x && cursorY_ == y) return;
  int wrapRow = std::exchange(wrapRow_, -1);
  if (!caps_.moveInModes && penKnown_ && shownPen_.modes != 0) {
    // This terminal may smear reverse video or underline along a motion.
    out_ += caps_.sgr0;
    penKnown_ = false;
  }
  std::string best = FillParameters(caps_.cup, y, x);
  std::optional<std::string> relative = RelativeMotion(x, y);
  if (relative && !relative->empty() && relative->size() < best.size()) best = *relative;
  if (wrapRow >= 0 && cursorX_ < 0) KeepShorterFromWrap(best, wrapRow, x, y);
  out_ += best;
  cursorX_ = x;
  cursorY_ = y;
}

/// From a cursor waiting to wrap at the end of `wrapRow`, a carriage return
/// takes it to the start of that row (on a terminal with xenl), and the
/// usual relative motion goes on from there.
void TScreenWriter::KeepShorterFromWrap(std::string& best, int wrapRow, int x, int y) {
  cursorX_ = 0;
  cursorY_ = wrapRow;
  std::optional<std::string> relative = RelativeMotion(x, y);
  cursorX_ = cursorY_ = -1;
  if (relative && caps_.cr.size() + relative->size() < best.size()) best = caps_.cr + *relative;
}

/// The shortest way along the row joined to the shortest way up or down;
/// none while the cursor's place is not known.
std::optional<std::string> TScreenWriter::RelativeMotion(int x, int y) const {
  if (cursorX_ < 0 || cursorY_ < 0) return std::nullopt;
  std::optional<std::string> horizontal = HorizontalMotion(x);
  std::optional<std::string> vertical = VerticalMotion(y);
  if (!horizontal || !vertical) return std::nullopt;
  return *vertical + *horizontal;
}

std::optional<std::string> TScreenWriter::HorizontalMotion(int x) const {
  int dx = x - cursorX_;
  if (dx == 0) return std::string();
  std::optional<std::string> best;
  KeepShorter(best, dx > 0 ? FillParameters(caps_.cuf, dx) : FillParameters(caps_.cub, -dx));
  KeepShorter(best, dx > 0 ? Repeat(caps_.cuf1, dx) : Repeat(caps_.cub1, -dx));
  KeepShorter(best, FillParameters(caps_.hpa, x));
  if (!caps_.cr.empty() && x == 0) KeepShorter(best, caps_.cr);
  if (!caps_.cr.empty() && x > 0 && !caps_.cuf.empty()) {
    KeepShorter(best, caps_.cr + FillParameters(caps_.cuf, x));
  }
  return best;
}

std::optional<std::string> TScreenWriter::VerticalMotion(int y) const {
  int dy = y - cursorY_;
  if (dy == 0) return std::string();
  std::optional<std::string> best;
  // cud1 may be a line feed: safe, as the output modes add no carriage return.
  KeepShorter(best, dy > 0 ? FillParameters(caps_.cud, dy) : FillParameters(caps_.cuu, -dy));
  KeepShorter(best, dy > 0 ? Repeat(caps_.cud1, dy) : Repeat(caps_.cuu1, -dy));
  KeepShorter(best, FillParameters(caps_.vpa, y));
  return best;
}

/// A mode can only be turned off, and a colour only given back to the
/// terminal, by resetting everything.
bool TScreenWriter::NeedsReset(const TPen& want) const {
  const TPen& now = shownPen_;
  return !penKnown_ || (now.modes & ~want.modes) != 0 || (want.fg < 0 && now.fg >= 0) ||
         (want.bg < 0 && now.bg >= 0);
}

void TScreenWriter::SetPen(const TPen& want) {
  if (penKnown_ && acsKnown_ && shownPen_ == want) return;
  TPen now = shownPen_;
  bool acsKnown = acsKnown_;
  TSgrJoiner sgr(out_);
  if (NeedsReset(want)) {
    sgr.Add(caps_.sgr0);
    now = TPen{};
    acsKnown = caps_.sgr0EndsAcs;
  }
  uint8_t on = want.modes & ~now.modes;
  static constexpr std::pair<uint8_t, std::string TTerminalCaps::*> kModes[] = {
      {kPenBold, &TTerminalCaps::bold},
      {kPenDim, &TTerminalCaps::dim},
      {kPenReverse, &TTerminalCaps::rev},
      {kPenUnderline, &TTerminalCaps::smul}};
  for (const auto& [mode, capability] : kModes) {
    if (on & mode) sgr.Add(caps_.*capability);
  }
  if (want.fg >= 0 && want.fg != now.fg) sgr.Add(FillParameters(caps_.setaf, want.fg));
  if (want.bg >= 0 && want.bg != now.bg) sgr.Add(FillParameters(caps_.setab, want.bg));
  if (!acsKnown || want.acs != now.acs) out_ += want.acs ? caps_.smacs : caps_.rmacs;
  shownPen_ = want;
  penKnown_ = true;
  acsKnown_ = true;
}
