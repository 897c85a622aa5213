// The bytes of a screen update, for a terminal described by literal
// capabilities (those of xterm, or of a terminal with fewer).
#include "tv/platform/screen_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TTerminalCaps Xterm() {
  TTerminalCaps caps;
  caps.cup = "\x1b[%i%p1%d;%p2%dH";
  caps.el = "\x1b[K";
  caps.cuf = "\x1b[%p1%dC";
  caps.cuf1 = "\x1b[C";
  caps.cub = "\x1b[%p1%dD";
  caps.cub1 = "\b";
  caps.cuu = "\x1b[%p1%dA";
  caps.cuu1 = "\x1b[A";
  caps.cud = "\x1b[%p1%dB";
  caps.cud1 = "\n";
  caps.hpa = "\x1b[%i%p1%dG";
  caps.vpa = "\x1b[%i%p1%dd";
  caps.cr = "\r";
  caps.sgr0 = "\x1b(B\x1b[m";
  caps.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  caps.setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  caps.bold = "\x1b[1m";
  caps.dim = "\x1b[2m";
  caps.rev = "\x1b[7m";
  caps.smul = "\x1b[4m";
  caps.smacs = "\x1b(0";
  caps.rmacs = "\x1b(B";
  caps.acsc = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  caps.civis = "\x1b[?25l";
  caps.cnorm = "\x1b[?12l\x1b[?25h";
  caps.cvvis = "\x1b[?12;25h";
  caps.autoMargins = caps.newlineGlitch = caps.eraseInColour = caps.moveInModes = true;
  caps.Derive("%p1%c\x1b[%p2%{1}%-%db");
  return caps;
}

TTerminalLook Look(const TTerminalCaps& caps, bool sixteen = true) {
  TTerminalLook look;
  look.pen = MakePens(true, sixteen);
  look.glyph = MakeGlyphs(false, caps.acsc, true);
  return look;
}

/// A screen of `rows` rows of text, every cell in `attr`.
struct TScreen {
  int columns;
  int rows;
  std::vector<TCell> cells;

  TScreen(std::vector<std::string> text, uint8_t attr = 0x07)
      : columns(static_cast<int>(text[0].size())), rows(static_cast<int>(text.size())) {
    for (const std::string& row : text) {
      for (char c : row) cells.push_back({static_cast<uint8_t>(c), attr});
    }
  }
  TCell& At(int x, int y) {
    return cells[static_cast<size_t>(y) * static_cast<size_t>(columns) + static_cast<size_t>(x)];
  }
};

/// A writer for a terminal that was just reset, as after it is taken over.
TScreenWriter WriterFor(const TScreen& screen, const TTerminalCaps& caps,
                        const TTerminalLook& look) {
  TScreenWriter writer(caps, look);
  writer.Resize(screen.columns, screen.rows);
  writer.AfterReset();
  return writer;
}

std::string Update(TScreenWriter& writer, const TScreen& screen, TPoint cursor = {-1, -1},
                   TCursorShape shape = TCursorShape::Hidden) {
  return writer.Update(screen.cells, cursor, shape);
}

TEST(ScreenWriterTest, AnUpdateSendsOnlyTheChangedCellsInOnePen) {
  TTerminalCaps caps = Xterm();
  TScreen screen({"ab  ", "    "});
  for (int x = 0; x < 4; ++x) screen.At(x, 0).attr = 0x1E;  // yellow on blue
  TScreenWriter writer = WriterFor(screen, caps, Look(caps));
  // Both colours in one sequence; the blank row is erased in its colour,
  // reached from the end of the row above by a carriage return.
  EXPECT_EQ(Update(writer, screen), "\x1b[1;1H\x1b[93;44mab  \r\n\x1b[37;40m\x1b[K");

  screen.At(3, 0).ch = 'c';
  EXPECT_EQ(Update(writer, screen), "\x1b[1;4H\x1b[93;44mc");
  EXPECT_EQ(Update(writer, screen), "");
}

