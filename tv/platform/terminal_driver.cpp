// The terminal driver: terminfo (terminfo.cpp) says how this terminal moves
// the cursor, sets colours and erases; the screen writer (screen_writer.cpp)
// turns each update into bytes; signals and the restore are in
// terminal_signals.cpp. What is left here is the input loop, suspending,
// and taking the terminal over. Input is read from the terminal directly
// and decoded by TInputDecoder, which understands bracketed paste and SGR
// mouse reports that curses does not.
#include "tv/platform/terminal_driver.h"

#include <errno.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "io/visible_text.h"
#include "tv/platform/input_decoder.h"
#include "tv/platform/screen_writer.h"
#include "tv/platform/terminal_look.h"
#include "tv/platform/terminal_signals.h"
#include "tv/platform/terminfo.h"
#include "tv/platform/translation.h"

namespace {

// Mouse reports (press and release, drag, SGR coordinates) and bracketed
// paste, turned on and off by private modes of the xterm family.
constexpr char kReportsOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b[?2004h";
constexpr char kReportsOff[] = "\x1b[?2004l\x1b[?1006l\x1b[?1002l\x1b[?1000l";
constexpr int kDefaultEscDelayMs = 50;

void WriteOut(const std::string& bytes) {
  WriteToTerminal(bytes.data(), bytes.size());
}

int64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int EscDelayFromEnvironment() {
  const char* text = std::getenv("ESCDELAY");
  if (!text || !*text) return kDefaultEscDelayMs;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < 0) return kDefaultEscDelayMs;
  return static_cast<int>(std::min(value, 10000L));
}

/// The look of this terminal: colours unless it has none or NO_COLOR is
/// set, glyphs for the locale.
bool UsesColours(const TTerminalCaps& caps) {
  const char* noColor = std::getenv("NO_COLOR");
  bool wanted = !(noColor && *noColor);
  return wanted && !caps.setaf.empty() && !caps.setab.empty() && caps.colors >= 8 &&
         caps.pairs >= 64;
}

/// The capabilities terminfo gives, but for what a terminal multiplexer
/// between the program and the terminal does not do: tmux and screen take
/// a repetition only of a one-byte character, also where TERM names a
/// terminal that repeats any.
TTerminalCaps CapsOfThisTerminal() {
  TTerminalCaps caps = ReadTerminalCaps();
  const char* tmux = std::getenv("TMUX");
  const char* screen = std::getenv("STY");
  if ((tmux && *tmux) || (screen && *screen)) caps.repeatsWide = false;
  return caps;
}

TTerminalLook LookOf(const TTerminalCaps& caps, bool utf8) {
  bool sixteen = caps.colors >= 16 && caps.pairs >= 129;
  TTerminalLook look;
  look.pen = MakePens(UsesColours(caps), sixteen);
  look.glyph = MakeGlyphs(utf8, caps.acsc, !caps.smacs.empty());
  return look;
}

class TTerminalDriver;
TTerminalDriver* gInstance = nullptr;

class TTerminalDriver final : public TDriver {
 public:
  TTerminalDriver(const termios& programModes, bool utf8, bool reports);
  ~TTerminalDriver() override;
  TTerminalDriver(const TTerminalDriver&) = delete;
  TTerminalDriver& operator=(const TTerminalDriver&) = delete;

  TPoint Size() const override { return {columns_, rows_}; }
  bool HasColors() const override { return colors_; }
  void WriteRow(int x, int y, const TCell* cells, int count) override;
  void SetCursor(TPoint where, TCursorShape shape) override;
  void Flush() override;
  bool NextEvent(TEvent& event, int timeoutMs) override;

 private:
  void SetUpKeys();
  void SetUpRestoreBytes();
  void Enter();
  bool TakeEvent(TEvent& event);
  void WaitForInput(int64_t deadline);
  void HandleNotices();
  void Suspend();
  void Resume();
  void ResizeToTerminal();

  TTerminalCaps caps_;
  termios programModes_;
  bool reports_;
  bool colors_ = false;
  TInputDecoder decoder_;
  TScreenWriter writer_;
  std::deque<TEvent> notices_;

