// clubtool as a teacher or a script runs it: the built program, its output,
// its exit codes, and json followed by build giving back the same bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "io/visible_text.h"
#include "tests/data/club_bytes.h"
#include "tests/dos/temp_dir.h"
#include "tv/platform/cp437.h"

namespace {

using namespace club_bytes;

// What one run of the tool left behind. The code stays -1 unless the command exited normally, so a
// run that broke off cannot pass for an exit with 0, 1 or 2.
struct TRun {
  int code = -1;
  std::string out, err;
};

// Each test gets a fixture object of its own, hence its own `dir`; the file names the tests share,
// such as CLUB.DTA and new.dta, never meet across tests. Within one test they do: a later Put or
// Run replaces what an earlier one wrote.
class ClubtoolTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so a tool that was not built is told
  // once per test instead of as a string of odd exit codes.
  void SetUp() override { ASSERT_EQ(::access(kTool, X_OK), 0) << kTool << " is not built"; }

  // Pastes `arguments` unquoted into a shell command, so a caller quotes what the shell would
  // split or expand. Output goes to two files in `dir` that are read back once the command has
  // ended; the next Run overwrites them, but the TRun returned holds its own copies. Standard
  // input is the one the test program has.
  TRun Run(const std::string& arguments) {
    const std::string out = dir / "stdout", err = dir / "stderr";
    const std::string command = std::string(kTool) + " " + arguments + " >" + out + " 2>" + err;
    const int status = std::system(command.c_str());
    TRun run;
    // std::system gives a wait status, not an exit code: an exit with 1 usually comes back as 256.
    // WEXITSTATUS means something only where WIFEXITED holds.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFileBytes(out);
    run.err = ReadFileBytes(err);
    return run;
  }

  // Returns the full path, so that a call can stand inside the argument of Run: the file is
  // written before the command is started.
  std::string Put(const std::string& name, const std::string& bytes) {
    WriteFileBytes(dir / name, bytes);
    return dir / name;
  }

  // Joined by the compiler from two adjacent literals, so the build has to define CLUBED_BUILD_DIR
  // as a quoted string.
  static constexpr const char* kTool = CLUBED_BUILD_DIR "/clubtool";
  TTempDir dir;
};

TEST_F(ClubtoolTest, JsonOfTheWorkedExample) {
  TRun run = Run("json " + Put("CLUB.DTA", WorkedExample()));
  ASSERT_EQ(run.code, 0) << run.err;
  // Both sides are parsed, so neither blanks nor the order of the fields count here; the exact
  // layout is held by the round trip test below.
  EXPECT_EQ(nlohmann::json::parse(run.out), nlohmann::json::parse(R"({
      "ions": {"count": 1, "limit": 10, "delta": 5, "duplicates": false,
               "items": [{"name": "Sodium", "symbol": "Na", "valence": 1, "flag": 1}]},
      "first_comments":  {"count": 1, "limit": 10, "delta": 5, "duplicates": false, "items": ["Well done!"]},
      "second_comments": {"count": 1, "limit": 10, "delta": 5, "duplicates": false, "items": ["Try again."]},
      "trailing_bytes": 0})"));
  EXPECT_TRUE(run.err.empty());
}

TEST_F(ClubtoolTest, ShowPrintsTheListsAsTables) {
  // The three bytes added lie past the last list. They do not make the file malformed: the exit
  // code stays 0 and the last line of the output counts them.
  TRun run = Run("show " + Put("CLUB.DTA", WorkedExample() + "xyz"));
  ASSERT_EQ(run.code, 0) << run.err;
  // The heading is the bare file name although the tool was given the whole path. Numbers are set
  // to the right under their headings, texts to the left.
  EXPECT_EQ(run.out,
            "CLUB.DTA\n"
            "\n"
            "Ions: Count 1, Limit 10, Delta 5, Duplicates false\n"
            "  Pos  Name    Symbol  Valence  Flag\n"
            "    0  Sodium  Na            1     1\n"
            "\n"
            "First comments: Count 1, Limit 10, Delta 5, Duplicates false\n"
            "  Pos  Text\n"
            "    0  Well done!\n"
            "\n"
            "Second comments: Count 1, Limit 10, Delta 5, Duplicates false\n"
            "  Pos  Text\n"
            "    0  Try again.\n"
            "\n"
            "Bytes after the third object: 3\n");
}

// Names compared as the editor orders them: an equal name after another is
// in order, a lower one is not.
TEST_F(ClubtoolTest, ShowAndCheckSayWhenTheIonNamesAreNotInOrder) {
  // The comment lists are empty, so a note about order can come from the ion names alone.
  const std::string comments = StringList({}) + StringList({});
  // In the last case the first pair is in order and only the second, Zinc before Sodium, is not: a
  // check that stopped after one pair would miss it.
  const struct {
    std::vector<Ion> ions;
    bool inOrder;
  } cases[] = {
      {{{"Argon", "Ar"}, {"Zinc", "Zn"}, {"Zinc", "Zn"}}, true},
      {{{"Zinc", "Zn"}, {"Argon", "Ar"}}, false},
      {{{"Argon", "Ar"}, {"Zinc", "Zn"}, {"Sodium", "Na"}}, false},
  };
  for (const auto& c : cases) {
    const std::string file = Put("CLUB.DTA", IonList(c.ions) + comments);
    const TRun show = Run("show " + file), check = Run("check " + file);
    // find gives npos when the note is absent, so the left side reads "no note" and has to equal
    // `inOrder`. The one line thus tests both that the note appears and that it stays away.
    EXPECT_EQ(show.out.find("Note: the ion names are not in order") == std::string::npos, c.inOrder)
        << show.out;
    EXPECT_EQ(check.out.find("The ion names are not in order") == std::string::npos, c.inOrder)
        << check.out;
  }
}