TEST(ScreenWriterTest, AModeGoesOffOnlyByAResetJoinedToTheColours) {
  TTerminalCaps caps = Xterm();
  TScreen screen({"ab"});
  screen.At(0, 0).attr = 0x1E;  // bright yellow: bold on eight colours
  screen.At(1, 0).attr = 0x17;
  TScreenWriter writer = WriterFor(screen, caps, Look(caps, false));
  EXPECT_EQ(Update(writer, screen), "\x1b[1;1H\x1b[1;33;44ma\x1b(B\x1b[0;37;44mb");
}

TEST(ScreenWriterTest, WithoutRepeatOrEraseTheOutputIsWhatItAlwaysWas) {
  TTerminalCaps caps = Xterm();
  caps.Derive("");
  TScreen screen({"ab  ", "xxxx"});
  for (int x = 0; x < 4; ++x) screen.At(x, 0).attr = 0x1E;
  TScreenWriter writer = WriterFor(screen, caps, Look(caps));
  EXPECT_EQ(Update(writer, screen), "\x1b[1;1H\x1b[93;44mab  \x1b[2;1H\x1b[37;40mxxxx");
}

TEST(ScreenWriterTest, AnyCharacterOfOneCellIsRepeatedButNotALineOfTheAlternateSet) {
  TTerminalCaps caps = Xterm();
  TTerminalLook look = Look(caps);
  TScreen plain({"xxxxxxxxxy"});
  TScreenWriter writer = WriterFor(plain, caps, look);
  // The run stops one short of the last column: its last cell goes out
  // on its own, as some terminals wrap the character after a repetition
  // that ends there.
  EXPECT_EQ(Update(writer, plain), "\x1b[1;1H\x1b[37;40mx\x1b[7bxy");
  TScreen inside({"xxxxxxxxyz"});
  TScreenWriter insideWriter = WriterFor(inside, caps, look);
  EXPECT_EQ(Update(insideWriter, inside), "\x1b[1;1H\x1b[37;40mx\x1b[7byz");

  // A character of three bytes, as in UTF-8, is repeated too, where that
  // is shorter than sending it again.
  look.glyph['='] = TGlyph{.bytes = {'\xE2', '\x95', '\x90'}, .length = 3};
  TScreen frame({"=====y==y"});
  TScreenWriter frameWriter = WriterFor(frame, caps, look);
  EXPECT_EQ(Update(frameWriter, frame), "\x1b[1;1H\x1b[37;40m═\x1b[4by══y");
  // Not inside a multiplexer, which repeats only a one-byte character.
  TTerminalCaps multiplexed = caps;
  multiplexed.repeatsWide = false;
  TScreenWriter multiplexedWriter = WriterFor(frame, multiplexed, look);
  EXPECT_EQ(Update(multiplexedWriter, frame), "\x1b[1;1H\x1b[37;40m═════y══y");

  // Nor is a line drawing character of the alternate set.
  TScreen lines(
      {"\xC4\xC4\xC4\xC4\xC4\xC4"
       "a"});
  TScreenWriter lineWriter = WriterFor(lines, caps, look);
  EXPECT_EQ(Update(lineWriter, lines), "\x1b[1;1H\x1b[37;40m\x1b(0qqqqqq\x1b(Ba");
}

TEST(ScreenWriterTest, BlanksAreErasedInColourOnlyWhereTheTerminalErasesSo) {
  TTerminalCaps caps = Xterm();
  TScreen screen({"a       "}, 0x17);
  TScreenWriter erasing = WriterFor(screen, caps, Look(caps));
  EXPECT_EQ(Update(erasing, screen), "\x1b[1;1H\x1b[37;44ma\x1b[K");

  caps.eraseInColour = false;
  TScreenWriter writing = WriterFor(screen, caps, Look(caps));
  EXPECT_EQ(Update(writing, screen), "\x1b[1;1H\x1b[37;44ma \x1b[6b");
}

