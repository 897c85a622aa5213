// clubtool diff and import as a teacher runs them: the differences printed,
// the question on a terminal, and the bytes of CLUB.DTA afterwards.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>

#include "data/club_file.h"
#include "edit/register_editor_types.h"
#include "exchange/lists_file.h"
#include "tests/data/club_bytes.h"
#include "tests/tools/clubtool_run.h"

namespace {

using namespace club_bytes;

// Before: what the game's file holds. After: the same lists as a
// spreadsheet gave them back, with a teacher's own changes too.
std::string GameFile() {
  // The comments are deliberately not in sorted order here: an import sorts them, and that lets
  // the tests tell the order of a diff from the order of an import.
  return IonList({{"Iron", "Fe", 3, 1}, {"Lead", "Pb", 2, 1}, {"Sodium", "Na", 1, 1}}) +
         StringList({"=1+1", "007", "Well done!", "50%"}) +
         StringList({"3/4", "1e3", "Try again."});
}

// Each kind of change has its row. Iron is gone, Lead's valence goes from 2 to 4 and Zinc is new,
// while "=1+1" has become 2 and "50%" has become 0.5. "Try again" has lost its full stop, which no
// spreadsheet does by itself. The comment rows leave the four columns of an ion empty.
const char* kChangedCsv =
    "list,name,symbol,valence,flag,comment\n"
    "ions,Lead,Pb,4,1,\n"
    "ions,Sodium,Na,1,1,\n"
    "ions,Zinc,Zn,2,1,\n"
    "first_comments,,,,,2\n"
    "first_comments,,,,,7\n"
    "first_comments,,,,,Well done!\n"
    "first_comments,,,,,0.5\n"
    "second_comments,,,,,2027-03-04\n"
    "second_comments,,,,,1000\n"
    "second_comments,,,,,Try again\n";

// Removed entries come first, the others in the order of the list compared to. Sorted, that list
// begins 0.5, 2, 7, which is why kImportLines has "50%" at the head and this text has "=1+1". "Try
// again." is told as one removal and one addition, since its change is not a spreadsheet's. So the
// last line counts 3 first comments and 2 second ones, 5 together.
const char* kChangedLines =
    "Ions: 1 added, 1 removed, 1 changed\n"
    "  - Iron Fe 3+\n"
    "  ~ Lead Pb 2+ → 4+\n"
    "  + Zinc Zn 2+\n"
    "First comments: 3 changed\n"
    "  ~ \"=1+1\" → \"2\"   (looks changed by a spreadsheet)\n"
    "  ~ \"007\" → \"7\"   (looks changed by a spreadsheet)\n"
    "  ~ \"50%\" → \"0.5\"   (looks changed by a spreadsheet)\n"
    "Second comments: 1 added, 1 removed, 2 changed\n"
    "  - \"Try again.\"\n"
    "  ~ \"3/4\" → \"2027-03-04\"   (looks changed by a spreadsheet)\n"
    "  ~ \"1e3\" → \"1000\"   (looks changed by a spreadsheet)\n"
    "  + \"Try again\"\n"
    "5 comments look changed by a spreadsheet.\n";

// The same differences as an import tells them: of the lists in order, as
// they go into the file.
const char* kImportLines =
    "Ions: 1 added, 1 removed, 1 changed\n"
    "  - Iron Fe 3+\n"
    "  ~ Lead Pb 2+ → 4+\n"
    "  + Zinc Zn 2+\n"
    "First comments: 3 changed\n"
    "  ~ \"50%\" → \"0.5\"   (looks changed by a spreadsheet)\n"
    "  ~ \"=1+1\" → \"2\"   (looks changed by a spreadsheet)\n"
    "  ~ \"007\" → \"7\"   (looks changed by a spreadsheet)\n"
    "Second comments: 1 added, 1 removed, 2 changed\n"
    "  - \"Try again.\"\n"
    "  ~ \"1e3\" → \"1000\"   (looks changed by a spreadsheet)\n"
    "  ~ \"3/4\" → \"2027-03-04\"   (looks changed by a spreadsheet)\n"
    "  + \"Try again\"\n"
    "5 comments look changed by a spreadsheet.\n";

// The lists of kChangedCsv in order, in the heads of GameFile.
std::string ChangedLists() {
  // Digits sort before letters, so "0.5" moves from last in the CSV to first, and "1000" goes
  // ahead of "2027-03-04".
  return IonList({{"Lead", "Pb", 4, 1}, {"Sodium", "Na", 1, 1}, {"Zinc", "Zn", 2, 1}}) +
         StringList({"0.5", "2", "7", "Well done!"}) +
         StringList({"1000", "2027-03-04", "Try again"});
}

// Diff prints this for equal files, and an import prints it before saying that the file holds the
// lists already.
const char* kNoChange = "Ions: no change\nFirst comments: no change\nSecond comments: no change\n";

// The fixture's folder, `dir`, is where Put places files; Run gives back the tool's exit code and
// its two outputs separately.
class DiffImportTest : public TClubtoolFolder {
 protected:
  // The mask 0222 takes the write bits of owner, group and others together, so one of them left
  // set makes this false. A path that cannot be looked up gives false too, so a missing file does
  // not pass for a read-only one.
  bool IsReadOnly(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & 0222) == 0;
  }
};

