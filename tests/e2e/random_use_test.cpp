// clubed under random use: seeded random keys, text, mouse reports, broken
// escape sequences, pastes, resizes (down to 1×1, and while dialogs are
// open) and lists changed, closed, opened again and undone, sent to the
// real program in a pseudo-terminal read by libvterm,
// starting it again whenever it ends. Its CLUB.DTA holds twin entries (two
// equal ion names, two equal comments in each list). The run fails on a
// crash or a sanitizer report, on a program that stops answering, on a
// terminal left in a wrong mode, and on a CLUB.DTA that the editor leaves
// unreadable, writable or with its ion list out of order.
//
// The actions are a function of the seed alone: a fixed number of them,
// drawn for the terminal size the actions themselves gave, each sent once
// the program has answered the one before (its output has gone quiet). The
// suite runs one fixed seed; replay another, or run longer (ctest stops a
// test after its TIMEOUT, so long runs go to the test program itself):
//   CLUBED_RANDOM_SEED=123 CLUBED_RANDOM_ACTIONS=5000 build-asan/tests/e2e_tests
//   --gtest_filter='Parts/RandomUseTest*'
// The actions of a seed are cut into parts, which the test runner runs side
// by side: each part draws the actions before its own without sending them,
// and sends its own groups of actions to a program of its own, on a CLUB.DTA
// of its own. Together the parts send every action of the seed once.
// CLUBED_RANDOM_OPEN_PASTES=1 leaves every paste unfinished instead, for a
// program that must end such a paste by itself.
//
// Whether the program still answers is asked without knowing which dialog is
// open: the terminal shrinks to a few cells, which blanks its picture, and
// grows to one of two sizes that random resizes never take, in turn; the
// program has then drawn its menu bar on the top row and its status line on
// the new bottom row, or it did not get the change.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "data/club_file.h"
#include "data/register_club_types.h"
#include "tests/dos/temp_dir.h"
#include "tests/e2e/random_input.h"
#include "tests/e2e/vterm_harness.h"
#include "tv/objects/register_objects.h"
#include "tv/platform/input_decoder.h"