  // The screen the program asked for.
  int columns_ = 0;
  int rows_ = 0;
  std::vector<TCell> wanted_;
  TPoint cursor_;
  TCursorShape shape_ = TCursorShape::Hidden;
};

/// The terminal modes the program runs in: every key reaches it at once,
/// unechoed, Ctrl+C, Ctrl+S and Ctrl+Q included (Ctrl+Z is handled here);
/// eight clean bits in; and a line feed out only moves down.
termios ProgramModes(termios modes) {
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL | ISTRIP);
  modes.c_cflag = (modes.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
  modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR | OCRNL | ONLRET);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

/// The size of the terminal: the kernel's, else terminfo's; LINES and
/// COLUMNS override both, as they do for every curses program.
TPoint TerminalSize() {
  winsize size{};
  TPoint result{0, 0};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) result = {size.ws_col, size.ws_row};
  if (result.x <= 0) result.x = std::max(TerminfoNumber("cols"), 0);
  if (result.y <= 0) result.y = std::max(TerminfoNumber("lines"), 0);
  auto fromEnvironment = [](const char* name, int& value) {
    const char* text = std::getenv(name);
    if (!text || !*text) return;
    char* end = nullptr;
    long number = std::strtol(text, &end, 10);
    if (*end == '\0' && number > 0 && number < 10000) value = static_cast<int>(number);
  };
  fromEnvironment("COLUMNS", result.x);
  fromEnvironment("LINES", result.y);
  if (result.x <= 0) result.x = 80;
  if (result.y <= 0) result.y = 24;
  return result;
}

TTerminalDriver::TTerminalDriver(const termios& programModes, bool utf8, bool reports)
    : caps_(CapsOfThisTerminal()),
      programModes_(programModes),
      reports_(reports),
      decoder_({.escDelayMs = EscDelayFromEnvironment(), .utf8 = utf8}),
      writer_(caps_, LookOf(caps_, utf8)) {
  colors_ = UsesColours(caps_);
  SetUpKeys();
  SetUpRestoreBytes();
  TPoint size = TerminalSize();
  columns_ = size.x;
  rows_ = size.y;
  wanted_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), TCell{});
  writer_.Resize(columns_, rows_);
  Enter();
  gInstance = this;
}

TTerminalDriver::~TTerminalDriver() {
  RestoreNow();
  UnloadTerminfo();
  UninstallSignalHandlers();
  gInstance = nullptr;
}

void TTerminalDriver::SetUpKeys() {
  // The built-in decoding knows the xterm family; terminfo adds what this
  // terminal sends differently.
  struct {
    const char* name;
    uint16_t key;
  } const keys[] = {
      {"kf1", kbF1},     {"kf2", kbF2},      {"kf3", kbF3},     {"kf4", kbF4},   {"kf5", kbF5},
      {"kf6", kbF6},     {"kf7", kbF7},      {"kf8", kbF8},     {"kf9", kbF9},   {"kf10", kbF10},
      {"kf11", kbF11},   {"kf12", kbF12},    {"khome", kbHome}, {"kend", kbEnd}, {"kich1", kbIns},
      {"kdch1", kbDel},  {"kpp", kbPgUp},    {"knp", kbPgDn},   {"kcuu1", kbUp}, {"kcud1", kbDown},
      {"kcub1", kbLeft}, {"kcuf1", kbRight},
  };
  for (const auto& key : keys) {
    std::string sequence = TerminfoString(key.name);
    // Single bytes are controls or characters; leave them to the decoder.
    if (sequence.size() > 1 && sequence[0] == '\x1b') decoder_.AddKey(sequence, key.key);
  }
  std::string backTab = TerminfoString("kcbt");
  if (backTab.size() > 1) decoder_.AddKey(backTab, kbShiftTab, kbShiftState);
}