// The exit code tells the result to a script: 0 for equal lists, 1 for differences, and 2, tested
// further down, when the files could not be compared.
TEST_F(DiffImportTest, DiffTellsEveryChangeAndMarksASpreadsheets) {
  const std::string game = Put("CLUB.DTA", GameFile());
  const std::string csv = Put("lists.csv", kChangedCsv);
  TClubtoolRun run = Run("diff " + game + " " + csv);
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, kChangedLines);
  EXPECT_EQ(run.err, "");

  // Any two kinds: the file against its own JSON and CSV is equal, and a
  // CSV, which gives no heads, is not held to the file's.
  const std::string json = Put("lists.json", Run("json " + game).out);
  // The JSON and the CSV are made by the tool itself from the same file, so a text lost or altered
  // on the way out or back in would show up below as a difference.
  Put("own.csv", Run("csv " + game).out);
  for (const std::string& other : {json, dir / "own.csv", game}) {
    TClubtoolRun same = Run("diff " + game + " " + other);
    EXPECT_EQ(same.code, 0) << other;
    EXPECT_EQ(same.out, kNoChange) << other;
  }
}

// The numbers after the ions are the limit, the delta and the duplicates, as the expected lines
// show: 10, 5 against 20, 5, 1 gives "limit 10 → 20" and "duplicates 0 → 1", with no line for the
// equal delta. Entries are matched by name, so Tin with another symbol and sign is one change and
// not a removal with an addition.
TEST_F(DiffImportTest, DiffComparesHeadsOrderAndEqualNames) {
  const std::string comments = StringList({}) + StringList({});
  const struct {
    std::string before, after, lines;
  } cases[] = {
      {IonList({}, 10, 5) + comments, IonList({}, 20, 5, 1) + comments,
       "Ions: 2 changed\n  ~ limit 10 → 20\n  ~ duplicates 0 → 1\n"
       "First comments: no change\nSecond comments: no change\n"},
      {IonList({{"Zinc", "Zn", 2, 1}, {"Argon", "Ar", 1, 0}}) + comments,
       IonList({{"Argon", "Ar", 1, 0}, {"Zinc", "Zn", 2, 1}}) + comments,
       "Ions: the same entries in another order\n  ~ the ions come in another order\n"
       "First comments: no change\nSecond comments: no change\n"},
      // Equal names, where the list takes them, are matched one by one.
      {IonList({{"Tin", "Sn", 2, 1}, {"Tin", "Sn", 4, 1}}, 10, 5, 1) + comments,
       IonList({{"Tin", "Sn", 2, 1}}, 10, 5, 1) + comments,
       "Ions: 1 removed\n  - Tin Sn 4+\n"
       "First comments: no change\nSecond comments: no change\n"},
      {IonList({{"Tin", "Sn", 2, 1}}) + comments, IonList({{"Tin", "Tn", 2, 0}}) + comments,
       "Ions: 1 changed\n  ~ Tin Sn 2+ → Tn 2-\n"
       "First comments: no change\nSecond comments: no change\n"},
      // A text keeps its value's partner first: "=A1" could have become
      // either, "007" only "7".
      {IonList({}) + StringList({"=A1", "007"}) + StringList({}),
       IonList({}) + StringList({"7", "2"}) + StringList({}),
       "Ions: no change\nFirst comments: 2 changed\n"
       "  ~ \"007\" → \"7\"   (looks changed by a spreadsheet)\n"
       "  ~ \"=A1\" → \"2\"   (looks changed by a spreadsheet)\n"
       "Second comments: no change\n2 comments look changed by a spreadsheet.\n"},
  };
  for (const auto& c : cases) {
    TClubtoolRun run = Run("diff " + Put("a.dta", c.before) + " " + Put("b.dta", c.after));
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, c.lines);
  }
  // The last case left a.dta in place, so the second name alone is at fault. The code is 2, since
  // 1 would read as "the lists differ".
  TClubtoolRun missing = Run("diff " + (dir / "a.dta") + " " + (dir / "none.csv"));
  EXPECT_EQ(missing.code, 2);
  EXPECT_EQ(missing.err, "clubtool: Could not open " + (dir / "none.csv") + ": File not found.\n");
  EXPECT_EQ(missing.out, "");
}

