// The terminal driver. terminfo (through ncursesw) says how this terminal
// moves the cursor, sets colours and erases; the driver keeps a copy of
// what the terminal shows and writes each update itself: only the cells
// that changed, the shortest motion terminfo offers, only the part of a
// colour that changed, and no attribute reset until the program leaves.
// (curses' own update re-sends both colours on every change and resets the
// attributes at the end of every update.) Input is read from the terminal
// directly and decoded by TInputDecoder, which understands bracketed paste
// and SGR mouse reports that curses does not.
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
#include <optional>
#include <string>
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

/// A parameterised terminfo string with its parameters filled in; empty
/// when the terminal has no such capability.
std::string Param(const std::string& capability, int first, int second = 0) {
  if (capability.empty()) return {};
  const char* text = tiparm(capability.c_str(), first, second);
  return text ? std::string(text) : std::string();
}

/// `count` copies of a one-step motion, or nothing when that is no
/// shorter than the usual forms can be.
std::string Repeat(const std::string& step, int count) {
  if (step.empty() || count > 4) return {};
  std::string out;
  for (int i = 0; i < count; ++i) out += step;
  return out;
}

/// Whether `text` is one select-graphic-rendition sequence, ESC [ digits
/// and semicolons m, which can share its ESC [ with its neighbours.
bool IsPlainSgr(std::string_view text) {
  if (text.size() < 3 || text[0] != '\x1b' || text[1] != '[' || text.back() != 'm') return false;
  return std::all_of(text.begin() + 2, text.end() - 1,
                     [](char c) { return (c >= '0' && c <= '9') || c == ';'; });
}

// What the terminal needs to be told about a cell besides its character.
constexpr uint8_t kBold = 1;
constexpr uint8_t kDim = 2;
constexpr uint8_t kReverse = 4;
constexpr uint8_t kUnderline = 8;

struct TPen {
  int16_t fg = -1;  // terminal colour number; -1 the terminal's own
  int16_t bg = -1;
  uint8_t modes = 0;  // kBold, kDim, kReverse, kUnderline
  bool acs = false;   // drawn from the alternate character set
  friend bool operator==(const TPen&, const TPen&) = default;
};

/// A cell's character as the bytes sent for it.
struct TGlyph {
  std::array<char, 4> bytes{};
  uint8_t length = 0;
  bool acs = false;
  std::string_view Text() const { return {bytes.data(), length}; }
};

