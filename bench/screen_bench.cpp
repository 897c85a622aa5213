// screen_bench: how many bytes the terminal driver sends for typical screen
// updates on an 80x25 terminal, beside the least that could show them (the
// changed cells' own UTF-8 bytes, without any cursor motion or colour).
//
// The driver runs in a child process on a pseudo-terminal; after each
// update the child writes a marker (an OSC sequence no update contains) and
// the parent counts the bytes between markers.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tv/platform/cp437.h"
#include "tv/platform/terminal_driver.h"

namespace {

constexpr int kWidth = 80;
constexpr int kHeight = 25;
constexpr char kMarker[] = "\x1b]777;screen-bench\x07";
constexpr int kMoves = 20;

// The list view's attributes: black on cyan, the focus bar white on green.
constexpr uint8_t kListNormal = 0x30;
constexpr uint8_t kListFocused = 0x2F;
constexpr int kListTop = 3;
constexpr int kListRows = 19;
constexpr int kListLeft = 2;
constexpr int kListWidth = 76;

using TScreen = std::vector<std::vector<TCell>>;

void Put(TScreen& screen, int x, int y, std::string_view text, uint8_t attr) {
  for (size_t i = 0; i < text.size() && x + static_cast<int>(i) < kWidth; ++i) {
    screen[y][x + i] = {static_cast<uint8_t>(text[i]), attr};
  }
}

/// A desktop with a window holding a three-column list, the focus bar on
/// row `focus` of the list, the way the editor's ion list looks.
TScreen ListScreen(int focus, int firstItem = 0) {
  TScreen screen(kHeight, std::vector<TCell>(kWidth, TCell{0xB0, 0x71}));
  Put(screen, 0, 0, std::string(kWidth, ' '), 0x70);
  Put(screen, 1, 0, "File  Edit  Lists  Help", 0x70);
  Put(screen, 0, kHeight - 1, std::string(kWidth, ' '), 0x70);
  Put(screen, 1, kHeight - 1, "F1 Help  F2 Save  Ins Add  Del Delete  Alt-X Exit", 0x70);
  // The window frame.
  Put(screen, 1, 1, "\xC9" + std::string(kWidth - 4, '\xCD') + "\xBB", 0x3F);
  Put(screen, 30, 1, " Ions ", 0x3F);
  for (int y = 2; y < kHeight - 2; ++y) {
    Put(screen, 1, y, "\xBA", 0x3F);
    Put(screen, kWidth - 2, y, "\xBA", 0x3F);
  }
  Put(screen, 1, kHeight - 2, "\xC8" + std::string(kWidth - 4, '\xCD') + "\xBC", 0x3F);
  Put(screen, kListLeft, 2, " Name                      \xB3 Formula              \xB3 Charge",
      0x3E);
  for (int row = 0; row < kListRows; ++row) {
    int item = firstItem + row;
    char name[32], formula[32], line[128];
    std::snprintf(name, sizeof name, "Ion number %d", item);
    std::snprintf(formula, sizeof formula, "X%dO%d", item % 7, item % 4);
    std::snprintf(line, sizeof line, " %-26s\xB3 %-21s\xB3 %+d", name, formula, item % 5 - 2);
    std::string text = line;
    text.resize(kListWidth, ' ');
    Put(screen, kListLeft, kListTop + row, text, row == focus ? kListFocused : kListNormal);
  }
  return screen;
}

void Show(TDriver& driver, const TScreen& screen) {
  for (int y = 0; y < kHeight; ++y) driver.WriteRow(0, y, screen[y].data(), kWidth);
  driver.Flush();
  (void)!write(STDOUT_FILENO, kMarker, sizeof kMarker - 1);
}

/// The UTF-8 bytes of the cells that differ between two screens (all of
/// `after` when `before` is empty).
size_t ChangedCellBytes(const TScreen& before, const TScreen& after) {
  size_t bytes = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (!before.empty() && before[y][x] == after[y][x]) continue;
      std::string utf8;
      AppendUtf8(utf8, Cp437ToUnicode(after[y][x].ch));
      bytes += utf8.size();
    }
  }
  return bytes;
}