TEST_F(DiffImportTest, ImportWritesOnlyWhenToldTo) {
  // The 200 bytes after the lists stand for whatever else the file holds; an import has to leave
  // them where they are.
  const std::string old = GameFile() + std::string(200, 'T');
  const std::string game = Put("CLUB.DTA", old);
  const std::string csv = Put("lists.csv", kChangedCsv);

  // A dry run ends with 0 although there are differences, unlike diff, which gives 1 for the same
  // lists.
  TClubtoolRun dry = Run("import --dry-run " + csv + " " + game);
  EXPECT_EQ(dry.code, 0);
  EXPECT_EQ(dry.out, std::string(kImportLines) + "Nothing was written (--dry-run).\n");
  EXPECT_EQ(ReadFileBytes(game), old);

  // The "y" is offered without a terminal and must not count as consent. The differences are still
  // printed, but the code is 1 and the file keeps its bytes.
  TClubtoolRun unasked = Run("import " + csv + " " + game, "y\n");
  EXPECT_EQ(unasked.code, 1);
  EXPECT_EQ(unasked.out, kImportLines);
  EXPECT_EQ(unasked.err,
            "clubtool: there is no terminal to ask on: give --yes to write the changes, or "
            "--dry-run to only show them. Nothing was written.\n");
  EXPECT_EQ(ReadFileBytes(game), old);

  TClubtoolRun yes = Run("import --yes " + csv + " " + game);
  EXPECT_EQ(yes.code, 0) << yes.err;
  EXPECT_EQ(yes.out, std::string(kImportLines) + game + " saved: 3 ions, 4 and 3 comments.\n");
  const std::string lists = ChangedLists();
  // The new lists overwrite the front of the old file, and its bytes from there on stay. The long
  // tail also keeps lists.size() within the old size; substr throws when its start lies past the
  // end.
  EXPECT_EQ(ReadFileBytes(game), lists + old.substr(lists.size()));
  // A saved file loses its write permission, so a test that wants to write to it again by itself
  // must first set the mode back.
  EXPECT_TRUE(IsReadOnly(game));

  // The version that the import replaced was saved by the editor: going
  // back to it is nothing a spreadsheet did.
  TClubtoolRun back = Run("restore --dry-run " + game + " 1");
  EXPECT_EQ(back.code, 0) << back.err;
  // The change is now told the other way round, from "7" to "007", and the next check makes sure
  // that it carries no spreadsheet mark.
  EXPECT_NE(back.out.find("  ~ \"7\" → \"007\"\n"), std::string::npos) << back.out;
  EXPECT_EQ(back.out.find("spreadsheet"), std::string::npos) << back.out;

  // The CSV still has its own order while the file is sorted by now. That they count as equal
  // shows the import compares the lists as it would save them.
  TClubtoolRun again = Run("import --yes " + csv + " " + game);
  EXPECT_EQ(again.code, 0);
  EXPECT_EQ(again.out,
            std::string(kNoChange) + game + " holds these lists already; nothing was written.\n");
}

