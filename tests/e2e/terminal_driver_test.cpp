// The terminal driver end to end: terminal_probe (the driver alone) in a
// pseudo-terminal read by libvterm. Glyphs, colours, keys, mouse, resize,
// suspend, and the terminal put back on every way out.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "tests/e2e/vterm_harness.h"

namespace {

constexpr char kProbe[] = CLUBED_BUILD_DIR "/tests/terminal_probe";

class TerminalDriverTest : public ::testing::Test {
 protected:
  /// Starts the probe and waits for its first picture.
  void Start(std::vector<std::pair<std::string, std::string>> environment = {}, int columns = 80,
             int rows = 25) {
    TVtermHarness::TOptions options;
    options.program = kProbe;
    options.environment = std::move(environment);
    options.columns = columns;
    options.rows = rows;
    std::string error;
    ASSERT_TRUE(term.Start(options, error)) << error;
    // The last line of the picture: everything above it is there too.
    ASSERT_TRUE(term.WaitForText(rows > 6 ? "hilite" : "size ")) << term.Text() << term.Stderr();
  }

  /// Starts the probe from a shell that compares the terminal modes before
  /// and after it and then shows the probe's exit status.
  void StartInShell() {
    TVtermHarness::TOptions options;
    options.program = "/bin/sh";
    options.args = {"-c", std::string("a=$(stty -g); '") + kProbe +
                              "'; s=$?; b=$(stty -g); [ \"$a\" = \"$b\" ] && m=same || m=changed; "
                              "printf 'exit=%s modes=%s.' $s $m; read x"};
    std::string error;
    ASSERT_TRUE(term.Start(options, error)) << error;
    ASSERT_TRUE(term.WaitForText("size ")) << term.Text() << term.Stderr();
  }

  /// The probe's process id, from its header line.
  pid_t ProbePid() const {
    std::string row = term.Row(0);
    size_t at = row.find("pid ");
    return at == std::string::npos ? -1 : static_cast<pid_t>(std::atoi(row.c_str() + at + 4));
  }

  /// Waits until row y begins with `prefix`.
  bool WaitForRow(int y, std::string_view prefix) {
    return term.WaitFor([&] { return term.Row(y).rfind(prefix, 0) == 0; });
  }

  void ExpectRestored() {
    EXPECT_FALSE(term.AltScreen());
    EXPECT_TRUE(term.CursorVisible());
    EXPECT_EQ(term.MouseMode(), 0);
    for (int mode : {1000, 1002, 1006, 2004}) EXPECT_FALSE(term.PrivateModeSet(mode)) << mode;
    // The last attribute change leaves the default rendition.
    size_t reset = term.Output().rfind("\x1b[m");
    size_t reset0 = term.Output().rfind("\x1b(B\x1b[m");
    EXPECT_TRUE(reset != std::string::npos || reset0 != std::string::npos);
  }

