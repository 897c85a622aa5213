// The pseudo-terminal, the process and the libvterm screen behind
// TVtermHarness.
#include "tests/e2e/vterm_harness.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <sstream>

#include "tv/platform/cp437.h"

// Runs a program on a pseudo-terminal and keeps a libvterm screen of what it draws, so tests can
// type and then look at cells. Start builds the emulator and forks the program; from then on
// output moves only when Pump runs, which the waiting calls do in a loop. Pump appends the bytes
// to output_, feeds them to the emulator and checks for the program's end, while emulator
// callbacks record modes and send replies back. The reading methods show the state as of the last
// Pump, so a test waits before it looks. VtKeys holds the byte sequences a terminal sends for keys
// and mouse.
extern char** environ;

namespace VtKeys {

// F1 to F4 use the short ESC O form and the rest a numbered one. The numbers have gaps (F5 is 15,
// F6 is 17, F11 is 23), hence a table and not arithmetic. Outside 1 to 12 the result is empty, so
// sending it types nothing.
std::string F(int n) {
  static const char* const keys[] = {"\x1bOP",   "\x1bOQ",   "\x1bOR",   "\x1bOS",
                                     "\x1b[15~", "\x1b[17~", "\x1b[18~", "\x1b[19~",
                                     "\x1b[20~", "\x1b[21~", "\x1b[23~", "\x1b[24~"};
  return n >= 1 && n <= 12 ? keys[n - 1] : "";
}

// The same keys with the modifier parameter 2, which means Shift; F1 to F4 change to the ESC [
// form because only that carries a modifier.
std::string ShiftF(int n) {
  static const char* const keys[] = {"\x1b[1;2P",  "\x1b[1;2Q",  "\x1b[1;2R",  "\x1b[1;2S",
                                     "\x1b[15;2~", "\x1b[17;2~", "\x1b[18;2~", "\x1b[19;2~",
                                     "\x1b[20;2~", "\x1b[21;2~", "\x1b[23;2~", "\x1b[24;2~"};
  return n >= 1 && n <= 12 ? keys[n - 1] : "";
}

// ESC and the letter form one string, so Send hands them over together and they are not taken for
// a separate Esc.
std::string Alt(char c) {
  return std::string("\x1b") + c;
}

// Keeps the low five bits, so 'c' (0x63) and 'C' (0x43) both give 0x03.
std::string Ctrl(char letter) {
  return std::string(1, static_cast<char>(letter & 0x1F));
}

namespace {
// Mouse reports count from 1 and the tests count from 0: Sgr(0, 3, 0, 'M') gives ESC [ < 0 ; 4 ; 1
// M. The final letter alone tells a press (M) from a release (m).
std::string Sgr(int code, int x, int y, char final) {
  return "\x1b[<" + std::to_string(code) + ";" + std::to_string(x + 1) + ";" +
         std::to_string(y + 1) + final;
}
}  // namespace

std::string MousePress(int x, int y, int button) {
  return Sgr(button, x, y, 'M');
}
std::string MouseRelease(int x, int y, int button) {
  return Sgr(button, x, y, 'm');
}
std::string MouseDrag(int x, int y, int button) {
  // 32 is the flag for motion, added to the button that is held down.
  return Sgr(32 + button, x, y, 'M');
}
std::string Wheel(int x, int y, bool up) {
  return Sgr(up ? 64 : 65, x, y, 'M');
}
std::string Paste(std::string_view utf8) {
  return "\x1b[200~" + std::string(utf8) + "\x1b[201~";
}

}  // namespace VtKeys

namespace {

// The monotonic clock keeps deadlines right when the system time is changed during a test.
int64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Gives the palette index, -1 for the terminal's default colour, or -2 for a direct RGB colour.
// The default is tested first because such a colour also carries an ordinary value.
int ColorIndex(const VTermColor& color, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&color)) return color.indexed.idx;
  return -2;
}

