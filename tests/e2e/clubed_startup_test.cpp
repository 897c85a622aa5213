// clubed end to end: the real program in a pseudo-terminal read by libvterm,
// each scenario in a folder of its own holding a copy of build/ED.REZ and,
// where it needs one, a CLUB.DTA made by clubtool from the sample lists.
// Every start-up path: ED.REZ missing, read-only or damaged; CLUB.DTA
// present, absent, wrongly chosen or unreadable; then the menus, the status
// line, the help boxes, the chooser and Alt-X.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/dos/temp_dir.h"
#include "tests/e2e/vterm_harness.h"

namespace {

constexpr char kClubed[] = CLUBED_BUILD_DIR "/clubed";
constexpr char kClubtool[] = CLUBED_BUILD_DIR "/clubtool";
constexpr char kBuiltRez[] = CLUBED_BUILD_DIR "/ED.REZ";
constexpr char kSample[] = CLUBED_SOURCE_DIR "/samples/club.json";
constexpr char kNoEdRez[] = "This program requires the file ED.REZ to operate.\n";

class ClubedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(kBuiltRez, dir / "ED.REZ");
  }

  void MakeDataFile(const std::string& path) {
    const std::string command = std::string(kClubtool) + " build " + kSample + " " + path;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  void Start() {
    TVtermHarness::TOptions options;
    options.program = kClubed;
    options.workingDirectory = dir.Path();
    std::string error;
    ASSERT_TRUE(term.Start(options, error)) << error;
  }

  /// The words of the screen that hold a letter or digit, joined by single
  /// blanks, so that a text a box wrapped reads as one line.
  std::string Words() const {
    std::istringstream text(term.Text());
    std::string word, words;
    while (text >> word) {
      bool letters = false;
      for (unsigned char c : word) letters = letters || std::isalnum(c);
      if (letters) words += (words.empty() ? "" : " ") + word;
    }
    return words;
  }
  bool WaitForWords(std::string_view text) {
    return term.WaitFor([&] { return Words().find(text) != std::string::npos; });
  }
  bool WaitForGone(std::string_view text) {
    return term.WaitFor([&] { return Words().find(text) == std::string::npos; });
  }
  /// A lone Esc, given time so it is not read as Alt with the next key.
  void SendEsc() {
    term.Send(VtKeys::Esc);
    term.Settle(150);
  }
  void ExpectEndedWell() {
    ASSERT_TRUE(term.WaitForExit()) << term.Text();
    EXPECT_EQ(term.ExitCode(), 0) << term.Stderr();
    EXPECT_FALSE(term.AltScreen());
    EXPECT_TRUE(term.CursorVisible());
  }
  void ExpectRefusedStart(const std::string& message) {
    Start();
    ASSERT_TRUE(term.WaitForExit());
    EXPECT_EQ(term.ExitCode(), 1);
    EXPECT_EQ(term.Stderr(), message);
    EXPECT_EQ(term.Output(), "") << "the terminal was never touched";
    EXPECT_FALSE(term.AltScreen());
  }

  TTempDir dir;
  TVtermHarness term;
};

TEST_F(ClubedTest, WithoutEdRezItSaysSoAndEndsWithCodeOne) {
  std::filesystem::remove(dir / "ED.REZ");
  MakeDataFile(dir / "CLUB.DTA");
  ExpectRefusedStart(kNoEdRez);
}

TEST_F(ClubedTest, AReadOnlyEdRezIsTakenAsMissing) {
  MakeDataFile(dir / "CLUB.DTA");
  ::chmod((dir / "ED.REZ").c_str(), 0444);
  ExpectRefusedStart(kNoEdRez);
}

TEST_F(ClubedTest, AnEdRezWithoutBarsIsDamaged) {
  WriteFileBytes(dir / "ED.REZ", "no resource file");
  ExpectRefusedStart("ED.REZ is damaged: it holds neither a menu bar nor a status line.\n");
}