namespace {

constexpr char kClubed[] = CLUBED_BUILD_DIR "/clubed";
constexpr char kClubtool[] = CLUBED_BUILD_DIR "/clubtool";
constexpr char kBuiltRez[] = CLUBED_BUILD_DIR "/ED.REZ";
// The sample lists, to which the set-up adds a twin of their first entry
// each.
constexpr char kSample[] = CLUBED_SOURCE_DIR "/samples/club.json";

constexpr uint64_t kDefaultSeed = 20261224;
constexpr long kDefaultActions = 1000;
/// An answer is complete when the program has written nothing for this
/// long...
constexpr int kQuietMs = 15;
/// ...or, after bytes that end in a lone Esc or an unfinished sequence,
/// for longer than the program waits to tell them from the start of a key,
/// so that they are not joined with the next action's bytes by chance.
constexpr int kUnfinishedQuietMs = 80;
/// Longer than the program waits before it ends a paste that never got
/// its end marker.
constexpr int kPasteEndsMs = TInputDecoder::TOptions{}.pasteTimeoutMs + 200;
/// How long the program may take to answer, on a loaded machine and under
/// the sanitizers.
constexpr int kResponseMs = 10000;
constexpr int kStartMs = 20000;
constexpr int kMaxIons = 60;
/// The actions after which a run of the program is ended by keys.
constexpr long kRunActions = 150;
/// The last actions shown with a failure.
constexpr size_t kActionsShown = 40;
/// The parts the actions are cut into.
constexpr int kParts = 4;

/// Whether the program waits to see how `bytes` go on: they end in Esc,
/// in a control sequence without its final byte, or in a byte of a longer
/// character.
bool EndsUnfinished(std::string_view bytes) {
  if (bytes.empty()) return false;
  if (static_cast<unsigned char>(bytes.back()) >= 0x80) return true;
  const size_t esc = bytes.rfind('\x1b');
  if (esc == std::string_view::npos) return false;
  const std::string_view tail = bytes.substr(esc);
  if (tail.size() == 1) return true;
  if (tail[1] == 'O') return tail.size() < 3;
  if (tail[1] != '[') return false;
  return std::none_of(tail.begin() + 2, tail.end(), [](char c) { return c >= 0x40 && c <= 0x7e; });
}

/// The program runs under a shell that compares the terminal's settings
/// before and after it and then writes how it ended. Keys that reach the
/// terminal while it is in its ordinary mode (as the program ends, or while
/// it steps out for Ctrl-Z) raise no signal, Ctrl-S does not stop the
/// output, no key flushes what the program wrote last, and nothing is
/// echoed (libvterm 0.1.4 crashes on a wide character in a terminal one
/// column wide, and the program itself only ever writes narrow ones).
constexpr char kShellScript[] =
    "stty -echo -ixon noflsh intr undef quit undef susp undef; a=$(stty -g); \"$1\"; s=$?; "
    "b=$(stty -g); [ \"$a\" = \"$b\" ] && m=same || m=\"changed from $a to $b\"; "
    "printf '\\r\\nclubed-ended exit=%s modes=%s.\\r\\n' $s \"$m\"";
constexpr std::string_view kEndedMark = "clubed-ended exit=";
/// Asked on leaving with unsaved changes (the box wraps after it).
constexpr std::string_view kSaveQuestion = "Save them";

struct TSize {
  int Columns;
  int Rows;
};
/// The sizes of the liveness check (which random resizes leave out).
constexpr TSize kCheckSizes[2] = {{80, 25}, {90, 30}};

uint64_t SeedFromEnvironment() {
  if (const char* text = std::getenv("CLUBED_RANDOM_SEED"); text != nullptr && *text != '\0') {
    return std::strtoull(text, nullptr, 10);
  }
  return kDefaultSeed;
}

long ActionsFromEnvironment() {
  if (const char* text = std::getenv("CLUBED_RANDOM_ACTIONS"); text != nullptr && *text != '\0') {
    return std::max(1L, std::atol(text));
  }
  return kDefaultActions;
}

bool OpenPastesAsked() {
  const char* text = std::getenv("CLUBED_RANDOM_OPEN_PASTES");
  return text != nullptr && std::string_view(text) == "1";
}

/// A variable of the sanitizers, as the test was given it, with a log path
/// added so that a report lands in a file the test can look at.
std::string SanitizerOptions(const char* name, const std::string& logPath) {
  const char* given = std::getenv(name);
  std::string options = given != nullptr ? given : "";
  if (!options.empty()) options += ":";
  return options + "log_path=" + logPath;
}

/// The child of `parent` whose command name is `name`, or -1.
pid_t ChildNamed(pid_t parent, const std::string& name) {
  const std::string base = "/proc/" + std::to_string(parent);
  std::ifstream children(base + "/task/" + std::to_string(parent) + "/children");
  pid_t child = 0;
  while (children >> child) {
    std::ifstream comm("/proc/" + std::to_string(child) + "/comm");
    std::string command;
    if (std::getline(comm, command) && command == name) return child;
  }
  return -1;
}

/// The names in a folder, in order, joined by blanks.
std::string FolderListing(const std::string& path) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    names.insert(entry.path().filename().string());
  }
  std::string listing;
  for (const auto& name : names) listing += (listing.empty() ? "" : " ") + name;
  return listing;
}

class RandomUseTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    static std::once_flag registered;
    std::call_once(registered, [] {
      RegisterObjects();
      RegisterClubTypes();
    });
    seed_ = SeedFromEnvironment();
    actionCount_ = ActionsFromEnvironment();
    openPastes_ = OpenPastesAsked();
    std::cout << "random use of clubed: " << actionCount_ << " actions, seed " << seed_
              << (openPastes_ ? ", pastes left open" : "") << "\n"
              << std::flush;
    input_ = std::make_unique<TRandomInput>(seed_, !openPastes_);
    // The answers at the end of a run depend on what the program asks, so
    // they come from a stream of their own, which leaves the actions alone.
    finishRandom_.seed(seed_ ^ 0x9E3779B97F4A7C15ULL);

    std::filesystem::copy_file(kBuiltRez, work_ / "ED.REZ");
    const std::string command =
        std::string(kClubtool) + " build " + kSample + " " + work_ / "CLUB.DTA";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_NO_FATAL_FAILURE(AddTwins(work_ / "CLUB.DTA"));
    rez_ = ReadFileBytes(work_ / "ED.REZ");
    data_ = ReadFileBytes(work_ / "CLUB.DTA");
    TClubReadResult read = ReadClubFile(work_ / "CLUB.DTA");
    ASSERT_TRUE(read.Ok()) << read.Error;
    ionLimit_ = std::max(kMaxIons, read.Data->Ions->Count());
  }

  // A twin of each list's first entry, right after it: a file can hold
  // them although its lists take no equal entries, and the editor must
  // cope. No description of the lists may say so (clubtool refuses it), so
  // they are put into the file's lists here.
  static void AddTwins(const std::string& path) {
    TClubReadResult read = ReadClubFile(path, TListOrder::AsStored);
    ASSERT_TRUE(read.Ok()) << read.Error;
    TClubData& lists = *read.Data;
    const TIon& first = *lists.Ions->At(0);
    ASSERT_TRUE(
        lists.Ions
            ->AtInsert(1, std::make_unique<TIon>(StrOf(first.Name.get()), StrOf(first.Symbol.get()),
                                                 first.Valence, first.Flag != 0))
            .Added());
    for (TStringCollection* comments : {lists.FirstComments.get(), lists.SecondComments.get()})
      ASSERT_TRUE(comments->AtInsert(1, NewStr(StrOf(comments->At(0)))).Added());
    std::string bytes;
    ASSERT_TRUE(EncodeClubFile(lists.Ions.get(), lists.FirstComments.get(),
                               lists.SecondComments.get(), bytes));
    WriteFileBytes(path, bytes);
  }

  void TearDown() override {
    if (term_ && term_->Running()) KillProgram();
  }

  // ---- Reporting ----

  std::string Replay() const {
    return "seed " + std::to_string(seed_) + ", part " + std::to_string(GetParam()) +
           " (replay: CLUBED_RANDOM_SEED=" + std::to_string(seed_) +
           " CLUBED_RANDOM_ACTIONS=" + std::to_string(actionCount_) +
           (openPastes_ ? " CLUBED_RANDOM_OPEN_PASTES=1" : "") +
           " --gtest_filter='Parts/RandomUseTest.*/" + std::to_string(GetParam()) + "')";
  }

  void Remember(std::string what) {
    recent_.push_back(std::to_string(actions_) + ": " + std::move(what));
    if (recent_.size() > kActionsShown) recent_.pop_front();
  }

  /// Fails the test with everything needed to find out why.
  void Fail(const std::string& what) {
    failed_ = true;
    std::ostringstream report;
    report << what << "\n"
           << Replay() << ", run " << session_ << ", after " << actions_ << " actions\n";
    report << "last actions:\n";
    for (const auto& line : recent_) report << "  " << line << "\n";
    if (term_ && term_->Running()) report << "the program is " << ProcessState() << "\n";
    if (term_) {
      report << "screen (" << term_->Columns() << "x" << term_->Rows() << "):\n"
             << term_->Text() << "\n";
      const std::string& output = term_->Output();
      report << "last output: "
             << PrintableBytes(
                    std::string_view(output).substr(output.size() > 600 ? output.size() - 600 : 0))
             << "\n";
      if (!term_->Stderr().empty())
        report << "standard error:\n" << term_->Stderr().substr(0, 8000) << "\n";
    }
    for (const auto& entry : std::filesystem::directory_iterator(logs_.Path())) {
      report << "sanitizer log " << entry.path().filename().string() << ":\n"
             << ReadFileBytes(entry.path().string()).substr(0, 16000) << "\n";
    }
    ADD_FAILURE() << report.str();
  }

  // ---- The program ----

  /// Whether the program has ended: the shell said so, or is gone too.
  bool Ended() {
    if (!term_->Running()) return true;
    const std::string& output = term_->Output();
    if (output.find(kEndedMark, markSearchedTo_) != std::string::npos) return true;
    markSearchedTo_ = output.size() > kEndedMark.size() ? output.size() - kEndedMark.size() : 0;
    return false;
  }

  /// The menu bar on the top row and the status line on the bottom one.
  bool ShowsBars() const {
    return term_->Row(0).rfind("  File  Help", 0) == 0 &&
           term_->Row(term_->Rows() - 1).rfind(" F1 Help", 0) == 0;
  }

  /// Starts the program; false (after a failure) when it does not come up.
  bool StartProgram() {
    ++session_;
    Remember("start, run " + std::to_string(session_));
    term_ = std::make_unique<TVtermHarness>();
    markSearchedTo_ = 0;
    TVtermHarness::TOptions options;
    options.program = "/bin/sh";
    options.args = {"-c", kShellScript, "sh", kClubed};
    options.workingDirectory = work_.Path();
    options.columns = kCheckSizes[checkSize_].Columns;
    options.rows = kCheckSizes[checkSize_].Rows;
    options.environment = {{"ASAN_OPTIONS", SanitizerOptions("ASAN_OPTIONS", logs_ / "asan")},
                           {"UBSAN_OPTIONS", SanitizerOptions("UBSAN_OPTIONS", logs_ / "ubsan")}};
    std::string error;
    if (!term_->Start(options, error)) {
      Fail("the terminal could not be made: " + error);
      return false;
    }
    if (!term_->WaitFor([&] { return Ended() || ShowsBars(); }, kStartMs) || Ended()) {
      Fail(Ended() ? "clubed ended at start-up, before any input"
                   : "clubed did not show its screen");
      return false;
    }
    program_ = ChildNamed(term_->Pid(), "clubed");
    runStart_ = actions_;
    // The actions go on in the size they gave the terminal last.
    if (size_.Columns != options.columns || size_.Rows != options.rows) {
      term_->Resize(size_.Columns, size_.Rows);
      WaitForQuiet();
    }
    return true;
  }

  /// Lets the program answer: reads its output until it has been quiet for
  /// a while (or has gone on for longer than any answer takes).
  void WaitForQuiet(int quietMs = kQuietMs) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(kResponseMs);
    size_t seen = term_->Output().size();
    do {
      term_->Settle(quietMs);
      if (term_->Output().size() == seen) return;
      seen = term_->Output().size();
    } while (std::chrono::steady_clock::now() < give_up);
  }

  /// What the kernel says of the program: its state (R running, S
  /// sleeping, D in the disk, T stopped, Z ended), where it waits and in
  /// which system call, for the report on a program that still runs.
  std::string ProcessState() const {
    if (program_ <= 0) return "not known";
    const std::string base = "/proc/" + std::to_string(program_);
    std::ifstream stat(base + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return "gone";
    const size_t name = line.rfind(')');
    const std::string state =
        name != std::string::npos && name + 2 < line.size() ? line.substr(name + 2, 1) : "?";
    std::ifstream wchan(base + "/wchan");
    std::string waits;
    std::getline(wchan, waits);
    // The number of the system call it is in (7 is poll on x86-64: waiting
    // for input, 1 write: its output not read), or "running".
    std::ifstream syscall(base + "/syscall");
    std::string call;
    syscall >> call;
    return "in state " + state + (waits.empty() || waits == "0" ? "" : ", waiting in " + waits) +
           (call.empty() || call == "-1" ? "" : ", system call " + call);
  }

  /// Ends the program and its shell at once.
  void KillProgram() {
    if (program_ > 0) ::kill(program_, SIGKILL);
    term_->Signal(SIGKILL);
    (void)term_->WaitForExit(kResponseMs);
  }

  /// Carries out the next random action; false when the program has ended
  /// or failed.
  bool Act() {
    const TRandomAction action = input_->Next(size_.Columns, size_.Rows);
    ++actions_;
    const std::string described = action.Describe();
    // A digest of every action, printed at the end: two runs of a seed
    // show the same one.
    for (unsigned char c : described + "\n") actionDigest_ = (actionDigest_ ^ c) * 0x100000001B3ULL;
    Remember(described);
    switch (action.Kind) {
      case TRandomAction::TKind::Bytes:
        if (!term_->SendWithin(action.Bytes, kResponseMs)) {
          if (!Ended()) Fail("clubed stopped reading its input");
          return false;
        }
        break;
      case TRandomAction::TKind::Resize:
        size_ = {action.Columns, action.Rows};
        term_->Resize(action.Columns, action.Rows);
        break;
      case TRandomAction::TKind::Pause:
        term_->Settle(action.Ms);
        break;
    }
    const bool unfinished =
        action.Kind == TRandomAction::TKind::Bytes && EndsUnfinished(action.Bytes);
    WaitForQuiet(unfinished ? kUnfinishedQuietMs : kQuietMs);
    return !Ended();
  }

  // ---- The parts ----

  /// The number of actions before the groups of part `part`: a group
  /// belongs to the part in which its first action lies.
  long PartStart(int part) const { return actionCount_ * part / kParts; }

  /// Draws the groups of actions before `start`, as the test would send
  /// them, without sending them, and leaves the terminal's size and the
  /// liveness check's turn where they would be.
  void SkipGroupsBefore(long start) {
    while (actions_ < start) {
      const int group = input_->Between(3, 15);
      for (int k = 0; k < group && actions_ < actionCount_; ++k) {
        const TRandomAction action = input_->Next(size_.Columns, size_.Rows);
        ++actions_;
        if (action.Kind == TRandomAction::TKind::Resize) size_ = {action.Columns, action.Rows};
      }
      NextCheckSize();
    }
  }

  /// The size the next liveness check grows the terminal to, which the
  /// actions after it go on in.
  TSize NextCheckSize() {
    checkSize_ = 1 - checkSize_;
    size_ = kCheckSizes[checkSize_];
    return size_;
  }

  /// Asks whether the program still answers; false when it has ended or
  /// failed.
  bool CheckAnswers() {
    const TSize size = NextCheckSize();
    Remember("check: resize 12x4, then " + std::to_string(size.Columns) + "x" +
             std::to_string(size.Rows));
    term_->Resize(12, 4);
    term_->Resize(size.Columns, size.Rows);
    if (term_->WaitFor([&] { return Ended() || ShowsBars(); }, kResponseMs)) return !Ended();
    // A program that has given the terminal back is ending (an Alt-X among
    // the last keys), which may take a while on a loaded machine: it is
    // given the time of a start before it counts as stuck.
    if (!term_->AltScreen() && term_->WaitFor([&] { return Ended(); }, kStartMs)) return false;
    Fail(
        "clubed no longer answers: after a resize it did not draw its menu bar and status line "
        "within " +
        std::to_string(kResponseMs / 1000) + " s");
    return false;
  }

  /// Ends the program by keys when it still runs, and checks how it ended
  /// and what it left.
  void FinishRun() {
    // A program that has given the terminal back is on its way out.
    if (!Ended() && !term_->AltScreen()) (void)term_->WaitFor([&] { return Ended(); }, kStartMs);
    if (!Ended() && !EndByKeys())
      return Fail(
          "clubed no longer takes keys: six times Esc and then Alt-X, twice, did not end it");
    if (!term_->WaitForExit(kResponseMs)) return Fail("clubed did not end");
    if (const std::string problem = ExitProblem(); !problem.empty()) return Fail(problem);
    if (const std::string problem = ModeProblem(); !problem.empty()) return Fail(problem);
    if (!term_->Stderr().empty()) return Fail("clubed wrote to standard error");
    if (!std::filesystem::is_empty(logs_.Path())) return Fail("a sanitizer reported a fault");
    CheckDataFile();
    if (failed_) return;
    if (ReadFileBytes(work_ / "ED.REZ") != rez_) return Fail("ED.REZ changed");
    if (FolderListing(work_.Path()) != "CLUB.DTA ED.REZ")
      return Fail("clubed left files behind: " + FolderListing(work_.Path()));
    term_.reset();
    program_ = -1;
  }

  /// Esc closes whatever is open (a mouse button left down is let go
  /// first) and Alt-X then quits, after the question about unsaved changes,
  /// from any state: a program that does not end so no longer takes keys,
  /// or has a dead end. Whether it ended.
  bool EndByKeys() {
    Remember("finish: buttons released, Esc six times, then Alt-X");
    // A paste left open takes every byte that follows it within its
    // timeout as text, the releases and the keys below included: it is let
    // end first.
    if (openPastes_) term_->Settle(kPasteEndsMs);
    for (int button = 0; button < 3; ++button) {
      (void)term_->SendWithin(VtKeys::MouseRelease(0, term_->Rows() / 2, button), kResponseMs);
    }
    // A second round, slower, in case a loaded machine joined an Esc with
    // the next key.
    for (int round = 1; round <= 2 && !Ended(); ++round) {
      for (int k = 0; k < 6 && !Ended(); ++k) {
        (void)term_->SendWithin(VtKeys::Esc, kResponseMs);
        term_->Settle(300 * round);
      }
      (void)term_->SendWithin(VtKeys::Alt('x'), kResponseMs);
      AnswerSaveQuestion(round);
    }
    return Ended();
  }

  /// Unsaved changes are asked about on leaving: saved now and then, else
  /// dropped, and always dropped in the second round.
  void AnswerSaveQuestion(int round) {
    (void)term_->WaitFor([&] { return Ended() || term_->Contains(kSaveQuestion); },
                         kResponseMs / 2);
    if (Ended() || !term_->Contains(kSaveQuestion)) return;
    const bool save = round == 1 && std::bernoulli_distribution(0.5)(finishRandom_);
    Remember(save ? "finish: Alt-Y, the changes saved" : "finish: Alt-N, the changes dropped");
    (void)term_->SendWithin(VtKeys::Alt(save ? 'y' : 'n'), kResponseMs);
    (void)term_->WaitFor([&] { return Ended(); }, kResponseMs / 2);
  }

  /// What is wrong with how the program ended, as the shell around it says
  /// ("clubed-ended exit=N modes=M." with M "same" or what changed); empty
  /// when nothing is.
  std::string ExitProblem() const {
    const std::string& output = term_->Output();
    const size_t mark = output.find(kEndedMark, std::min(markSearchedTo_, output.size()));
    const size_t stop = mark == std::string::npos ? mark : output.find('.', mark);
    if (stop == std::string::npos) return "the shell around clubed did not say how it ended";
    const std::string said =
        output.substr(mark + kEndedMark.size(), stop - mark - kEndedMark.size());
    const int status = std::atoi(said.c_str());
    const size_t modesAt = said.find(" modes=");
    const std::string settings = modesAt == std::string::npos ? said : said.substr(modesAt + 7);
    if (status != 0) {
      return "clubed ended with status " + std::to_string(status) +
             (status > 128 ? " (signal " + std::to_string(status - 128) + ")" : "");
    }
    if (settings != "same") return "clubed left the terminal's settings " + settings + " (stty -g)";
    return {};
  }

  /// The terminal modes the program left on; empty when none.
  std::string ModeProblem() const {
    std::string modes;
    if (term_->AltScreen()) modes += " alternate screen;";
    // The program's last word on the cursor, rather than the emulator's
    // state: libvterm, unlike the DEC terminals, restores the cursor's
    // visibility as it was when the alternate screen was entered.
    const bool cursorHidden = term_->Output().find("\x1b[?25l") != std::string::npos;
    if (cursorHidden && !term_->PrivateModeSet(25)) modes += " cursor hidden;";
    if (term_->MouseMode() != 0) modes += " mouse reporting;";
    for (int mode : {1, 1000, 1002, 1003, 1006, 2004}) {
      if (term_->PrivateModeSet(mode)) modes += " private mode " + std::to_string(mode) + ";";
    }
    return modes.empty() ? modes : "clubed left the terminal in a wrong mode:" + modes;
  }

  // ---- The data file ----

  /// When CLUB.DTA has changed since last seen: it is accepted by clubtool,
  /// read-only, and holds its ions in name order, so that the names derived
  /// on reading it pair with the ions, index for index.
  void CheckDataFile() {
    const std::string path = work_ / "CLUB.DTA";
    const std::string bytes = ReadFileBytes(path);
    if (bytes == data_) return;
    data_ = bytes;
    ++dataChanges_;
    Remember("CLUB.DTA changed, now " + std::to_string(bytes.size()) + " bytes");
    if ((ModeOf(path) & 0222) != 0) return Fail("CLUB.DTA was left writable after a save");

    const std::string checked = scratch_ / "check.txt";
    const std::string command =
        std::string(kClubtool) + " check " + path + " >" + checked + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string said = ReadFileBytes(checked);
    if (status != 0) return Fail("clubtool check refuses the saved CLUB.DTA: " + said);

    TClubReadResult stored = ReadClubFile(path, TListOrder::AsStored);
    if (!stored.Ok()) return Fail("the saved CLUB.DTA cannot be read: " + stored.Error);
    if (!stored.Data->Ions->IsSorted())
      return Fail("the saved CLUB.DTA holds its ions out of name order");
    if (stored.Data->Ions->Count() > ionLimit_) {
      return Fail("the saved CLUB.DTA holds " + std::to_string(stored.Data->Ions->Count()) +
                  " ions");
    }
    TClubReadResult edited = ReadClubFile(path);
    if (!edited.Ok()) return Fail("the saved CLUB.DTA cannot be read for editing: " + edited.Error);
    // Every list the editor saves is in order: read for editing, nothing
    // needs sorting.
    if (!edited.Data->Notice.empty())
      return Fail("the saved CLUB.DTA holds a list out of order: " + edited.Data->Notice);
  }

  TTempDir work_;     // the program's folder: ED.REZ and CLUB.DTA
  TTempDir logs_;     // sanitizer reports
  TTempDir scratch_;  // what clubtool says
  uint64_t seed_ = 0;
  long actionCount_ = 0;
  std::mt19937_64 finishRandom_;
  TSize size_ = kCheckSizes[0];  // the terminal's size as the actions left it
  long runStart_ = 0;            // the actions before this run of the program
  uint64_t actionDigest_ = 0xCBF29CE484222325ULL;
  bool openPastes_ = false;
  std::unique_ptr<TRandomInput> input_;
  std::unique_ptr<TVtermHarness> term_;
  pid_t program_ = -1;
  size_t markSearchedTo_ = 0;
  int checkSize_ = 0;
  int session_ = 0;
  long actions_ = 0;
  int dataChanges_ = 0;
  std::deque<std::string> recent_;
  std::string rez_;
  std::string data_;
  int ionLimit_ = kMaxIons;
  bool failed_ = false;
};

