// The ncursesw terminal driver. ncurses draws (it knows what the terminal
// already shows and sends only the difference); input is read from the
// terminal directly and decoded by TInputDecoder, which understands
// bracketed paste and SGR mouse reports that curses does not.
#include "tv/platform/terminal_driver.h"

#include <curses.h>
#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>
#include <wchar.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "tv/platform/cp437.h"
#include "tv/platform/input_decoder.h"
// terminfo names its capabilities by macros with ordinary words.
#undef buttons
#undef columns
#undef lines
#undef bell
#undef tab
#undef newline

namespace {

// Mouse reports (press and release, drag, SGR coordinates) and bracketed
// paste, turned on and off by private modes of the xterm family.
constexpr char kReportsOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b[?2004h";
constexpr char kReportsOff[] = "\x1b[?2004l\x1b[?1006l\x1b[?1002l\x1b[?1000l";
constexpr int kDefaultEscDelayMs = 50;

// ---- What the signal handlers use: plain data, filled in before any of
// the handlers can run, read with nothing but async-signal-safe calls. ----

volatile sig_atomic_t gActive = 0;
char gRestoreBytes[1024];
size_t gRestoreLength = 0;
struct termios gOriginalModes;
int gSignalPipe[2] = {-1, -1};

constexpr int kDeadlySignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                  SIGBUS, SIGILL,  SIGFPE, SIGABRT};
constexpr int kNoticeSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};
struct sigaction gPreviousActions[NSIG];
alignas(16) char gSignalStack[64 * 1024];

void WriteAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    ssize_t written = write(fd, data, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += written;
    length -= static_cast<size_t>(written);
  }
}

void RestoreNow() {
  if (!gActive) return;
  gActive = 0;
  int savedErrno = errno;
  WriteAll(STDOUT_FILENO, gRestoreBytes, gRestoreLength);
  tcsetattr(STDOUT_FILENO, TCSANOW, &gOriginalModes);
  errno = savedErrno;
}

// The handler is installed with SA_RESETHAND | SA_NODEFER, so raising the
// signal again ends the program the way the signal would have.
void OnDeadlySignal(int signal) {
  RestoreNow();
  raise(signal);
}

// Resizes, stops and continues are handled in NextEvent, outside the
// handler, where ncurses may be called.
void OnNoticeSignal(int signal) {
  int savedErrno = errno;
  auto byte = static_cast<unsigned char>(signal);
  if (gSignalPipe[1] >= 0) (void)!write(gSignalPipe[1], &byte, 1);
  errno = savedErrno;
}

