// Loading and saving data files of 100 items a list and of the largest size
// the lists allow, beside the floors of the same run: a plain read of the
// file, and a plain write of its bytes with the flushes and the rename of a
// save. A save in place (the file has a second hard link) is measured
// beside them. Prints its tables in Markdown on standard output (the
// library's own table goes to standard error), for BENCHMARKS.md.
//
// The files live in CLUBED_BENCH_DIR when set, else in the system's
// temporary folder; the journals of the saves in place in a private state
// folder beside them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/largest_club_file.h"
#include "data/club_file.h"
#include "io/file_handle.h"

namespace {

constexpr int kSmall = 100;
constexpr int kLargest = MaxCollectionSize;
constexpr int kRepetitions = 11;

struct TBenchFile {
  std::string club, plain;
  std::string linked, secondLink;  // one file under two names: saved in place
  std::string bytes;
  std::unique_ptr<TClubData> data;
};

struct TBenchFiles {
  std::string directory;
  std::map<int, TBenchFile> bySize;

  TBenchFiles() {
    const char* chosen = std::getenv("CLUBED_BENCH_DIR");
    directory = chosen ? chosen : std::filesystem::temp_directory_path().string();
    stateHome = directory + "/club_file_bench.state";
    std::filesystem::remove_all(stateHome);
    if (::mkdir(stateHome.c_str(), 0700) != 0) std::abort();
    ::setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
    for (int items : {kSmall, kLargest}) {
      TBenchFile& file = bySize[items];
      const std::string stem = directory + "/club_file_bench." + std::to_string(items);
      file.club = stem + ".dta";
      file.plain = stem + ".plain";
      file.linked = stem + ".linked.dta";
      file.secondLink = stem + ".second-link.dta";
      file.data = bench::ClubData(items);
      file.bytes = bench::ClubFileBytes(items);
      if (file.bytes.empty()) std::abort();
      WriteFile(file.club, file.bytes);
      WriteFile(file.linked, file.bytes);
      std::filesystem::remove(file.secondLink);
      if (::link(file.linked.c_str(), file.secondLink.c_str()) != 0) std::abort();
    }
  }
  ~TBenchFiles() {
    for (const auto& [items, file] : bySize) {
      for (const std::string* path : {&file.club, &file.plain, &file.linked, &file.secondLink})
        std::filesystem::remove(*path);
    }
    std::filesystem::remove_all(stateHome);
  }

  std::string stateHome;

 private:
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::remove(path);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || !WriteAll(RealFileSystem(), fd, bytes.data(), bytes.size()).Ok()) std::abort();
    ::close(fd);
  }
};

TBenchFiles& Files() {
  static TBenchFiles files;
  return files;
}

TBenchFile& FileOf(const benchmark::State& state) {
  return Files().bySize.at(static_cast<int>(state.range(0)));
}

void BM_Load(benchmark::State& state) {
  const TBenchFile& file = FileOf(state);
  for (auto _ : state) {
    TClubReadResult result = ReadClubFile(file.club);
    if (!result.Ok()) state.SkipWithError(result.Error.c_str());
    benchmark::DoNotOptimize(result.Data);
    // Giving the lists back belongs to closing the file, not to loading it.
    state.PauseTiming();
    result = TClubReadResult{};
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes.size()));
}

// Sees nothing: what a walk costs by itself.
class TNoWalker : public TClubWalker {
 public:
  void ListBegins(TClubList, const TListHead&) override {}
  void IonRead(int, const TIonRecord& ion) override { benchmark::DoNotOptimize(&ion); }
  void CommentRead(TClubList, int, std::string_view text) override {
    benchmark::DoNotOptimize(text.data());
  }
  void ListEnds(TClubList, uint8_t, bool) override {}
  void FileEnds(int64_t) override {}
};

// The walk item by item that clubtool makes of a file, twice for each
// print, through a file opened once.
void BM_Walk(benchmark::State& state) {
  const TBenchFile& file = FileOf(state);
  TClubFile club;
  if (TDataStatus opened = club.Open(file.club); !opened.Ok())
    state.SkipWithError(opened.Message().c_str());
  TNoWalker walker;
  for (auto _ : state) {
    if (TDataStatus walked = club.Walk(walker); !walked.Ok())
      state.SkipWithError(walked.Message().c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes.size()));
}

// A plain read of the file in blocks of `block` bytes, into `into`, which
// must hold at least the file (or, with `reuse`, one block that each read
// overwrites).
size_t PlainRead(const std::string& path, char* into, size_t block, bool reuse) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  size_t total = 0;
  for (ssize_t got; (got = ::read(fd, into + (reuse ? 0 : total), block)) > 0;)
    total += static_cast<size_t>(got);
  ::close(fd);
  return total;
}

