// The real programs in a pseudo-terminal read by a real terminal emulator
// (libvterm), at 80x25 with TERM=xterm-256color in a UTF-8 locale:
//
//  - the bytes clubed and tvdemo send for single updates, against the floor
//    of the changed cells' own UTF-8 bytes plus one cursor motion and the
//    colour changes those cells need;
//  - the time to the first frame and the peak memory (VmHWM) of clubed at
//    its greeting, beside nano and `dialog --msgbox` in the same run,
//    interleaved, medians of --runs runs (11 unless told);
//  - the time to the first frame and to a redraw after a resize over a
//    slow link (960 bytes a second), beside nano in the same rounds;
//  - the largest data file in clubed (load, Ok-save, Alt-X, peak memory)
//    beside nano on a text of the same size and a plain save of the same
//    bytes, `clubtool json`, `show` and `csv` beside `cat`, and `clubtool
//    import` beside the editor's Ok-save.
//
// Run from the build folder's parent: build/bench/terminal_bench. nano and
// dialog are looked for on PATH; without them their lines say so.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/largest_club_file.h"
#include "tests/e2e/vterm_harness.h"

namespace {

namespace fs = std::filesystem;

constexpr char kBuild[] = CLUBED_BUILD_DIR;
constexpr char kSource[] = CLUBED_SOURCE_DIR;

/// What the terminal shows, cell by cell.
struct TShot {
  int columns = 0;
  int rows = 0;
  std::vector<TVtermCell> cells;
};

TShot Shoot(const TVtermHarness& term) {
  TShot shot{term.Columns(), term.Rows(), {}};
  for (int y = 0; y < shot.rows; ++y) {
    for (int x = 0; x < shot.columns; ++x) shot.cells.push_back(term.Cell(x, y));
  }
  return shot;
}

bool SameCell(const TVtermCell& a, const TVtermCell& b) {
  return a.text == b.text && a.fg == b.fg && a.bg == b.bg && a.bold == b.bold &&
         a.underline == b.underline && a.reverse == b.reverse;
}

/// The parameters of the SGR sequence that gets from `from` to `to`; all of
/// them when `from` is null.
std::vector<std::string> SgrParts(const TVtermCell* from, const TVtermCell& to) {
  std::vector<std::string> parts;
  auto colour = [](int c, bool fg) {
    if (c < 0) return std::string(fg ? "39" : "49");
    if (c < 8) return std::to_string((fg ? 30 : 40) + c);
    if (c < 16) return std::to_string((fg ? 90 : 100) + c - 8);
    return std::string(fg ? "38;5;" : "48;5;") + std::to_string(c);
  };
  if (!from || from->fg != to.fg) parts.push_back(colour(to.fg, true));
  if (!from || from->bg != to.bg) parts.push_back(colour(to.bg, false));
  if (from ? from->bold != to.bold : to.bold) parts.emplace_back(to.bold ? "1" : "22");
  if (from ? from->underline != to.underline : to.underline)
    parts.emplace_back(to.underline ? "4" : "24");
  if (from ? from->reverse != to.reverse : to.reverse) parts.emplace_back(to.reverse ? "7" : "27");
  return parts;
}

struct TFloor {
  size_t changedCells = 0;
  size_t bytes = 0;    // the changed cells' text, one motion, their colour changes
  size_t motions = 0;  // the least the moves from one run of changed cells to the next cost
};

size_t Digits(int n) {
  return std::to_string(n).size();
}

/// The least a move along a row from column `from` to `to` costs: none, a
/// carriage return to the first column, ESC [ n C or D (a backspace for one
/// to the left), or ESC [ column G.
size_t HorizontalBytes(int from, int to) {
  if (from == to) return 0;
  size_t least = 3 + Digits(to + 1);
  if (to == 0) least = 1;
  const int by = std::abs(to - from);
  least = std::min(least, to < from && by == 1 ? size_t{1} : 2 + (by > 1 ? Digits(by) : 0) + 1);
  return least;
}

/// The least the cursor's move from cell `at` to cell `to` costs on this
/// terminal, or the rewriting of the cells between, in the same row, where
/// that is less (their own bytes, their colours taken as they stand).
size_t MotionBytes(const TShot& shot, int at, int to) {
  const int columns = shot.columns;
  const int row = at / columns, column = at % columns;
  const int toRow = to / columns, toColumn = to % columns;
  if (row == toRow) {
    size_t rewrite = 0;
    for (int i = at; i < to; ++i) rewrite += shot.cells[static_cast<size_t>(i)].text.size();
    return std::min(rewrite, HorizontalBytes(column, toColumn));
  }
  // Down by line feeds (one byte a row), or straight there.
  const size_t cup = 4 + Digits(toRow + 1) + Digits(toColumn + 1);
  const size_t horizontal = HorizontalBytes(column, toColumn);
  const size_t vertical = 3 + Digits(toRow + 1) + horizontal;
  const size_t down = toRow > row ? static_cast<size_t>(toRow - row) + horizontal : cup;
  return std::min({cup, down, vertical});
}

/// The bytes of ESC [ n b, which repeats the last character n times.
size_t RepeatBytes(size_t times) {
  return 3 + std::to_string(times).size();
}

/// The least an update from `before` to `after` can cost on a terminal that
/// repeats characters: every changed cell's own bytes, one cursor motion to
/// the first of them, one SGR sequence wherever the colours change from one
/// changed cell to the next (the first one sets them all), and a run of
/// equal changed cells side by side in a row as the first of them and a
/// repetition, where that is shorter.
TFloor FloorOf(const TShot& before, const TShot& after) {
  TFloor floor;
  bool sameSize = before.columns == after.columns && before.rows == after.rows;
  auto changed = [&](int i) {
    return !sameSize ||
           !SameCell(before.cells[static_cast<size_t>(i)], after.cells[static_cast<size_t>(i)]);
  };
  const TVtermCell* previous = nullptr;
  int cursor = -1;  // where the cursor stands after the changed cells so far
  const int count = static_cast<int>(after.cells.size());
  for (int i = 0; i < count; ++i) {
    if (!changed(i)) continue;
    const TVtermCell& cell = after.cells[static_cast<size_t>(i)];
    if (floor.changedCells == 0) {
      floor.bytes += ("\x1b[" + std::to_string(i / after.columns + 1) + ";" +
                      std::to_string(i % after.columns + 1) + "H")
                         .size();
    }
    std::vector<std::string> parts = SgrParts(previous, cell);
    if (!parts.empty()) {
      floor.bytes += 3 + parts.size() - 1;  // ESC [ ... m and the semicolons
      for (const auto& part : parts) floor.bytes += part.size();
    }
    // The run of equal changed cells that follow in the same row.
    int run = 1;
    while (i + run < count && (i + run) % after.columns != 0 && changed(i + run) &&
           SameCell(after.cells[static_cast<size_t>(i + run)], cell)) {
      ++run;
    }
    size_t rest = static_cast<size_t>(run - 1) * cell.text.size();
    floor.bytes += cell.text.size() + (run > 1 ? std::min(rest, RepeatBytes(run - 1)) : 0);
    if (cursor >= 0 && cursor != i) floor.motions += MotionBytes(after, cursor, i);
    floor.changedCells += static_cast<size_t>(run);
    previous = &cell;
    i += run - 1;
    // Past the last column the cursor stays in it.
    cursor = (i + 1) % after.columns == 0 ? i : i + 1;
  }
  return floor;
}

/// Reads the terminal until the program has sent nothing for a while.
void Quiet(TVtermHarness& term) {
  size_t seen = term.Output().size();
  for (int i = 0; i < 200; ++i) {
    term.Settle(120);
    if (term.Output().size() == seen) return;
    seen = term.Output().size();
  }
}

/// A folder of its own with ED.REZ and, when given, a CLUB.DTA.
struct TWorkFolder {
  fs::path path;
  explicit TWorkFolder(const std::string& name) {
    path = fs::temp_directory_path() / (name + "." + std::to_string(getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
    fs::copy_file(fs::path(kBuild) / "ED.REZ", path / "ED.REZ");
  }
  ~TWorkFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  TWorkFolder(const TWorkFolder&) = delete;
  TWorkFolder& operator=(const TWorkFolder&) = delete;
};

bool WriteBytes(const fs::path& to, const std::string& bytes) {
  std::ofstream out(to, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool MakeSampleDataFile(const fs::path& to) {
  std::string command = std::string(kBuild) + "/clubtool build " + kSource + "/samples/club.json " +
                        to.string() + " >/dev/null";
  return std::system(command.c_str()) == 0;
}

/// The peak resident memory of a running process, in KiB, or -1.
long PeakKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

std::optional<std::string> OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    fs::path candidate = fs::path(folder) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return std::nullopt;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

/// The least and the most of `values`, as " (least–most)" in `format`.
std::string Spread(const std::vector<double>& values, const char* format) {
  if (values.empty()) return "";
  char least[32], most[32];
  std::snprintf(least, sizeof least, format, *std::min_element(values.begin(), values.end()));
  std::snprintf(most, sizeof most, format, *std::max_element(values.begin(), values.end()));
  return std::string(" (") + least + "–" + most + ")";
}

// ---- Bytes per update ----

void PrintBytes(const std::string& program, const std::string& step, size_t sent,
                const TFloor& floor) {
  const size_t moving = floor.bytes + floor.motions;
  std::printf("| %s | %s | %zu | %zu | %zu | %.2f× | %zu | %.2f× |\n", program.c_str(),
              step.c_str(), sent, floor.changedCells, floor.bytes,
              floor.bytes ? static_cast<double>(sent) / static_cast<double>(floor.bytes) : 0.0,
              moving, moving ? static_cast<double>(sent) / static_cast<double>(moving) : 0.0);
}

/// Measures one update: the bytes the program sends for `act`, and the floor.
void Measure(TVtermHarness& term, const std::string& program, const std::string& step,
             const std::function<void()>& act) {
  Quiet(term);
  TShot before = Shoot(term);
  size_t start = term.Output().size();
  act();
  // The update has begun once the screen differs; it has ended once the
  // program is quiet.
  term.WaitFor([&] { return FloorOf(before, Shoot(term)).changedCells > 0; }, 10000);
  Quiet(term);
  if (std::getenv("TERMINAL_BENCH_SHOW")) {
    std::string bytes = term.Output().substr(start);
    for (char& c : bytes) c = c == '\x1b' ? '~' : c;
    std::printf("%s\n", bytes.c_str());
  }
  PrintBytes(program, step, term.Output().size() - start, FloorOf(before, Shoot(term)));
}

/// A resize: the terminal keeps what it showed in the new size's top left
/// corner, which is what the floor compares with.
void MeasureResize(TVtermHarness& term, const std::string& program) {
  Quiet(term);
  size_t start = term.Output().size();
  term.Resize(100, 30);
  TShot kept = Shoot(term);
  term.WaitFor([&] { return term.Output().size() > start; }, 10000);
  Quiet(term);
  TShot after = Shoot(term);
  size_t sent = term.Output().size() - start;
  PrintBytes(program, "resize to 100×30", sent, FloorOf(kept, after));
  PrintBytes(program, "resize to 100×30, against every cell", sent, FloorOf(TShot{}, after));
}

bool StartProgram(TVtermHarness& term, const std::string& program, const fs::path& folder,
                  std::vector<std::string> args = {}) {
  TVtermHarness::TOptions options;
  options.program = program;
  options.args = std::move(args);
  options.workingDirectory = folder.string();
  std::string error;
  if (!term.Start(options, error)) {
    std::printf("cannot start %s: %s\n", program.c_str(), error.c_str());
    return false;
  }
  return true;
}

/// The list editor of the largest file's first comments: End and Home,
/// Ctrl-PgDn and Ctrl-PgUp, each against its floor.
void BytesInTheLargestList() {
  TWorkFolder folder("terminal_bench_largest_list");
  const std::string bytes = bench::ClubFileBytes(MaxCollectionSize);
  if (bytes.empty() || !WriteBytes(folder.path / "CLUB.DTA", bytes)) return;
  TVtermHarness term;
  if (!StartProgram(term, std::string(kBuild) + "/clubed", folder.path) ||
      !term.WaitForText("Welcome", 20000)) {
    return;
  }
  Quiet(term);
  term.Send(VtKeys::Enter);
  Quiet(term);
  term.Send(VtKeys::F(2));
  if (!term.WaitForText("List to edit", 20000)) return;
  Quiet(term);
  term.Send(VtKeys::Enter);
  if (!term.WaitFor([&] { return !term.Contains("List to edit"); }, 20000)) return;
  Quiet(term);
  term.Send(VtKeys::Tab);  // from the Ok button into the list
  const std::pair<const char*, std::string_view> keys[] = {
      {"End", VtKeys::End},
      {"Home", VtKeys::Home},
      {"Ctrl-PgDn", "\x1b[6;5~"},
      {"Ctrl-PgUp", "\x1b[5;5~"},
  };
  for (const auto& [name, key] : keys) {
    Measure(term, "clubed", std::string(name) + " in the largest list (16380 comments)",
            [&] { term.Send(key); });
  }
}

void BytesPerUpdate() {
  std::printf("\n### Bytes per update\n\n");
  std::printf(
      "For each update, the bytes the program writes, and the floor: what the changed cells "
      "need at least on this terminal (their own UTF-8 bytes, one cursor motion to the first of "
      "them, an SGR sequence wherever the colours change from one changed cell to the next, "
      "with only the parameters that change, and a run of equal cells in a row as one cell and "
      "a repetition, ESC [ n b, where that is shorter). The estimate with the motions adds the "
      "least that getting from one run of changed cells to the next costs: the shortest of a "
      "carriage return, line feeds, a backspace, ESC [ n C, ESC [ column G, ESC [ row d and a "
      "cursor address, or, within a row, rewriting the cells between. It is an estimate, not a "
      "strict floor: its first motion is a full cursor address, which a writer that knows where "
      "the cursor stands can beat by a few bytes.\n\n");
  std::printf(
      "| program | update | bytes sent | changed cells | floor bytes | ratio | estimate with "
      "the motions | ratio |\n");
  std::printf("|---|---|---:|---:|---:|---:|---:|---:|\n");
  std::vector<std::string> notes;
  {
    TWorkFolder folder("terminal_bench_clubed");
    if (!MakeSampleDataFile(folder.path / "CLUB.DTA")) {
      std::printf("cannot make a CLUB.DTA from the sample lists\n");
      return;
    }
    TVtermHarness term;
    if (!StartProgram(term, std::string(kBuild) + "/clubed", folder.path)) return;
    if (!term.WaitForText("Welcome", 20000)) {
      std::printf("clubed did not greet:\n%s\n", term.Text().c_str());
      return;
    }
    Quiet(term);
    PrintBytes("clubed", "first frame (the greeting)", term.Output().size(),
               FloorOf(TShot{}, Shoot(term)));
    term.Send(VtKeys::Enter);
    Quiet(term);
    TShot desktop = Shoot(term);
    term.Send(VtKeys::F(10));
    Quiet(term);
    term.Send(VtKeys::Down);  // opens the File menu
    Measure(term, "clubed", "one Down in a pull-down menu", [&] { term.Send(VtKeys::Down); });
    term.Send(VtKeys::Esc);
    term.Settle(200);
    term.Send(VtKeys::Esc);
    term.Settle(200);
    Quiet(term);
    term.Send(VtKeys::F(2));
    term.WaitForText("Ion", 5000);
    Measure(term, "clubed", "one Down in the list chooser", [&] { term.Send(VtKeys::Down); });
    // That Down chose the ion list, the one with the most columns: into it.
    term.Send(VtKeys::Enter);
    Quiet(term);
    TShot opened = Shoot(term);
    bool editorOpen = false;
    for (size_t i = 0; i < opened.cells.size() && i < desktop.cells.size(); ++i) {
      editorOpen = editorOpen || !SameCell(opened.cells[i], desktop.cells[i]);
    }
    if (editorOpen) {
      // The editor opens on its Ok button: Tab goes into the list, where
      // Down moves the focus one row.
      term.Send(VtKeys::Tab);
      Quiet(term);
      Measure(term, "clubed", "one row of focus move in the list editor",
              [&] { term.Send(VtKeys::Down); });
    } else {
      notes.emplace_back(
          "clubed, one row of focus move in the list editor: skipped, the list editor does not "
          "open in this build (choosing a list returns to the desktop).");
    }
    MeasureResize(term, "clubed");
  }
  BytesInTheLargestList();
  {
    TWorkFolder folder("terminal_bench_tvdemo");
    TVtermHarness term;
    if (!StartProgram(term, std::string(kBuild) + "/tvdemo", folder.path)) return;
    if (!term.WaitForText("Alt-X Exit", 20000)) {
      std::printf("tvdemo did not start:\n%s\n", term.Text().c_str());
      return;
    }
    Quiet(term);
    PrintBytes("tvdemo", "first frame", term.Output().size(), FloorOf(TShot{}, Shoot(term)));
    term.Send(VtKeys::F(10));
    Quiet(term);
    term.Send(VtKeys::Down);
    Measure(term, "tvdemo", "one Down in a pull-down menu", [&] { term.Send(VtKeys::Down); });
    term.Send(VtKeys::Esc);
    term.Settle(200);
    term.Send(VtKeys::Esc);
    term.Settle(200);
    MeasureResize(term, "tvdemo");
  }
  std::printf("\n");
  for (const auto& note : notes) std::printf("%s\n", note.c_str());
}

// ---- Start-up and memory ----

struct TPeer {
  std::string name;
  std::string program;  // empty: not installed
  std::vector<std::string> args;
  std::function<bool(const TVtermHarness&)> firstFrame;
  std::vector<double> ms = {};
  std::vector<double> kib = {};
};

void StartUp(int runs) {
  TWorkFolder folder("terminal_bench_start");
  if (!MakeSampleDataFile(folder.path / "CLUB.DTA")) {
    std::printf("cannot make a CLUB.DTA from the sample lists\n");
    return;
  }
  std::vector<TPeer> peers;
  peers.push_back({"clubed", std::string(kBuild) + "/clubed", {}, [](const TVtermHarness& t) {
                     return t.Contains("Welcome") &&
                            t.Row(t.Rows() - 1).find("Exit") != std::string::npos;
                   }});
  peers.push_back({"nano",
                   OnPath("nano").value_or(""),
                   {"--ignorercfiles", (folder.path / "notes.txt").string()},
                   [](const TVtermHarness& t) {
                     return t.Row(t.Rows() - 1).find("Exit") != std::string::npos ||
                            t.Row(t.Rows() - 2).find("Exit") != std::string::npos;
                   }});
  peers.push_back({"dialog --msgbox",
                   OnPath("dialog").value_or(""),
                   {"--msgbox", "Hello from the benchmark", "8", "40"},
                   [](const TVtermHarness& t) { return t.Contains("OK") && t.Contains("Hello"); }});

  for (int run = 0; run < runs; ++run) {
    for (TPeer& peer : peers) {
      if (peer.program.empty()) continue;
      TVtermHarness term;
      auto start = std::chrono::steady_clock::now();
      if (!StartProgram(term, peer.program, folder.path, peer.args)) continue;
      if (!term.WaitFor([&] { return peer.firstFrame(term); }, 20000)) {
        std::printf("%s: no first frame:\n%s\n", peer.name.c_str(), term.Text().c_str());
        continue;
      }
      auto end = std::chrono::steady_clock::now();
      peer.ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
      Quiet(term);
      peer.kib.push_back(static_cast<double>(PeakKiB(term.Pid())));
    }  // the harness ends the program
  }
  std::printf("\n### Start-up and memory at the greeting\n\n");
  std::printf(
      "Time from starting the program to its first complete frame (clubed: the greeting with "
      "the status line; nano: its help lines on a new file; `dialog --msgbox`: the box with its "
      "OK button), and the peak resident memory (VmHWM) then. Medians of %d runs, "
      "interleaved, with the least and the most in brackets.\n\n",
      runs);
  std::printf(
      "| program | time to first frame | clubed's ratio | peak memory | clubed's ratio | aim |\n");
  std::printf("|---|---:|---:|---:|---:|---|\n");
  double ourMs = Median(peers[0].ms), ourKib = Median(peers[0].kib);
  for (const TPeer& peer : peers) {
    if (peer.program.empty()) {
      std::printf("| %s | not installed | | | | |\n", peer.name.c_str());
      continue;
    }
    double ms = Median(peer.ms), kib = Median(peer.kib);
    std::printf("| %s | %.2f ms%s | %.2f× | %.0f KiB%s | %.2f× | %s |\n", peer.name.c_str(), ms,
                Spread(peer.ms, "%.2f").c_str(), ms > 0 ? ourMs / ms : 0.0, kib,
                Spread(peer.kib, "%.0f").c_str(), kib > 0 ? ourKib / kib : 0.0,
                peer.name == "nano" ? "≤ 0.8× both" : "");
  }
}

// ---- Over a slow link ----

constexpr int kSlowLinkBytesPerSecond = 960;  // 9600 baud

/// Pumps the terminal until the program has sent nothing for a while and
/// the link has passed everything on; returns when the last byte arrived.
int64_t LastByteWhenQuiet(TVtermHarness& term) {
  Quiet(term);
  return term.LastOutputMs();
}

int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct TLinkPeer {
  std::string name;
  std::string program;
  std::vector<std::string> args;
  std::function<bool(const TVtermHarness&)> firstFrame;
  std::vector<double> firstMs = {};
  std::vector<double> redrawMs = {};
  std::vector<double> firstBytes = {};
  std::vector<double> redrawBytes = {};
};

/// One round of a program over the slow link: the time to its first frame
/// and to the end of its redraw after a resize to 100×30.
void SlowLinkRound(TLinkPeer& peer, const fs::path& folder) {
  TVtermHarness term;
  TVtermHarness::TOptions options;
  options.program = peer.program;
  options.args = peer.args;
  options.workingDirectory = folder.string();
  options.linkBytesPerSecond = kSlowLinkBytesPerSecond;
  std::string error;
  int64_t start = SteadyMs();
  if (!term.Start(options, error)) return;
  if (!term.WaitFor([&] { return peer.firstFrame(term); }, 60000)) return;
  peer.firstMs.push_back(static_cast<double>(LastByteWhenQuiet(term) - start));
  peer.firstBytes.push_back(static_cast<double>(term.Output().size()));
  size_t before = term.Output().size();
  int64_t resized = SteadyMs();
  term.Resize(100, 30);
  term.WaitFor([&] { return term.Output().size() > before; }, 10000);
  peer.redrawMs.push_back(static_cast<double>(LastByteWhenQuiet(term) - resized));
  peer.redrawBytes.push_back(static_cast<double>(term.Output().size() - before));
}

std::string MedianAndSpread(const std::vector<double>& values, const char* unit) {
  if (values.empty()) return "not measured";
  char text[96];
  std::snprintf(text, sizeof text, "%.0f %s (%.0f–%.0f)", Median(values), unit,
                *std::min_element(values.begin(), values.end()),
                *std::max_element(values.begin(), values.end()));
  return text;
}

void SlowLink(int runs) {
  TWorkFolder folder("terminal_bench_link");
  if (!MakeSampleDataFile(folder.path / "CLUB.DTA")) return;
  std::vector<TLinkPeer> peers;
  peers.push_back({"clubed", std::string(kBuild) + "/clubed", {}, [](const TVtermHarness& t) {
                     return t.Contains("Welcome") &&
                            t.Row(t.Rows() - 1).find("Exit") != std::string::npos;
                   }});
  peers.push_back({"nano",
                   OnPath("nano").value_or(""),
                   {"--ignorercfiles", (folder.path / "notes.txt").string()},
                   [](const TVtermHarness& t) {
                     return t.Row(t.Rows() - 1).find("Exit") != std::string::npos;
                   }});
  for (int run = 0; run < runs; ++run) {
    for (TLinkPeer& peer : peers) {
      if (!peer.program.empty()) SlowLinkRound(peer, folder.path);
    }
  }
  std::printf("\n### Over a slow link\n\n");
  std::printf(
      "The program's output passed on to the terminal at %d bytes a second (9600 baud) by the "
      "harness, which reads the pseudo-terminal no faster: the time from the start to the last "
      "byte of the first frame (clubed: the greeting; nano: a new file), and from a resize to "
      "100×30 to the last byte of the redraw. Medians of %d rounds, interleaved, with the "
      "least and the most in brackets.\n\n",
      kSlowLinkBytesPerSecond, runs);
  std::printf("| program | first frame | its bytes | redraw after a resize | its bytes |\n");
  std::printf("|---|---:|---:|---:|---:|\n");
  for (const TLinkPeer& peer : peers) {
    if (peer.program.empty()) {
      std::printf("| %s | not installed | | | |\n", peer.name.c_str());
      continue;
    }
    std::printf("| %s | %s | %.0f | %s | %.0f |\n", peer.name.c_str(),
                MedianAndSpread(peer.firstMs, "ms").c_str(), Median(peer.firstBytes),
                MedianAndSpread(peer.redrawMs, "ms").c_str(), Median(peer.redrawBytes));
  }
  const TLinkPeer& ours = peers[0];
  const TLinkPeer& nano = peers[1];
  if (!nano.firstMs.empty() && !ours.firstMs.empty()) {
    std::printf("\n| clubed against nano | ratio of the medians | aim |\n|---|---:|---|\n");
    std::printf("| first frame | %.2f× | ≤ 1.5× |\n", Median(ours.firstMs) / Median(nano.firstMs));
    std::printf("| redraw after a resize | %.2f× | ≤ 1.0× |\n",
                Median(ours.redrawMs) / Median(nano.redrawMs));
  }
}

// ---- The largest file ----

using TClock = std::chrono::steady_clock;

double MsSince(TClock::time_point start) {
  return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

/// clubed in `folder`, at its greeting, quiet.
bool StartAtGreeting(TVtermHarness& term, const fs::path& folder) {
  if (!StartProgram(term, std::string(kBuild) + "/clubed", folder)) return false;
  if (!term.WaitForText("Welcome", 20000)) return false;
  Quiet(term);
  return true;
}

/// `key`, and at once an F2, until the list chooser that the F2 opens is
/// drawn: F2 is read only once what `key` started is done. The chooser is
/// closed again.
double KeyThenChooser(TVtermHarness& term, std::string_view key) {
  const auto start = TClock::now();
  term.Send(key);
  term.Send(VtKeys::F(2));
  if (!term.WaitForText("List to edit", 60000)) return -1;
  const double ms = MsSince(start);
  term.Send(VtKeys::Esc);
  term.Settle(100);
  Quiet(term);
  return ms;
}

/// Enter at the greeting until the file is loaded and drawn: the file is
/// read once the greeting is gone.
double GreetingToLoaded(TVtermHarness& term) {
  return KeyThenChooser(term, VtKeys::Enter);
}

/// Alt-X with nothing changed, from the key to the last byte the program
/// wrote before it ended.
double QuitToLastOutput(TVtermHarness& term) {
  Quiet(term);
  const auto start = TClock::now();
  auto last = start;
  size_t seen = term.Output().size();
  term.Send(VtKeys::Alt('x'));
  auto track = [&] {
    if (term.Output().size() != seen) {
      seen = term.Output().size();
      last = TClock::now();
    }
  };
  term.WaitFor(
      [&] {
        track();
        return !term.Running();
      },
      60000);
  term.WaitForExit(10000);
  track();
  if (term.Running()) return -1;
  return std::chrono::duration<double, std::milli>(last - start).count();
}

/// Ok in the list editor of the list the chooser offers, until the editor
/// is gone and the chooser drawn again.
double OkSave(TVtermHarness& term) {
  term.Send(VtKeys::F(2));
  if (!term.WaitForText("List to edit", 20000)) return -1;
  Quiet(term);
  term.Send(VtKeys::Enter);
  if (!term.WaitFor([&] { return !term.Contains("List to edit"); }, 20000)) return -1;
  Quiet(term);
  return KeyThenChooser(term, VtKeys::Alt('o'));
}

/// The bytes written to a new file in `folder`, flushed, renamed over
/// another, and the folder flushed: the least a save costs.
double PlainSave(const fs::path& folder, const std::string& bytes) {
  const auto start = TClock::now();
  const fs::path temporary = folder / "plain.tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return -1;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote <= 0) break;
    done += static_cast<size_t>(wrote);
  }
  ::fsync(fd);
  ::close(fd);
  ::rename(temporary.c_str(), (folder / "plain.dat").c_str());
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  ::fsync(dir);
  ::close(dir);
  return done == bytes.size() ? MsSince(start) : -1;
}

struct TRunResult {
  double ms = -1;
  long kib = -1;
};

/// Runs a program with its output to /dev/null: its wall-clock time and
/// peak memory. Done here, in a process that has just started: the peak of
/// a child counts the memory of the process it was forked from, and this
/// one is small.
int PeakOf(char** argv) {
  const auto start = TClock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    std::FILE* null = std::freopen("/dev/null", "w", stdout);
    (void)null;
    execv(argv[0], argv);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return 1;
  }
  std::printf("%f %ld\n", MsSince(start), usage.ru_maxrss);
  return 0;
}

/// PeakOf in a new process of this program.
TRunResult RunToNull(const std::vector<std::string>& argv) {
  static const std::string self = fs::read_symlink("/proc/self/exe").string();
  std::string command = "'" + self + "' --peak-of";
  for (const auto& arg : argv) command += " '" + arg + "'";
  std::fflush(stdout);
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  TRunResult result;
  if (std::fscanf(pipe, "%lf %ld", &result.ms, &result.kib) != 2) result = {};
  ::pclose(pipe);
  return result;
}

/// Medians of named series.
struct TSeries {
  std::map<std::string, std::vector<double>> values;
  void Add(const std::string& name, double value) {
    if (value >= 0) values[name].push_back(value);
  }
  double operator[](const std::string& name) const {
    auto it = values.find(name);
    return it == values.end() ? -1 : Median(it->second);
  }
  /// " (least–most)" of a series, empty when it has none.
  std::string SpreadOf(const std::string& name, const char* format, double scale = 1) const {
    auto it = values.find(name);
    if (it == values.end()) return "";
    std::vector<double> scaled = it->second;
    for (double& value : scaled) value *= scale;
    return Spread(scaled, format);
  }
};

/// One round of the editor on the data file in `folder`: load, the memory,
/// an Ok-save beside a plain one, the memory after it, Alt-X.
void EditorRound(const fs::path& folder, const std::string& bytes, const std::string& tag,
                 TSeries& series) {
  TVtermHarness term;
  if (!StartAtGreeting(term, folder)) return;
  series.Add("load " + tag, GreetingToLoaded(term));
  series.Add("kib loaded " + tag, static_cast<double>(PeakKiB(term.Pid())));
  series.Add("save " + tag, OkSave(term));
  series.Add("plain save " + tag, PlainSave(folder, bytes));
  series.Add("kib saved " + tag, static_cast<double>(PeakKiB(term.Pid())));
  series.Add("quit " + tag, QuitToLastOutput(term));
}

/// nano opening `text`: from its start to the line count of the file read,
/// and its peak memory then.
void NanoRound(const std::string& nano, const fs::path& folder, const fs::path& text,
               TSeries& series) {
  TVtermHarness term;
  const auto start = TClock::now();
  if (!StartProgram(term, nano, folder, {"--ignorercfiles", text.string()})) return;
  if (!term.WaitFor([&] { return term.Contains("Read ") && term.Contains(" lines"); }, 60000))
    return;
  series.Add("nano", MsSince(start));
  Quiet(term);
  series.Add("kib nano", static_cast<double>(PeakKiB(term.Pid())));
}

void PrintRatioRow(const TSeries& series, const char* what, const std::string& ours,
                   const char* floorName, const std::string& floor, const char* aim) {
  const double ms = series[ours], floorMs = series[floor];
  if (ms < 0 || floorMs <= 0) {
    std::printf("| %s | not measured | | | |\n", what);
    return;
  }
  std::printf("| %s | %.2f ms%s | %s: %.2f ms%s | %.2f× | %s |\n", what, ms,
              series.SpreadOf(ours, "%.2f").c_str(), floorName, floorMs,
              series.SpreadOf(floor, "%.2f").c_str(), ms / floorMs, aim);
}

void PrintMemoryRow(const TSeries& series, const char* what, const std::string& name,
                    double fileKib, const char* aim) {
  const double kib = series[name];
  if (kib < 0) {
    std::printf("| %s | not measured | | |\n", what);
    return;
  }
  std::printf("| %s | %.1f MiB%s | %.2f× | %s |\n", what, kib / 1024.0,
              series.SpreadOf(name, "%.1f", 1 / 1024.0).c_str(), kib / fileKib, aim);
}

void LargestFile(int runs) {
  TWorkFolder large("terminal_bench_largest");
  TWorkFolder small("terminal_bench_small");
  const std::string largeBytes = bench::ClubFileBytes(MaxCollectionSize);
  const std::string smallBytes = bench::ClubFileBytes(100);
  const fs::path text = large.path / "text.txt";
  const fs::path club = large.path / "CLUB.DTA";
  const fs::path changedCsv = large.path / "changed.csv";
  const std::string textBytes = bench::TextOfSize(largeBytes.size());
  if (largeBytes.empty() || smallBytes.empty() || !WriteBytes(text, textBytes) ||
      !WriteBytes(changedCsv, bench::ChangedListsCsv(MaxCollectionSize))) {
    std::printf("cannot write the data files\n");
    return;
  }
  const std::string nano = OnPath("nano").value_or("");
  const std::string cat = OnPath("cat").value_or("/bin/cat");
  const std::string clubtool = std::string(kBuild) + "/clubtool";
  TSeries series;
  for (int run = 0; run < runs; ++run) {
    // Each save leaves the same bytes, so every round starts from the same
    // file.
    if (!WriteBytes(club, largeBytes) || !WriteBytes(small.path / "CLUB.DTA", smallBytes)) return;
    EditorRound(large.path, largeBytes, "large", series);
    EditorRound(small.path, smallBytes, "small", series);
    if (!nano.empty()) NanoRound(nano, large.path, text, series);
    for (const char* command : {"json", "show", "csv"}) {
      const TRunResult result = RunToNull({clubtool, command, club.string()});
      series.Add(std::string("clubtool ") + command, result.ms);
      series.Add(std::string("kib clubtool ") + command, static_cast<double>(result.kib));
    }
    const TRunResult catResult = RunToNull({cat, club.string()});
    series.Add("cat", catResult.ms);
    // Every ion changed, every difference printed, then the save.
    fs::permissions(club, fs::perms::owner_write, fs::perm_options::add);
    if (!WriteBytes(club, largeBytes)) return;
    const TRunResult import =
        RunToNull({clubtool, "import", "--yes", changedCsv.string(), club.string()});
    series.Add("clubtool import", import.ms);
  }

  const double fileKib = static_cast<double>(largeBytes.size()) / 1024.0;
  std::printf("\n### The largest data file\n\n");
  std::printf(
      "A CLUB.DTA of %zu bytes (three lists of %d items, every text 255 characters) and one of "
      "%zu bytes (100 items a list); beside them, for nano, a text of %zu bytes (the same "
      "texts, one to a line). clubed runs in the terminal as above; a round loads the file "
      "(Enter at the greeting, until the list chooser that an F2 typed at once asks for is "
      "drawn), saves it by Ok in the list editor of a comment list (until the chooser is drawn "
      "again), and leaves it by Alt-X with nothing changed (from the key to the last byte the "
      "program writes). The plain save writes the same bytes into the same folder, with fsync, "
      "a rename and an fsync of the folder. `clubtool` and `cat` write to /dev/null. Medians "
      "of %d rounds, interleaved, with the least and the most in brackets.\n\n",
      largeBytes.size(), MaxCollectionSize, smallBytes.size(), textBytes.size(), runs);
  std::printf("| measure | clubed | floor | ratio | aim |\n|---|---:|---:|---:|---|\n");
  PrintRatioRow(series, "Ok-save of the largest file", "save large", "plain save",
                "plain save large", "≤ 1.2×");
  PrintRatioRow(series, "Ok-save, 100 items a list", "save small", "plain save", "plain save small",
                "");
  PrintRatioRow(series, "Alt-X with no changes, largest file", "quit large",
                "the same, 100 items a list", "quit small", "≤ 1.5×");
  PrintRatioRow(series, "greeting Enter → largest file loaded and drawn", "load large",
                "nano opening the text", "nano", "≤ 0.2×");
  PrintRatioRow(series, "greeting Enter → 100-item file loaded and drawn", "load small",
                "nano opening the text", "nano", "");
  PrintRatioRow(series, "`clubtool json` of the largest file", "clubtool json", "`cat`", "cat",
                "≤ 4×");
  PrintRatioRow(series, "`clubtool show` of the largest file", "clubtool show", "`cat`", "cat",
                "≤ 4×");
  PrintRatioRow(series, "`clubtool csv` of the largest file", "clubtool csv", "`cat`", "cat",
                "≤ 3×");
  PrintRatioRow(series, "`clubtool import` into the largest file, every ion changed",
                "clubtool import", "its Ok-save", "save large", "≤ 2×");

  std::printf("\n| peak memory (VmHWM) | | against the file | aim |\n|---|---:|---:|---|\n");
  PrintMemoryRow(series, "clubed, largest file loaded", "kib loaded large", fileKib, "≤ 1.4×");
  PrintMemoryRow(series, "clubed, after an Ok-save of it", "kib saved large", fileKib, "≤ 1.5×");
  PrintMemoryRow(series, "nano, the text of the same size loaded", "kib nano", fileKib, "");
  PrintMemoryRow(series, "`clubtool json`", "kib clubtool json", fileKib, "≤ 1.5×");
  PrintMemoryRow(series, "`clubtool show`", "kib clubtool show", fileKib, "≤ 1.5×");
  PrintMemoryRow(series, "`clubtool csv`", "kib clubtool csv", fileKib, "≤ 1.5×");
}

// ---- A long session ----

/// The resident memory of a running process now and at its peak, in KiB.
std::pair<long, long> ResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  long now = -1, peak = -1;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) now = std::strtol(line.c_str() + 6, nullptr, 10);
    if (line.rfind("VmHWM:", 0) == 0) peak = std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return {now, peak};
}

/// `key`, then whatever it starts until the program is quiet.
void KeyQuiet(TVtermHarness& term, std::string_view key) {
  term.Send(key);
  Quiet(term);
}

/// One cycle in the list editor of the first comments: an edit of the
/// focused entry, its undo, a delete, its undo, and Ok, which saves; true
/// once the list chooser that an F2 asks for after the Ok is drawn.
bool SessionCycle(TVtermHarness& term, int cycle) {
  term.Send(VtKeys::F(2));
  if (!term.WaitForText("List to edit", 20000)) return false;
  Quiet(term);
  term.Send(VtKeys::Enter);
  if (!term.WaitFor([&] { return !term.Contains("List to edit"); }, 20000)) return false;
  Quiet(term);
  KeyQuiet(term, VtKeys::Tab);  // from the Ok button into the list
  KeyQuiet(term, VtKeys::Down);
  KeyQuiet(term, VtKeys::Alt('e'));
  KeyQuiet(term, VtKeys::End);
  // The texts fill their field: three characters off its end, three new.
  KeyQuiet(term, std::string(3, '\x7f'));
  KeyQuiet(term, std::to_string(100 + cycle % 900));
  KeyQuiet(term, VtKeys::Enter);
  KeyQuiet(term, VtKeys::Alt('\x7f'));  // Alt-Backspace: the edit undone
  KeyQuiet(term, VtKeys::Alt('d'));
  KeyQuiet(term, VtKeys::Alt('\x7f'));  // the delete undone
  return KeyThenChooser(term, VtKeys::Alt('o')) >= 0;
}

/// The largest file edited and saved again and again in one session: the
/// peak memory after a number of cycles, which should stand still.
void LongSession(int cycles) {
  TWorkFolder folder("terminal_bench_session");
  const std::string bytes = bench::ClubFileBytes(MaxCollectionSize);
  if (bytes.empty() || !WriteBytes(folder.path / "CLUB.DTA", bytes)) return;
  TVtermHarness term;
  if (!StartAtGreeting(term, folder.path) || GreetingToLoaded(term) < 0) return;
  const auto [loadedNow, loadedPeak] = ResidentKiB(term.Pid());
  std::vector<std::pair<int, std::pair<long, long>>> marks;
  for (int cycle = 1; cycle <= cycles; ++cycle) {
    if (!SessionCycle(term, cycle)) {
      std::printf("\nThe long session stopped in its cycle %d:\n%s\n", cycle, term.Text().c_str());
      return;
    }
    if (cycle == 1 || cycle % 10 == 0 || cycle == cycles)
      marks.emplace_back(cycle, ResidentKiB(term.Pid()));
  }
  std::printf("\n### A long session on the largest file\n\n");
  std::printf(
      "clubed on the largest data file above, loaded once; then %d cycles in the list editor of "
      "the first comments, each an edit of an entry, its undo (Alt-Backspace), a delete, its "
      "undo, and Ok, which saves the file. The resident memory now (VmRSS) and at its peak "
      "(VmHWM) after the cycles named; the last column is the peak's growth since the cycle "
      "before, per cycle.\n\n",
      cycles);
  std::printf("| after | resident now | peak | peak's growth per cycle |\n|---|---:|---:|---:|\n");
  std::printf("| the load | %ld KiB | %ld KiB | |\n", loadedNow, loadedPeak);
  int lastCycle = 0;
  long lastPeak = loadedPeak;
  for (const auto& [cycle, kib] : marks) {
    std::printf("| cycle %d | %ld KiB | %ld KiB | %.1f KiB |\n", cycle, kib.first, kib.second,
                static_cast<double>(kib.second - lastPeak) / (cycle - lastCycle));
    lastCycle = cycle;
    lastPeak = kib.second;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "--peak-of") return PeakOf(argv + 2);
  // The long session alone, of N cycles.
  if (argc > 2 && std::string(argv[1]) == "--long-session") {
    LongSession(std::max(1, std::atoi(argv[2])));
    return 0;
  }
  int runs = 11;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
  }
  signal(SIGPIPE, SIG_IGN);
  // Every save keeps an earlier version in the state folder: the runs keep
  // theirs in a folder of their own, never in the user's.
  TWorkFolder state("terminal_bench_state");
  ::setenv("XDG_STATE_HOME", state.path.c_str(), 1);
  std::printf("## The real programs in a terminal (`terminal_bench`)\n\n");
  std::printf(
      "`build/clubed` and `build/tvdemo` run in a pseudo-terminal of 80×25 read by libvterm "
      "(through the end-to-end tests' harness), with `TERM=xterm-256color` and "
      "`LC_ALL=C.UTF-8`; clubed on a CLUB.DTA made from `samples/club.json` unless said "
      "otherwise.\n");
  BytesPerUpdate();
  StartUp(runs);
  SlowLink(std::max(1, runs / 2));
  LargestFile(runs);
  LongSession(2 * runs);
  return 0;
}