/// The colour number of a colour of the original screen.
int16_t AnsiColor(int dosColor) {
  static constexpr int16_t colors[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                        COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  return colors[dosColor & 7];
}

/// The VT100 graphics character of a line-drawing glyph (its name in
/// terminfo's acsc), and what stands in for it where the terminal has none.
struct TAcsCode {
  char code;
  char fallback;
};

// clang-format off
TAcsCode AcsCode(TAcsGlyph glyph) {
  switch (glyph) {
    case TAcsGlyph::ULCorner: return {'l', '+'};
    case TAcsGlyph::URCorner: return {'k', '+'};
    case TAcsGlyph::LLCorner: return {'m', '+'};
    case TAcsGlyph::LRCorner: return {'j', '+'};
    case TAcsGlyph::LTee: return {'t', '+'};
    case TAcsGlyph::RTee: return {'u', '+'};
    case TAcsGlyph::BTee: return {'v', '+'};
    case TAcsGlyph::TTee: return {'w', '+'};
    case TAcsGlyph::HLine: return {'q', '-'};
    case TAcsGlyph::VLine: return {'x', '|'};
    case TAcsGlyph::Plus: return {'n', '+'};
    case TAcsGlyph::Board: return {'h', '#'};
    case TAcsGlyph::CheckerBoard: return {'a', ':'};
    case TAcsGlyph::Block: return {'0', '#'};
    case TAcsGlyph::Bullet: return {'~', 'o'};
    case TAcsGlyph::Diamond: return {'`', '+'};
    case TAcsGlyph::Degree: return {'f', '\''};
    case TAcsGlyph::PlusMinus: return {'g', '#'};
    case TAcsGlyph::LArrow: return {',', '<'};
    case TAcsGlyph::RArrow: return {'+', '>'};
    case TAcsGlyph::UArrow: return {'-', '^'};
    case TAcsGlyph::DArrow: return {'.', 'v'};
    case TAcsGlyph::LessEqual: return {'y', '<'};
    case TAcsGlyph::GreaterEqual: return {'z', '>'};
    case TAcsGlyph::Pi: return {'{', '*'};
    case TAcsGlyph::Sterling: return {'}', 'f'};
    case TAcsGlyph::None: break;
  }
  return {0, 0};
}
// clang-format on

/// The terminfo strings the update is written with, padding removed.
struct TCapabilities {
  std::string cup, el, cuf, cuf1, cub, cub1, cuu, cuu1, cud, cud1, hpa, vpa, cr;
  std::string repeatRest;  // rep after its character: ESC [ count-1 b on xterm
  std::string sgr0, setaf, setab, bold, dim, rev, smul, smacs, rmacs, enacs;
  std::string ich, ich1, smir, rmir;  // to put a character into the last cell
  std::string civis, cnorm, cvvis, smcup, clear;
  bool autoMargins = false;
  bool newlineGlitch = false;  // xenl: the last column can be written
  bool eraseInColour = false;  // bce: erasing fills with the current background
  bool moveInModes = false;    // msgr: moving keeps reverse and underline intact
  bool sgr0EndsAcs = false;

  void Read() {
    cup = Capability("cup");
    el = Capability("el");
    cuf = Capability("cuf");
    cuf1 = Capability("cuf1");
    cub = Capability("cub");
    cub1 = Capability("cub1");
    cuu = Capability("cuu");
    cuu1 = Capability("cuu1");
    cud = Capability("cud");
    cud1 = Capability("cud1");
    hpa = Capability("hpa");
    vpa = Capability("vpa");
    cr = Capability("cr");
    std::string rep = Capability("rep");
    // Only rep as ESC [ n b, the standard repetition of the last character
    // printed, can follow a character of more than one byte.
    if (rep.rfind("%p1%c\x1b[", 0) == 0 && rep.back() == 'b') repeatRest = rep.substr(5);
    sgr0 = Capability("sgr0");
    setaf = Capability("setaf");
    setab = Capability("setab");
    bold = Capability("bold");
    dim = Capability("dim");
    rev = Capability("rev");
    smul = Capability("smul");
    smacs = Capability("smacs");
    rmacs = Capability("rmacs");
    enacs = Capability("enacs");
    ich = Capability("ich");
    ich1 = Capability("ich1");
    smir = Capability("smir");
    rmir = Capability("rmir");
    civis = Capability("civis");
    cnorm = Capability("cnorm");
    cvvis = Capability("cvvis");
    smcup = Capability("smcup");
    clear = Capability("clear");
    autoMargins = tigetflag("am") > 0;
    newlineGlitch = tigetflag("xenl") > 0;
    eraseInColour = tigetflag("bce") > 0;
    moveInModes = tigetflag("msgr") > 0;
    sgr0EndsAcs = !rmacs.empty() && sgr0.find(rmacs) != std::string::npos;
  }
};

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
  void SetUpColors();
  void SetUpGlyphs();
  void SetUpKeys();
  void SetUpRestoreBytes();
  void Enter();
  void ForgetScreen();
  void DrawRow(int y);
  void PutLastCell(int y);
  void MoveTo(int x, int y);
  void SetPen(const TPen& want);
  TPen PenOf(const TCell& cell) const {
    TPen pen = pen_[cell.attr];
    pen.acs = glyph_[cell.ch].acs;
    return pen;
  }
  void HandleNotices();
  void Suspend();
  void Resume();
  void ResizeToTerminal();
  void HangUp();

  TCapabilities caps_;
  termios programModes_;
  bool utf8_;
  bool reports_;
  bool colors_ = false;
  std::array<TGlyph, 256> glyph_{};
  std::array<TPen, 256> pen_{};
  TInputDecoder decoder_;
  std::deque<TEvent> notices_;

  // The screen: what the program asked for and what the terminal shows.
  int columns_ = 0;
  int rows_ = 0;
  std::vector<TCell> wanted_;
  std::vector<TCell> shown_;
  std::vector<bool> rowKnown_;  // false: the terminal's row is not known, send it all
  std::string out_;             // the update being put together

  // The terminal's state as the update leaves it.
  TPen shownPen_;
  bool penKnown_ = false;
  bool acsKnown_ = false;
  int cursorX_ = -1;  // -1: not known, the next motion is absolute
  int cursorY_ = -1;

  TPoint cursor_;
  TCursorShape shape_ = TCursorShape::Hidden;
  int cursorState_ = -1;  // 0 hidden, 1 normal, 2 very visible; -1 not known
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
  if (result.x <= 0) result.x = std::max(tigetnum("cols"), 0);
  if (result.y <= 0) result.y = std::max(tigetnum("lines"), 0);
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
    : programModes_(programModes),
      utf8_(utf8),
      reports_(reports),
      decoder_({.escDelayMs = EscDelayFromEnvironment(), .utf8 = utf8}) {
  caps_.Read();
  SetUpColors();
  SetUpGlyphs();
  SetUpKeys();
  SetUpRestoreBytes();
  TPoint size = TerminalSize();
  columns_ = size.x;
  rows_ = size.y;
  wanted_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), TCell{});
  shown_ = wanted_;
  Enter();
  gInstance = this;
}

