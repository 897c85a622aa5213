// The end-to-end harness itself, proved on small shell programs: screen
// text and attributes, modes, input, resize, exit status, standard error.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "tests/e2e/vterm_harness.h"

namespace {

// Runs short `/bin/sh` scripts under TVtermHarness and checks that what the harness reports
// matches what each script printed, read or exited with. Each fixture test builds options, starts
// the program through Run, waits for text or for the exit, and only then reads cells, modes,
// cursor or status. Output arrives asynchronously, so a check made before such a wait could see a
// half-drawn screen. The last test needs no terminal: it compares the bytes VtKeys builds for
// keys, mouse and paste.
TVtermHarness::TOptions Shell(const std::string& script) {
  TVtermHarness::TOptions options;
  options.program = "/bin/sh";
  options.args = {"-c", script};
  return options;
}

class HarnessTest : public ::testing::Test {
 protected:
  void Run(const TVtermHarness::TOptions& options) {
    std::string error;
    ASSERT_TRUE(term.Start(options, error)) << error;
  }
  TVtermHarness term;
};

TEST_F(HarnessTest, ReadsTextColoursAndAttributes) {
  Run(
      Shell("printf '\\033[31;44mRED\\033[0m plain \\342\\225\\224\\n\\033[7;1mREV\\033[0m "
            "\\033[93mhi'"));
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_EQ(term.ExitCode(), 0);
  // Ten ASCII characters, three bytes for the corner and two blanks make the 15 bytes; substr
  // counts bytes, not columns.
  EXPECT_EQ(term.Row(0).substr(0, 15), "RED plain ╔  ");
  EXPECT_EQ(term.Row(0).size(), 80u + 2);  // 80 columns, the box corner takes three bytes
  TVtermCell red = term.Cell(0, 0);
  EXPECT_EQ(red.text, "R");
  EXPECT_EQ(red.fg, 1);
  EXPECT_EQ(red.bg, 4);
  EXPECT_FALSE(red.reverse);
  TVtermCell plain = term.Cell(4, 0);
  // -1 stands for the default colour, which `\033[0m` brought back.
  EXPECT_EQ(plain.fg, -1);
  EXPECT_EQ(plain.bg, -1);
  EXPECT_TRUE(term.Cell(0, 1).reverse);
  EXPECT_TRUE(term.Cell(0, 1).bold);
  // Code 93 is bright yellow, palette index 8 + 3 = 11.
  EXPECT_EQ(term.Cell(4, 1).fg, 11);
  EXPECT_TRUE(term.Contains("plain"));
  EXPECT_FALSE(term.Contains("absent"));
}

TEST_F(HarnessTest, FollowsAlternateScreenCursorAndModes) {
  Run(
      Shell("printf '\\033[?1049h\\033[?25l\\033[?1002h\\033[?2004hin'; read x; "
            "printf '\\033[?2004l\\033[?1002l\\033[?25h\\033[?1049l'"));
  // The script's `read x` holds it here with the modes set, until the key sent below lets it undo
  // them.
  ASSERT_TRUE(term.WaitFor(
      [&] { return term.AltScreen() && !term.CursorVisible() && term.Contains("in"); }));
  EXPECT_EQ(term.MouseMode(), 2);
  EXPECT_TRUE(term.PrivateModeSet(2004));
  EXPECT_FALSE(term.PrivateModeSet(1006));
  term.Send("\r");
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_FALSE(term.AltScreen());
  EXPECT_TRUE(term.CursorVisible());
  EXPECT_EQ(term.MouseMode(), 0);
  EXPECT_FALSE(term.PrivateModeSet(2004));
}

TEST_F(HarnessTest, SendsKeysAndReportsTheCursor) {
  Run(Shell("read line; printf 'got:%s.' \"$line\"; read x"));
  term.Send("hello\r");
  ASSERT_TRUE(term.WaitForText("got:hello.")) << term.Text();
  // The echoed "hello" and its newline take row 0, so the ten characters of "got:hello." leave the
  // cursor at column 10 of row 1, counted from 0.
  EXPECT_EQ(term.Cursor(), (std::pair<int, int>{10, 1}));
  term.Send("\r");
  ASSERT_TRUE(term.WaitForExit());
}

TEST_F(HarnessTest, ResizeReachesTheProgram) {
  // The shell runs a trap only between commands, hence the short sleeps; "ready" is printed once
  // the trap is set, so the resize cannot come too early.
  Run(Shell("trap 'stty size' WINCH; printf ready; while :; do sleep 0.02; done"));
  ASSERT_TRUE(term.WaitForText("ready"));
  term.Resize(100, 30);
  EXPECT_EQ(term.Columns(), 100);
  // `stty size` prints rows first, while Resize takes columns first.
  ASSERT_TRUE(term.WaitForText("30 100")) << term.Text();
  term.Signal(SIGTERM);
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_EQ(term.TermSignal(), SIGTERM);
  EXPECT_EQ(term.ExitCode(), -1);
}

TEST_F(HarnessTest, ExitCodeEnvironmentAndWorkingDirectory) {
  auto options = Shell("printf '%s|%s|%s|' \"$TERM\" \"$FOO\" \"${LINES-none}\"; pwd; exit 7");
  options.environment = {{"FOO", "bar"}, {"LINES", "3"}};
  // LINES is both set and unset, and unset wins: `${LINES-none}` gives "none" only for a variable
  // that does not exist.
  options.unset = {"LINES"};
  options.workingDirectory = CLUBED_SOURCE_DIR "/tests";
  Run(options);
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_EQ(term.ExitCode(), 7);
  EXPECT_TRUE(term.Contains("xterm-256color|bar|none|")) << term.Text();
  EXPECT_NE(term.Row(0).find("/tests "), std::string::npos) << term.Row(0);
}

TEST_F(HarnessTest, StandardErrorApartFromTheScreen) {
  Run(Shell("printf out; printf err >&2; exit 1"));
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_EQ(term.Stderr(), "err");
  EXPECT_TRUE(term.Contains("out"));
  EXPECT_FALSE(term.Contains("err"));
  EXPECT_EQ(term.Output(), "out");
}

TEST_F(HarnessTest, ProgramThatCannotRun) {
  TVtermHarness::TOptions options;
  options.program = CLUBED_SOURCE_DIR "/no such program";
  // Start still succeeds here; the failure shows only as exit code 127 and a message on standard
  // error.
  Run(options);
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_EQ(term.ExitCode(), 127);
  EXPECT_NE(term.Stderr().find("cannot execute"), std::string::npos);
}

TEST_F(HarnessTest, WaitGivesUpAtTheDeadline) {
  Run(Shell("sleep 5"));
  EXPECT_FALSE(term.WaitForText("never", 100));
  EXPECT_TRUE(term.Running());
  // The destructor kills what still runs.
}

TEST(VtKeysTest, Sequences) {
  EXPECT_EQ(VtKeys::F(1), "\x1bOP");
  EXPECT_EQ(VtKeys::F(10), "\x1b[21~");
  EXPECT_EQ(VtKeys::ShiftF(2), "\x1b[1;2Q");
  EXPECT_EQ(VtKeys::Alt('x'), "\x1bx");
  EXPECT_EQ(VtKeys::Ctrl('c'), "\x03");
  // Cells count from 0 but the sequences from 1, so (4, 2) is sent as 5;3; a final M is a press, m
  // a release.
  EXPECT_EQ(VtKeys::MousePress(4, 2), "\x1b[<0;5;3M");
  EXPECT_EQ(VtKeys::MouseRelease(0, 0, 2), "\x1b[<2;1;1m");
  EXPECT_EQ(VtKeys::MouseDrag(9, 9), "\x1b[<32;10;10M");
  EXPECT_EQ(VtKeys::Wheel(1, 1, false), "\x1b[<65;2;2M");
  EXPECT_EQ(VtKeys::Paste("a\nb"), "\x1b[200~a\nb\x1b[201~");
}

}  // namespace