TEST(ScreenWriterTest, WithoutRepeatALongRunOfBlanksIsErasedAndSteppedOver) {
  TTerminalCaps caps = Xterm();
  caps.Derive("");
  caps.ech = "\x1b[%p1%dX";
  TScreen screen({"a            b  c"}, 0x17);
  TScreenWriter writer = WriterFor(screen, caps, Look(caps));
  // Twelve blanks cost eight bytes erased; two cost two written.
  EXPECT_EQ(Update(writer, screen), "\x1b[1;1H\x1b[37;44ma \x1b[11X\x1b[11Cb  c");
}

TEST(ScreenWriterTest, MotionsAreTheShortestTheTerminalOffers) {
  TTerminalCaps caps = Xterm();
  TScreen screen({"abcdefgh", "ijklmnop"});
  TScreenWriter writer = WriterFor(screen, caps, Look(caps));
  (void)Update(writer, screen);

  // A cell on the way that is already right is written again rather than
  // moved over; the next row's start is a line feed and a carriage return.
  screen.At(1, 0).ch = 'B';
  screen.At(3, 0).ch = 'D';
  screen.At(0, 1).ch = 'I';
  EXPECT_EQ(Update(writer, screen), "\x1b[1;2HBcD\n\rI");

  // Up and along costs more than the absolute motion; down and back less.
  screen.At(5, 0).ch = 'F';
  screen.At(4, 1).ch = 'M';
  EXPECT_EQ(Update(writer, screen), "\x1b[1;6HF\n\b\bM");
}

TEST(ScreenWriterTest, AMotionIsNeverACarriageReturnAloneToAnotherColumn) {
  // A terminal that can go to the start of a row but not along it.
  TTerminalCaps caps;
  caps.cup = "\x1b[%i%p1%d;%p2%dH";
  caps.cr = "\r";
  caps.cud1 = "\n";
  TScreen screen({"abc", "def"});
  TTerminalLook look = Look(Xterm());
  TScreenWriter writer = WriterFor(screen, caps, look);
  (void)Update(writer, screen);
  screen.At(1, 0).ch = 'B';
  screen.At(1, 1).ch = 'E';
  EXPECT_EQ(Update(writer, screen), "\x1b[1;2HB\x1b[2;2HE");
}

TEST(ScreenWriterTest, TheLastCellIsInsertedWhereWritingItWouldScroll) {
  TTerminalCaps caps = Xterm();
  caps.newlineGlitch = false;  // as `ansi`
  caps.ich = "\x1b[%p1%d@";
  TScreen screen({"abc"});
  TScreenWriter writer = WriterFor(screen, caps, Look(caps));
  EXPECT_EQ(Update(writer, screen), "\x1b[1;1H\x1b[37;40mab\bc\b\x1b[1@b");
}

TEST(ScreenWriterTest, TheCursorHidesBeforeTheDrawingAndShowsAfterIt) {
  TTerminalCaps caps = Xterm();
  TScreen screen({"ab"});
  TScreenWriter writer = WriterFor(screen, caps, Look(caps));
  EXPECT_EQ(Update(writer, screen), "\x1b[1;1H\x1b[37;40mab");
  // From the end of the row, a carriage return and a step right.
  EXPECT_EQ(Update(writer, screen, {1, 0}, TCursorShape::Underline), "\r\x1b[C\x1b[?12l\x1b[?25h");
  EXPECT_EQ(Update(writer, screen, {1, 0}, TCursorShape::Block), "\x1b[?12;25h");
  // Hidden, the cursor still goes to its place after the drawing.
  screen.At(0, 0).ch = 'A';
  EXPECT_EQ(Update(writer, screen, {1, 0}, TCursorShape::Hidden), "\x1b[?25l\bA");
  screen.At(1, 0).ch = 'B';
  EXPECT_EQ(Update(writer, screen, {0, 0}, TCursorShape::Hidden), "B\r");
  // Outside the screen the cursor stays hidden where it is.
  EXPECT_EQ(Update(writer, screen, {2, 0}, TCursorShape::Underline), "");
}

}  // namespace