TEST_F(ClubtoolTest, ShowGivesEveryByteAsItsCharacter) {
  std::string every;
  for (int b = 0; b < 256; ++b) every.push_back(static_cast<char>(b));
  // A string of the file holds 255 characters at most, so the 256 byte values are split into two
  // halves of 128.
  const std::string first = every.substr(0, 128), second = every.substr(128);
  TRun run = Run("show " + Put("CLUB.DTA", IonList({{second, first, -7, 0}}) +
                                               StringList({first, second}) + StringList({})));
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string name = Cp437ToUtf8(second), symbol = Cp437ToUtf8(first);
  // The only ion sets the column widths, so two blanks follow each text directly. The valence
  // takes two blanks and seven places, the width of its heading: "-7" therefore has seven blanks
  // before it, and the flag, in four places, has five.
  EXPECT_NE(run.out.find("    0  " + name + "  " + symbol + "       -7     0\n"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("  Pos  Text\n    0  " + symbol + "\n    1  " + name + "\n"),
            std::string::npos)
      << run.out;
}

TEST_F(ClubtoolTest, JsonThenBuildGivesBackTheSameBytes) {
  // Every byte value in the strings, odd numbers, an unsorted ion list, a
  // Duplicates byte of 2, empty strings and an empty list.
  std::vector<Ion> ions;
  // Four names of 64 bytes, starting at 0, 64, 128 and 192. Their valences are -1, -65, -129 and
  // -193, their flags 0, 1, 0 and 1, so negative numbers far outside what the editor takes have to
  // survive as well.
  for (int start = 0; start < 256; start += 64) {
    std::string name;
    for (int b = start; b < start + 64; ++b) name.push_back(static_cast<char>(b));
    ions.push_back({name, name.substr(0, 7), -start - 1, start / 64 % 2});
  }
  // The greatest valence 16 bits with a sign can hold, and an empty name after the others, which
  // puts the list out of order.
  ions.push_back({"", "", 32767, 1});
  // A character that does not stand for itself at every place of short
  // texts and at the end of long ones: texts are copied sixteen bytes at a
  // time.
  std::vector<std::string> placed;
  // Gives 820 texts (1 + 2 + ... + 40), with the odd character on either side of the borders at 16
  // and 32. They all differ, in length or in the place of that character, as they must: build
  // refuses equal texts in a list that takes no duplicates.
  for (size_t length = 1; length <= 40; ++length) {
    for (size_t at = 0; at < length; ++at) {
      std::string text(length, static_cast<char>('a' + length % 26));
      // Picks a quote, a backslash, DEL, 0x01 or 0xE9 in turn. Length 17 with place 16 gives 33 %
      // 5 = 3, hence 0x01 as the single character left after a full block of sixteen.
      text[at] = "\"\\\x7F\x01\xE9"[(length + at) % 5];
      placed.push_back(text);
    }
  }
  // 255 characters are fifteen blocks of sixteen and fifteen more. Places 230 to 254 cover the end
  // of the last full block, which is 224 to 239, and the whole remainder.
  for (size_t at = 230; at < 255; ++at) {
    std::string text(255, 'q');
    text[at] = "\"\\\x7F\x01\xE9"[at % 5];
    placed.push_back(text);
  }
  // Besides the texts, the heads go to their edges: a limit of 16380, a limit equal to the number
  // of items, a limit and a delta of 0, and a Duplicates byte of 2, which comes back as 2 only if
  // json does not reduce it to true.
  const std::string cases[] = {
      IonList({}) + StringList(placed, 16380, 0) + StringList({}),
      WorkedExample(),
      IonList(ions, 16380, 0, 2) + StringList({"z", "", std::string(255, '\xDB')}, 3, 0, 1) +
          StringList({}, 0, 0),
      // Every byte value in the comments too, quotes and backslashes in runs.
      IonList({}) + StringList({ions[0].name + ions[1].name, ions[2].name + ions[3].name}) +
          StringList({"\"\\\"\\ \"\"\\\\ 12345678\"\\"}),
  };
  for (const std::string& bytes : cases) {
    // The layout test that follows parses into ordered_json, which keeps the fields in the order
    // they were read; plain json would sort them by name and the text dumped again would differ.
    TRun json = Run("json " + Put("in.dta", bytes));
    ASSERT_EQ(json.code, 0) << json.err;
    // Streamed item by item, yet laid out exactly as the library lays it out.
    EXPECT_EQ(json.out, nlohmann::ordered_json::parse(json.out).dump(2) + "\n");
    Put("lists.json", json.out);
    ::unlink((dir / "out.dta").c_str());
    // build refuses an output file that exists, so out.dta of the case before has to be gone by
    // now; otherwise the second case would fail, whatever its bytes.
    TRun build = Run("build " + (dir / "lists.json") + " " + (dir / "out.dta"));
    ASSERT_EQ(build.code, 0) << build.err;
    EXPECT_EQ(ReadFileBytes(dir / "out.dta"), bytes);
    // The unsorted ion list passes too: being out of order is something check reports, not a
    // reason for another exit code.
    EXPECT_EQ(Run("check " + (dir / "out.dta")).code, 0);
  }
}

TEST_F(ClubtoolTest, AMalformedFileIsRefusedOnStandardError) {
  // The cut falls inside the first comment list, after a whole ion list. The byte named in the
  // message is the length of what is left, 40, which is the offset of the first byte that is not
  // there.
  const std::string file = Put("CLUB.DTA", WorkedExample().substr(0, 40));
  for (const char* command : {"show ", "json ", "check "}) {
    TRun run = Run(command + file);
    EXPECT_EQ(run.code, 1) << command;
    // The ions could be read in full, so a command that printed while still reading would leave
    // them here. Output may start only when the whole file has proved readable.
    EXPECT_TRUE(run.out.empty()) << command;
    EXPECT_EQ(run.err,
              "clubtool: " + file + " ends early, at byte 40, inside the first comment list.\n")
        << command;
  }
  TRun check = Run("check " + Put("good.dta", WorkedExample()));
  EXPECT_EQ(check.code, 0);
  // A result names the file without its folder, while the errors above give the path as it was
  // typed.
  EXPECT_EQ(check.out, "good.dta: 1 ions, 1 and 1 comments.\n");
}

// Whatever a file is for, one that cannot be opened is told alike, by the
// path given; a FIFO is refused at once instead of waiting for a writer.
TEST_F(ClubtoolTest, FilesThatCannotBeReadAreNamedWithTheReason) {
  // The folder bears the name of a data file, so it has to be told by its kind and not by its
  // name.
  const std::string folder = dir / "CLUB.DTA", fifo = dir / "fifo", missing = dir / "missing";
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  // Nothing ever opens the FIFO for writing. A plain blocking open for reading would therefore
  // never return, and the test would hang rather than fail.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::pair<std::string, std::string> unopenable[] = {
      {folder, folder + " is a folder, not a data file."},
      {fifo, fifo + " is not a regular file."},
      {missing, "Could not open " + missing + ": File not found."},
  };
  // The same path goes to check as the data file and to build as the lists. One wording is
  // expected from both, so a change to how either opens files must keep the two alike.
  for (const auto& [path, reason] : unopenable) {
    TRun check = Run("check " + path);
    EXPECT_EQ(check.code, 1) << path;
    EXPECT_EQ(check.err, "clubtool: " + reason + "\n");
    TRun build = Run("build " + path + " " + (dir / "new.dta"));
    EXPECT_EQ(build.code, 1) << path;
    EXPECT_EQ(build.err, "clubtool: " + reason + "\n");
  }

  // Kinds the editor knows, where an ion belongs, are named as the editor
  // names them.
  std::string inputLine = WorkedExample();
  // The head of the ion list is four 16-bit words, 8 bytes, so the type of the first object stands
  // at byte 8. Replacing two bytes by two leaves the rest of the file in its place.
  inputLine.replace(8, 2, U16(500));
  // Built by hand, since IonList puts ions in its list: the same four words of head with a count
  // of 1, then type 102 at byte 8.
  const std::string byteObject = U16(101) + U16(1) + U16(10) + U16(5) + U16(102) + "\x01" + Zero() +
                                 StringList({}) + StringList({});
  const std::pair<std::string, std::string> foreign[] = {
      {Put("input.dta", inputLine),
       "holds another kind of object (type 500) at byte 8, where ion 1 should be."},
      {Put("byte.dta", byteObject),
       "holds another kind of object (type 102) at byte 8, where ion 1 should be."},
  };
  for (const auto& [path, reason] : foreign) {
    TRun check = Run("check " + path);
    EXPECT_EQ(check.code, 1);
    EXPECT_EQ(check.err, "clubtool: " + path + " " + reason + "\n");
  }
}