// A JSON object that gives its heads has them written, field by field; an
// entry the file can hold but the editor would not take is warned of and
// written.
TEST_F(DiffImportTest, ImportTakesTheHeadsAJsonObjectGives) {
  // The file starts with limit 10, delta 5 and Sodium 1+, as the "before" side of the expected
  // lines shows. The first comments give no heads in the JSON and keep theirs; the second comments
  // give only the duplicates, which is also what lets "Try again." stand there twice.
  const std::string game = Put("CLUB.DTA", WorkedExample());
  const std::string json = Put("lists.json", R"({
      "ions": {"limit": 30, "delta": 3, "items": [{"name": "Sodium", "symbol": "Na", "valence": 0, "flag": 1}]},
      "first_comments": {"items": ["Well done!"]},
      "second_comments": {"duplicates": true, "items": ["Try again.", "Try again."]}})");
  TClubtoolRun run = Run("import -y " + json + " " + game);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out,
            "Ions: 3 changed\n"
            "  ~ limit 10 → 30\n"
            "  ~ delta 5 → 3\n"
            "  ~ Sodium Na 1+ → 0+\n"
            "First comments: no change\n"
            "Second comments: 1 added, 1 changed\n"
            "  ~ duplicates 0 → 1\n"
            "  + \"Try again.\"\n" +
                game + " saved: 1 ion, 1 and 2 comments.\n");
  // The warning goes to the error output and the code stays 0: a valence of 0 is reported but does
  // not stop the import.
  EXPECT_EQ(run.err, "clubtool: " + json +
                         ": ions.items[0]: the valence 0 is outside 1 to 4; it is kept.\n");
  EXPECT_EQ(ReadFileBytes(game), IonList({{"Sodium", "Na", 0, 1}}, 30, 3) +
                                     StringList({"Well done!"}) +
                                     StringList({"Try again.", "Try again."}, 10, 5, 1));
}

// A table has no duplicates of its own, and a JSON object may leave them
// out: their lists take equal names where the file's lists do.
TEST_F(DiffImportTest, ATablesListsTakeEqualNamesWhereTheFilesDo) {
  // The header leaves out the comment column, which a table of ions can do without.
  const std::string csv = Put("lists.csv",
                              "list,name,symbol,valence,flag\n"
                              "ions,Tin,Sn,2,1\nions,Tin,Sn,4,1\n");
  const std::string comments = StringList({}) + StringList({});
  const std::string game = Put("CLUB.DTA", IonList({}, 10, 5, 1) + comments);
  TClubtoolRun taken = Run("import --yes " + csv + " " + game);
  EXPECT_EQ(taken.code, 0) << taken.err;
  EXPECT_EQ(ReadFileBytes(game),
            IonList({{"Tin", "Sn", 2, 1}, {"Tin", "Sn", 4, 1}}, 10, 5, 1) + comments);

  // A JSON object that leaves the duplicates out is read alike.
  ::chmod(game.c_str(), 0644);
  // The import above left the file read-only and already holding both Tins. It is made writable
  // and emptied again, or the JSON would find nothing to change and the test would prove nothing.
  WriteFileBytes(game, IonList({}, 10, 5, 1) + comments);
  const std::string json = Put("lists.json", R"({"ions": {"items": [
      {"name": "Tin", "symbol": "Sn", "valence": 2, "flag": 1},
      {"name": "Tin", "symbol": "Sn", "valence": 4, "flag": 1}]},
      "first_comments": {"items": []}, "second_comments": {"items": []}})");
  TClubtoolRun fromJson = Run("import --yes " + json + " " + game);
  EXPECT_EQ(fromJson.code, 0) << fromJson.err;
  EXPECT_EQ(ReadFileBytes(game),
            IonList({{"Tin", "Sn", 2, 1}, {"Tin", "Sn", 4, 1}}, 10, 5, 1) + comments);

  // Here the file's own list has duplicates 0, so the same table is refused. The header counts as
  // row 1, which puts the first Tin in row 2 and the second in row 3.
  const std::string single = Put("single.dta", IonList({}) + comments);
  TClubtoolRun refused = Run("import --yes " + csv + " " + single);
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.err, "clubtool: " + csv +
                             ": row 3: the name \"Tin\" is in the list already (row 2), which "
                             "takes no two equal names.\n");
  EXPECT_EQ(ReadFileBytes(single), IonList({}) + comments);
}

