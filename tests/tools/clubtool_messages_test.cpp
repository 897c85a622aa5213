// clubtool's messages, and mkrez's, when a path, an argument or a CSV
// field is made to steer the terminal: the built program run with the
// hostile text as one argument (no shell between), its standard error then
// read byte by byte.
// Also the apostrophe before a formula-like CSV cell, there and back.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "exchange/csv_formula.h"
#include "exchange/csv_records.h"
#include "tests/data/club_bytes.h"
#include "tests/dos/temp_dir.h"

extern char** environ;

namespace {

using namespace club_bytes;

struct TRun {
  int code = -1;
  std::string out, err;
};

// Texts a terminal would take as commands, each short enough for a file
// name: a clipboard write, a title, clearing the screen, a right-to-left
// override, a line break that fakes a second line, C1 CSI and DEL.
const std::pair<const char*, std::string> kHostile[] = {
    {"clipboard", "a\x1b]52;c;SGVsbG8=\x07z"},
    {"title", "t\x1b]0;x\x07"},
    {"clear", "c\x1b[2J"},
    {"override", "txt.\xe2\x80\xaegpj"},
    {"line break", "one\r\nclubtool: two"},
    {"C1 and DEL",
     "c\xc2\x9b"
     "2J\x7f"},
};

class ClubtoolMessagesTest : public ::testing::Test {
 protected:
  static constexpr const char* kTool = CLUBED_BUILD_DIR "/clubtool";
  static constexpr const char* kMkrez = CLUBED_BUILD_DIR "/mkrez";

  TRun Run(const std::vector<std::string>& arguments) { return RunProgram(kTool, arguments); }

  // `program` with `arguments`, in this environment and `settings` before it.
  TRun RunProgram(const char* program, const std::vector<std::string>& arguments,
                  std::vector<std::string> settings = {}) {
    const std::string out = dir / "stdout", err = dir / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& setting : settings) envp.push_back(setting.data());
    for (char** setting = environ; *setting != nullptr; ++setting) envp.push_back(*setting);
    envp.push_back(nullptr);
    TRun run;
    pid_t child = -1;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || ::waitpid(child, &status, 0) != child) return run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFileBytes(out);
    run.err = ReadFileBytes(err);
    return run;
  }

  std::string Put(const std::string& name, const std::string& bytes) {
    WriteFileBytes(dir / name, bytes);
    return dir / name;
  }

  TTempDir dir;
};

// One line, ended by its newline, with no control character, no C1 control
// in UTF-8, no direction override or isolate, and of a sane length.
void ExpectOneVisibleLine(const std::string& text) {
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    EXPECT_TRUE(byte >= 0x20 && byte != 0x7f) << "byte " << i << " is " << int{byte};
    if (byte == 0xc2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      EXPECT_FALSE(next >= 0x80 && next <= 0x9f) << "a C1 control at byte " << i;
    }
  }
  for (const char* mark :
       {"\xe2\x80\xaa", "\xe2\x80\xab", "\xe2\x80\xac", "\xe2\x80\xad", "\xe2\x80\xae",
        "\xe2\x81\xa6", "\xe2\x81\xa7", "\xe2\x81\xa8", "\xe2\x81\xa9"}) {
    EXPECT_EQ(text.find(mark), std::string::npos) << "a direction mark";
  }
  EXPECT_LT(text.size(), 4096u);
}

// Paths as a shared folder may name them, through every kind of message
// that names a path: cannot open, refused as damaged, exists already,
// unknown command.
TEST_F(ClubtoolMessagesTest, AHostilePathReachesTheTerminalEscaped) {
  for (const auto& [what, text] : kHostile) {
    SCOPED_TRACE(what);
    const std::string folder = dir / text;
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string damaged = folder + "/CLUB.DTA";
    WriteFileBytes(damaged, WorkedExample().substr(0, 40));
    const std::vector<std::vector<std::string>> runs = {
        {"check", folder + "/MISSING.DTA"},
        {"show", damaged},
        {"csv", damaged},
        {"recover", folder + "/MISSING.DTA"},
        {"build", folder + "/lists.json", dir / "new.dta"},
        {"build", Put("lists.csv", "list\r\n"), damaged},
        {text},
    };
    for (const std::vector<std::string>& arguments : runs) {
      SCOPED_TRACE(arguments.front());
      const TRun run = Run(arguments);
      EXPECT_NE(run.code, 0);
      // An unknown command is followed by the usage, on lines of its own.
      ExpectOneVisibleLine(run.err.substr(0, run.err.find('\n') + 1));
    }
  }
  const TRun longWord = Run({std::string(100000, 'z')});
  ExpectOneVisibleLine(longWord.err.substr(0, longWord.err.find('\n') + 1));
  const TRun title = Run({"check", dir / "t\x1b]0;x\x07/MISSING.DTA"});
  EXPECT_EQ(title.err,
            "clubtool: Could not open " + dir / "t\\x1B]0;x\\x07/MISSING.DTA: File not found.\n");
  // What the user typed is escaped, not taken for an escape of ours.
  const TRun typed = Run({"check", dir / "a\\x1B"});
  EXPECT_NE(typed.err.find("a\\\\x1B"), std::string::npos) << typed.err;
}