TEST_F(ClubtoolTest, BuildRefusesWhatItCannotWriteFaithfully) {
  // TEXT is a placeholder for the items and no valid JSON itself. The count beside it stays 1
  // whatever is put in its place.
  const std::string valid =
      R"({"ions": {"count": 0, "limit": 60, "delta": 10, "duplicates": false, "items": []},
      "first_comments": {"count": 1, "limit": 10, "delta": 5, "duplicates": false, "items": [TEXT]},
      "second_comments": {"count": 0, "limit": 10, "delta": 5, "duplicates": false, "items": []}})";
  // The text goes in as raw JSON, so a caller brings the quotes along. That is what lets with("7")
  // make an item that is no string, and two strings at once make a list that contradicts its count
  // of 1.
  auto with = [&](const std::string& text) {
    std::string json = valid;
    json.replace(json.find("TEXT"), 4, text);
    return json;
  };
  struct Case {
    std::string json, reason;
  };
  // "x" and then x1 to x16380 make 16381 items, numbered from 0, so items[16380] is the first one
  // too many. All differ, or the refusal of equal comments could come first.
  std::string fullList = "\"x\"";
  for (int i = 1; i <= 16380; ++i) fullList += ", \"x" + std::to_string(i) + "\"";
  // The short cases also fix which fault is told when there are several. A wrong field name comes
  // before a missing field ({"ion": 3} lacks all three lists), and a missing field before one of
  // the wrong type ({"ions": 3} is told of first_comments).
  const Case cases[] = {
      {with("\"\u0142\""), "first_comments.items[0]: the character U+0142 has no place in CP437"},
      {"{\"ions\": {\"items\": []}, \"first_comments\": {\"items\": [" + fullList +
           "]}, \"second_comments\": {\"items\": []}}",
       "first_comments.items[16380]: the list is full: it holds 16380 items at most"},
      {with("\"\U0001F600\""),
       "first_comments.items[0]: the character U+1F600 has no place in CP437"},
      {with("\"a\\nb\""), "first_comments.items[0]: the character U+000A has no place in CP437"},
      {with("\"x\", \"y\""), "first_comments.count: 1 does not match the 2 items"},
      {with("7"), "first_comments.items[0]: must be a string"},
      {with("\"" + std::string(256, 'a') + "\""),
       "first_comments.items[0]: longer than 255 characters"},
      {"{\"ions\": 3}", "first_comments: missing"},
      {"{\"ions\": 3, \"first_comments\": 3, \"second_comments\": 3}", "ions: must be an object"},
      {"{\"ion\": 3}", "ion: unknown field"},
      {"[1, 2]", "the data must be a JSON object"},
  };
  for (const Case& c : cases) {
    Put("lists.json", c.json);
    // All cases share one output name and none may create it, so a file left by one case would
    // also fail those after it.
    TRun run = Run("build " + (dir / "lists.json") + " " + (dir / "new.dta"));
    EXPECT_EQ(run.code, 1) << c.reason;
    EXPECT_EQ(run.err, "clubtool: " + (dir / "lists.json") + ": " + c.reason + ".\n");
    EXPECT_NE(::access((dir / "new.dta").c_str(), F_OK), 0) << "nothing is written";
  }
  // Text that does not parse has no field to name, so this message goes on from the path without
  // the colon the other refusals have.
  Put("lists.json", "{\"ions\": ");
  TRun cut = Run("build " + (dir / "lists.json") + " " + (dir / "new.dta"));
  EXPECT_EQ(cut.code, 1);
  EXPECT_EQ(cut.err, "clubtool: " + (dir / "lists.json") + " is not valid JSON.\n");
  EXPECT_NE(::access((dir / "new.dta").c_str(), F_OK), 0) << "nothing is written";

  Put("lists.json", with("\"\u00e9t\u00e9\""));  // été: in CP437
  // The lists are valid this time, so the existing file is the only reason to refuse. The build to
  // new.dta below, from the very same lists, shows that.
  const std::string existing = Put("CLUB.DTA", WorkedExample());
  TRun run = Run("build " + (dir / "lists.json") + " " + existing);
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("already exists"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(existing), WorkedExample());
  ASSERT_EQ(Run("build " + (dir / "lists.json") + " " + (dir / "new.dta")).code, 0);
  // The length byte 3 and then one byte for each character, é being 0x82 in CP437. Left as UTF-8
  // the word would take five bytes.
  EXPECT_NE(ReadFileBytes(dir / "new.dta").find("\x03\x82t\x82"), std::string::npos);
}

