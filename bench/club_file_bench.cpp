// Loading and saving a data file of the largest size the lists allow, beside
// a plain read and a plain write (with the same flushes to disk) of as many
// bytes. The figures go into BENCHMARKS.md.
//
// The files live in CLUBED_BENCH_DIR when set, else in the system's
// temporary folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/largest_club_file.h"
#include "data/club_file.h"
#include "dos/io/file_handle.h"

namespace {

struct TBenchFiles {
  std::string directory, club, plain;
  std::string bytes;
  std::unique_ptr<TClubData> data;

  TBenchFiles() {
    const char* chosen = std::getenv("CLUBED_BENCH_DIR");
    directory = chosen ? chosen : std::filesystem::temp_directory_path().string();
    club = directory + "/club_file_bench.dta";
    plain = directory + "/club_file_bench.plain";

    data = bench::LargestClubData();
    if (!EncodeClubFile(data->Ions.get(), data->FirstComments.get(), data->SecondComments.get(),
                        bytes))
      std::abort();
    std::filesystem::remove(club);
    const int fd = ::open(club.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || !WriteAll(RealFileSystem(), fd, bytes.data(), bytes.size()).Ok()) std::abort();
    ::close(fd);
  }
  ~TBenchFiles() {
    std::filesystem::remove(club);
    std::filesystem::remove(plain);
  }
};

TBenchFiles& Files() {
  static TBenchFiles files;
  return files;
}

void BM_LoadClubFile(benchmark::State& state) {
  TBenchFiles& files = Files();
  for (auto _ : state) {
    TClubReadResult result = ReadClubFile(files.club);
    if (!result.Ok()) state.SkipWithError(result.Error.c_str());
    benchmark::DoNotOptimize(result.Data);
    // Giving the lists back belongs to closing the file, not to loading it.
    state.PauseTiming();
    result = TClubReadResult{};
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files.bytes.size()));
}

// A plain read of the file in blocks of `state.range(0)` bytes.
void BM_PlainRead(benchmark::State& state) {
  TBenchFiles& files = Files();
  std::string buffer(static_cast<size_t>(state.range(0)), '\0');
  for (auto _ : state) {
    const int fd = ::open(files.club.c_str(), O_RDONLY);
    size_t total = 0;
    for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;)
      total += static_cast<size_t>(got);
    ::close(fd);
    if (total != files.bytes.size()) state.SkipWithError("short read");
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files.bytes.size()));
}

void BM_SaveClubFile(benchmark::State& state) {
  TBenchFiles& files = Files();
  const TClubData& data = *files.data;
  for (auto _ : state) {
    TClubSaveResult result = WriteClubFile(files.club, data.Ions.get(), data.FirstComments.get(),
                                           data.SecondComments.get());
    if (!result.Ok()) state.SkipWithError(result.Error.c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files.bytes.size()));
}

// A plain write of as many bytes, then what a save flushes: the file and its
// directory.
void BM_PlainWriteAndFlush(benchmark::State& state) {
  TBenchFiles& files = Files();
  for (auto _ : state) {
    const int fd = ::open(files.plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || !WriteAll(RealFileSystem(), fd, files.bytes.data(), files.bytes.size()).Ok()) {
      state.SkipWithError("write failed");
    }
    ::fsync(fd);
    ::close(fd);
    const int dir = ::open(files.directory.c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(dir);
    ::close(dir);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files.bytes.size()));
}

}  // namespace

BENCHMARK(BM_LoadClubFile)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainRead)
    ->Arg(1024)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveClubFile)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainWriteAndFlush)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

namespace {

/// The usual table, and then the medians' ratios: load against the plain
/// reads, save against the plain write.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, as the library's own reporter does.
  TRatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      medians_[name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    std::printf("\nRatios of the medians (wall-clock time):\n");
    Ratio("load", "BM_LoadClubFile", "plain read, 1024-byte blocks", "BM_PlainRead/1024");
    Ratio("load", "BM_LoadClubFile", "plain read, 1 MiB blocks", "BM_PlainRead/1048576");
    Ratio("save", "BM_SaveClubFile", "plain write + the same flushes", "BM_PlainWriteAndFlush");
  }

 private:
  void Ratio(const char* what, const std::string& name, const char* against,
             const std::string& other) const {
    auto a = medians_.find(name), b = medians_.find(other);
    if (a == medians_.end() || b == medians_.end() || b->second <= 0) return;
    std::printf("  %s against %s: %.2f\n", what, against, a->second / b->second);
  }

  std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