// The largest file in blocks of range(1) bytes into one buffer of a block:
// the least a read costs, the copy out of the page cache into a cache-warm
// buffer.
void BM_PlainReadOneBuffer(benchmark::State& state) {
  const TBenchFile& file = FileOf(state);
  std::string buffer(static_cast<size_t>(state.range(1)), '\0');
  for (auto _ : state) {
    if (PlainRead(file.club, buffer.data(), buffer.size(), true) != file.bytes.size())
      state.SkipWithError("short read");
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes.size()));
}

// The file in blocks of 1 MiB into new memory of its size, as a program
// that keeps the bytes must: the fresh pages cost their faults.
void BM_PlainReadWhole(benchmark::State& state) {
  const TBenchFile& file = FileOf(state);
  for (auto _ : state) {
    std::unique_ptr<char[]> buffer(new char[file.bytes.size() + 1]);
    if (PlainRead(file.club, buffer.get(), 1 << 20, false) != file.bytes.size())
      state.SkipWithError("short read");
    benchmark::DoNotOptimize(buffer.get());
    state.PauseTiming();
    buffer.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes.size()));
}

void SaveRepeatedly(benchmark::State& state, const std::string& path) {
  const TBenchFile& file = FileOf(state);
  const TClubData& data = *file.data;
  for (auto _ : state) {
    TClubSaveResult result =
        WriteClubFile(path, data.Ions.get(), data.FirstComments.get(), data.SecondComments.get());
    if (!result.Ok()) state.SkipWithError(result.Error.c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes.size()));
}

void BM_Save(benchmark::State& state) {
  SaveRepeatedly(state, FileOf(state).club);
}

// The file has a second hard link, which a rename would cut off: it is
// rewritten in place, behind a journal.
void BM_SaveInPlace(benchmark::State& state) {
  SaveRepeatedly(state, FileOf(state).linked);
}

// What a save does at the least: the same bytes written to a new file,
// flushed, renamed over the old one, and the folder flushed.
void BM_PlainWriteFlushRename(benchmark::State& state) {
  const TBenchFile& file = FileOf(state);
  const std::string& directory = Files().directory;
  for (auto _ : state) {
    const int fd = ::open(file.plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || !WriteAll(RealFileSystem(), fd, file.bytes.data(), file.bytes.size()).Ok()) {
      state.SkipWithError("write failed");
    }
    ::fsync(fd);
    ::close(fd);
    if (::rename(file.plain.c_str(), (file.plain + ".renamed").c_str()) != 0)
      state.SkipWithError("rename failed");
    const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(dir);
    ::close(dir);
  }
  std::filesystem::remove(file.plain + ".renamed");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes.size()));
}

double Least(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}
double Most(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

/// The least and the most of the repetitions, beside their median.
void Spread(benchmark::internal::Benchmark* b) {
  b->ComputeStatistics("min", Least)->ComputeStatistics("max", Most);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(kSmall)->Arg(kLargest);
  Spread(b);
}

}  // namespace