// The descriptor does not block, so a full terminal buffer shows as EAGAIN; the loop then waits up
// to 100 ms for room and tries again. Any other error drops the rest without a word to the caller.
void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd out{fd, POLLOUT, 0};
        poll(&out, 1, 100);
        continue;
      }
      return;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

}  // namespace

// Static functions with the plain signatures libvterm calls; user is the harness pointer that
// Start registers.
struct TVtermCallbacks {
  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* harness = static_cast<TVtermHarness*>(user);
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE:
        harness->cursorVisible_ = value->boolean;
        break;
      case VTERM_PROP_ALTSCREEN:
        harness->altScreen_ = value->boolean;
        break;
      case VTERM_PROP_MOUSE:
        harness->mouseMode_ = value->number;
        break;
      default:
        break;
    }
    return 1;
  }
  // The terminal's answers to the program's queries go back to it.
  static void Output(const char* bytes, size_t length, void* user) {
    auto* harness = static_cast<TVtermHarness*>(user);
    if (harness->master_ >= 0) WriteAll(harness->master_, std::string_view(bytes, length));
  }
};

namespace {
// The slots go by position: the fourth is the terminal property callback. The rest stay null
// because cells are read from the screen on demand, not tracked by damage.
const VTermScreenCallbacks kScreenCallbacks = {
    nullptr, nullptr, nullptr, TVtermCallbacks::SetTermProp, nullptr, nullptr, nullptr, nullptr,
};
}  // namespace

TVtermHarness::TVtermHarness() = default;

// A program still running is killed and waited for, so that no test leaves a process or a zombie
// behind.
TVtermHarness::~TVtermHarness() {
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    Reap(true);
  }
  if (master_ >= 0) close(master_);
  if (stderrPipe_ >= 0) close(stderrPipe_);
  if (vt_) vterm_free(vt_);
}

bool TVtermHarness::Start(const TOptions& options, std::string& error) {
  if (pid_ > 0) {
    error = "the harness already runs a program";
    return false;
  }
  columns_ = options.columns;
  rows_ = options.rows;
  linkBytesPerSecond_ = options.linkBytesPerSecond;
  linkFreeAtUs_ = 0;
  // libvterm takes rows before columns, the reverse of the order used by Resize and the options.
  vt_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, TVtermCallbacks::Output, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen_, 1);
  // Set before the reset, so that properties the reset announces already reach the harness.
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  vterm_screen_reset(screen_, 1);

  // The environment: ours, less what would make the result depend on the
  // machine, plus the defaults and the test's own.
  std::set<std::string> removed = {"LINES",  "COLUMNS",  "NO_COLOR", "ESCDELAY", "TERM",
                                   "LC_ALL", "LANGUAGE", "TMUX",     "STY"};
  removed.insert(options.unset.begin(), options.unset.end());
  std::vector<std::pair<std::string, std::string>> added = {{"TERM", "xterm-256color"},
                                                            {"LC_ALL", "C.UTF-8"}};
  // A test's variable replaces both the default and the inherited one, so no name appears twice.
  // The unset list is applied after this and wins even over a variable the test gave.
  for (const auto& variable : options.environment) {
    std::erase_if(added, [&](const auto& a) { return a.first == variable.first; });
    added.push_back(variable);
    removed.insert(variable.first);
  }
  for (const auto& name : options.unset) {
    std::erase_if(added, [&](const auto& a) { return a.first == name; });
  }
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    std::string text = *entry;
    if (!removed.count(text.substr(0, text.find('=')))) environment.push_back(text);
  }
  for (const auto& [name, value] : added) environment.push_back(name + "=" + value);

  std::vector<std::string> argv = {options.program};
  argv.insert(argv.end(), options.args.begin(), options.args.end());
  // Everything the child needs is made before the fork: after it only
  // async-signal-safe calls are allowed.
  std::vector<char*> argvPointers, envPointers;
  // These pointers lead into argv and environment, so neither vector nor its strings may change
  // from here until the fork.
  for (auto& a : argv) argvPointers.push_back(a.data());
  argvPointers.push_back(nullptr);
  for (auto& e : environment) envPointers.push_back(e.data());
  envPointers.push_back(nullptr);

  int errPipe[2] = {-1, -1};
  // Close-on-exec removes the child's spare copies at execve. The copy dup2 makes on standard
  // error does not inherit the flag and stays open for the program.
  if (options.separateStderr && pipe2(errPipe, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns_);
  size.ws_row = static_cast<unsigned short>(rows_);
  // The child gets the terminal as its standard input, output and error, already at the right
  // size, so its first size query is correct.
  pid_t pid = forkpty(&master_, nullptr, nullptr, &size);
  if (pid < 0) {
    error = std::string("cannot make a pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  if (pid == 0) {
    if (errPipe[1] >= 0) dup2(errPipe[1], STDERR_FILENO);
    if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) {
      const char message[] = "cannot enter the working directory\n";
      (void)!write(STDERR_FILENO, message, sizeof message - 1);
      // _exit, not exit: the child is a copy of the test runner and must not run its exit handlers
      // or flush its buffers.
      _exit(127);
    }
    // The test runner may ignore signals; the program must not inherit that.
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGTSTP}) signal(s, SIG_DFL);
    execve(argvPointers[0], argvPointers.data(), envPointers.data());
    const char message[] = "cannot execute the program\n";
    (void)!write(STDERR_FILENO, message, sizeof message - 1);
    _exit(127);
  }
  pid_ = pid;
  // While the parent held the writing end, the pipe would never report its end.
  if (errPipe[1] >= 0) close(errPipe[1]);
  stderrPipe_ = errPipe[0];
  // Without blocking, a read or write that finds nothing to do returns at once, and the timeouts
  // stay with poll and the deadlines.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  if (stderrPipe_ >= 0) fcntl(stderrPipe_, F_SETFL, fcntl(stderrPipe_, F_GETFL) | O_NONBLOCK);
  return true;
}