TEST_F(DiffImportTest, ImportRefusesAndLeavesTheFileAsItWas) {
  const std::string game = Put("CLUB.DTA", WorkedExample());
  const std::string csv = Put("lists.csv", kChangedCsv);
  const std::string bad = Put("bad.csv", "list,name,symbol,valence,flag\nions,Na,Na,1,2\n");
  const std::string kTryHelp = "Try 'clubtool import --help' for more information.\n";
  // Someone else's table as large as a disk, all of it a hole.
  const std::string huge = Put("huge.csv", "");
  // The file is one byte over the limit. Truncate sets its size without writing the data, so the
  // test stays quick and takes next to no disk space.
  ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(MaxListsFileSize() + 1)), 0);
  // The shift by 20 bits turns bytes into the megabytes that the message names.
  const std::string tooLarge = " is larger than any lists can be (at most " +
                               std::to_string(MaxListsFileSize() >> 20) + " MB).\n";
  // An import that fails on its files gives 1, and a wrong command line gives 2. Diff gives 2 for
  // the oversized file where import gives 1, because diff's 1 is taken for "the lists differ".
  const struct {
    std::string arguments;
    int code;
    std::string err;
  } cases[] = {
      {"import --yes " + bad + " " + game, 1,
       "clubtool: " + bad + ": row 2: the flag 2 is outside 0 to 1.\n"},
      {"import --yes " + huge + " " + game, 1, "clubtool: " + huge + tooLarge},
      {"diff " + game + " " + huge, 2, "clubtool: " + huge + tooLarge},
      {"import --yes " + csv + " " + (dir / "MISSING.DTA"), 1,
       "clubtool: Could not open " + (dir / "MISSING.DTA") + ": File not found.\n"},
      {"import --yes " + csv, 2, "clubtool: import needs LISTS and CLUB.DTA\n" + kTryHelp},
      {"import --yes --dry-run " + csv + " " + game, 2,
       "clubtool: import takes --yes or --dry-run, not both\n" + kTryHelp},
      {"import --force " + csv + " " + game, 2, "clubtool: unknown option --force\n" + kTryHelp},
  };
  for (const auto& c : cases) {
    TClubtoolRun run = Run(c.arguments);
    EXPECT_EQ(run.code, c.code) << c.arguments;
    EXPECT_EQ(run.err, c.err) << c.arguments;
  }
  // Checked once after the whole table of cases, since none of them may have touched the file.
  EXPECT_EQ(ReadFileBytes(game), WorkedExample());
  EXPECT_NE(::access((dir / "MISSING.DTA").c_str(), F_OK), 0) << "a data file is never created";

  // While an editor holds the file, its Ok would write over the import.
  RegisterEditorTypes();
  // This object plays the editor within the test itself. It has to live to the end of the test, as
  // the runs below count on its lock still being held.
  TClubFile editor;
  ASSERT_TRUE(editor.Open(game).Ok());
  ASSERT_EQ(editor.Lock(), TLockState::Locked);
  TClubtoolRun locked = Run("import --yes " + csv + " " + game);
  EXPECT_EQ(locked.code, 1);
  EXPECT_EQ(locked.err, "clubtool: " + game +
                            " is open in clubed; its Ok would write over the import. Leave the "
                            "editor, then import again. Nothing was written.\n");
  TClubtoolRun restore = Run("restore --yes " + game + " 1");
  EXPECT_EQ(restore.code, 1);
  EXPECT_EQ(restore.err, "clubtool: " + game +
                             " is open in clubed; its Ok would write over the restore. Leave the "
                             "editor, then restore again. Nothing was written.\n");
  // A dry run writes nothing, so it still shows what the import would do.
  TClubtoolRun looked = Run("import --dry-run " + csv + " " + game);
  EXPECT_EQ(looked.code, 0);
  // The note goes to the error output, so the differences on the standard output are not mixed
  // with it.
  EXPECT_EQ(looked.err, "clubtool: " + game +
                            " is open in clubed: these are the differences from what it holds "
                            "on disk now.\n");
  EXPECT_NE(looked.out.find("Nothing was written (--dry-run)."), std::string::npos) << looked.out;
  EXPECT_EQ(ReadFileBytes(game), WorkedExample());
}

// clubtool on a terminal of its own: the question is asked there, and
// `whenAsked` runs once it is, before `answer` is typed.
struct TTerminalRun {
  // Stays -1 when no process could be started or when the tool was ended by a signal; 127 means
  // that the tool could not be executed.
  int code = -1;
  // Both outputs arrive here mixed, along with the terminal's echo of the typed answer, so tests
  // search this text for a part and do not compare it whole.
  std::string screen;
};