TTerminalDriver::~TTerminalDriver() {
  RestoreNow();
  del_curterm(cur_term);
  UninstallHandlers();
  close(gSignalPipe[0]);
  close(gSignalPipe[1]);
  gSignalPipe[0] = gSignalPipe[1] = -1;
  gInstance = nullptr;
}

void TTerminalDriver::SetUpColors() {
  const char* noColor = std::getenv("NO_COLOR");
  bool wanted = !(noColor && *noColor);
  int colors = tigetnum("colors");
  int pairs = tigetnum("pairs");
  if (wanted && !caps_.setaf.empty() && !caps_.setab.empty() && colors >= 8 && pairs >= 64) {
    colors_ = true;
    bool sixteen = colors >= 16 && pairs >= 129;
    for (int attr = 0; attr < 256; ++attr) {
      int fg = attr & 0x0F;
      TPen& pen = pen_[attr];
      pen.bg = AnsiColor((attr >> 4) & 0x07);  // the blink bit does not blink here
      if (sixteen) {
        pen.fg = static_cast<int16_t>(AnsiColor(fg) + (fg & 8));
      } else {
        // Eight colours: a bright foreground is the dark one in bold.
        pen.fg = AnsiColor(fg);
        pen.modes = (fg & 8) ? kBold : 0;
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
    uint8_t modes = 0;
    if (bg != 0) modes |= kReverse;
    if (fg == 8) {
      modes |= kDim;
    } else if (fg & 8) {
      modes |= kBold;
    }
    if (bg == 0 && (fg & 7) == 1) modes |= kUnderline;
    pen_[attr] = TPen{.modes = modes};
  }
}

void TTerminalDriver::SetUpGlyphs() {
  std::string acsc = Capability("acsc");
  bool haveAcs = !caps_.smacs.empty();
  for (int byte = 0; byte < 256; ++byte) {
    auto b = static_cast<uint8_t>(byte);
    std::string text(1, Cp437ToAscii(b));
    bool acs = false;
    if (utf8_) {
      auto ch = static_cast<wchar_t>(Cp437ToUnicode(b));
      // A glyph the locale does not know as one column would break the
      // layout; it falls back to ASCII.
      if (wcwidth(ch) == 1) {
        text.clear();
        AppendUtf8(text, Cp437ToUnicode(b));
      }
    } else if (TAcsCode code = AcsCode(Cp437ToAcs(b)); code.code != 0) {
      text.assign(1, code.fallback);
      for (size_t i = 0; haveAcs && i + 1 < acsc.size(); i += 2) {
        if (acsc[i] == code.code) {
          text.assign(1, acsc[i + 1]);
          acs = true;
          break;
        }
      }
    }
    TGlyph& glyph = glyph_[b];
    glyph.length = static_cast<uint8_t>(std::min(text.size(), glyph.bytes.size()));
    std::memcpy(glyph.bytes.data(), text.data(), glyph.length);
    glyph.acs = acs;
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
  bytes += caps_.sgr0;
  bytes += caps_.cnorm;
  std::string leave = Capability("rmcup");
  // Without an alternate screen, wipe the program's picture instead.
  bytes += leave.empty() ? caps_.clear : leave;
  gRestoreLength = std::min(bytes.size(), sizeof gRestoreBytes);
  std::memcpy(gRestoreBytes, bytes.data(), gRestoreLength);
}

/// Takes the terminal over (again): the program's modes, the alternate
/// screen, a clear screen in the default rendition and a hidden cursor.
void TTerminalDriver::Enter() {
  tcsetattr(STDOUT_FILENO, TCSANOW, &programModes_);
  gActive = 1;
  std::string bytes = caps_.smcup + caps_.enacs + caps_.sgr0 + caps_.clear + caps_.civis;
  if (reports_) bytes += kReportsOn;
  WriteAll(STDOUT_FILENO, bytes.data(), bytes.size());
  ForgetScreen();
  penKnown_ = true;  // just reset
  shownPen_ = TPen{};
  acsKnown_ = caps_.sgr0EndsAcs;
  cursorState_ = 0;
}

/// Nothing the terminal shows is known any more: the next update sends it all.
void TTerminalDriver::ForgetScreen() {
  rowKnown_.assign(static_cast<size_t>(rows_), false);
  penKnown_ = false;
  acsKnown_ = false;
  cursorX_ = cursorY_ = -1;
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

void TTerminalDriver::SetPen(const TPen& want) {
  if (penKnown_ && acsKnown_ && shownPen_ == want) return;
  TPen now = shownPen_;
  bool acsKnown = acsKnown_;
  // A mode can only be turned off, and a colour only given back to the
  // terminal, by resetting everything.
  bool reset = !penKnown_ || (now.modes & ~want.modes) != 0 || (want.fg < 0 && now.fg >= 0) ||
               (want.bg < 0 && now.bg >= 0);
  size_t sgrAt = std::string::npos;  // where a plain SGR sequence ends the output
  auto add = [&](const std::string& piece) {
    if (piece.empty()) return;
    if (sgrAt != std::string::npos && IsPlainSgr(piece)) {
      // ESC[1m ESC[34m ESC[47m become ESC[1;34;47m.
      std::string_view params(piece.data() + 2, piece.size() - 3);
      out_.pop_back();
      if (out_.size() == sgrAt + 2) out_ += '0';  // ESC[m resets: its parameter is 0
      out_ += ';';
      out_ += params.empty() ? std::string_view("0") : params;
      out_ += 'm';
      return;
    }
    out_ += piece;
    // Does the output now end with a plain SGR sequence?
    size_t start = out_.rfind("\x1b[");
    sgrAt = start != std::string::npos && IsPlainSgr(std::string_view(out_).substr(start))
                ? start
                : std::string::npos;
  };
  if (reset) {
    add(caps_.sgr0);
    now = TPen{};
    acsKnown = caps_.sgr0EndsAcs;
  }
  uint8_t on = want.modes & ~now.modes;
  if (on & kBold) add(caps_.bold);
  if (on & kDim) add(caps_.dim);
  if (on & kReverse) add(caps_.rev);
  if (on & kUnderline) add(caps_.smul);
  if (want.fg >= 0 && want.fg != now.fg) add(Param(caps_.setaf, want.fg));
  if (want.bg >= 0 && want.bg != now.bg) add(Param(caps_.setab, want.bg));
  if (!acsKnown || want.acs != now.acs) out_ += want.acs ? caps_.smacs : caps_.rmacs;
  shownPen_ = want;
  penKnown_ = true;
  acsKnown_ = true;
}

void TTerminalDriver::MoveTo(int x, int y) {
  if (cursorX_ == x && cursorY_ == y) return;
  if (!caps_.moveInModes && penKnown_ && shownPen_.modes != 0) {
    // This terminal may smear reverse video or underline along a motion.
    out_ += caps_.sgr0;
    penKnown_ = false;
  }
  std::string best = Param(caps_.cup, y, x);
  auto consider = [&](std::string candidate) {
    if (!candidate.empty() && candidate.size() < best.size()) best = std::move(candidate);
  };
  if (cursorX_ >= 0 && cursorY_ >= 0) {
    int dx = x - cursorX_;
    int dy = y - cursorY_;
    // The shortest way along the row and the shortest way up or down; a
    // motion that changes both joins the two.
    std::optional<std::string> horizontal, vertical;
    auto shorter = [](std::optional<std::string>& held, std::string candidate) {
      if (!candidate.empty() && (!held || candidate.size() < held->size()))
        held = std::move(candidate);
    };
    if (dx == 0) {
      horizontal = std::string();
    } else {
      shorter(horizontal, dx > 0 ? Param(caps_.cuf, dx) : Param(caps_.cub, -dx));
      shorter(horizontal, dx > 0 ? Repeat(caps_.cuf1, dx) : Repeat(caps_.cub1, -dx));
      shorter(horizontal, Param(caps_.hpa, x));
      if (!caps_.cr.empty())
        shorter(horizontal, x == 0 ? caps_.cr : caps_.cr + Param(caps_.cuf, x));
    }
    if (dy == 0) {
      vertical = std::string();
    } else {
      // cud1 may be a line feed: safe, as the output modes add no carriage return.
      shorter(vertical, dy > 0 ? Param(caps_.cud, dy) : Param(caps_.cuu, -dy));
      shorter(vertical, dy > 0 ? Repeat(caps_.cud1, dy) : Repeat(caps_.cuu1, -dy));
      shorter(vertical, Param(caps_.vpa, y));
    }
    if (horizontal && vertical) consider(*vertical + *horizontal);
  }
  out_ += best;
  cursorX_ = x;
  cursorY_ = y;
}

void TTerminalDriver::DrawRow(int y) {
  size_t rowStart = static_cast<size_t>(y) * static_cast<size_t>(columns_);
  const TCell* want = wanted_.data() + rowStart;
  TCell* shown = shown_.data() + rowStart;
  bool known = rowKnown_[static_cast<size_t>(y)];
  if (known && std::equal(want, want + columns_, shown)) return;
  auto changed = [&](int x) { return !known || want[x] != shown[x]; };

  // A row that ends in blanks of one colour may end with erase-to-end-of-line
  // (in colour only where the terminal erases with the current background).
  int eraseFrom = columns_;
  const TCell last = want[columns_ - 1];
  TPen lastPen = PenOf(last);
  bool erasable = !caps_.el.empty() && glyph_[last.ch].Text() == " " && !lastPen.acs &&
                  (caps_.eraseInColour || (lastPen.fg < 0 && lastPen.bg < 0 && lastPen.modes == 0));
  if (erasable) {
    int from = columns_;
    while (from > 0 && want[from - 1] == last) --from;
    int changedBlanks = 0;
    for (int x = from; x < columns_; ++x) changedBlanks += changed(x) ? 1 : 0;
    if (changedBlanks > static_cast<int>(caps_.el.size())) eraseFrom = from;
  }
  // Without xenl, writing the last cell of the screen would scroll it.
  int end = eraseFrom;
  if (y == rows_ - 1 && caps_.autoMargins && !caps_.newlineGlitch && end == columns_) --end;

  for (int x = 0; x < end;) {
    if (!changed(x)) {
      ++x;
      continue;
    }
    // Cells on the way that are already right, in the current colours, may
    // cost less to write again than a motion over them.
    if (cursorY_ == y && cursorX_ >= 0 && cursorX_ < x && penKnown_ && acsKnown_) {
      size_t gapBytes = 0;
      bool same = true;
      for (int g = cursorX_; g < x && same; ++g) {
        same = PenOf(want[g]) == shownPen_;
        gapBytes += glyph_[want[g].ch].length;
      }
      if (same && gapBytes <= Param(caps_.cuf, x - cursorX_).size()) {
        for (int g = cursorX_; g < x; ++g) out_ += glyph_[want[g].ch].Text();
        cursorX_ = x;
      }
    }
    MoveTo(x, y);
    const TCell cell = want[x];
    const TGlyph& glyph = glyph_[cell.ch];
    SetPen(PenOf(cell));
    out_ += glyph.Text();
    int run = 1;
    // A run is the character once and then the repetition of the character
    // before it (ECMA-48's REP). Only a plain one-byte character is
    // repeated: terminals and multiplexers that take REP at all (tmux
    // among them) repeat no other, and a line drawing character in the
    // alternate set may not count as the last one printed.
    if (!caps_.repeatRest.empty() && glyph.length == 1 && !glyph.acs) {
      while (x + run < end && want[x + run] == cell && changed(x + run)) ++run;
      std::string repeat = run > 1 ? Param(caps_.repeatRest, 0, run) : std::string();
      if (run > 1 && repeat.size() < static_cast<size_t>(glyph.length) * (run - 1)) {
        out_ += repeat;
      } else {
        run = 1;
      }
    }
    x += run;
    cursorX_ = x;
    // After the last column the cursor waits to wrap: where it is depends on
    // the terminal, so the next motion is absolute.
    if (cursorX_ >= columns_) cursorX_ = cursorY_ = -1;
  }
  if (end < eraseFrom && changed(end)) PutLastCell(y);
  if (eraseFrom < columns_) {
    MoveTo(eraseFrom, y);
    SetPen(lastPen);
    out_ += caps_.el;
  }
  std::copy(want, want + columns_, shown);
  rowKnown_[static_cast<size_t>(y)] = true;
}

/// The last cell of the screen on a terminal that would scroll when it is
/// written: its character goes one cell to the left and is pushed into
/// place by inserting the character that belongs there.
void TTerminalDriver::PutLastCell(int y) {
  const TCell* want = wanted_.data() + static_cast<size_t>(y) * static_cast<size_t>(columns_);
  int x = columns_ - 2;
  bool insert = !caps_.ich.empty() || !caps_.ich1.empty() || !caps_.smir.empty();
  if (x < 0 || !insert) return;
  MoveTo(x, y);
  SetPen(PenOf(want[x + 1]));
  out_ += glyph_[want[x + 1].ch].Text();
  cursorX_ = x + 1;
  MoveTo(x, y);
  SetPen(PenOf(want[x]));
  if (!caps_.ich.empty() || !caps_.ich1.empty()) {
    out_ += caps_.ich.empty() ? caps_.ich1 : Param(caps_.ich, 1);
    out_ += glyph_[want[x].ch].Text();
  } else {
    out_ += caps_.smir;
    out_ += glyph_[want[x].ch].Text();
    out_ += caps_.rmir;
  }
  cursorX_ = cursorY_ = -1;
}

void TTerminalDriver::Flush() {
  bool visible = shape_ != TCursorShape::Hidden && cursor_.x >= 0 && cursor_.y >= 0 &&
                 cursor_.x < columns_ && cursor_.y < rows_;
  int state = !visible ? 0 : shape_ == TCursorShape::Block && !caps_.cvvis.empty() ? 2 : 1;
  out_.clear();
  // The cursor hides before the drawing, so that it does not flicker along.
  if (state == 0 && cursorState_ != 0) out_ += caps_.civis;
  for (int y = 0; y < rows_; ++y) DrawRow(y);
  if (visible) {
    MoveTo(cursor_.x, cursor_.y);
    if (state != cursorState_) out_ += state == 2 ? caps_.cvvis : caps_.cnorm;
  }
  cursorState_ = state;
  WriteAll(STDOUT_FILENO, out_.data(), out_.size());
  if (out_.capacity() > 64 * 1024) std::string().swap(out_);  // a full repaint's buffer goes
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
  RestoreNow();  // the shell gets its screen and modes back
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
    shown_.assign(wanted_.size(), TCell{});
    columns_ = size.x;
    rows_ = size.y;
  }
  // Some terminals rewrap or clear on a resize: paint everything again.
  ForgetScreen();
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
  // From here on terminfo answers for this terminal, until the driver ends.
  bool fullScreen = IsString(tigetstr("cup")) && tigetflag("hc") <= 0;
  if (!fullScreen) {
    del_curterm(cur_term);
    error = prefix + termText + " cannot show a full screen.";
    return nullptr;
  }
  if (tcgetattr(STDOUT_FILENO, &gOriginalModes) != 0) {
    del_curterm(cur_term);
    error = prefix + "cannot read the terminal's modes (" + std::strerror(errno) + ").";
    return nullptr;
  }
  if (pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    del_curterm(cur_term);
    error = prefix + "cannot set up signal handling (" + std::strerror(errno) + ").";
    return nullptr;
  }
  InstallHandlers();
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
  return std::make_unique<TTerminalDriver>(ProgramModes(gOriginalModes), utf8, reports);
}