// A build that the system stops writing (here a file size limit of 0, the
// signal it sends ignored) says why and leaves no part-written file.
TEST_F(ClubtoolTest, ABuildThatCannotWriteLeavesNoFileBehind) {
  const std::string lists =
      Put("lists.json", ReadFileBytes(CLUBED_SOURCE_DIR "/samples/club.json"));
  const std::string out = dir / "new.dta";
  // The messages go through a pipe, which the limit does not cut.
  const std::string command = "(trap '' XFSZ; ulimit -f 0; " + std::string(kTool) + " build " +
                              lists + " " + out + "; echo \"exit $?\") 2>&1 | cat >" +
                              (dir / "said");
  // The status of a pipeline is that of its last command, so 0 only says that cat did well; the
  // tool's own code is the "exit 1" echoed into the text. The ignored signal is inherited by the
  // tool, whose write then fails with an error it can report instead of ending the process. cat
  // stands outside the parentheses and is free of the limit.
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadFileBytes(dir / "said"),
            "clubtool: Could not write " + out + ": File too large.\nexit 1\n");
  EXPECT_NE(::access(out.c_str(), F_OK), 0) << "the part-written file is removed";
}

TEST_F(ClubtoolTest, TheSampleBuildsAFileTheEditorTakesAsItIs) {
  TRun build =
      Run(std::string("build ") + CLUBED_SOURCE_DIR "/samples/club.json " + (dir / "CLUB.DTA"));
  ASSERT_EQ(build.code, 0) << build.err;
  TRun check = Run("check " + (dir / "CLUB.DTA"));
  EXPECT_EQ(check.code, 0);
  // The exit code would not show a list out of order, since check gives 0 for one, so the output
  // has to be searched.
  EXPECT_EQ(check.out.find("not in order"), std::string::npos) << check.out;
}

TEST_F(ClubtoolTest, CheckIonsNamesTheIonsThatDifferFromTheReference) {
  const std::string comments = StringList({"Well done!"}) + StringList({"Try again."});
  // Sorted as the editor keeps them; the teacher's own ion is never judged,
  // nor is a name the reference knows in another case when it agrees.
  const std::string mixed = IonList({{"Iron(III)", "Fe", 3, 1},
                                     {"Sodium", "Na", 2, 1},
                                     {"Sulfate", "SO4", 2, 0},
                                     {"Unobtainium", "Uo", 4, 0},
                                     {"sulphite", "SO3", 2, 1}}) +
                            comments;
  TRun run = Run("check --ions " + Put("CLUB.DTA", mixed));
  // A difference gives 1, the code a file that cannot be read gives too. The streams tell them
  // apart: differences go to standard output and leave the error stream empty, a failure does the
  // reverse.
  EXPECT_EQ(run.code, 1) << run.err;
  EXPECT_EQ(run.out,
            "Sodium Na 2+: Sodium is usually Na 1+\n"
            "sulphite SO3 2+: Sulphite is usually SO3 2-\n"
            "CLUB.DTA: 4 ions of 5 known to the reference, 2 differing from it.\n");
  EXPECT_TRUE(run.err.empty()) << run.err;

  TRun clean = Run("check --ions " + Put("GOOD.DTA", WorkedExample()));
  EXPECT_EQ(clean.code, 0) << clean.err;
  EXPECT_EQ(clean.out, "GOOD.DTA: 1 ion of 1 known to the reference, 0 differing from it.\n");

  // The / binds tighter than the +, so the path is put together first and then joined to the
  // command.
  TRun missing = Run("check --ions " + dir / "NONE.DTA");
  EXPECT_EQ(missing.code, 1);
  EXPECT_TRUE(missing.out.empty());
  EXPECT_FALSE(missing.err.empty());
}

// The number of characters of the longest line of `text` (UTF-8).
size_t WidestLine(const std::string& text) {
  // `widest` is raised at each character and not at the line end, so a last line without a newline
  // counts as well.
  size_t widest = 0, width = 0;
  // In UTF-8 each byte after the first of a character has the form 10xxxxxx, which the mask turns
  // into 0x80; those are passed over. "é" is C3 A9: C3 gives C0 and counts, A9 gives 80 and does
  // not, so the width is 1.
  for (const char c : text) {
    if (c == '\n') {
      width = 0;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      widest = std::max(widest, ++width);
    }
  }
  return widest;
}