void InstallHandlers() {
  stack_t stack{};
  stack.ss_sp = gSignalStack;
  stack.ss_size = sizeof gSignalStack;
  sigaltstack(&stack, nullptr);  // a stack overflow must still restore the terminal
  for (int signal : kDeadlySignals) {
    struct sigaction action {};
    action.sa_handler = OnDeadlySignal;
    action.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(signal, nullptr, &gPreviousActions[signal]);
    // A program started to ignore hang-ups or interrupts keeps ignoring them.
    if (gPreviousActions[signal].sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
  for (int signal : kNoticeSignals) {
    struct sigaction action {};
    action.sa_handler = OnNoticeSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, &gPreviousActions[signal]);
  }
}

void UninstallHandlers() {
  for (int signal : kDeadlySignals) sigaction(signal, &gPreviousActions[signal], nullptr);
  for (int signal : kNoticeSignals) sigaction(signal, &gPreviousActions[signal], nullptr);
}

bool IsString(const char* capability) {
  // terminfo answers (char*)-1 for a name that is not a string capability.
  return capability != nullptr &&
         capability != reinterpret_cast<const char*>(-1);  // NOLINT(performance-no-int-to-ptr)
}

/// A terminfo string without its padding ("$<5>"), which only tputs knows.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  std::string out;
  if (!IsString(value)) return out;
  for (const char* p = value; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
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

/// The curses colour of a colour number of the original screen.
short CursesColor(int dosColor) {
  static constexpr short colors[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                      COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  return colors[dosColor & 7];
}

// clang-format off
chtype AcsCharacter(TAcsGlyph glyph) {
  switch (glyph) {
    case TAcsGlyph::ULCorner: return ACS_ULCORNER;
    case TAcsGlyph::URCorner: return ACS_URCORNER;
    case TAcsGlyph::LLCorner: return ACS_LLCORNER;
    case TAcsGlyph::LRCorner: return ACS_LRCORNER;
    case TAcsGlyph::LTee: return ACS_LTEE;
    case TAcsGlyph::RTee: return ACS_RTEE;
    case TAcsGlyph::BTee: return ACS_BTEE;
    case TAcsGlyph::TTee: return ACS_TTEE;
    case TAcsGlyph::HLine: return ACS_HLINE;
    case TAcsGlyph::VLine: return ACS_VLINE;
    case TAcsGlyph::Plus: return ACS_PLUS;
    case TAcsGlyph::Board: return ACS_BOARD;
    case TAcsGlyph::CheckerBoard: return ACS_CKBOARD;
    case TAcsGlyph::Block: return ACS_BLOCK;
    case TAcsGlyph::Bullet: return ACS_BULLET;
    case TAcsGlyph::Diamond: return ACS_DIAMOND;
    case TAcsGlyph::Degree: return ACS_DEGREE;
    case TAcsGlyph::PlusMinus: return ACS_PLMINUS;
    case TAcsGlyph::LArrow: return ACS_LARROW;
    case TAcsGlyph::RArrow: return ACS_RARROW;
    case TAcsGlyph::UArrow: return ACS_UARROW;
    case TAcsGlyph::DArrow: return ACS_DARROW;
    case TAcsGlyph::LessEqual: return ACS_LEQUAL;
    case TAcsGlyph::GreaterEqual: return ACS_GEQUAL;
    case TAcsGlyph::Pi: return ACS_PI;
    case TAcsGlyph::Sterling: return ACS_STERLING;
    case TAcsGlyph::None: break;
  }
  return 0;
}
// clang-format on

class TTerminalDriver;
TTerminalDriver* gInstance = nullptr;

class TTerminalDriver final : public TDriver {
 public:
  TTerminalDriver(SCREEN* screen, bool utf8, bool reports);
  ~TTerminalDriver() override;
  TTerminalDriver(const TTerminalDriver&) = delete;
  TTerminalDriver& operator=(const TTerminalDriver&) = delete;

  TPoint Size() const override { return {COLS, LINES}; }
  bool HasColors() const override { return colors_; }
  void WriteRow(int x, int y, const TCell* cells, int count) override;
  void SetCursor(TPoint where, TCursorShape shape) override;
  void Flush() override;
  bool NextEvent(TEvent& event, int timeoutMs) override;

 private:
  void SetUpColors();
  void SetUpGlyphs();
  void SetUpKeys();
  void SetUpRestoreBytes();
  void HandleNotices();
  void Suspend();
  void Resume();
  void ResizeToTerminal();
  void HangUp();

  SCREEN* screen_;
  bool utf8_;
  bool reports_;
  bool colors_ = false;
  std::array<wchar_t, 256> glyph_{};
  std::array<attr_t, 256> glyphAttr_{};  // A_ALTCHARSET for line drawing without Unicode
  std::array<attr_t, 256> attr_{};
  std::array<short, 256> pair_{};
  std::vector<cchar_t> row_;
  TInputDecoder decoder_;
  std::deque<TEvent> notices_;
  TPoint cursor_;
  TCursorShape shape_ = TCursorShape::Hidden;
  int cursorState_ = -1;  // what curs_set was last given
};

TTerminalDriver::TTerminalDriver(SCREEN* screen, bool utf8, bool reports)
    : screen_(screen),
      utf8_(utf8),
      reports_(reports),
      decoder_({.escDelayMs = EscDelayFromEnvironment(), .utf8 = utf8}) {
  raw();  // Ctrl+C, Ctrl+S and Ctrl+Q are keys; Ctrl+Z is handled here
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // Eight clean bits in: done here, as meta() would also switch xterm to
  // sending Alt as the eighth bit, and Alt must stay an Esc prefix.
  termios modes{};
  if (tcgetattr(STDOUT_FILENO, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(ISTRIP);
    modes.c_cflag = (modes.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
    tcsetattr(STDOUT_FILENO, TCSANOW, &modes);
    def_prog_mode();
  }
  typeahead(-1);  // never hold back output because input is waiting
  leaveok(stdscr, TRUE);
  SetUpColors();
  SetUpGlyphs();
  SetUpKeys();
  SetUpRestoreBytes();

  gActive = 1;
  erase();
  curs_set(0);
  cursorState_ = 0;
  wnoutrefresh(stdscr);
  doupdate();
  if (reports_) WriteAll(STDOUT_FILENO, kReportsOn, sizeof kReportsOn - 1);
  gInstance = this;
}

TTerminalDriver::~TTerminalDriver() {
  RestoreNow();
  delscreen(screen_);
  UninstallHandlers();
  close(gSignalPipe[0]);
  close(gSignalPipe[1]);
  gSignalPipe[0] = gSignalPipe[1] = -1;
  gInstance = nullptr;
}

void TTerminalDriver::SetUpColors() {
  const char* noColor = std::getenv("NO_COLOR");
  bool wanted = !(noColor && *noColor);
  if (wanted && has_colors() && start_color() == OK && COLORS >= 8 && COLOR_PAIRS >= 64) {
    colors_ = true;
    bool sixteen = COLORS >= 16 && COLOR_PAIRS >= 129;
    if (sixteen) {
      // Every cell names its colours, so pair 0 may stay the terminal's
      // own: ncurses then needs no colours to get back to it after each
      // update.
      use_default_colors();
      for (int attr = 0; attr < 256; ++attr) {
        int fg = attr & 0x0F;
        int bg = (attr >> 4) & 0x07;  // the blink bit does not blink here
        pair_[attr] = static_cast<short>(1 + bg * 16 + fg);
        attr_[attr] = A_NORMAL;
      }
      for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < 16; ++fg) {
          init_pair(static_cast<short>(1 + bg * 16 + fg),
                    static_cast<short>(CursesColor(fg) + (fg & 8)), CursesColor(bg));
        }
      }
      return;
    }
    // Eight colours often come with only 64 pairs, pair 0 among them, whose
    // colours cannot be set by init_pair: it becomes grey on black (the
    // usual text) and black on black takes grey on black's number.
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    auto pairOf = [](int fg, int bg) {
      int index = bg * 8 + fg;
      return static_cast<short>(index == 7 ? 0 : index == 0 ? 7 : index);
    };
    for (int attr = 0; attr < 256; ++attr) {
      int fg = attr & 0x0F;
      pair_[attr] = pairOf(fg & 7, (attr >> 4) & 0x07);
      attr_[attr] = (fg & 8) ? A_BOLD : A_NORMAL;
    }
    for (int bg = 0; bg < 8; ++bg) {
      for (int fg = 0; fg < 8; ++fg) {
        if (short pair = pairOf(fg, bg)) init_pair(pair, CursesColor(fg), CursesColor(bg));
      }
    }
    return;
  }
  // The monochrome screen: a background means reverse video (highlights),
  // dark grey dim (what cannot be chosen), another bright foreground bold,
  // and blue on black (the old underline) underline.
  for (int attr = 0; attr < 256; ++attr) {
    int fg = attr & 0x0F;
    int bg = (attr >> 4) & 0x07;
    attr_t a = A_NORMAL;
    if (bg != 0) a |= A_REVERSE;
    if (fg == 8) {
      a |= A_DIM;
    } else if (fg & 8) {
      a |= A_BOLD;
    }
    if (bg == 0 && (fg & 7) == 1) a |= A_UNDERLINE;
    attr_[attr] = a;
    pair_[attr] = 0;
  }
}

void TTerminalDriver::SetUpGlyphs() {
  for (int byte = 0; byte < 256; ++byte) {
    auto b = static_cast<uint8_t>(byte);
    glyph_[b] = static_cast<wchar_t>(Cp437ToAscii(b));
    glyphAttr_[b] = A_NORMAL;
    if (utf8_) {
      auto ch = static_cast<wchar_t>(Cp437ToUnicode(b));
      // A glyph the locale does not know as one column would break the
      // layout; it falls back to ASCII.
      if (wcwidth(ch) == 1) glyph_[b] = ch;
    } else if (chtype acs = AcsCharacter(Cp437ToAcs(b))) {
      glyph_[b] = static_cast<wchar_t>(acs & A_CHARTEXT);
      glyphAttr_[b] = acs & A_ATTRIBUTES;
    }
  }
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
    std::string sequence = Capability(key.name);
    // Single bytes are controls or characters; leave them to the decoder.
    if (sequence.size() > 1 && sequence[0] == '\x1b') decoder_.AddKey(sequence, key.key);
  }
  std::string backTab = Capability("kcbt");
  if (backTab.size() > 1) decoder_.AddKey(backTab, kbShiftTab, kbShiftState);
}

void TTerminalDriver::SetUpRestoreBytes() {
  std::string bytes;
  if (reports_) bytes += kReportsOff;
  bytes += Capability("sgr0");
  bytes += Capability("cnorm");
  std::string leave = Capability("rmcup");
  // Without an alternate screen, wipe the program's picture instead.
  bytes += leave.empty() ? Capability("clear") : leave;
  gRestoreLength = std::min(bytes.size(), sizeof gRestoreBytes);
  std::memcpy(gRestoreBytes, bytes.data(), gRestoreLength);
}

void TTerminalDriver::WriteRow(int x, int y, const TCell* cells, int count) {
  if (y < 0 || y >= LINES) return;
  int first = std::max(x, 0);
  int last = std::min(x + count, COLS);
  if (first >= last) return;
  row_.resize(static_cast<size_t>(last - first));
  for (int column = first; column < last; ++column) {
    const TCell& cell = cells[column - x];
    wchar_t text[2] = {glyph_[cell.ch], L'\0'};
    setcchar(&row_[static_cast<size_t>(column - first)], text,
             attr_[cell.attr] | glyphAttr_[cell.ch], pair_[cell.attr], nullptr);
  }
  // The n-string call neither wraps nor scrolls, even in the last cell.
  mvwadd_wchnstr(stdscr, y, first, row_.data(), last - first);
}

void TTerminalDriver::SetCursor(TPoint where, TCursorShape shape) {
  cursor_ = where;
  shape_ = shape;
}

void TTerminalDriver::Flush() {
  bool visible = shape_ != TCursorShape::Hidden && cursor_.x >= 0 && cursor_.y >= 0 &&
                 cursor_.x < COLS && cursor_.y < LINES;
  int state = !visible ? 0 : shape_ == TCursorShape::Block ? 2 : 1;
  if (state != cursorState_) {
    if (curs_set(state) == ERR && state == 2) curs_set(1);
    cursorState_ = state;
    leaveok(stdscr, visible ? FALSE : TRUE);
  }
  if (visible) wmove(stdscr, cursor_.y, cursor_.x);
  wnoutrefresh(stdscr);
  doupdate();
}

bool TTerminalDriver::NextEvent(TEvent& event, int timeoutMs) {
  int64_t deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
  bool looked = false;  // the terminal is read at least once, even with no time to wait
  for (;;) {
    HandleNotices();
    if (!notices_.empty()) {
      event = notices_.front();
      notices_.pop_front();
      return true;
    }
    decoder_.Tick(NowMs());
    if (decoder_.Next(event)) {
      if (event.what != evKeyDown || event.keyDown.keyCode != kbCtrlZ) return true;
      Suspend();
      continue;  // the resume has queued a notice
    }
    int64_t now = NowMs();
    if (deadline >= 0 && now >= deadline && looked) {
      event = TEvent{};
      return false;
    }
    looked = true;
    int64_t wake = deadline;
    int64_t due = decoder_.NextDeadline();
    if (due >= 0 && (wake < 0 || due < wake)) wake = due;
    int wait = wake < 0 ? -1 : static_cast<int>(std::max<int64_t>(0, wake - now));

    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {gSignalPipe[0], POLLIN, 0}};
    int ready = poll(fds, 2, wait);
    if (ready < 0) {
      if (errno == EINTR) continue;
      HangUp();
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char bytes[4096];
      ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
      if (got > 0) {
        decoder_.Feed(std::string_view(bytes, static_cast<size_t>(got)), NowMs());
      } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        HangUp();
      }
    }
  }
}