TEST_F(ClubedTest, WithTheDataFileItGreetsOffersMenusAndHelpAndExitsCleanly) {
  MakeDataFile(dir / "CLUB.DTA");
  const std::string rez = ReadFileBytes(dir / "ED.REZ");
  const std::string data = ReadFileBytes(dir / "CLUB.DTA");
  Start();
  ASSERT_TRUE(WaitForWords("Welcome CLUB.DTA Editor")) << term.Text();
  EXPECT_TRUE(term.AltScreen());
  ASSERT_TRUE(term.WaitFor([&] { return term.Row(0).rfind("  File  Help", 0) == 0; })) << term.Text();
  ASSERT_TRUE(term.WaitFor([&] { return term.Row(24).rfind(" F1 Help  F2 Edit a list  Alt-X Exit", 0) == 0; }));
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForGone("Welcome"));
  // The chooser answers F2 only once the data file has been read: a file
  // dialog would have come first and taken the key.
  term.Send(VtKeys::F(2));
  ASSERT_TRUE(WaitForWords("List to edit")) << term.Text();
  EXPECT_FALSE(term.Contains("Find your Molvane Game")) << "CLUB.DTA was found without asking";
  SendEsc();
  ASSERT_TRUE(WaitForGone("List to edit"));

  // The File menu by F10 and Down; Enter on its first item asks which list.
  term.Send(VtKeys::F(10));
  term.Send(VtKeys::Down);
  ASSERT_TRUE(WaitForWords("Edit a list... F2")) << term.Text();
  EXPECT_TRUE(WaitForWords("Exit Alt-X"));
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForWords("List to edit")) << term.Text();
  EXPECT_FALSE(term.Contains("Edit a list... F2")) << "the menu closed";
  SendEsc();
  ASSERT_TRUE(WaitForGone("List to edit"));

  // F1 shows the instructions.
  term.Send(VtKeys::F(1));
  ASSERT_TRUE(WaitForWords("Instructions")) << term.Text();
  EXPECT_TRUE(WaitForWords("saves all three lists to CLUB.DTA"));
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForGone("Instructions"));

  // The Help menu shows both boxes.
  term.Send(VtKeys::Alt('h'));
  ASSERT_TRUE(WaitForWords("How to play Instructions F1")) << term.Text();
  term.Send("p");
  ASSERT_TRUE(WaitForWords("after a wrong answer, a comment from the second comment list")) << term.Text();
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForGone("How to play"));
  term.Send(VtKeys::Alt('h'));
  ASSERT_TRUE(WaitForWords("How to play Instructions F1"));
  term.Send("i");
  ASSERT_TRUE(WaitForWords("at most 60 ions")) << term.Text();
  SendEsc();
  ASSERT_TRUE(WaitForGone("at most 60 ions"));

  // F2 asks which list, on the second comments after start-up.
  term.Send(VtKeys::F(2));
  ASSERT_TRUE(WaitForWords("Edit a list List to edit")) << term.Text();
  // The title row may reach the terminal before the rest of the dialog.
  EXPECT_TRUE(term.WaitForText("(•) Second comments (after a wrong answer)")) << term.Text();
  SendEsc();
  ASSERT_TRUE(WaitForGone("List to edit"));

  term.Send(VtKeys::Alt('x'));
  ExpectEndedWell();
  EXPECT_EQ(ReadFileBytes(dir / "ED.REZ"), rez);
  EXPECT_EQ(ReadFileBytes(dir / "CLUB.DTA"), data);
}

TEST_F(ClubedTest, WithoutTheDataFileTheDialogRefusesOtherNamesAndCancelEnds) {
  MakeDataFile(dir / "OTHER.DTA");
  Start();
  ASSERT_TRUE(WaitForWords("Welcome")) << term.Text();
  EXPECT_FALSE(term.Contains("Find your Molvane Game")) << "the greeting comes first";
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForWords("Find your Molvane Game")) << term.Text();
  EXPECT_TRUE(WaitForWords("Locate the file \"CLUB.DTA\""));
  EXPECT_TRUE(WaitForWords("OTHER.DTA")) << "the folder's .DTA files are listed";

  // Another .DTA file: the message, then the dialog again.
  term.Send("OTHER.DTA");
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForWords("Requires the file \"CLUB.DTA\" to operate. This file should be in the same "
                           "directory as your Molvane Game."))
      << term.Text();
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForGone("Requires the file"));
  EXPECT_TRUE(term.Contains("Find your Molvane Game"));

  SendEsc();
  ExpectEndedWell();
}

TEST_F(ClubedTest, AnUnreadableDataFileIsShownWithItsReason) {
  MakeDataFile(dir / "CLUB.DTA");
  const std::string data = ReadFileBytes(dir / "CLUB.DTA");
  WriteFileBytes(dir / "CLUB.DTA", data.substr(0, 40));
  Start();
  ASSERT_TRUE(WaitForWords("Welcome")) << term.Text();
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForWords("Error")) << term.Text();
  EXPECT_TRUE(WaitForWords("CLUB.DTA ends early")) << term.Text();
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForWords("Find your Molvane Game")) << term.Text();
  SendEsc();
  ExpectEndedWell();
  EXPECT_EQ(ReadFileBytes(dir / "CLUB.DTA"), data.substr(0, 40));
}

}  // namespace