TEST_F(ClubtoolTest, HelpOfTheToolAndOfEachCommandFitsEightyColumns) {
  struct Case {
    const char* arguments;
    const char* starts;
  };
  // A request for help wins over mistakes elsewhere on the line: an unknown option before it, or
  // one file where build needs two, still gives the help and exit code 0.
  for (const Case& c :
       {Case{"--help", "Usage: clubtool COMMAND"}, Case{"-h", "Usage: clubtool COMMAND"},
        Case{"help", "Usage: clubtool COMMAND"}, Case{"show --help", "Usage: clubtool show FILE\n"},
        Case{"help show", "Usage: clubtool show FILE\n"},
        Case{"json -h", "Usage: clubtool json FILE\n"},
        Case{"csv --help", "Usage: clubtool csv FILE\n"},
        Case{"check --help", "Usage: clubtool check [--ions] FILE\n"},
        Case{"check --ions --frobnicate --help", "Usage: clubtool check "},
        Case{"build one --help", "Usage: clubtool build LISTS OUT\n"},
        Case{"recover --help", "Usage: clubtool recover [--discard] FILE\n"}}) {
    const TRun run = Run(c.arguments);
    EXPECT_EQ(run.code, 0) << c.arguments;
    EXPECT_TRUE(run.out.starts_with(c.starts)) << c.arguments << ": " << run.out;
    // The help of a single command ends with the line on -h, the help of the whole tool does not.
    // The comparison with `!ofTheTool` demands the line in the one and forbids it in the other.
    const bool ofTheTool = std::string(c.starts).starts_with("Usage: clubtool COMMAND");
    EXPECT_EQ(run.out.ends_with("\n  -h, --help  show this text and exit\n"), !ofTheTool)
        << c.arguments << ": " << run.out;
    EXPECT_LE(WidestLine(run.out), 80u) << c.arguments << ": " << run.out;
    EXPECT_EQ(run.err, "") << c.arguments;
  }
}

TEST_F(ClubtoolTest, VersionAndWrongUsage) {
  TRun version = Run("--version");
  EXPECT_EQ(version.code, 0);
  // The literals are joined by the compiler, so CLUBED_VERSION has to be defined as a quoted
  // string.
  EXPECT_TRUE(version.out.starts_with("clubtool " CLUBED_VERSION "\nCopyright (c) "))
      << version.out;
  EXPECT_TRUE(version.out.ends_with("\nThere is NO WARRANTY, to the extent permitted by law.\n"))
      << version.out;

  // The error in a line, then where the help is: never the help itself.
  struct Case {
    const char* arguments;
    const char* error;
    const char* help;
  };
  // `help` tells how far the tool got: before a command is recognised it points to the help of the
  // tool, afterwards to that of the command. The files named here do not exist, yet the mistake in
  // usage is what is told. In the last case the shell's printf makes a real escape character, and
  // the message must show it as \x1B so that it cannot act on the terminal.
  for (const Case& c : {
           Case{"", "no command given", "clubtool"},
           Case{"frobnicate", "unknown command \"frobnicate\"", "clubtool"},
           Case{"--frobnicate", "unknown option --frobnicate", "clubtool"},
           Case{"help frobnicate", "unknown command \"frobnicate\"", "clubtool"},
           Case{"show", "show needs one FILE", "clubtool show"},
           Case{"show a b", "show needs one FILE", "clubtool show"},
           Case{"show -x FILE", "unknown option -x", "clubtool show"},
           Case{"json --ions FILE", "unknown option --ions", "clubtool json"},
           Case{"build only-one", "build needs LISTS and OUT", "clubtool build"},
           Case{"check --ions", "check needs one FILE", "clubtool check"},
           Case{"check --names FILE", "unknown option --names", "clubtool check"},
           Case{"check \"$(printf -- '-\\033[2J')\" FILE", "unknown option -\\x1B[2J",
                "clubtool check"},
       }) {
    TRun run = Run(c.arguments);
    // Wrong usage has a code of its own, 2, so a script can tell it from a file that was refused,
    // which gives 1.
    EXPECT_EQ(run.code, 2) << c.arguments;
    EXPECT_TRUE(run.out.empty()) << c.arguments;
    EXPECT_EQ(run.err, "clubtool: " + std::string(c.error) + "\nTry '" + c.help +
                           " --help' for more information.\n")
        << c.arguments;
  }
}

// After "--" a name that starts with "-" is a file; "-" alone always is.
TEST_F(ClubtoolTest, AFileNamedLikeAnOptionFollowsTheEndOfOptions) {
  Put("-ions.dta", WorkedExample());
  Put("-", WorkedExample());
  for (const char* arguments : {"check -- -ions.dta", "check --ions -- -ions.dta", "check -"}) {
    // The names have to start with "-", which a full path never does, so the shell changes into
    // the folder first and the files are named relative to it.
    const std::string command = "cd " + dir.Path() + " && " + kTool + " " + arguments;
    EXPECT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << arguments;
  }
}

// The lists as one CSV table and back: a file's items come back as they
// were, with the limit and delta of new lists.
TEST_F(ClubtoolTest, CsvThenBuildGivesBackTheSameItems) {
  // The limits of 10 are not those of a new list, which makes the loss visible: the table has no
  // column for limit or delta, so the file built below has 60 and 10 for the ions, 20 and 5 for
  // the comments.
  const std::string file =
      Put("in.dta", IonList({{"Sodium", "Na", 1, 1}, {"Zinc, pure", "Zn", 2, 0}}, 10, 5) +
                        StringList({"Well \"done\"!", " spaced "}, 10, 5) + StringList({}, 10, 5));
  TRun csv = Run("csv " + file);
  ASSERT_EQ(csv.code, 0) << csv.err;
  // Quotes stand only where they are needed: around a comma, a quote (doubled inside) or a blank
  // at either end. The empty second list leaves no row at all.
  EXPECT_EQ(csv.out,
            "list,name,symbol,valence,flag,comment\r\n"
            "ions,Sodium,Na,1,1,\r\n"
            "ions,\"Zinc, pure\",Zn,2,0,\r\n"
            "first_comments,,,,,\"Well \"\"done\"\"!\"\r\n"
            "first_comments,,,,,\" spaced \"\r\n");
  Put("lists.csv", csv.out);
  TRun build = Run("build " + (dir / "lists.csv") + " " + (dir / "out.dta"));
  ASSERT_EQ(build.code, 0) << build.err;
  EXPECT_EQ(ReadFileBytes(dir / "out.dta"),
            IonList({{"Sodium", "Na", 1, 1}, {"Zinc, pure", "Zn", 2, 0}}, 60, 10) +
                StringList({"Well \"done\"!", " spaced "}, 20, 5) + StringList({}, 20, 5));
}