void TTerminalDriver::HandleNotices() {
  unsigned char signals[64];
  bool resized = false, stopped = false, continued = false;
  ssize_t got;
  while ((got = read(gSignalPipe[0], signals, sizeof signals)) > 0) {
    for (ssize_t i = 0; i < got; ++i) {
      resized |= signals[i] == SIGWINCH;
      stopped |= signals[i] == SIGTSTP;
      continued |= signals[i] == SIGCONT;
    }
  }
  if (stopped) {
    Suspend();  // resumes, and looks at the size, before it returns
  } else if (continued) {
    // Stopped by someone else (SIGSTOP): the shell may have changed the
    // modes and written over the screen.
    Resume();
  } else if (resized) {
    ResizeToTerminal();
  }
}

void TTerminalDriver::Suspend() {
  WriteAll(STDOUT_FILENO, kReportsOff, reports_ ? sizeof kReportsOff - 1 : 0);
  endwin();
  struct sigaction ours {
  }, standard{};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(SIGTSTP, &standard, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);  // the program stops here until `fg`
  sigaction(SIGTSTP, &ours, nullptr);
  // The continue signal is answered right here.
  unsigned char drained[64];
  while (read(gSignalPipe[0], drained, sizeof drained) > 0) {
  }
  Resume();
}