TEST_P(RandomUseTest, KeysMouseAndResizesNeverBreakTheEditor) {
  // Groups of actions, each followed by the liveness check. A program that
  // ends (Alt-X among the keys) is checked and started again, and the
  // actions go on where they were; a run that goes on for long is ended by
  // keys, which shows that they still work.
  SkipGroupsBefore(PartStart(GetParam()));
  const long firstAction = actions_;
  const long end = std::min(PartStart(GetParam() + 1), actionCount_);
  bool running = StartProgram();
  while (running && !failed_ && actions_ < end) {
    const int group = input_->Between(3, 15);
    for (int k = 0; k < group && running && actions_ < actionCount_; ++k) {
      if (Act()) continue;
      if (!failed_) FinishRun();
      running = !failed_ && StartProgram();
    }
    if (!running || failed_) break;
    if (!CheckAnswers()) {
      if (!failed_) FinishRun();
      running = !failed_ && StartProgram();
      continue;
    }
    CheckDataFile();
    if (!failed_ && actions_ - runStart_ >= kRunActions) {
      FinishRun();
      running = !failed_ && StartProgram();
    }
  }
  if (running && !failed_) FinishRun();
  std::cout << "random use: " << session_ << " runs of clubed, actions " << firstAction + 1
            << " to " << actions_ << ", " << dataChanges_
            << " changes of CLUB.DTA checked, actions digest " << std::hex << actionDigest_
            << std::dec << ", " << Replay() << "\n";
}

INSTANTIATE_TEST_SUITE_P(Parts, RandomUseTest, ::testing::Range(0, kParts));

}  // namespace