void TTerminalDriver::SetUpRestoreBytes() {
  std::string bytes;
  if (reports_) bytes += kReportsOff;
  bytes += caps_.sgr0;
  bytes += caps_.cnorm;
  // Without an alternate screen, wipe the program's picture instead.
  bytes += caps_.rmcup.empty() ? caps_.clear : caps_.rmcup;
  SetRestoreBytes(bytes);
}

/// Takes the terminal over (again): the program's modes, the alternate
/// screen, a clear screen in the default rendition and a hidden cursor.
void TTerminalDriver::Enter() {
  tcsetattr(STDOUT_FILENO, TCSANOW, &programModes_);
  MarkTerminalTaken();
  std::string bytes = caps_.smcup + caps_.enacs + caps_.sgr0 + caps_.clear + caps_.civis;
  if (reports_) bytes += kReportsOn;
  WriteOut(bytes);
  writer_.AfterReset();
}

void TTerminalDriver::WriteRow(int x, int y, const TCell* cells, int count) {
  if (y < 0 || y >= rows_) return;
  int first = std::max(x, 0);
  int last = std::min(x + count, columns_);
  if (first >= last) return;
  std::copy(cells + (first - x), cells + (last - x),
            wanted_.begin() + static_cast<ptrdiff_t>(y) * columns_ + first);
}

void TTerminalDriver::SetCursor(TPoint where, TCursorShape shape) {
  cursor_ = where;
  shape_ = shape;
}

void TTerminalDriver::Flush() {
  WriteOut(writer_.Update(wanted_, cursor_, shape_));
}

/// A notice or a decoded event, when one waits; Ctrl+Z suspends here.
bool TTerminalDriver::TakeEvent(TEvent& event) {
  for (;;) {
    HandleNotices();
    if (!notices_.empty()) {
      event = notices_.front();
      notices_.pop_front();
      return true;
    }
    decoder_.Tick(NowMs());
    if (!decoder_.Next(event)) return false;
    if (event.what != evKeyDown || event.keyDown.keyCode != kbCtrlZ) return true;
    Suspend();  // the resume queues a notice
  }
}

/// Waits until input, a signal, the decoder's next deadline or `deadline`
/// (negative: none), and feeds what the terminal sent to the decoder.
void TTerminalDriver::WaitForInput(int64_t deadline) {
  int64_t wake = deadline;
  int64_t due = decoder_.NextDeadline();
  if (due >= 0 && (wake < 0 || due < wake)) wake = due;
  int wait = wake < 0 ? -1 : static_cast<int>(std::max<int64_t>(0, wake - NowMs()));

  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {SignalNoticeFd(), POLLIN, 0}};
  int ready = poll(fds, 2, wait);
  if (ready < 0 && errno != EINTR) DieOfHangUp();
  if (ready <= 0 || (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) return;
  char bytes[4096];
  ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
  if (got > 0) {
    decoder_.Feed(std::string_view(bytes, static_cast<size_t>(got)), NowMs());
  } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
    DieOfHangUp();
  }
}

bool TTerminalDriver::NextEvent(TEvent& event, int timeoutMs) {
  int64_t deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
  // The terminal is read at least once, even with no time to wait.
  for (bool looked = false;; looked = true) {
    if (TakeEvent(event)) return true;
    if (looked && deadline >= 0 && NowMs() >= deadline) break;
    WaitForInput(deadline);
  }
  event = TEvent{};
  return false;
}

void TTerminalDriver::HandleNotices() {
  TSignalNotices notices = TakeSignalNotices();
  if (notices.stopped) {
    Suspend();  // resumes, and looks at the size, before it returns
  } else if (notices.continued) {
    // Stopped by someone else (SIGSTOP): the shell may have changed the
    // modes and written over the screen.
    Resume();
  } else if (notices.resized) {
    ResizeToTerminal();
  }
}

void TTerminalDriver::Suspend() {
  StopForShell();
  Resume();
}

void TTerminalDriver::Resume() {
  Enter();
  decoder_.Reset();
  ResizeToTerminal();
  Flush();
}

