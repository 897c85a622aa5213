// tvdemo end to end: the real program in a pseudo-terminal read by libvterm.
// Glyphs, the menu by F10, Alt+letter and the mouse, the status line, the
// modal dialog, the layout at several terminal sizes, and the terminal put
// back after Alt-X and after SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/vterm_harness.h"

namespace {

constexpr char kTvdemo[] = CLUBED_BUILD_DIR "/tvdemo";

// Terminal palette indexes of the classic colours used here.
constexpr int kBlack = 0, kRed = 1, kGreen = 2, kGrey = 7, kDarkGrey = 8;

class TvdemoTest : public ::testing::Test {
 protected:
  /// Starts tvdemo and waits for its status line on the last row.
  void Start(int columns = 80, int rows = 25,
             std::vector<std::pair<std::string, std::string>> environment = {}) {
    TVtermHarness::TOptions options;
    options.program = kTvdemo;
    options.columns = columns;
    options.rows = rows;
    options.environment = std::move(environment);
    std::string error;
    ASSERT_TRUE(term.Start(options, error)) << error;
    ASSERT_TRUE(WaitForRow(rows - 1, " F2 Dialog  Alt-X Exit ")) << term.Text() << term.Stderr();
  }

  bool WaitForRow(int y, std::string_view prefix) {
    return term.WaitFor([&] { return term.Row(y).rfind(prefix, 0) == 0; });
  }

  /// Waits until every row given begins with its text: a picture arrives in
  /// pieces, so waiting for its first part is not enough.
  bool WaitForRows(const std::vector<std::pair<int, std::string>>& rows) {
    return term.WaitFor([&] {
      for (const auto& [y, prefix] : rows) {
        if (term.Row(y).rfind(prefix, 0) != 0) return false;
      }
      return true;
    });
  }

  /// Waits for the demo dialog to be there whole (its buttons come last).
  bool WaitForDialog() {
    return term.WaitFor([&] {
      return term.Contains("Demo dialog") && term.Contains("Cancel") && term.Contains("╚═══");
    });
  }

  /// The first column of row y that shows `glyph`, or -1.
  int ColumnOf(std::string_view glyph, int y) const {
    for (int x = 0; x < term.Columns(); ++x) {
      if (term.Cell(x, y).text == glyph) return x;
    }
    return -1;
  }

  void ExpectRestored() {
    EXPECT_FALSE(term.AltScreen());
    EXPECT_TRUE(term.CursorVisible());
    EXPECT_EQ(term.MouseMode(), 0);
  }

  TVtermHarness term;
};

TEST_F(TvdemoTest, ShowsTheBarsAndTheDesktopInUnicode) {
  Start();
  EXPECT_EQ(term.Row(0).rfind("  File  Options ", 0), 0u) << term.Row(0);
  for (int y = 1; y < 24; ++y) EXPECT_EQ(term.Cell(40, y).text, "░") << y;
  EXPECT_EQ(term.Cell(2, 0).text, "F");
  EXPECT_EQ(term.Cell(2, 0).fg, kRed);
  EXPECT_EQ(term.Cell(2, 0).bg, kGrey);
  EXPECT_EQ(term.Cell(3, 0).fg, kBlack);
  EXPECT_EQ(term.Cell(1, 24).fg, kRed);  // F2
  EXPECT_EQ(term.Cell(79, 24).bg, kGrey);
  EXPECT_TRUE(term.AltScreen());
  EXPECT_FALSE(term.CursorVisible());
}

TEST_F(TvdemoTest, F10OpensTheBarAndTheKeysRunTheMenu) {
  Start();
  term.Send(VtKeys::F(10));
  ASSERT_TRUE(term.WaitFor([&] { return term.Cell(3, 0).bg == kGreen; })) << term.Text();
  EXPECT_EQ(term.Cell(9, 0).bg, kGrey);
  term.Send(VtKeys::Down);
  // The File box below its title, whatever other items it grows to hold.
  ASSERT_TRUE(WaitForRows({{1, "░┌───"}, {2, "░│ Dialog... "}})) << term.Text();
  ASSERT_TRUE(term.WaitFor([&] { return term.Contains("│ Exit ") && term.Contains("░└───"); }))
      << term.Text();
  const int right = ColumnOf("┐", 1);
  ASSERT_GT(right, 10) << term.Row(1);
  EXPECT_EQ(term.Cell(right, 2).text, "│");
  EXPECT_EQ(term.Cell(right - 2, 2).text, "2") << "the shortcut at the right: " << term.Row(2);
  EXPECT_EQ(term.Cell(4, 2).bg, kGreen) << "the first item is highlighted";
  EXPECT_EQ(term.Cell(right + 1, 2).bg, kBlack) << "the shadow";
  EXPECT_EQ(term.Cell(right + 1, 1).bg, kGrey) << "no shadow beside the top row";

  // Right follows with the box open; Left comes back; Enter opens the dialog.
  term.Send(VtKeys::Right);
  ASSERT_TRUE(term.WaitForText("│ Size ")) << term.Text();
  term.Send(VtKeys::Left);
  ASSERT_TRUE(term.WaitForText("│ Dialog... ")) << term.Text();
  EXPECT_FALSE(term.Contains("Size"));
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForDialog()) << term.Text();
  EXPECT_FALSE(term.Contains("Dialog...")) << "the menu closed";