BENCHMARK(BM_Load)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Walk)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadOneBuffer)
    ->Args({kLargest, 1024})
    ->Args({kLargest, 1 << 20})
    ->Apply(Spread)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadWhole)->Arg(kLargest)->Apply(Spread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainWriteFlushRename)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveInPlace)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {

/// The library's table on standard error; the medians in Markdown on
/// standard output.
class TMarkdownReporter : public benchmark::ConsoleReporter {
 public:
  TMarkdownReporter() : ConsoleReporter(OO_None) { SetOutputStream(&std::cerr); }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate) continue;
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      if (run.aggregate_name == "median") medians_[name] = run.GetAdjustedRealTime();
      if (run.aggregate_name == "min") least_[name] = run.GetAdjustedRealTime();
      if (run.aggregate_name == "max") most_[name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintMarkdown() const {
    const TBenchFiles& files = Files();
    std::printf("## Loading and saving CLUB.DTA (`club_file_bench`)\n\n");
    std::printf(
        "Data files of %d and of %d items in each list, every text 255 characters (%zu and "
        "%zu bytes), in the system's temporary folder (or `CLUBED_BENCH_DIR`), with a warm page "
        "cache. Medians of %d repetitions, the benchmarks' repetitions interleaved in a random "
        "order, with the least and the most in brackets; the load is timed without giving the "
        "lists back "
        "afterwards (that belongs to closing), saves and writes in wall-clock time, since they "
        "wait for the disk. The save in place is of a file with a second hard link, which a "
        "rename would cut off: it writes a journal in a private state folder first, then the "
        "file where it stands.\n\n",
        kSmall, kLargest, files.bySize.at(kSmall).bytes.size(),
        files.bySize.at(kLargest).bytes.size(), kRepetitions);
    std::printf("| operation | items per list | median time (least–most) | bytes per second |\n");
    std::printf("|---|---:|---:|---:|\n");
    Row("load (`ReadClubFile`)", "BM_Load", kSmall);
    Row("load (`ReadClubFile`)", "BM_Load", kLargest);
    Row("walk item by item (`TClubFile::Walk`)", "BM_Walk", kSmall);
    Row("walk item by item (`TClubFile::Walk`)", "BM_Walk", kLargest);
    Row("plain read, 1 KiB blocks into one buffer", "BM_PlainReadOneBuffer", kLargest, "/1024");
    Row("plain read, 1 MiB blocks into one buffer", "BM_PlainReadOneBuffer", kLargest, "/1048576");
    Row("plain read, 1 MiB blocks into new memory of the file's size", "BM_PlainReadWhole",
        kLargest);
    Row("save (`WriteClubFile`)", "BM_Save", kSmall);
    Row("save (`WriteClubFile`)", "BM_Save", kLargest);
    Row("plain write + fsync + rename + fsync of the folder", "BM_PlainWriteFlushRename", kSmall);
    Row("plain write + fsync + rename + fsync of the folder", "BM_PlainWriteFlushRename", kLargest);
    Row("save in place, the file having a second link", "BM_SaveInPlace", kSmall);
    Row("save in place, the file having a second link", "BM_SaveInPlace", kLargest);

    std::printf("\n| ratio of the medians, %d items per list | |\n|---|---:|\n", kLargest);
    const std::string largest = "/" + std::to_string(kLargest);
    Ratio("load against the plain read into new memory", "BM_Load" + largest,
          "BM_PlainReadWhole" + largest);
    Ratio("load against the plain read, 1 MiB blocks into one buffer", "BM_Load" + largest,
          "BM_PlainReadOneBuffer" + largest + "/1048576");
    Ratio("walk against the plain read, 1 MiB blocks into one buffer", "BM_Walk" + largest,
          "BM_PlainReadOneBuffer" + largest + "/1048576");
    Ratio("save against the plain write + fsync + rename", "BM_Save" + largest,
          "BM_PlainWriteFlushRename" + largest);
    Ratio("save in place against the plain write + fsync + rename", "BM_SaveInPlace" + largest,
          "BM_PlainWriteFlushRename" + largest);

    const double bytesRatio = static_cast<double>(files.bySize.at(kLargest).bytes.size()) /
                              static_cast<double>(files.bySize.at(kSmall).bytes.size());
    std::printf("\n| growth from %d to %d items per list (%.1f× the bytes) | time ratio |\n",
                kSmall, kLargest, bytesRatio);
    std::printf("|---|---:|\n");
    const std::string small = "/" + std::to_string(kSmall);
    Ratio("load", "BM_Load" + largest, "BM_Load" + small);
    Ratio("walk", "BM_Walk" + largest, "BM_Walk" + small);
    Ratio("save", "BM_Save" + largest, "BM_Save" + small);
    Ratio("plain write + fsync + rename", "BM_PlainWriteFlushRename" + largest,
          "BM_PlainWriteFlushRename" + small);
    Ratio("save in place", "BM_SaveInPlace" + largest, "BM_SaveInPlace" + small);
  }

 private:
  static double Of(const std::map<std::string, double>& figures, const std::string& name) {
    auto it = figures.find(name);
    return it == figures.end() ? -1 : it->second;
  }
  double Median(const std::string& name) const { return Of(medians_, name); }

  void Row(const char* what, const std::string& function, int items,
           const std::string& extra = "") const {
    const std::string name = function + "/" + std::to_string(items) + extra;
    const double ms = Median(name);
    if (ms <= 0) return;
    const double bytes = static_cast<double>(Files().bySize.at(items).bytes.size());
    std::printf("| %s | %d | %.3f ms (%.3f–%.3f) | %.2f G/s |\n", what, items, ms, Of(least_, name),
                Of(most_, name), bytes / ms / 1e6);
  }

  void Ratio(const char* what, const std::string& name, const std::string& other) const {
    const double a = Median(name), b = Median(other);
    if (a <= 0 || b <= 0) return;
    std::printf("| %s | %.2f× |\n", what, a / b);
  }

  std::map<std::string, double> medians_, least_, most_;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=" + std::to_string(kRepetitions);
  std::string aggregates = "--benchmark_report_aggregates_only=true";
  // Each benchmark's repetitions between those of the others, so that a
  // slow spell of the machine falls on the floors as well.
  std::string interleaved = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, {repetitions.data(), aggregates.data(), interleaved.data()});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  TMarkdownReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintMarkdown();
  benchmark::Shutdown();
  return 0;
}