// A path from the environment reaches a message without VisibleText on the
// way; the last guard where the line is printed still escapes it.
TEST_F(ClubtoolMessagesTest, AStateFolderFromTheEnvironmentIsShownEscaped) {
  const std::string file = Put("CLUB.DTA", WorkedExample());
  for (const auto& [what, text] : kHostile) {
    SCOPED_TRACE(what);
    // A state folder that others may write: no journal is read from it,
    // and the user is told so.
    const std::string home = dir / text;
    ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((home + "/clubed").c_str(), 0700), 0);
    ASSERT_EQ(::chmod((home + "/clubed").c_str(), 0777), 0);
    const TRun run = RunProgram(kTool, {"check", file}, {"XDG_STATE_HOME=" + home});
    EXPECT_EQ(run.code, 0) << run.err;
    ExpectOneVisibleLine(run.err);
  }
}

TEST_F(ClubtoolMessagesTest, MkrezNamesItsOutputEscaped) {
  for (const auto& [what, text] : kHostile) {
    SCOPED_TRACE(what);
    const TRun run = RunProgram(kMkrez, {dir / text + "/ED.REZ"});
    EXPECT_EQ(run.code, 1);
    ExpectOneVisibleLine(run.err);
  }
}

// A link planted where mkrez writes its file before the rename is not
// followed: the file it leads to stays as it is, the link goes, and the
// next run writes ED.REZ with the permissions the editor trusts.
TEST_F(ClubtoolMessagesTest, MkrezFollowsNoLinkWhereItWrites) {
  const std::string victim = Put("victim", "keep");
  ASSERT_EQ(::symlink(victim.c_str(), (dir / "ED.REZ.partial").c_str()), 0);
  const TRun planted = RunProgram(kMkrez, {dir / "ED.REZ"});
  EXPECT_EQ(planted.code, 1);
  ExpectOneVisibleLine(planted.err);
  EXPECT_EQ(ReadFileBytes(victim), "keep");
  struct stat info;
  EXPECT_NE(::lstat((dir / "ED.REZ.partial").c_str(), &info), 0) << "the link is removed";

  const TRun again = RunProgram(kMkrez, {dir / "ED.REZ"});
  EXPECT_EQ(again.code, 0) << again.err;
  ASSERT_EQ(::lstat((dir / "ED.REZ").c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(ClubtoolMessagesTest, ACheckedFileNameOnStandardOutputIsEscaped) {
  const std::string name = "t\x1b]0;x\x07.dta";
  const TRun check = Run({"check", Put(name, WorkedExample())});
  ASSERT_EQ(check.code, 0) << check.err;
  EXPECT_EQ(check.out, "t\\x1B]0;x\\x07.dta: 1 ions, 1 and 1 comments.\n");
  const TRun show = Run({"show", dir / name});
  ASSERT_EQ(show.code, 0) << show.err;
  EXPECT_EQ(show.out.substr(0, show.out.find('\n')), "t\\x1B]0;x\\x07.dta");
  // A name's letters are the system's UTF-8, shown as they are.
  const TRun accented = Run({"show", Put("Br\xc3\xbche.dta", WorkedExample())});
  EXPECT_EQ(accented.out.substr(0, accented.out.find('\n')), "Br\xc3\xbche.dta");
}

// A refused CSV row repeats its field escaped, on one line, and cut: a
// quoted line break stays inside the line, a megabyte field gives a short
// message. A JSON key that is refused is shown alike.
TEST_F(ClubtoolMessagesTest, ARefusedFieldIsShownEscapedAndCut) {
  std::vector<std::string> fields;
  for (const auto& [what, text] : kHostile) fields.push_back(text);
  fields.push_back(std::string(1 << 20, 'x'));
  fields.push_back("\x1b]0;" + std::string(1 << 20, 'y') + "\x07");
  for (const std::string& field : fields) {
    std::string quoted = "\"";
    for (char c : field) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += "\"";
    // The field in each place that a reason quotes.
    const std::string tables[] = {
        "list,name,symbol,valence,flag,comment\r\nions," + quoted + ",Na,1,1,\r\n",
        "list,name,symbol,valence,flag,comment\r\nions,Sodium,Na," + quoted + ",1,\r\n",
        "list,name,symbol,valence,flag,comment\r\nfirst_comments,,,,," + quoted + "\r\n",
        "list,name,symbol,valence,flag,comment\r\n" + quoted + ",,,,,hi\r\n",
        "list," + quoted + "\r\n",
    };
    for (const std::string& table : tables) {
      SCOPED_TRACE(table.substr(0, 60));
      const TRun run = Run({"build", Put("lists.csv", table), dir / "new.dta"});
      EXPECT_EQ(run.code, 1);
      ExpectOneVisibleLine(run.err);
      EXPECT_NE(::access((dir / "new.dta").c_str(), F_OK), 0) << "nothing is written";
    }
  }
  const TRun run =
      Run({"build", Put("lists.csv", "list,name\r\nions,\"a\r\nb\x1b[2J\"\r\n"), dir / "new.dta"});
  EXPECT_EQ(run.err, "clubtool: " + (dir / "lists.csv") +
                         ": row 2: the name \"a\\x0D\\x0Ab\\x1B[2J\" holds U+000D, a character "
                         "that CLUB.DTA cannot hold.\n");
  // A JSON description's unknown key, escaped in the JSON text itself.
  const TRun json =
      Run({"build", Put("lists.json", R"({"\u001b]0;x\u0007": 1})"), dir / "new.dta"});
  EXPECT_EQ(json.err, "clubtool: " + (dir / "lists.json") + ": \\x1B]0;x\\x07: unknown field.\n");
}

// Every cell that a spreadsheet would run, or whose start it would drop,
// leaves behind an apostrophe and comes back without it; a cell that really
// begins with apostrophes before such a start gets one more, every other
// cell stays as it is.
TEST(CsvFormulaTest, EveryCellComesBackAsItWas) {
  const std::pair<std::string, std::string> cases[] = {
      {"=HYPERLINK(\"x\")", "'=HYPERLINK(\"x\")"},
      {"+1", "'+1"},
      {"-3", "'-3"},
      {"@a", "'@a"},
      {"\tx", "'\tx"},
      {"\r\nx", "'\r\nx"},
      {"=", "'="},
      {"'=x", "''=x"},
      {"''-", "'''-"},
      {"''", "''"},
      {"'", "'"},
      {"'x", "'x"},
      {"x=1", "x=1"},
      {" =x", " =x"},
      {"", ""},
  };
  for (const auto& [cell, written] : cases) {
    SCOPED_TRACE(cell);
    EXPECT_EQ(FormulaSafeCell(cell), written);
    // Through the CSV quoting and reading, as csv and build meet.
    const std::string table = CsvField(FormulaSafeCell(cell)) + ",end\r\n";
    TCsvRecords records(table);
    std::vector<std::string> fields;
    std::string error;
    ASSERT_TRUE(records.Next(fields, error));
    ASSERT_EQ(error, "");
    ASSERT_EQ(fields.size(), 2u);
    CellFromFormulaSafe(fields[0]);
    EXPECT_EQ(fields[0], cell);
  }
}

// A file's formula-like texts through the real programs: csv writes them
// safe, build gives back the same bytes, csv of that the same table.
TEST_F(ClubtoolMessagesTest, FormulaCellsMakeTheRoundTripByteForByte) {
  const std::vector<Ion> ions = {{"''", "'", 2, 0},        {"'=x", "'-", 1, 1},
                                 {"+Na", "+", 1, 1},       {"-3", "=1+1", 3, 0},
                                 {"=cmd|'/c'", "@", 4, 1}, {"@a", "A@", 2, 1}};
  const std::vector<std::string> first = {"=HYPERLINK(\"http://x\",\"y\")", "-", "'@"};
  const std::vector<std::string> second = {"'", "''=", "ok = fine"};
  const std::string file =
      Put("in.dta", IonList(ions, 60, 10) + StringList(first, 20, 5) + StringList(second, 20, 5));
  const TRun csv = Run({"csv", file});
  ASSERT_EQ(csv.code, 0) << csv.err;
  EXPECT_EQ(csv.out,
            "list,name,symbol,valence,flag,comment\r\n"
            "ions,'',',2,0,\r\n"
            "ions,''=x,''-,1,1,\r\n"
            "ions,'+Na,'+,1,1,\r\n"
            "ions,'-3,'=1+1,3,0,\r\n"
            "ions,'=cmd|'/c','@,4,1,\r\n"
            "ions,'@a,A@,2,1,\r\n"
            "first_comments,,,,,\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"\r\n"
            "first_comments,,,,,'-\r\n"
            "first_comments,,,,,''@\r\n"
            "second_comments,,,,,'\r\n"
            "second_comments,,,,,'''=\r\n"
            "second_comments,,,,,ok = fine\r\n");
  const TRun build = Run({"build", Put("lists.csv", csv.out), dir / "out.dta"});
  ASSERT_EQ(build.code, 0) << build.err;
  EXPECT_EQ(ReadFileBytes(dir / "out.dta"), ReadFileBytes(file));
  EXPECT_EQ(Run({"csv", dir / "out.dta"}).out, csv.out);
}

}  // namespace