  TVtermHarness term;
};

TEST_F(TerminalDriverTest, Cp437BytesShowAsTheirGlyphs) {
  Start();
  EXPECT_EQ(term.Row(1).rfind("╔════════╗", 0), 0u) << term.Row(1);
  EXPECT_EQ(term.Row(2).rfind("║←¢␀•⌂░▒▓║  café µ ☺☻", 0), 0u) << term.Row(2);
  EXPECT_EQ(term.Row(3).rfind("╚════════╝", 0), 0u) << term.Row(3);
  EXPECT_TRUE(term.AltScreen());
  EXPECT_FALSE(term.CursorVisible());
  EXPECT_TRUE(term.PrivateModeSet(1006));
  EXPECT_TRUE(term.PrivateModeSet(2004));
  // The text held NUL, BEL and DEL: none of them went out as a byte.
  for (char c : {'\0', '\a', '\x7f'}) EXPECT_EQ(term.Output().find(c), std::string::npos) << int(c);
}

TEST_F(TerminalDriverTest, SixteenColoursInTheClassicOrder) {
  Start();
  const int palette[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int fg = 0; fg < 16; ++fg) EXPECT_EQ(term.Cell(fg, 4).fg, palette[fg]) << fg;
  for (int bg = 0; bg < 8; ++bg) EXPECT_EQ(term.Cell(bg, 5).bg, palette[bg]) << bg;
  TVtermCell hilite = term.Cell(15, 6);
  EXPECT_EQ(hilite.fg, 11);  // yellow on blue
  EXPECT_EQ(hilite.bg, 4);
  EXPECT_FALSE(hilite.bold);
}

TEST_F(TerminalDriverTest, EightColourTerminalShowsBrightAsBold) {
  Start({{"TERM", "xterm"}});
  EXPECT_TRUE(term.Contains("colors 1"));
  TVtermCell lightBlue = term.Cell(9, 4);
  EXPECT_EQ(lightBlue.fg, 4);
  EXPECT_TRUE(lightBlue.bold);
  EXPECT_FALSE(term.Cell(1, 4).bold);
  const int palette[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int fg = 0; fg < 8; ++fg) EXPECT_EQ(term.Cell(fg, 4).fg, palette[fg]) << fg;
  for (int bg = 0; bg < 8; ++bg) EXPECT_EQ(term.Cell(bg, 5).bg, palette[bg]) << bg;
  EXPECT_EQ(term.Cell(0, 0).fg, 7);  // grey on black, through pair 0
  EXPECT_EQ(term.Cell(0, 0).bg, 0);
}

TEST_F(TerminalDriverTest, NoColorGivesMonochromeAttributes) {
  Start({{"NO_COLOR", "1"}});
  EXPECT_TRUE(term.Contains("colors 0"));
  EXPECT_TRUE(term.Cell(0, 6).reverse);  // 0x70
  EXPECT_TRUE(term.Cell(4, 6).bold);     // 0x0F
  EXPECT_FALSE(term.Cell(4, 6).reverse);
  EXPECT_TRUE(term.Cell(9, 6).underline);  // 0x01
  EXPECT_EQ(term.Cell(0, 6).fg, -1);
  EXPECT_EQ(term.Cell(0, 6).bg, -1);
}

TEST_F(TerminalDriverTest, WithoutUtf8LinesComeFromTheAlternateCharacterSet) {
  Start({{"LC_ALL", "C"}});
  // libvterm shows the DEC line-drawing set as Unicode lines; double lines
  // fold into single ones there.
  EXPECT_EQ(term.Row(1).rfind("┌────────┐", 0), 0u) << term.Row(1);
  EXPECT_EQ(term.Row(2).rfind("│", 0), 0u) << term.Row(2);
  EXPECT_TRUE(term.Contains("cafe u")) << term.Row(2);
  for (char c : {'\0', '\a', '\x7f'}) EXPECT_EQ(term.Output().find(c), std::string::npos) << int(c);
}

TEST_F(TerminalDriverTest, KeysArriveDecoded) {
  Start();
  struct {
    std::string bytes;
    const char* shown;
  } const keys[] = {
      {VtKeys::F(1), "key 0140 ch 00 st 0"},
      {VtKeys::F(10), "key 0149 ch 00 st 0"},
      {VtKeys::Alt('x'), "key 0318 ch 00 st 4"},
      {"\x1b[1;2A", "key 0107 ch 00 st 1"},        // Shift+Up
      {"\x1b[6;5~", "key 0114 ch 00 st 2"},        // Ctrl+PgDn
      {"\xc3\xa9", "key 0082 ch 82 st 0"},         // é typed in UTF-8
      {"\xe9", "key 00e9 ch e9 st 0"},             // an 8-bit byte: a character, not Alt
      {VtKeys::Ctrl('c'), "key 0203 ch 00 st 2"},  // a key, not an interrupt
      {std::string(VtKeys::Esc), "key 0101 ch 00 st 0"},
      {VtKeys::Paste("A\r\nZ\x1b[B"), "key 0042 ch 42 st 0"},
  };
  for (const auto& key : keys) {
    term.Send(key.bytes);
    EXPECT_TRUE(term.WaitForText(key.shown)) << key.shown << "\n" << term.Text();
  }
  // The paste arrived as text: its line break as a space, its arrow as letters.
  EXPECT_TRUE(term.Contains("key 0020 ch 20 st 0"));
  EXPECT_TRUE(term.Contains("key 005a ch 5a st 0"));
  EXPECT_FALSE(term.Contains("key 0108"));
  EXPECT_FALSE(term.Contains("key 0100"));
}

TEST_F(TerminalDriverTest, EventsArriveWhenAskedWithoutWaiting) {
  Start({{"PROBE_ZERO_TIMEOUT", "1"}});
  term.Send(VtKeys::F(2));
  EXPECT_TRUE(term.WaitForText("key 0141 ch 00 st 0")) << term.Text();
  term.Send(VtKeys::Esc);  // resolved by the delay, between two polls
  EXPECT_TRUE(term.WaitForText("key 0101 ch 00 st 0")) << term.Text();
}

TEST_F(TerminalDriverTest, MouseClicksDragsAndWheel) {
  Start({}, 250, 30);
  term.Click(30, 10);
  ASSERT_TRUE(term.WaitForText("mouse up 30,10 b1")) << term.Text();
  EXPECT_TRUE(term.Contains("mouse down 30,10 b1"));
  // Two clicks in one burst, so that a slow machine cannot part them.
  std::string click = VtKeys::MousePress(31, 10) + VtKeys::MouseRelease(31, 10);
  term.Send(click + click);
  EXPECT_TRUE(term.WaitForText("mouse down 31,10 b1 dbl")) << term.Text();
  term.Send(VtKeys::MousePress(40, 12) + VtKeys::MouseDrag(41, 13));
  EXPECT_TRUE(term.WaitForText("mouse move 41,13 b1")) << term.Text();
  EXPECT_TRUE(term.WaitForText("mouse auto 41,13 b1")) << term.Text();  // held still
  term.Send(VtKeys::MouseRelease(41, 13));
  EXPECT_TRUE(term.WaitForText("mouse up 41,13 b1"));
  term.Send(VtKeys::Wheel(50, 3, true));
  EXPECT_TRUE(term.WaitForText("mouse wheel 50,3 b0 up"));
  term.Click(240, 2, 2);  // far beyond column 223, where old reports end
  EXPECT_TRUE(term.WaitForText("mouse down 240,2 b2")) << term.Text();
}

TEST_F(TerminalDriverTest, ResizeIsACommandAndANewSize) {
  Start();
  term.Resize(100, 30);
  ASSERT_TRUE(WaitForRow(0, "size 100x30")) << term.Text();
  EXPECT_TRUE(WaitForRow(8, "cmd 58")) << term.Text();
  EXPECT_EQ(term.Row(1).rfind("╔════════╗", 0), 0u);
  // Smaller than anything the framework lays out: what fits is shown.
  term.Resize(12, 4);
  ASSERT_TRUE(term.WaitForText("size 12x4")) << term.Text();
  term.Resize(1, 1);
  term.Resize(80, 25);
  ASSERT_TRUE(term.WaitForText("size 80x25")) << term.Text();
  term.Send("q");
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_EQ(term.ExitCode(), 0);
}

TEST_F(TerminalDriverTest, StartsOnASmallScreen) {
  Start({}, 20, 5);
  EXPECT_EQ(term.Row(0).rfind("size 20x5 colors 1 p", 0), 0u) << term.Row(0);
  EXPECT_TRUE(WaitForRow(4, "ABCDEFGHIJKLMNOP")) << term.Text();
  EXPECT_EQ(term.Row(1).rfind("╔════════╗", 0), 0u);
  term.Send("q");
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_EQ(term.ExitCode(), 0);
}

TEST_F(TerminalDriverTest, CursorShownWhereAsked) {
  Start();
  term.Send("c");
  EXPECT_TRUE(term.WaitFor([&] {
    return term.CursorVisible() && term.Cursor() == std::pair<int, int>{5, 0};
  })) << term.Cursor().first
      << "," << term.Cursor().second;
  term.Send("c");
  EXPECT_TRUE(term.WaitFor([&] { return !term.CursorVisible(); }));
}

TEST_F(TerminalDriverTest, CtrlZLeavesTheScreenAndComesBackInFull) {
  Start();
  size_t before = term.Output().size();
  // Under this test the probe's process group is orphaned, so the stop
  // signal is discarded and the driver returns at once, as after `fg`.
  term.Send(VtKeys::Ctrl('z'));
  ASSERT_TRUE(term.WaitFor([&] {
    size_t left = term.Output().find("\x1b[?1049l", before);
    return left != std::string::npos &&
           term.Output().find("\x1b[?1049h", left) != std::string::npos && term.AltScreen() &&
           term.Contains("cmd 58");
  })) << term.Text();
  EXPECT_EQ(term.Row(1).rfind("╔════════╗", 0), 0u);
  EXPECT_FALSE(term.Contains("key 021a"));  // Ctrl+Z itself is not passed on
  EXPECT_TRUE(term.PrivateModeSet(1006));
}

struct TWayOut {
  const char* name;
  std::string key;  // a key for the probe, or empty to send `signal`
  int signal;
  int status;  // the shell's view: exit code, or 128 + signal
};

void PrintTo(const TWayOut& way, std::ostream* out) {
  *out << way.name;
}

class TerminalRestoreTest : public TerminalDriverTest,
                            public ::testing::WithParamInterface<TWayOut> {};

TEST_P(TerminalRestoreTest, TerminalIsPutBack) {
  const TWayOut& way = GetParam();
  StartInShell();
  if (!way.key.empty()) {
    term.Send(way.key);
  } else {
    pid_t pid = ProbePid();
    ASSERT_GT(pid, 0) << term.Row(0);
    kill(pid, way.signal);
  }
  std::string expected = "exit=" + std::to_string(way.status) + " modes=same.";
  ASSERT_TRUE(term.WaitForText("exit=")) << term.Text();
  EXPECT_TRUE(term.Contains(expected)) << term.Text();
  ExpectRestored();
  if (way.status < 128) {
    EXPECT_EQ(term.Stderr(), "");  // no sanitizer report either
  }
  term.Send("\r");
  EXPECT_TRUE(term.WaitForExit());
}

INSTANTIATE_TEST_SUITE_P(WaysOut, TerminalRestoreTest,
                         ::testing::Values(TWayOut{"Quit", "q", 0, 0},
                                           TWayOut{"StdExit", "x", 0, 3},
                                           TWayOut{"Abort", "a", 0, 128 + SIGABRT},
                                           TWayOut{"Segv", "s", 0, 128 + SIGSEGV},
                                           TWayOut{"Term", "", SIGTERM, 128 + SIGTERM},
                                           TWayOut{"Int", "", SIGINT, 128 + SIGINT},
                                           TWayOut{"Hup", "", SIGHUP, 128 + SIGHUP},
                                           TWayOut{"Bus", "", SIGBUS, 128 + SIGBUS}),
                         [](const auto& test) { return std::string(test.param.name); });

struct TRefusal {
  const char* name;
  std::vector<std::pair<std::string, std::string>> environment;
  std::vector<std::string> unset;
  bool redirectInput;
  const char* message;
};

void PrintTo(const TRefusal& refusal, std::ostream* out) {
  *out << refusal.name;
}

class TerminalRefusalTest : public ::testing::TestWithParam<TRefusal> {};

TEST_P(TerminalRefusalTest, OneLineNamingTermAndTheTerminalUntouched) {
  const TRefusal& refusal = GetParam();
  TVtermHarness term;
  TVtermHarness::TOptions options;
  if (refusal.redirectInput) {
    options.program = "/bin/sh";
    options.args = {"-c", std::string("exec '") + kProbe + "' </dev/null"};
  } else {
    options.program = kProbe;
  }
  options.environment = refusal.environment;
  options.unset = refusal.unset;
  std::string error;
  ASSERT_TRUE(term.Start(options, error)) << error;
  ASSERT_TRUE(term.WaitForExit());
  EXPECT_EQ(term.ExitCode(), 1);
  EXPECT_EQ(term.Stderr(),
            std::string("terminal_probe needs a terminal: ") + refusal.message + "\n");
  EXPECT_EQ(term.Output(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, TerminalRefusalTest,
    ::testing::Values(
        TRefusal{"Dumb", {{"TERM", "dumb"}}, {}, false, "TERM=dumb cannot show a full screen."},
        TRefusal{"Unset", {}, {"TERM"}, false, "TERM is not set."},
        TRefusal{"Unknown",
                 {{"TERM", "no-such-terminal"}},
                 {},
                 false,
                 "TERM=no-such-terminal has no terminfo entry."},
        TRefusal{"NotATty",
                 {},
                 {},
                 true,
                 "its input and output are not a terminal (TERM=xterm-256color)."}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