/// The child: draws the scenes in order, each followed by a marker.
[[noreturn]] void RunScenes() {
  std::string error;
  auto driver = OpenTerminal(error);
  if (!driver) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::_Exit(1);
  }
  Show(*driver, ListScreen(0));  // 1: start-up and first paint
  for (int i = 1; i <= kMoves; ++i) Show(*driver, ListScreen(i % kListRows));  // 2: moves
  Show(*driver, ListScreen(kMoves % kListRows, kListRows));                    // 3: next page
  raise(SIGWINCH);  // 4: repaint after a resize
  TEvent event;
  while (driver->NextEvent(event, 0)) {
  }
  Show(*driver, ListScreen(kMoves % kListRows, kListRows));
  TScreen typed = ListScreen(kMoves % kListRows, kListRows);  // 5: one character typed
  typed[kListTop + 2][kListLeft + 1] = {'J', kListNormal};
  Show(*driver, typed);
  driver.reset();
  std::_Exit(0);
}

}  // namespace

int main() {
  winsize size{};
  size.ws_col = kWidth;
  size.ws_row = kHeight;
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) {
    std::perror("forkpty");
    return 1;
  }
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("LINES");
    unsetenv("COLUMNS");
    unsetenv("NO_COLOR");
    RunScenes();
  }

  // Read everything the child writes until the terminal closes.
  std::string output;
  char buffer[65536];
  for (;;) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, 10000) <= 0) break;
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;
    output.append(buffer, static_cast<size_t>(got));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);

  if (std::getenv("SCREEN_BENCH_DUMP")) {
    for (unsigned char c : output) {
      if (c == 0x1b)
        std::fputs("\\e", stdout);
      else if (c < 0x20)
        std::printf("^%c", c + 0x40);
      else
        std::putchar(c);
    }
    std::putchar('\n');
  }
  std::vector<size_t> segments;
  size_t start = 0;
  for (size_t at; (at = output.find(kMarker, start)) != std::string::npos;
       start = at + sizeof kMarker - 1) {
    segments.push_back(at - start);
  }
  if (segments.size() != 1 + kMoves + 1 + 1 + 1) {
    std::fprintf(stderr, "screen_bench: the driver's output was cut short (%zu updates seen)\n",
                 segments.size());
    return 1;
  }

  size_t moveBytes = 0, moveMinimum = 0;
  for (int i = 1; i <= kMoves; ++i) {
    moveBytes += segments[i];
    moveMinimum += ChangedCellBytes(ListScreen((i - 1) % kListRows), ListScreen(i % kListRows));
  }
  TScreen page = ListScreen(kMoves % kListRows, kListRows);
  TScreen typed = page;
  typed[kListTop + 2][kListLeft + 1] = {'J', kListNormal};
  struct {
    const char* name;
    size_t sent;
    size_t minimum;
  } const rows[] = {
      {"start-up and first paint", segments[0], ChangedCellBytes({}, ListScreen(0))},
      {"highlight moves one row (mean of 20)", moveBytes / kMoves, moveMinimum / kMoves},
      {"next page of the list", segments[kMoves + 1],
       ChangedCellBytes(ListScreen(kMoves % kListRows), page)},
      {"full repaint (after a resize)", segments[kMoves + 2], ChangedCellBytes({}, page)},
      {"one character typed", segments[kMoves + 3], ChangedCellBytes(page, typed)},
  };
  std::printf("Screen updates on an 80x25 xterm-256color terminal, UTF-8\n\n");
  std::printf("| update | bytes sent | changed cells' bytes | ratio |\n|---|---:|---:|---:|\n");
  for (const auto& row : rows) {
    std::printf(
        "| %s | %zu | %zu | %.2f |\n", row.name, row.sent, row.minimum,
        row.minimum ? static_cast<double>(row.sent) / static_cast<double>(row.minimum) : 0.0);
  }
  return 0;
}