// Every byte value, in texts with and without a quote, a comma or a blank at
// either end, comes back from the table as it was.
TEST_F(ClubtoolTest, CsvThenBuildGivesBackEveryByte) {
  std::vector<std::string> chunks;
  // Eight texts of 32 bytes, short enough for the 35 characters the editor takes, so build has
  // nothing to warn of and its error output can be required to be empty. The bytes 10 and 13 are
  // among them: the table has to show them as other characters than real line breaks, which build
  // refuses in a text.
  for (int start = 0; start < 256; start += 32) {
    std::string chunk;
    for (int b = start; b < start + 32; ++b) chunk.push_back(static_cast<char>(b));
    chunks.push_back(chunk);
  }
  chunks.push_back("\"");
  chunks.push_back(" x,y ");
  // The heads already have the limit and delta of new lists, so the whole file can be compared and
  // not just its items.
  const std::string bytes = IonList({{"\"Na\"", " Na", 1, 1}, {"K,", "K ", 1, 0}}, 60, 10) +
                            StringList(chunks, 20, 5) + StringList({}, 20, 5);
  TRun csv = Run("csv " + Put("in.dta", bytes));
  ASSERT_EQ(csv.code, 0) << csv.err;
  EXPECT_NE(csv.out.find("ions,\"\"\"Na\"\"\",\" Na\",1,1,\r\nions,\"K,\",\"K \",1,0,\r\n"),
            std::string::npos)
      << csv.out;
  Put("lists.csv", csv.out);
  TRun build = Run("build " + (dir / "lists.csv") + " " + (dir / "out.dta"));
  ASSERT_EQ(build.code, 0) << build.err;
  EXPECT_EQ(build.err, "");
  EXPECT_EQ(ReadFileBytes(dir / "out.dta"), bytes);
}

// As spreadsheets save a table: a byte-order mark, CRLF or LF, columns in
// their own order and letter case, quoted fields, empty rows.
TEST_F(ClubtoolTest, BuildReadsCsvAsSpreadsheetsSaveIt) {
  // ü is the single byte 0x81 in the file and C3 BC in the tables. The empty flag of the first
  // table is to become 0.
  const std::string expected = IonList({{"Br\x81he", "Bh", 4, 0}, {"Sodium", "Na", 1, 1}}, 60, 10) +
                               StringList({"Line one, line two"}, 20, 5) +
                               StringList({"Try again."}, 20, 5);
  // Both tables mean the same lists. The first has a byte-order mark, other columns, a row of
  // commas alone and blanks around a number; the second quotes numbers, has the second comments
  // before the first ones, a blank line, and no line end after its last row.
  const std::string tables[] = {
      "\xEF\xBB\xBFList,Comment,Name,Symbol,Valence,Flag\r\n"
      "ions,,Br\xC3\xBChe,Bh,4,\r\n"
      ",,,,,\r\n"
      "ions,,Sodium,Na, 1 ,1\r\n"
      "first_comments,\"Line one, line two\",,,,\r\n"
      "second_comments,Try again.,,,,\r\n",
      "list,name,symbol,valence,flag,comment\n"
      "ions,\"Br\xC3\xBChe\",\"Bh\",\"4\",\"0\",\"\"\n"
      "ions,Sodium,Na,1,1,\n"
      "second_comments,,,,,Try again.\n"
      "\n"
      "first_comments,,,,,\"Line one, line two\"",
  };
  for (const std::string& table : tables) {
    Put("lists.csv", table);
    ::unlink((dir / "out.dta").c_str());
    TRun build = Run("build " + (dir / "lists.csv") + " " + (dir / "out.dta"));
    ASSERT_EQ(build.code, 0) << build.err;
    EXPECT_EQ(ReadFileBytes(dir / "out.dta"), expected);
  }
}