  term.SendEsc();
  ASSERT_TRUE(term.WaitForText("Dialog cancelled")) << term.Text();
  EXPECT_FALSE(term.Contains("Demo dialog"));
}

TEST_F(TvdemoTest, AltLetterOpensItsMenuAndControlBytesShowAsGlyphs) {
  Start();
  term.Send(VtKeys::Alt('o'));
  ASSERT_TRUE(term.WaitForText("│ Glyphs ← and ¢ ")) << term.Text();
  EXPECT_EQ(term.Cell(10, 3).text, "o");  // "Locked": its command is disabled
  EXPECT_EQ(term.Cell(10, 3).fg, kDarkGrey);
  // The item's bytes 0x1B and 0x9B went out as glyphs, never as themselves.
  const std::string& output = term.Output();
  EXPECT_EQ(output.find("\x1b and"), std::string::npos);
  for (size_t at = output.find('\x9b'); at != std::string::npos; at = output.find('\x9b', at + 1)) {
    ASSERT_GT(at, 0u);
    EXPECT_GE(static_cast<unsigned char>(output[at - 1]), 0x80) << "a raw CSI at " << at;
  }

  // Through the sub-menu by keys.
  term.Send(VtKeys::Right);
  ASSERT_TRUE(term.WaitForText("│ Small │")) << term.Text();
  term.Send(VtKeys::Down);
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(term.WaitForText("Chosen: Size > Large")) << term.Text();
  EXPECT_FALSE(term.Contains("Small"));

  // The locked item cannot be chosen; the glyph item can.
  term.Send(VtKeys::Alt('o'));
  ASSERT_TRUE(term.WaitForText("Glyphs")) << term.Text();
  term.Send("k");
  term.Send("g");
  ASSERT_TRUE(term.WaitForText("Chosen: Glyphs")) << term.Text();
}

TEST_F(TvdemoTest, MouseReachesTheMenuAndTheStatusLine) {
  Start();
  term.Click(3, 0);
  ASSERT_TRUE(term.WaitForText("│ Dialog... ")) << term.Text();
  term.Click(10, 1);  // the frame: nothing
  term.Click(9, 0);   // Options
  ASSERT_TRUE(term.WaitForText("│ Size ")) << term.Text();
  term.Click(10, 2);  // Size: its sub-menu
  ASSERT_TRUE(term.WaitForText("│ Large │")) << term.Text();
  term.Click(28, 3);  // Large
  ASSERT_TRUE(term.WaitForText("Chosen: Size > Large")) << term.Text();

  term.Click(3, 0);
  ASSERT_TRUE(term.WaitForText("Dialog...")) << term.Text();
  term.Click(50, 12);  // outside: closes
  ASSERT_TRUE(term.WaitFor([&] { return !term.Contains("Dialog..."); })) << term.Text();

  term.Click(3, 24);  // "F2 Dialog" on the status line
  ASSERT_TRUE(WaitForDialog()) << term.Text();
  term.SendEsc();
  ASSERT_TRUE(term.WaitForText("Dialog cancelled")) << term.Text();

  term.Click(3, 0);
  ASSERT_TRUE(term.WaitForText("Dialog...")) << term.Text();
  term.Click(4, 2);  // Dialog...
  ASSERT_TRUE(WaitForDialog()) << term.Text();
}

TEST_F(TvdemoTest, F2OpensTheDialogAndItIsModal) {
  Start();
  term.Send(VtKeys::F(2));
  ASSERT_TRUE(WaitForDialog()) << term.Text();
  EXPECT_TRUE(term.Contains("OK")) << term.Text();
  // The menu bar waits while the dialog runs: the Esc after Alt+F reaches
  // the dialog (a menu opened by Alt+F would take it instead).
  term.Send(VtKeys::Alt('f'));
  term.SendEsc();
  ASSERT_TRUE(term.WaitForText("Dialog cancelled")) << term.Text();
  EXPECT_FALSE(term.Contains("Dialog...")) << term.Text();
  term.Send(VtKeys::Alt('f'));
  ASSERT_TRUE(term.WaitForText("Dialog...")) << term.Text();
}