void TTerminalDriver::Resume() {
  reset_prog_mode();
  if (reports_) WriteAll(STDOUT_FILENO, kReportsOn, sizeof kReportsOn - 1);
  decoder_.Reset();
  // Force the cursor state out again: the shell showed the cursor.
  curs_set(1);
  cursorState_ = -1;
  ResizeToTerminal();
  clearok(curscr, TRUE);
  Flush();
}

void TTerminalDriver::ResizeToTerminal() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0 &&
      (size.ws_col != COLS || size.ws_row != LINES)) {
    resizeterm(size.ws_row, size.ws_col);
  }
  // Some terminals rewrap or clear on a resize: paint everything again.
  clearok(curscr, TRUE);
  notices_.push_back(TEvent::Command(cmScreenResized));
}

void TTerminalDriver::HangUp() {
  // The terminal is gone: end as a hang-up signal would.
  RestoreNow();
  signal(SIGHUP, SIG_DFL);
  raise(SIGHUP);
  _exit(128 + SIGHUP);
}

}  // namespace

void RestoreTerminal() {
  RestoreNow();
}

std::unique_ptr<TDriver> OpenTerminal(std::string& error) {
  std::setlocale(LC_ALL, "");
  const char* program = program_invocation_short_name;
  std::string prefix = std::string(program) + " needs a terminal: ";
  const char* term = std::getenv("TERM");
  bool termSet = term && *term;
  std::string termText = termSet ? "TERM=" + std::string(term) : std::string("TERM is not set");

  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = prefix + "its input and output are not a terminal (" + termText + ").";
    return nullptr;
  }
  if (!termSet) {
    error = prefix + "TERM is not set.";
    return nullptr;
  }
  if (std::strcmp(term, "dumb") == 0) {
    error = prefix + termText + " cannot show a full screen.";
    return nullptr;
  }
  if (gInstance) {
    error = prefix + "the terminal is already in use by this program.";
    return nullptr;
  }
  int status = 0;
  if (setupterm(term, STDOUT_FILENO, &status) != OK) {
    error = prefix + termText + " has no terminfo entry.";
    return nullptr;
  }
  bool fullScreen = IsString(tigetstr("cup")) && tigetflag("hc") <= 0;
  del_curterm(cur_term);
  if (!fullScreen) {
    error = prefix + termText + " cannot show a full screen.";
    return nullptr;
  }
  if (tcgetattr(STDOUT_FILENO, &gOriginalModes) != 0) {
    error = prefix + "cannot read the terminal's modes (" + std::strerror(errno) + ").";
    return nullptr;
  }
  if (pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = prefix + "cannot set up signal handling (" + std::strerror(errno) + ").";
    return nullptr;
  }
  // Our handlers go in first, so ncurses leaves the signals to us.
  InstallHandlers();
  SCREEN* screen = newterm(term, stdout, stdin);
  if (!screen) {
    UninstallHandlers();
    close(gSignalPipe[0]);
    close(gSignalPipe[1]);
    gSignalPipe[0] = gSignalPipe[1] = -1;
    error = prefix + termText + " could not be set up.";
    return nullptr;
  }
  set_term(screen);
  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    // std::exit without the driver's destructor still restores the terminal.
    std::atexit(RestoreNow);
    atExitRegistered = true;
  }
  const char* codeset = nl_langinfo(CODESET);
  bool utf8 = codeset && std::strcmp(codeset, "UTF-8") == 0;
  const char* kmous = tigetstr("kmous");
  bool reports = (IsString(kmous) && *kmous) || std::strstr(term, "xterm") != nullptr;
  return std::make_unique<TTerminalDriver>(screen, utf8, reports);
}
