// TVtermHarness: runs a real program in a pseudo-terminal and reads its
// screen through libvterm, for end-to-end tests: keys and mouse in, screen
// text, colours and terminal modes out, the exit status at the end.
//
//   TVtermHarness term;
//   ASSERT_TRUE(term.Start({.program = CLUBED_BUILD_DIR "/tvdemo"}, error)) << error;
//   ASSERT_TRUE(term.WaitForText("Exit")) << term.Text();
//   term.Send(VtKeys::Alt('x'));
//   ASSERT_TRUE(term.WaitForExit());
//   EXPECT_EQ(term.ExitCode(), 0);
//   EXPECT_TRUE(term.CursorVisible());
//   EXPECT_FALSE(term.AltScreen());
//
// Every wait polls the terminal until its condition holds or a deadline
// passes; nothing sleeps and then looks.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

/// Byte sequences of keys and mouse actions as an xterm sends them.
namespace VtKeys {
inline constexpr std::string_view Enter = "\r";
inline constexpr std::string_view Esc = "\x1b";
inline constexpr std::string_view Tab = "\t";
inline constexpr std::string_view ShiftTab = "\x1b[Z";
inline constexpr std::string_view Backspace = "\x7f";
inline constexpr std::string_view Up = "\x1b[A";
inline constexpr std::string_view Down = "\x1b[B";
inline constexpr std::string_view Right = "\x1b[C";
inline constexpr std::string_view Left = "\x1b[D";
inline constexpr std::string_view Home = "\x1b[H";
inline constexpr std::string_view End = "\x1b[F";
inline constexpr std::string_view PgUp = "\x1b[5~";
inline constexpr std::string_view PgDn = "\x1b[6~";
inline constexpr std::string_view Ins = "\x1b[2~";
inline constexpr std::string_view Del = "\x1b[3~";
/// F1 to F12.
std::string F(int n);
/// Shift+F1 to Shift+F12.
std::string ShiftF(int n);
/// Alt+key: Esc, then the key's character.
std::string Alt(char c);
/// Ctrl+letter.
std::string Ctrl(char letter);
/// SGR mouse reports; x and y are 0-based cells, button 0 left, 1 middle,
/// 2 right.
std::string MousePress(int x, int y, int button = 0);
std::string MouseRelease(int x, int y, int button = 0);
std::string MouseDrag(int x, int y, int button = 0);
/// A wheel turn: up when `up`, else down.
std::string Wheel(int x, int y, bool up);
/// Text as a bracketed paste.
std::string Paste(std::string_view utf8);
}  // namespace VtKeys

/// One screen cell as the terminal shows it.
struct TVtermCell {
  std::string text;  // UTF-8; a space for an empty cell
  int fg = -1;       // palette index 0-255, -1 the default colour, -2 direct RGB
  int bg = -1;
  bool bold = false;
  bool underline = false;
  bool reverse = false;
};

class TVtermHarness {
 public:
  struct TOptions {
    std::string program;            // path of the executable
    std::vector<std::string> args;  // arguments after the program name
    std::string workingDirectory;   // empty: the test's own
    /// Variables to set (name, value). The defaults come first and can be
    /// overridden: TERM=xterm-256color, LC_ALL=C.UTF-8; LINES, COLUMNS,
    /// NO_COLOR, ESCDELAY, TMUX, STY and LANGUAGE (which would choose a
    /// language even under C.UTF-8) are removed unless given here.
    std::vector<std::pair<std::string, std::string>> environment;
    std::vector<std::string> unset;  // variables to remove
    int columns = 80;
    int rows = 25;
    /// Standard error to a pipe of its own (read with Stderr), rather than
    /// onto the terminal.
    bool separateStderr = true;
    /// A slow link between the program and the terminal: its output is
    /// passed on at this many bytes a second (0: as fast as it comes).
    int linkBytesPerSecond = 0;
  };

  TVtermHarness();
  ~TVtermHarness();  // kills the program if it still runs
  TVtermHarness(const TVtermHarness&) = delete;
  TVtermHarness& operator=(const TVtermHarness&) = delete;