// Starts the tool on a pseudo-terminal, gathers what it shows, and answers once the question
// appears. It reads on until the tool closes its side, then collects the exit code.
TTerminalRun RunOnTerminal(const std::vector<std::string>& words, const std::string& answer,
                           const std::function<void()>& whenAsked) {
  // execv wants pointers to writable characters, hence the copies of the words. The pointers lead
  // into `tool` and `copies`, so neither may change or go away before the fork. With the array
  // built beforehand, the child has nothing left to do but execute.
  std::vector<char*> argv;
  std::string tool = CLUBED_BUILD_DIR "/clubtool";
  argv.push_back(tool.data());
  std::vector<std::string> copies = words;
  for (std::string& word : copies) argv.push_back(word.data());
  argv.push_back(nullptr);
  int master = -1;
  // The child gets the new terminal as its standard input and both outputs, which is what makes
  // the tool ask instead of refusing as it does without one.
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  TTerminalRun run;
  if (pid < 0) return run;
  bool asked = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    pollfd ready{master, POLLIN, 0};
    // Poll waits at most 100 ms, so the deadline is looked at even while the tool is silent.
    if (std::chrono::steady_clock::now() > deadline || ::poll(&ready, 1, 100) < 0) break;
    char block[512];
    // Reading with nothing there would block, so a poll that merely timed out counts as 0 bytes
    // and the loop goes round again.
    const ssize_t got =
        (ready.revents & (POLLIN | POLLHUP)) ? ::read(master, block, sizeof block) : 0;
    // Once the other side of the terminal is closed, Linux fails the read with an error instead of
    // giving 0. Output still waiting is read first, so the last message is not lost.
    if (got < 0 || (got == 0 && (ready.revents & POLLHUP))) break;  // the program ended
    run.screen.append(block, static_cast<size_t>(got));
    // The search covers the whole screen so far, as the question may arrive split over two reads.
    // It also stays there afterwards, so without `asked` the answer would be typed again on later
    // rounds.
    if (!asked && run.screen.find("(y/N) ") != std::string::npos) {
      asked = true;
      // Runs before the answer is written, so whatever it does to the file happens while the tool
      // is still waiting.
      whenAsked();
      (void)!::write(master, answer.data(), answer.size());
    }
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(master);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST_F(DiffImportTest, OnATerminalImportAsksFirst) {
  const std::string csv = Put("lists.csv", kChangedCsv);
  // On a terminal the count of spreadsheet changes becomes part of the question, where the other
  // runs print it as a line of its own.
  const std::string question =
      "5 comments look changed by a spreadsheet. Write these changes into " + (dir / "CLUB.DTA") +
      "? (y/N) ";
  // Upper case is taken too, but the word must be whole: "yep" begins like a yes and still writes
  // nothing. An empty line means no, as the capital N says.
  const struct {
    std::string answer;
    bool written;
  } answers[] = {{"y\n", true}, {"YES\n", true}, {"\n", false}, {"n\n", false}, {"yep\n", false}};
  for (const auto& a : answers) {
    SCOPED_TRACE(a.answer);
    const std::string game = Put("CLUB.DTA", GameFile());
    TTerminalRun run = RunOnTerminal({"import", csv, game}, a.answer, [] {});
    EXPECT_NE(run.screen.find(question), std::string::npos) << run.screen;
    EXPECT_EQ(run.code, a.written ? 0 : 1) << run.screen;
    // The new comments come to 38 characters against 36 before, and the ions' names and symbols to
    // the same as before. No old byte is left behind the new lists, so the file can be compared
    // with ChangedLists alone.
    EXPECT_EQ(ReadFileBytes(game), a.written ? ChangedLists() : GameFile());
    ::chmod(game.c_str(), 0644);
  }
}

// The question may wait long: a change made on disk meanwhile is not
// written over.
TEST_F(DiffImportTest, ImportDoesNotWriteOverAChangeMadeWhileItAsked) {
  const std::string csv = Put("lists.csv", kChangedCsv);
  const std::string game = Put("CLUB.DTA", GameFile());
  // The lists are the same as before and just the bytes after them differ; that is enough for the
  // import to refuse.
  const std::string outside = GameFile() + "more";
  TTerminalRun run = RunOnTerminal({"import", csv, game}, "y\n", [&] {
    std::string name = game;
    WriteFileBytes(name, outside);
  });
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.screen.find(" was changed by another program since it was read; import again to "
                            "see the differences from what it holds now. Nothing was written."),
            std::string::npos)
      << run.screen;
  EXPECT_EQ(ReadFileBytes(game), outside);
}

}  // namespace