TEST_F(ClubtoolTest, ACsvRowTheFileCouldNotHoldIsRefusedWithItsRow) {
  struct Case {
    std::string row, reason;
  };
  // Each row becomes row 3 of a table whose row 2 holds Zinc, which the case of the equal name
  // relies on. Rows may be shorter than the header, but a text past its last column is refused.
  // The last case shows that an empty field there is let pass: field 7 is empty, so field 8 is the
  // one named.
  const Case cases[] = {
      {"ions,Sodium,Na,one,1", "the valence \"one\" is not a whole number"},
      {"ions,Sodium,Na,40000,1", "the valence 40000 is outside -32768 to 32767"},
      {"ions,Sodium,Na,1,2", "the flag 2 is outside 0 to 1"},
      {"ions,So\xC5\x82,Na,1,1",
       "the name \"So\xC5\x82\" holds U+0142, a character that "
       "CLUB.DTA cannot hold"},
      {"ions,\"Na\tK\",Na,1,1",
       "the name \"Na\\x09K\" holds U+0009, a character that CLUB.DTA cannot hold"},
      {"first_comments,,,,,\"Line one\r\nline two\"",
       "the comment \"Line one\\x0D\\x0Aline two\" holds U+000D, a character that CLUB.DTA "
       "cannot hold"},
      {"ions," + std::string(256, 'x') + ",Na,1,1",
       "the name \"" + VisibleText(std::string(256, 'x')) + "\" is longer than 255 characters"},
      {"ions,Sodium,Na,1,1,hello", "a row of ions has nothing in the comment column"},
      {"first_comments,Sodium,,,,hi", "a row of first_comments has nothing in the name column"},
      {"ions,Sodium,Na,1,1,,lost",
       "field 7 lies past the last column (comment); a text that holds a comma is quoted"},
      {"ions,Zinc,Zn,3,1",
       "the name \"Zinc\" is in the list already (row 2), which takes no two equal names"},
      {"comments,,,,,hi", "the list \"comments\" is none of ions, first_comments, second_comments"},
      {"ions,\"Sodium\"x,Na,1,1", "text follows the closing quote of field 2"},
      {"ions,\"Sodium,Na,1,1", "a quoted field is not closed"},
      {"first_comments,,,,,Well done, you know it",
       "field 7 lies past the last column (comment); a text that holds a comma is quoted"},
      {"ions,Sodium,Na,1,1,,,x",
       "field 8 lies past the last column (comment); a text that holds a comma is quoted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Put("lists.csv",
        "list,name,symbol,valence,flag,comment\r\nions,Zinc,Zn,2,0,\r\n" + c.row + "\r\n");
    TRun run = Run("build " + (dir / "lists.csv") + " " + (dir / "new.dta"));
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "clubtool: " + (dir / "lists.csv") + ": row 3: " + c.reason + ".\n");
    EXPECT_NE(::access((dir / "new.dta").c_str(), F_OK), 0) << "nothing is written";
  }
  // Equal comments, each list on its own; equal texts in two lists are fine.
  Put("lists.csv",
      "list,comment\nfirst_comments,Good\nsecond_comments,Good\nsecond_comments,Fine\n"
      "second_comments,Good\n");
  // The header is row 1, so "Good" stands in rows 2, 3 and 5. Row 5 has to be measured against row
  // 3, the earlier one in its own list, and not against row 2 of the other list.
  TRun twice = Run("build " + (dir / "lists.csv") + " " + (dir / "new.dta"));
  EXPECT_EQ(twice.err, "clubtool: " + (dir / "lists.csv") +
                           ": row 5: the comment \"Good\" is in the list already (row 3), which "
                           "takes no two equal comments.\n");
  std::string fullList = "list,comment\n";
  // The loop runs to 16380 inclusive and so writes 16381 comments. Comment i stands in row i + 2,
  // which puts the first one too many, i = 16380, in row 16382.
  for (int i = 0; i <= 16380; ++i) fullList += "second_comments,x" + std::to_string(i) + "\n";
  Put("lists.csv", fullList);
  TRun full = Run("build " + (dir / "lists.csv") + " " + (dir / "new.dta"));
  EXPECT_EQ(full.err, "clubtool: " + (dir / "lists.csv") +
                          ": row 16382: the list is full: it holds 16380 items at most.\n");
  // There are no rows below the header, so the unknown column has to be found from the header
  // alone.
  Put("lists.csv", "list,name,notes\r\n");
  TRun header = Run("build " + (dir / "lists.csv") + " " + (dir / "new.dta"));
  EXPECT_EQ(header.err, "clubtool: " + (dir / "lists.csv") +
                            ": row 1: the column \"notes\" is none of list, name, symbol, "
                            "valence, flag, comment.\n");
}

