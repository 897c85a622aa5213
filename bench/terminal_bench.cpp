// The real programs in a pseudo-terminal read by a real terminal emulator
// (libvterm), at 80x25 with TERM=xterm-256color in a UTF-8 locale:
//
//  - the bytes clubed and tvdemo send for single updates, against the floor
//    of the changed cells' own UTF-8 bytes plus one cursor motion and the
//    colour changes those cells need;
//  - the time to the first frame and the peak memory (VmHWM) of clubed at
//    its greeting, beside nano and `dialog --msgbox` in the same run,
//    interleaved, medians of --runs runs (11 unless told);
//  - the peak memory of clubed with the largest data file loaded and of
//    `clubtool json` and `clubtool show` on it.
//
// Run from the build folder's parent: build/bench/terminal_bench. nano and
// dialog are looked for on PATH; without them their lines say so.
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
#include <optional>
#include <sstream>
#include <string>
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
  size_t bytes = 0;  // the changed cells' text, one motion, their colour changes
};

/// The least an update from `before` to `after` can cost: every changed
/// cell's own bytes, one cursor motion to the first of them, and one SGR
/// sequence wherever the colours change from one changed cell to the next
/// (the first one sets them all).
TFloor FloorOf(const TShot& before, const TShot& after) {
  TFloor floor;
  bool sameSize = before.columns == after.columns && before.rows == after.rows;
  const TVtermCell* previous = nullptr;
  for (int i = 0; i < static_cast<int>(after.cells.size()); ++i) {
    const TVtermCell& cell = after.cells[static_cast<size_t>(i)];
    if (sameSize && SameCell(before.cells[static_cast<size_t>(i)], cell)) continue;
    if (floor.changedCells++ == 0) {
      floor.bytes += ("\x1b[" + std::to_string(i / after.columns + 1) + ";" +
                      std::to_string(i % after.columns + 1) + "H")
                         .size();
    }
    std::vector<std::string> parts = SgrParts(previous, cell);
    if (!parts.empty()) {
      floor.bytes += 3 + parts.size() - 1;  // ESC [ ... m and the semicolons
      for (const auto& part : parts) floor.bytes += part.size();
    }
    floor.bytes += cell.text.size();
    previous = &cell;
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

bool MakeSampleDataFile(const fs::path& to) {
  std::string command = std::string(kBuild) + "/clubtool build " + kSource + "/samples/club.json " +
                        to.string() + " >/dev/null";
  return std::system(command.c_str()) == 0;
}

bool MakeLargestDataFile(const fs::path& to, size_t& size) {
  std::unique_ptr<TClubData> data = bench::LargestClubData();
  std::string bytes;
  if (!EncodeClubFile(data->Ions.get(), data->FirstComments.get(), data->SecondComments.get(),
                      bytes)) {
    return false;
  }
  std::ofstream out(to, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  size = bytes.size();
  return static_cast<bool>(out);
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

// ---- Bytes per update ----

void PrintBytes(const std::string& program, const std::string& step, size_t sent,
                const TFloor& floor) {
  std::printf("| %s | %s | %zu | %zu | %zu | %.2f |\n", program.c_str(), step.c_str(), sent,
              floor.changedCells, floor.bytes,
              floor.bytes ? static_cast<double>(sent) / static_cast<double>(floor.bytes) : 0.0);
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

void BytesPerUpdate() {
  std::printf("\n## Bytes per update (80×25, xterm-256color)\n\n");
  std::printf("| program | update | bytes sent | changed cells | floor bytes | ratio |\n");
  std::printf("|---|---|---:|---:|---:|---:|\n");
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
  std::printf("\n## Start-up (medians of %d runs, interleaved)\n\n", runs);
  std::printf(
      "| program | time to first frame | clubed's ratio | peak memory | clubed's ratio |\n");
  std::printf("|---|---:|---:|---:|---:|\n");
  double ourMs = Median(peers[0].ms), ourKib = Median(peers[0].kib);
  for (const TPeer& peer : peers) {
    if (peer.program.empty()) {
      std::printf("| %s | not installed | | | |\n", peer.name.c_str());
      continue;
    }
    double ms = Median(peer.ms), kib = Median(peer.kib);
    std::printf("| %s | %.2f ms | %.2f | %.0f KiB | %.2f |\n", peer.name.c_str(), ms,
                ms > 0 ? ourMs / ms : 0.0, kib, kib > 0 ? ourKib / kib : 0.0);
  }
}

// ---- The largest file ----

/// Runs a program with its output thrown away; its peak memory in KiB.
long RunForPeak(const std::vector<std::string>& argv) {
  std::fflush(stdout);  // or the child would print it again
  pid_t pid = fork();
  if (pid == 0) {
    std::FILE* null = std::freopen("/dev/null", "w", stdout);
    (void)null;
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return -1;
  }
  return usage.ru_maxrss;
}

void LargestFile(int runs) {
  TWorkFolder folder("terminal_bench_largest");
  size_t size = 0;
  if (!MakeLargestDataFile(folder.path / "CLUB.DTA", size)) {
    std::printf("cannot write the largest data file\n");
    return;
  }
  std::vector<double> clubed, json, show;
  for (int run = 0; run < runs; ++run) {
    TVtermHarness term;
    if (!StartProgram(term, std::string(kBuild) + "/clubed", folder.path)) return;
    if (!term.WaitForText("Welcome", 20000)) return;
    Quiet(term);
    term.Send(VtKeys::Enter);  // the greeting goes, the file is read
    Quiet(term);
    clubed.push_back(static_cast<double>(PeakKiB(term.Pid())));
    std::string file = (folder.path / "CLUB.DTA").string();
    json.push_back(
        static_cast<double>(RunForPeak({std::string(kBuild) + "/clubtool", "json", file})));
    show.push_back(
        static_cast<double>(RunForPeak({std::string(kBuild) + "/clubtool", "show", file})));
  }
  double fileKib = static_cast<double>(size) / 1024.0;
  std::printf("\n## The largest data file (%zu bytes, medians of %d runs)\n\n", size, runs);
  std::printf("| program | peak memory | against the file |\n|---|---:|---:|\n");
  auto line = [&](const char* name, const std::vector<double>& kib) {
    double m = Median(kib);
    std::printf("| %s | %.1f MiB | %.2f× |\n", name, m / 1024.0, m / fileKib);
  };
  line("clubed, file loaded", clubed);
  line("clubtool json", json);
  line("clubtool show", show);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 11;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
  }
  signal(SIGPIPE, SIG_IGN);
  std::printf("# terminal_bench: %d runs\n", runs);
  BytesPerUpdate();
  StartUp(runs);
  LargestFile(std::min(runs, 5));
  return 0;
}