void TVtermHarness::Send(std::string_view bytes) {
  if (master_ >= 0) WriteAll(master_, bytes);
}

// Gives up at the deadline, unlike Send, and returns false then, though part of the bytes may
// already have gone. Between tries it pumps for at most 20 ms.
bool TVtermHarness::SendWithin(std::string_view bytes, int timeoutMs) {
  const int64_t end = NowMs() + timeoutMs;
  while (!bytes.empty()) {
    if (master_ < 0) return false;
    const ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
      continue;
    }
    if (written < 0 && errno != EAGAIN && errno != EINTR) return false;
    const int64_t now = NowMs();
    if (now >= end) return false;
    // The program may be waiting for its own output to be read before it
    // reads more input.
    Pump(static_cast<int>(std::min<int64_t>(end - now, 20)));
  }
  return true;
}

void TVtermHarness::Click(int x, int y, int button) {
  Send(VtKeys::MousePress(x, y, button) + VtKeys::MouseRelease(x, y, button));
}

// The pause lets the program decide that the ESC stands alone, before a following key could turn
// it into the start of a sequence.
void TVtermHarness::SendEsc() {
  Send(VtKeys::Esc);
  Settle(150);
}

// Always takes the full time; Pump may return early when output arrives, so it is called again
// with what is left.
void TVtermHarness::Settle(int ms) {
  int64_t end = NowMs() + ms;
  for (int64_t now = NowMs(); now < end; now = NowMs()) Pump(static_cast<int>(end - now));
}