TEST_F(TvdemoTest, AltXExitsWithZeroAndRestoresTheTerminal) {
  Start();
  term.Send(VtKeys::Alt('x'));
  ASSERT_TRUE(term.WaitForExit()) << term.Text();
  EXPECT_EQ(term.ExitCode(), 0);
  ExpectRestored();
}

TEST_F(TvdemoTest, ExitFromTheOpenMenuRestoresTheTerminal) {
  Start();
  term.Send(VtKeys::Alt('f'));
  ASSERT_TRUE(term.WaitForText("│ Exit ")) << term.Text();
  term.Send("x");
  ASSERT_TRUE(term.WaitForExit()) << term.Text();
  EXPECT_EQ(term.ExitCode(), 0);
  ExpectRestored();
}

TEST_F(TvdemoTest, SigtermRestoresTheTerminal) {
  Start();
  term.Send(VtKeys::Alt('o'));
  ASSERT_TRUE(term.WaitForText("Glyphs")) << term.Text();
  term.Signal(SIGTERM);
  ASSERT_TRUE(term.WaitForExit()) << term.Text();
  EXPECT_EQ(term.TermSignal(), SIGTERM);
  ExpectRestored();
}

class TvdemoSizeTest : public TvdemoTest,
                       public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(TvdemoSizeTest, BarsTakeTheFirstAndLastRows) {
  const auto [columns, rows] = GetParam();
  Start(columns, rows);
  EXPECT_EQ(term.Row(0).rfind("  File  Options ", 0), 0u) << term.Row(0);
  EXPECT_EQ(term.Cell(columns - 1, 0).bg, kGrey) << "the bar spans the width";
  EXPECT_EQ(term.Cell(columns - 1, rows - 1).bg, kGrey) << "so does the status line";
  EXPECT_EQ(term.Cell(columns - 1, 1).text, "░");
  EXPECT_EQ(term.Cell(columns - 1, rows - 2).text, "░");
  term.Send(VtKeys::F(2));
  ASSERT_TRUE(WaitForDialog()) << term.Text();
  // The dialog is centred on the desktop.
  int top = 1;
  while (top < rows && ColumnOf("╔", top) < 0) ++top;
  int bottom = top;
  while (bottom < rows && ColumnOf("╚", bottom) < 0) ++bottom;
  ASSERT_LT(bottom, rows) << term.Text();
  const int left = ColumnOf("╔", top);
  const int width = ColumnOf("╗", top) - left + 1;
  const int height = bottom - top + 1;
  EXPECT_EQ(left, (columns - width) / 2) << term.Text();
  EXPECT_EQ(top, 1 + (rows - 2 - height) / 2) << term.Text();
}

INSTANTIATE_TEST_SUITE_P(Sizes, TvdemoSizeTest,
                         ::testing::Values(std::pair{80, 25}, std::pair{80, 43}, std::pair{80, 50},
                                           std::pair{132, 50}));

TEST_F(TvdemoTest, ResizeKeepsTheMenuAndTheDialogUsable) {
  Start();
  term.Send(VtKeys::Alt('f'));
  ASSERT_TRUE(term.WaitForText("│ Dialog... ")) << term.Text();
  term.Resize(132, 50);
  ASSERT_TRUE(WaitForRow(49, " F2 Dialog  Alt-X Exit ")) << term.Text();
  EXPECT_EQ(term.Cell(131, 0).bg, kGrey);
  EXPECT_TRUE(term.Contains("│ Dialog... ")) << "the box is still open";
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForDialog()) << term.Text();
  term.Resize(80, 43);
  ASSERT_TRUE(WaitForRow(42, " F2 Dialog  Alt-X Exit ")) << term.Text();
  EXPECT_TRUE(term.Contains("Demo dialog"));
  term.SendEsc();
  ASSERT_TRUE(term.WaitForText("Dialog cancelled")) << term.Text();
  EXPECT_EQ(term.Row(41).rfind(" Dialog cancelled", 0), 0u) << term.Text();
}

TEST_F(TvdemoTest, WithoutAUsableTerminalItSaysSoAndExitsWithOne) {
  TVtermHarness::TOptions options;
  options.program = kTvdemo;
  options.environment = {{"TERM", "dumb"}};
  std::string error;
  ASSERT_TRUE(term.Start(options, error)) << error;
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_EQ(term.ExitCode(), 1);
  EXPECT_NE(term.Stderr().find("TERM"), std::string::npos) << term.Stderr();
  EXPECT_FALSE(term.AltScreen());
}

}  // namespace