void TTerminalDriver::ResizeToTerminal() {
  TPoint size = TerminalSize();
  winsize kernel{};
  // Only the kernel's size changes while the program runs.
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &kernel) == 0 && kernel.ws_col > 0 && kernel.ws_row > 0) {
    size = {kernel.ws_col, kernel.ws_row};
  }
  if (size.x != columns_ || size.y != rows_) {
    std::vector<TCell> resized(static_cast<size_t>(size.x) * static_cast<size_t>(size.y));
    for (int y = 0; y < std::min(rows_, size.y); ++y) {
      auto from = wanted_.begin() + static_cast<ptrdiff_t>(y) * columns_;
      std::copy(from, from + std::min(columns_, size.x),
                resized.begin() + static_cast<ptrdiff_t>(y) * size.x);
    }
    wanted_ = std::move(resized);
    columns_ = size.x;
    rows_ = size.y;
    writer_.Resize(columns_, rows_);
  }
  // Some terminals rewrap or clear on a resize: paint everything again.
  writer_.Forget();
  notices_.push_back(TEvent::Command(cmScreenResized));
}

/// Why the terminal cannot be used, or empty when it can.
std::string RefusalOf(const char* term, const std::string& termText) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    return FormatText(TrUtf8("its input and output are not a terminal (%s)."), {termText});
  }
  if (!term || !*term) return TrUtf8("TERM is not set.");
  if (std::strcmp(term, "dumb") == 0)
    return FormatText(TrUtf8("%s cannot show a full screen."), {termText});
  if (gInstance) return TrUtf8("the terminal is already in use by this program.");
  switch (LoadTerminfo(term)) {
    case TTerminfoLoad::NoEntry:
      return FormatText(TrUtf8("%s has no terminfo entry."), {termText});
    case TTerminfoLoad::NotFullScreen:
      return FormatText(TrUtf8("%s cannot show a full screen."), {termText});
    case TTerminfoLoad::Loaded:
      break;
  }
  return {};
}

/// Reads the modes and installs the handlers once terminfo is loaded;
/// the reason when that fails.
std::string PrepareTerminal(termios& modes) {
  std::string why;
  if (!SaveTerminalModes(modes)) {
    why = FormatText(TrUtf8("cannot read the terminal's modes (%s)."), {std::strerror(errno)});
  } else if (!InstallSignalHandlers()) {
    why = FormatText(TrUtf8("cannot set up signal handling (%s)."), {std::strerror(errno)});
  }
  if (!why.empty()) UnloadTerminfo();
  return why;
}

}  // namespace

void RestoreTerminal() {
  RestoreNow();
}

std::unique_ptr<TDriver> OpenTerminal(std::string& error) {
  // The characters of the locale, for the glyphs and the keys typed, and
  // its language for the system's error texts; the program formats no
  // numbers, dates or sorted lists by the locale, so the rest of its data
  // is not loaded.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  // The program's name and TERM come from outside: shown escaped.
  const std::string program = VisibleText(program_invocation_short_name);
  const char* term = std::getenv("TERM");
  bool termSet = term && *term;
  std::string termText =
      termSet ? "TERM=" + VisibleText(term) : std::string(TrUtf8("TERM is not set"));
  if (std::string why = RefusalOf(term, termText); !why.empty()) {
    error = FormatText(TrUtf8("%s needs a terminal: %s"), {program, why});
    return nullptr;
  }
  // From here on terminfo answers for this terminal, until the driver ends.
  termios modes{};
  if (std::string why = PrepareTerminal(modes); !why.empty()) {
    error = FormatText(TrUtf8("%s needs a terminal: %s"), {program, why});
    return nullptr;
  }
  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    // std::exit without the driver's destructor still restores the terminal.
    std::atexit(RestoreNow);
    atExitRegistered = true;
  }
  const char* codeset = nl_langinfo(CODESET);
  bool utf8 = codeset && std::strcmp(codeset, "UTF-8") == 0;
  const std::string termName = termSet ? term : "";
  bool reports = !TerminfoString("kmous").empty() || termName.find("xterm") != std::string::npos;
  return std::make_unique<TTerminalDriver>(ProgramModes(modes), utf8, reports);
}