// One step: waits at most timeoutMs, then takes at most one block from the terminal and one from
// the error pipe. A return does not mean that all output has been read.
void TVtermHarness::Pump(int timeoutMs) {
  pollfd fds[2] = {{master_, POLLIN, 0}, {stderrPipe_, POLLIN, 0}};
  int count = stderrPipe_ >= 0 ? 2 : 1;
  if (master_ < 0) {
    Reap(false);
    return;
  }
  int linkWaitMs = 0;
  size_t allowance = LinkAllowance(linkWaitMs);
  if (allowance == 0) {
    // The link is busy: the terminal's end is not read until it is free.
    fds[0].fd = -1;
    // Wakes when the link comes free, if that is sooner than the caller's timeout.
    timeoutMs = std::min(timeoutMs, linkWaitMs);
  }
  int ready = poll(fds, static_cast<nfds_t>(count), std::max(timeoutMs, 0));
  if (ready > 0) {
    char buffer[8192];
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      ssize_t got = read(master_, buffer, std::min(sizeof buffer, allowance));
      if (got > 0) {
        output_.append(buffer, static_cast<size_t>(got));
        lastOutputMs_ = NowMs();
        if (linkBytesPerSecond_ > 0) {
          int64_t sent = static_cast<int64_t>(got) * 1000000 / linkBytesPerSecond_;
          // The block occupies the link for its size over the speed: 19 bytes at 960 per second
          // take 19791 µs. Starting from the later of now and the old end means an idle link saves
          // up no credit.
          linkFreeAtUs_ = std::max(linkFreeAtUs_, lastOutputMs_ * 1000) + sent;
        }
        // The emulator may call back from inside this call, changing the mode fields or writing a
        // reply to master_.
        vterm_input_write(vt_, buffer, static_cast<size_t>(got));
      } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
        // EIO: every holder of the terminal's other end is gone.
        close(master_);
        master_ = -1;
      }
    }
    if (count == 2 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
      ssize_t got = read(stderrPipe_, buffer, sizeof buffer);
      if (got > 0) {
        stderr_.append(buffer, static_cast<size_t>(got));
      } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
        close(stderrPipe_);
        stderrPipe_ = -1;
      }
    }
  }
  Reap(false);
}

size_t TVtermHarness::LinkAllowance(int& waitMs) const {
  if (linkBytesPerSecond_ <= 0) return SIZE_MAX;
  int64_t now = NowMs() * 1000;
  if (now < linkFreeAtUs_) {
    // Rounds up to whole milliseconds: 19791 µs left gives 20. Rounding down could give a wait of
    // 0 and make the caller spin.
    waitMs = static_cast<int>((linkFreeAtUs_ - now + 999) / 1000);
    return 0;
  }
  // A fiftieth of a second's worth, 19 bytes at 960 per second, so output arrives in small steps.
  // At least 1, since Pump takes 0 to mean that the link is busy.
  return static_cast<size_t>(std::max(linkBytesPerSecond_ / 50, 1));
}

// An exit status can be collected only once, so it is kept in status_ and later calls return at
// once.
void TVtermHarness::Reap(bool wait) {
  if (pid_ <= 0 || exited_) return;
  int status = 0;
  pid_t done = waitpid(pid_, &status, wait ? 0 : WNOHANG);
  if (done == pid_ && (WIFEXITED(status) || WIFSIGNALED(status))) {
    exited_ = true;
    status_ = status;
  }
}

// The condition is tested before the deadline, so it gets one last look after the final Pump. The
// 20 ms cap lets a condition that depends on the process ending be noticed even when no output
// wakes poll.
bool TVtermHarness::WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  int64_t end = NowMs() + timeoutMs;
  for (;;) {
    if (condition()) return true;
    int64_t now = NowMs();
    if (now >= end) return false;
    Pump(static_cast<int>(std::min<int64_t>(end - now, 20)));
  }
}

std::string TVtermHarness::Words() const {
  std::istringstream text(Text());
  std::string word, words;
  while (text >> word) {
    bool letters = false;
    // Drops pieces without a letter or digit, such as frame lines and arrows. A word with an
    // umlaut stays because of its other letters.
    for (unsigned char c : word) letters = letters || std::isalnum(c);
    if (letters) words += (words.empty() ? "" : " ") + word;
  }
  return words;
}

bool TVtermHarness::WaitForText(std::string_view utf8, int timeoutMs) {
  return WaitFor([&] { return Contains(utf8); }, timeoutMs);
}

bool TVtermHarness::WaitForWords(std::string_view words, int timeoutMs) {
  return WaitFor([&] { return Words().find(words) != std::string::npos; }, timeoutMs);
}

// Also true at once if the words were never shown, so a test first waits for them to appear.
bool TVtermHarness::WaitForWordsGone(std::string_view words, int timeoutMs) {
  return WaitFor([&] { return Words().find(words) == std::string::npos; }, timeoutMs);
}

