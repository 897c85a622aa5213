// clubed's command line: --help, --version, a wrong option and an argument
// that names no folder or CLUB.DTA answer without a terminal and without
// ED.REZ; a folder or its CLUB.DTA given as the argument is opened, and the
// menu bar names the file at every width; a folder without one opens the
// file dialog there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/dos/temp_dir.h"
#include "tests/e2e/vterm_harness.h"

namespace {

constexpr char kClubed[] = CLUBED_BUILD_DIR "/clubed";
constexpr char kClubtool[] = CLUBED_BUILD_DIR "/clubtool";
constexpr char kBuiltRez[] = CLUBED_BUILD_DIR "/ED.REZ";
constexpr char kSample[] = CLUBED_SOURCE_DIR "/samples/club.json";

struct TRun {
  int code = -1;
  std::string out, err;
};

class ClubedCommandLineTest : public ::testing::Test {
 public:
  // The program run without a terminal, in a folder without ED.REZ.
  TRun RunPlain(const std::string& arguments) {
    const std::string command =
        "cd " + dir.Path() + " && " + kClubed + " " + arguments + " </dev/null >stdout 2>stderr";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes(dir / "stdout"),
            ReadFileBytes(dir / "stderr")};
  }

  void MakeGame(const std::string& folder, const std::string& name) {
    std::filesystem::create_directories(dir / folder);
    const std::string command =
        std::string(kClubtool) + " build " + kSample + " " + (dir / folder) + "/" + name;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  // Starts the editor in `dir`, beside a copy of ED.REZ, with `args`.
  void Start(std::vector<std::string> args, int columns = 80) {
    std::filesystem::copy_file(kBuiltRez, dir / "ED.REZ",
                               std::filesystem::copy_options::overwrite_existing);
    StartIn(dir.Path(), kClubed, std::move(args), columns);
  }

  // Starts `program` in `folder` and closes the greeting.
  void StartIn(const std::string& folder, const std::string& program, std::vector<std::string> args,
               int columns = 80) {
    TVtermHarness::TOptions options;
    options.program = program;
    options.args = std::move(args);
    options.workingDirectory = folder;
    options.columns = columns;
    term = std::make_unique<TVtermHarness>();
    std::string error;
    ASSERT_TRUE(term->Start(options, error)) << error;
    ASSERT_TRUE(term->WaitForWords("Welcome")) << term->Text() << term->Stderr();
    term->Send(VtKeys::Enter);
    ASSERT_TRUE(term->WaitForWordsGone("Welcome")) << term->Text();
  }

  // The menu bar's row ends with `path` and a blank.
  bool WaitForMenuBarEnding(const std::string& path) {
    return term->WaitFor([&] { return term->Row(0).ends_with(path + " "); });
  }

  void Quit() {
    term->Send(VtKeys::Alt('x'));
    ASSERT_TRUE(term->WaitForExit()) << term->Text();
    EXPECT_EQ(term->ExitCode(), 0) << term->Stderr();
  }

  TTempDir dir;
  // One program a harness: each start gets a new one.
  std::unique_ptr<TVtermHarness> term;
};

// The number of characters of the longest line of `text` (UTF-8).
size_t WidestLine(const std::string& text) {
  size_t widest = 0, width = 0;
  for (const char c : text) {
    if (c == '\n') {
      width = 0;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      widest = std::max(widest, ++width);
    }
  }
  return widest;
}

TEST_F(ClubedCommandLineTest, HelpVersionAndWrongUsageNeedNoTerminal) {
  const TRun version = RunPlain("--version");
  EXPECT_EQ(version.code, 0);
  EXPECT_TRUE(version.out.starts_with("clubed " CLUBED_VERSION "\nCopyright (c) ")) << version.out;
  EXPECT_TRUE(version.out.ends_with("\nThere is NO WARRANTY, to the extent permitted by law.\n"))
      << version.out;
  EXPECT_NE(version.out.find("\nLicense MIT: "), std::string::npos) << version.out;
  EXPECT_EQ(version.err, "");

  for (const char* help : {"--help", "-h", "game --help"}) {
    const TRun run = RunPlain(help);
    EXPECT_EQ(run.code, 0) << help;
    EXPECT_TRUE(run.out.starts_with("Usage: clubed [FOLDER | FOLDER/CLUB.DTA]\n")) << run.out;
    EXPECT_NE(run.out.find(CLUBED_INSTALLED_DATA_DIR), std::string::npos) << run.out;
    EXPECT_LE(WidestLine(run.out), 80u) << run.out;
  }

  // An unknown option is named, with the way to the help; never the whole
  // help on the error stream.
  struct Case {
    const char* arguments;
    const char* error;
  };
  for (const Case& c :
       {Case{"--frobnicate", "clubed: unknown option --frobnicate\n"},
        Case{"-x game", "clubed: unknown option -x\n"},
        Case{"\"$(printf -- '--\\033]0;x\\007')\"", "clubed: unknown option --\\x1B]0;x\\x07\n"},
        Case{"one two", "clubed: only one folder or CLUB.DTA may be given\n"}}) {
    const TRun run = RunPlain(c.arguments);
    EXPECT_EQ(run.code, 2) << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
    EXPECT_EQ(run.err, std::string(c.error) + "Try 'clubed --help' for more information.\n")
        << c.arguments;
  }
}

// A mistyped folder or file is named on the error stream before any screen
// (there is no ED.REZ here, so the screen would end with another message).
TEST_F(ClubedCommandLineTest, AnArgumentThatNamesNoFolderOrDataFileIsRefused) {
  MakeGame("game", "LESSON.DTA");
  WriteFileBytes(dir / "notes.txt", "Ions to learn\n");
  std::filesystem::create_symlink(dir / "gone", dir / "link");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  struct Case {
    const char* argument;
    const char* error;
  };
  for (const Case& c : {
           Case{"MISSING_FOLDER", "MISSING_FOLDER: no such file or folder"},
           Case{"MISSING_FOLDER/CLUB.DTA", "MISSING_FOLDER/CLUB.DTA: no such file or folder"},
           Case{"game/CLUB.DTA", "game/CLUB.DTA: no such file or folder"},
           Case{"game/LESSON.DTA",
                "game/LESSON.DTA: not a CLUB.DTA; name the game's folder or its CLUB.DTA"},
           Case{"notes.txt", "notes.txt: not a CLUB.DTA; name the game's folder or its CLUB.DTA"},
           Case{"link", "link: a link that leads nowhere"},
           Case{"pipe", "pipe: neither a folder nor a regular file"},
           Case{"-- -game", "-game: no such file or folder"},
       }) {
    const TRun run = RunPlain(c.argument);
    EXPECT_EQ(run.code, 2) << c.argument;
    EXPECT_EQ(run.out, "") << c.argument;
    EXPECT_EQ(run.err, "clubed: " + std::string(c.error) + "\n") << c.argument;
  }
}

TEST_F(ClubedCommandLineTest, AFolderOrItsDataFileIsOpenedAndNamedInTheMenuBar) {
  MakeGame("game", "club.dta");
  for (const std::string& given :
       {std::string("game"), dir / "game/", dir / "game/CLUB.DTA", std::string("game/Club.Dta")}) {
    SCOPED_TRACE(given);
    Start({given});
    EXPECT_TRUE(WaitForMenuBarEnding(dir / "game/club.dta")) << term->Text();
    EXPECT_FALSE(term->Contains("Find your Molvane Game"));
    Quit();
  }
}

TEST_F(ClubedCommandLineTest, TheFileNameKeepsItsEndOnANarrowScreen) {
  const std::string folder = "a-folder-with-a-rather-long-name/game";
  MakeGame(folder, "CLUB.DTA");
  Start({folder}, 40);
  ASSERT_TRUE(WaitForMenuBarEnding("/game/CLUB.DTA")) << term->Text();
  const std::string bar = term->Row(0);
  EXPECT_NE(bar.find(" File  Help  ..."), std::string::npos) << bar;
  Quit();
}

TEST_F(ClubedCommandLineTest, AFolderWithoutADataFileOpensTheFileDialogThere) {
  MakeGame("game", "LESSON.DTA");
  Start({"game"});
  ASSERT_TRUE(term->WaitForWords("Find your Molvane Game")) << term->Text();
  EXPECT_TRUE(term->WaitForWords("LESSON.DTA")) << "the game folder is listed: " << term->Text();
  term->Send(VtKeys::Esc);
  ASSERT_TRUE(term->WaitForExit()) << term->Text();
  EXPECT_EQ(term->ExitCode(), 0);
}

// A package unpacked anywhere: its ED.REZ, read-only as installed, is found
// beside its program when the current folder has none.
TEST_F(ClubedCommandLineTest, AnInstalledEdRezBesideTheProgramServes) {
  MakeGame("game", "CLUB.DTA");
  std::filesystem::create_directories(dir / "package/bin");
  std::filesystem::create_directories(dir / "package/share/clubed");
  std::filesystem::copy_file(kClubed, dir / "package/bin/clubed");
  std::filesystem::copy_file(kBuiltRez, dir / "package/share/clubed/ED.REZ");
  ::chmod((dir / "package/share/clubed/ED.REZ").c_str(), 0444);
  StartIn(dir / "game", dir / "package/bin/clubed", {});
  EXPECT_TRUE(WaitForMenuBarEnding(dir / "game/CLUB.DTA")) << term->Text();
  Quit();
}

}  // namespace