// What the file holds well but the editor's boxes would not take is kept,
// and the teacher is told by row: a stored slip makes the round trip.
TEST_F(ClubtoolTest, ACsvRowTheEditorWouldNotTakeIsKeptWithAWarning) {
  struct Case {
    std::string row, warning;
    std::string bytes;  // of the lists built
  };
  const std::string noComments = StringList({}, 20, 5) + StringList({}, 20, 5);
  // The values lie just past what the editor takes: a valence of 0 where 1 is the least, 13
  // characters where a name has 12, 36 where a comment has 35. Each case breaks one rule only,
  // because the error output is compared whole and a second warning would fail it.
  const Case cases[] = {
      {"ions,Sodium,Na,0,1", "the valence 0 is outside 1 to 4",
       IonList({{"Sodium", "Na", 0, 1}}, 60, 10) + noComments},
      {"ions,Sodium,Na,-7,0", "the valence -7 is outside 1 to 4",
       IonList({{"Sodium", "Na", -7, 0}}, 60, 10) + noComments},
      {"ions,,Na,1,1", "the ion has no name", IonList({{"", "Na", 1, 1}}, 60, 10) + noComments},
      {"ions,Sodium,,1,1", "the ion has no symbol",
       IonList({{"Sodium", "", 1, 1}}, 60, 10) + noComments},
      {"ions,Hydrogencarbo,HCO3,1,0",
       "the name \"Hydrogencarbo\" is longer than the 12 characters the editor takes",
       IonList({{"Hydrogencarbo", "HCO3", 1, 0}}, 60, 10) + noComments},
      {"second_comments,,,,," + std::string(36, 'x'),
       "the comment \"" + std::string(36, 'x') +
           "\" is longer than the 35 characters the editor takes",
       IonList({}, 60, 10) + StringList({}, 20, 5) + StringList({std::string(36, 'x')}, 20, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Put("lists.csv", "list,name,symbol,valence,flag,comment\r\n" + c.row + "\r\n");
    ::unlink((dir / "new.dta").c_str());
    TRun run = Run("build " + (dir / "lists.csv") + " " + (dir / "new.dta"));
    // A warning does not change the exit code: the file is written, and a script sees success.
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err,
              "clubtool: " + (dir / "lists.csv") + ": row 2: " + c.warning + "; it is kept.\n");
    EXPECT_EQ(ReadFileBytes(dir / "new.dta"), c.bytes);
    // Back to CSV and in again: the same lists, and the same warning.
    Put("again.csv", Run("csv " + (dir / "new.dta")).out);
    ::unlink((dir / "again.dta").c_str());
    // The csv command writes the header and then this one item, so the slip is in row 2 again and
    // only the name of the table differs in the warning.
    TRun again = Run("build " + (dir / "again.csv") + " " + (dir / "again.dta"));
    EXPECT_EQ(again.err,
              "clubtool: " + (dir / "again.csv") + ": row 2: " + c.warning + "; it is kept.\n");
    EXPECT_EQ(ReadFileBytes(dir / "again.dta"), c.bytes);
  }
  // Thousands of slips would bury the first ones: past twenty, a count.
  std::string table = "list,name,symbol,valence\n";
  // The ions fill rows 2 to 26, and their names differ because equal ones would be refused. The
  // header may leave out the flag and comment columns.
  for (int i = 0; i < 25; ++i) table += "ions,Ion" + std::to_string(i) + ",X,0\n";
  Put("lists.csv", table);
  ::unlink((dir / "new.dta").c_str());
  TRun many = Run("build " + (dir / "lists.csv") + " " + (dir / "new.dta"));
  EXPECT_EQ(many.code, 0);
  const std::string prefix = "clubtool: " + (dir / "lists.csv") + ": ";
  // Twenty warnings, for rows 2 to 21, and one line that counts the other five.
  EXPECT_EQ(std::count(many.err.begin(), many.err.end(), '\n'), 21);
  EXPECT_TRUE(many.err.ends_with(prefix + "row 21: the valence 0 is outside 1 to 4; it is kept.\n" +
                                 prefix + "and 5 more warnings like these.\n"))
      << many.err;
}

// JSON is read by the rules CSV is: what no file of the editor holds is
// refused with the item and field, what its boxes would not take is
// warned of.
TEST_F(ClubtoolTest, JsonIsReadByTheRulesCsvIsReadBy) {
  // Takes both arguments as raw JSON, so a case can leave out fields or give wrong types. The
  // second comments are always valid and empty, which leaves the fault to the other two lists.
  auto lists = [](const std::string& ions, const std::string& first) {
    return R"({"ions": )" + ions + R"(, "first_comments": )" + first +
           R"(, "second_comments": {"items": []}})";
  };
  const std::string sodium = R"({"name": "Sodium", "symbol": "Na", "valence": 1, "flag": 1})";
  const std::string noIons = R"({"items": []})";
  struct Case {
    std::string json, reason;
  };
  // A flag has to be the number 0 or 1: neither true nor 64 is taken for a 1. Where a text is
  // repeated, the message names the later item and then the earlier one it equals, both counted
  // from 0.
  const Case refused[] = {
      {lists(R"({"limit": 1, "items": [)" + sodium + "," +
                 R"({"name": "Zinc", "symbol": "Zn", "valence": 2, "flag": 0}]})",
             R"({"items": []})"),
       "ions: the limit 1 is below the 2 items"},
      {lists(noIons, R"({"delta": -3, "items": []})"), "first_comments: the delta -3 is below 0"},
      {lists(R"({"items": [{"name": "Sodium", "symbol": "Na", "valence": 1, "flag": true}]})",
             R"({"items": []})"),
       "ions.items[0].flag: must be 0 or 1"},
      {lists(R"({"items": [{"name": "Sodium", "symbol": "Na", "valence": 1, "flag": 64}]})",
             R"({"items": []})"),
       "ions.items[0].flag: must be 0 or 1"},
      {lists(R"({"items": [)" + sodium + "," + sodium + "]}", R"({"items": []})"),
       "ions.items[1]: the name \"Sodium\" is in the list already (ions.items[0]), which takes "
       "no two equal names"},
      {lists(noIons, R"({"items": ["Good", "Fine", "Good"]})"),
       "first_comments.items[2]: the comment \"Good\" is in the list already "
       "(first_comments.items[0]), which takes no two equal comments"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.json);
    Put("lists.json", c.json);
    TRun run = Run("build " + (dir / "lists.json") + " " + (dir / "new.dta"));
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "clubtool: " + (dir / "lists.json") + ": " + c.reason + ".\n");
    EXPECT_NE(::access((dir / "new.dta").c_str(), F_OK), 0) << "nothing is written";
  }
  // An overlong "/" is no UTF-8, not a slash.
  Put("lists.json", lists(noIons, "{\"items\": [\"a\xC0\xAF\"]}"));
  // A lenient decoder would turn the bytes C0 AF into U+002F, a slash, which the file could hold.
  // Only the refusal is required here, not its wording.
  TRun overlong = Run("build " + (dir / "lists.json") + " " + (dir / "new.dta"));
  EXPECT_EQ(overlong.code, 1);
  EXPECT_NE(::access((dir / "new.dta").c_str(), F_OK), 0) << "nothing is written";

  // Equal names where the list takes them, a valence of 0, an empty symbol.
  Put("lists.json", lists(R"({"duplicates": true, "items": [)" + sodium + "," + sodium + "," +
                              R"({"name": "Iron", "symbol": "", "valence": 0, "flag": 1}]})",
                          R"({"items": []})"));
  TRun kept = Run("build " + (dir / "lists.json") + " " + (dir / "new.dta"));
  EXPECT_EQ(kept.code, 0);
  const std::string prefix = "clubtool: " + (dir / "lists.json") + ": ions.items[2]: ";
  // The whole error output is these two lines, symbol before valence. Neither the equal names,
  // allowed by "duplicates", nor Iron standing after Sodium gives a warning.
  EXPECT_EQ(kept.err, prefix + "the ion has no symbol; it is kept.\n" + prefix +
                          "the valence 0 is outside 1 to 4; it is kept.\n");
  // The items are written in the order given, not sorted, and true becomes a Duplicates byte of 1.
  EXPECT_EQ(
      ReadFileBytes(dir / "new.dta"),
      IonList({{"Sodium", "Na", 1, 1}, {"Sodium", "Na", 1, 1}, {"Iron", "", 0, 1}}, 60, 10, 1) +
          StringList({}, 20, 5) + StringList({}, 20, 5));
}

// A JSON description may leave out each list's head: the count is that of
// its items, the limit and delta those a CSV table gets.
TEST_F(ClubtoolTest, BuildDerivesWhatAJsonDescriptionLeavesOut) {
  Put("lists.json",
      R"({"ions": {"items": [{"name": "Sodium", "symbol": "Na", "valence": 1, "flag": 1}]},
      "first_comments": {"limit": 4, "items": ["Well done!"]},
      "second_comments": {"count": 0, "items": []}})");
  TRun build = Run("build " + (dir / "lists.json") + " " + (dir / "out.dta"));
  ASSERT_EQ(build.code, 0) << build.err;
  // Each field missing from a head is filled in by itself: the first comments keep their limit of
  // 4 and get only the delta, 5, while the ions, with no head at all, get 60 and 10.
  EXPECT_EQ(ReadFileBytes(dir / "out.dta"), IonList({{"Sodium", "Na", 1, 1}}, 60, 10) +
                                                StringList({"Well done!"}, 4, 5) +
                                                StringList({}, 20, 5));
}

}  // namespace