// Both halves are needed: the process can be collected while its last output still waits in the
// terminal, and Pump closes master_ only once reading reaches the end.
bool TVtermHarness::WaitForExit(int timeoutMs) {
  // Ended, and the terminal read to its end (or at least the error pipe closed).
  return WaitFor([&] { return exited_ && master_ < 0; }, timeoutMs);
}

// Empty cells become spaces, so a row keeps its full width and a text can be matched together with
// the blanks around it. Outside the screen the result is empty.
std::string TVtermHarness::Row(int y) const {
  std::string text;
  if (!screen_ || y < 0 || y >= rows_) return text;
  for (int x = 0; x < columns_; ++x) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell);
    if (cell.chars[0] == 0) {
      text += ' ';
      continue;
    }
    for (int k = 0; k < VTERM_MAX_CHARS_PER_CELL && cell.chars[k]; ++k)
      AppendUtf8(text, cell.chars[k]);
    // A wide character fills two cells; the second is skipped so that it adds no stray character.
    if (cell.width == 2) ++x;
  }
  return text;
}

std::string TVtermHarness::Text() const {
  std::string text;
  for (int y = 0; y < rows_; ++y) {
    if (y) text += '\n';
    text += Row(y);
  }
  return text;
}

// Searches each row by itself, so a text that runs over a line end is not found; WaitForWords
// covers that case.
bool TVtermHarness::Contains(std::string_view utf8) const {
  for (int y = 0; y < rows_; ++y) {
    if (Row(y).find(utf8) != std::string::npos) return true;
  }
  return false;
}

TVtermCell TVtermHarness::Cell(int x, int y) const {
  TVtermCell result;
  if (!screen_ || x < 0 || y < 0 || x >= columns_ || y >= rows_) return result;
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell);
  if (cell.chars[0] == 0) {
    result.text.push_back(' ');
  } else {
    for (int k = 0; k < VTERM_MAX_CHARS_PER_CELL && cell.chars[k]; ++k)
      AppendUtf8(result.text, cell.chars[k]);
  }
  result.fg = ColorIndex(cell.fg, true);
  result.bg = ColorIndex(cell.bg, false);
  result.bold = cell.attrs.bold;
  result.underline = cell.attrs.underline != 0;
  result.reverse = cell.attrs.reverse;
  return result;
}

// Column first, then row, matching the x, y order of Cell.
std::pair<int, int> TVtermHarness::Cursor() const {
  VTermPos pos{0, 0};
  if (vt_) vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return {pos.col, pos.row};
}

// Reads the whole recorded output and lets the later of the last "on" and last "off" decide. A
// mode never switched on counts as off.
bool TVtermHarness::PrivateModeSet(int mode) const {
  std::string on = "\x1b[?" + std::to_string(mode) + "h";
  std::string off = "\x1b[?" + std::to_string(mode) + "l";
  size_t lastOn = output_.rfind(on);
  size_t lastOff = output_.rfind(off);
  if (lastOn == std::string::npos) return false;
  return lastOff == std::string::npos || lastOn > lastOff;
}

void TVtermHarness::Resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  // The emulator changes size before the program is told, so the redraw that follows lands on a
  // screen of the new size.
  vterm_set_size(vt_, rows, columns);
  if (master_ >= 0) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    // Setting the size makes the kernel send SIGWINCH to the terminal's foreground processes.
    ioctl(master_, TIOCSWINSZ, &size);
  }
}

void TVtermHarness::Signal(int signal) {
  // Once the process has been collected, its number may belong to another one, so nothing is sent.
  if (pid_ > 0 && !exited_) kill(pid_, signal);
}

// Gives -1 while the program runs and also when a signal ended it; TermSignal tells the two apart.
int TVtermHarness::ExitCode() const {
  return exited_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

int TVtermHarness::TermSignal() const {
  return exited_ && WIFSIGNALED(status_) ? WTERMSIG(status_) : 0;
}