  /// Starts the program in a terminal of the given size. False, with the
  /// reason in `error`, when the terminal or the process cannot be made
  /// (a program that cannot be executed exits with 127 and says so on
  /// standard error).
  [[nodiscard]] bool Start(const TOptions& options, std::string& error);

  // ---- Input ----
  /// Writes bytes to the program as typed keys.
  void Send(std::string_view bytes);
  /// Sends a lone Esc and waits long enough that it is not read as Alt
  /// with the next key.
  void SendEsc();
  /// Writes bytes as Send does, but keeps reading the program's output while
  /// the terminal's input is full. False when not everything went within
  /// timeoutMs, as with a program that no longer reads its input.
  [[nodiscard]] bool SendWithin(std::string_view bytes, int timeoutMs);
  /// A left (or other) click: press and release at a cell.
  void Click(int x, int y, int button = 0);
  /// Keeps reading the terminal for a while without looking at it, e.g. so
  /// that a lone Esc is not joined with the next key into Alt+key.
  void Settle(int ms);

  // ---- The screen ----
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  /// Row y as UTF-8, one character per column (spaces for empty cells).
  std::string Row(int y) const;
  /// Every row, joined by '\n'.
  std::string Text() const;
  bool Contains(std::string_view utf8) const;
  /// The words of the screen that hold a letter or digit, joined by single
  /// blanks, so that a text a box wrapped reads as one line.
  std::string Words() const;
  TVtermCell Cell(int x, int y) const;
  /// The cursor position (column, row) and whether it is shown.
  std::pair<int, int> Cursor() const;
  bool CursorVisible() const { return cursorVisible_; }
  /// Whether the alternate screen is in use.
  bool AltScreen() const { return altScreen_; }
  /// The mouse reporting the program asked for (0 none, 1 clicks, 2 drags,
  /// 3 all movement).
  int MouseMode() const { return mouseMode_; }
  /// Whether the program's last word on private mode `mode` (as the single
  /// sequence ESC [ ? mode h or l) turned it on; false if it never did.
  bool PrivateModeSet(int mode) const;
  /// Every byte the program wrote to the terminal.
  const std::string& Output() const { return output_; }
  /// When the last byte of Output() reached the terminal, in milliseconds
  /// of the steady clock.
  int64_t LastOutputMs() const { return lastOutputMs_; }
  /// What the program wrote to standard error (with separateStderr).
  const std::string& Stderr() const { return stderr_; }

  // ---- Waiting (each polls until its condition or the deadline) ----
  bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);
  bool WaitForText(std::string_view utf8, int timeoutMs = 5000);
  /// Until Words() holds `words`, or no longer holds them.
  bool WaitForWords(std::string_view words, int timeoutMs = 5000);
  bool WaitForWordsGone(std::string_view words, int timeoutMs = 5000);
  /// Until the program has ended and all it wrote has been read.
  bool WaitForExit(int timeoutMs = 5000);

  // ---- The process ----
  /// Resizes the terminal; the program gets SIGWINCH from the kernel.
  void Resize(int columns, int rows);
  void Signal(int signal);
  bool Running() const { return pid_ > 0 && !exited_; }
  pid_t Pid() const { return pid_; }
  /// The exit code of a program that exited, or -1.
  int ExitCode() const;
  /// The signal that ended the program, or 0.
  int TermSignal() const;

 private:
  friend struct TVtermCallbacks;
  /// Reads what is available within timeoutMs; reaps the program when it
  /// has ended.
  void Pump(int timeoutMs);
  void Reap(bool wait);
  /// How many bytes the slow link may take now (a fiftieth of a second's
  /// worth once it is free); 0 with `waitMs` set to when it is free.
  size_t LinkAllowance(int& waitMs) const;

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int columns_ = 0;
  int rows_ = 0;
  int master_ = -1;
  int stderrPipe_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = 0;
  bool cursorVisible_ = true;
  bool altScreen_ = false;
  int mouseMode_ = 0;
  std::string output_;
  std::string stderr_;
  int linkBytesPerSecond_ = 0;
  int64_t linkFreeAtUs_ = 0;  // when the slow link has passed on what it took
  int64_t lastOutputMs_ = 0;
};
