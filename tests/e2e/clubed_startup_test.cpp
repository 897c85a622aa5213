// clubed end to end: the real program in a pseudo-terminal read by libvterm,
// each scenario in a folder of its own holding a copy of build/ED.REZ and,
// where it needs one, a CLUB.DTA made by clubtool from the sample lists.
// Every start-up path: ED.REZ in any letter case, read-only (which serves,
// as the editor never writes it), unreadable, a folder, a FIFO or damaged
// (missing and untrusted ones: clubed_shared_folder_test.cpp); CLUB.DTA
// present, absent, wrongly chosen, unreadable, a folder, a FIFO or holding a foreign object; then
// the menus, the status line, the help boxes, the chooser and Alt-X.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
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
 public:
  void SetUp() override { std::filesystem::copy_file(kBuiltRez, dir / "ED.REZ"); }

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

  bool WaitForWords(std::string_view text) { return term.WaitForWords(text); }
  bool WaitForGone(std::string_view text) { return term.WaitForWordsGone(text); }
  void ExpectEndedWell() {
    ASSERT_TRUE(term.WaitForExit()) << term.Text();
    EXPECT_EQ(term.ExitCode(), 0) << term.Stderr();
    EXPECT_FALSE(term.AltScreen());
    EXPECT_TRUE(term.CursorVisible());
  }
  /// Starts, closes the greeting and leaves at once: a start that worked.
  void StartGreetAndLeave() {
    Start();
    ASSERT_TRUE(WaitForWords("Welcome CLUB.DTA Editor")) << term.Text() << term.Stderr();
    term.Send(VtKeys::Enter);
    ASSERT_TRUE(WaitForGone("Welcome"));
    term.Send(VtKeys::Alt('x'));
    ExpectEndedWell();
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

// An ED.REZ that is there but cannot be opened for reading is refused as a
// missing one is, and the next line says why.
struct TRezCase {
  const char* name;
  void (*make)(const std::string& rez);
  const char* reason;
};
void PrintTo(const TRezCase& c, std::ostream* out) {
  *out << c.name;
}

class EdRezRefusalTest : public ClubedTest, public ::testing::WithParamInterface<TRezCase> {};

TEST_P(EdRezRefusalTest, SaysWhyOnTheNextLine) {
  if (std::string(GetParam().name) == "unreadable" && ::geteuid() == 0)
    GTEST_SKIP() << "root reads anything";
  MakeDataFile(dir / "CLUB.DTA");
  GetParam().make(dir / "ED.REZ");
  ExpectRefusedStart(kNoEdRez + std::string(GetParam().reason) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Causes, EdRezRefusalTest,
                         ::testing::Values(TRezCase{"unreadable",
                                                    [](const std::string& rez) {
                                                      ::chmod(rez.c_str(), 0200);
                                                    },
                                                    "ED.REZ may not be read."},
                                           TRezCase{"folder",
                                                    [](const std::string& rez) {
                                                      std::filesystem::remove(rez);
                                                      std::filesystem::create_directory(rez);
                                                    },
                                                    "ED.REZ is a folder, not a resource file."},
                                           TRezCase{"fifo",
                                                    [](const std::string& rez) {
                                                      std::filesystem::remove(rez);
                                                      ::mkfifo(rez.c_str(), 0644);
                                                    },
                                                    "ED.REZ is not a regular file."}),
                         [](const ::testing::TestParamInfo<TRezCase>& testCase) {
                           return std::string(testCase.param.name);
                         });

TEST_F(ClubedTest, EdRezIsFoundInAnyLetterCase) {
  MakeDataFile(dir / "CLUB.DTA");
  std::filesystem::rename(dir / "ED.REZ", dir / "ed.Rez");
  StartGreetAndLeave();
}

TEST_F(ClubedTest, AReadOnlyEdRezServesAndStaysAsItWas) {
  MakeDataFile(dir / "CLUB.DTA");
  const std::string before = ReadFileBytes(dir / "ED.REZ");
  ::chmod((dir / "ED.REZ").c_str(), 0444);
  StartGreetAndLeave();
  EXPECT_EQ(ReadFileBytes(dir / "ED.REZ"), before);
}

TEST_F(ClubedTest, AnEdRezWithoutBarsIsDamaged) {
  WriteFileBytes(dir / "ED.REZ", "no resource file");
  ExpectRefusedStart("ED.REZ is damaged: it holds neither a menu bar nor a status line.\n");
}

// A cut-short ED.REZ (a copy that stopped early) is told as such, and where.
TEST_F(ClubedTest, ACutShortEdRezSaysSoAndWhere) {
  MakeDataFile(dir / "CLUB.DTA");
  const std::string rez = ReadFileBytes(dir / "ED.REZ");
  WriteFileBytes(dir / "ED.REZ", rez.substr(0, 300));
  const uint32_t index = static_cast<uint8_t>(rez[6]) | static_cast<uint8_t>(rez[7]) << 8 |
                         static_cast<uint8_t>(rez[8]) << 16 |
                         static_cast<uint32_t>(static_cast<uint8_t>(rez[9])) << 24;
  ExpectRefusedStart(kNoEdRez +
                     std::string("ED.REZ is cut short: it ends at byte 300, before its "
                                 "index at byte ") +
                     std::to_string(index) + ".\n");
}

TEST_F(ClubedTest, AnEdRezCutShortInsideItsHeaderSaysSo) {
  MakeDataFile(dir / "CLUB.DTA");
  WriteFileBytes(dir / "ED.REZ", ReadFileBytes(dir / "ED.REZ").substr(0, 7));
  ExpectRefusedStart(kNoEdRez +
                     std::string("ED.REZ is cut short: it ends at byte 7, inside its 10-byte "
                                 "header.\n"));
}

TEST_F(ClubedTest, AnEdRezWhoseBarLinksIntoADiscardedViewIsRefusedCleanly) {
  // Under the sanitizers a stray write through the link would end the
  // program with a report instead of this message.
  MakeDataFile(dir / "CLUB.DTA");
  std::filesystem::copy_file(CLUBED_SOURCE_DIR
                             "/fuzz/seeds/resource_file_fuzz/ED.REZ-link-after-failed-load",
                             dir / "ED.REZ", std::filesystem::copy_options::overwrite_existing);
  ::chmod((dir / "ED.REZ").c_str(), 0644);
  ExpectRefusedStart("ED.REZ is damaged: it holds neither a menu bar nor a status line.\n");
}

TEST_F(ClubedTest, WithTheDataFileItGreetsOffersMenusAndHelpAndExitsCleanly) {
  MakeDataFile(dir / "CLUB.DTA");
  const std::string rez = ReadFileBytes(dir / "ED.REZ");
  const std::string data = ReadFileBytes(dir / "CLUB.DTA");
  Start();
  ASSERT_TRUE(WaitForWords("Welcome CLUB.DTA Editor")) << term.Text();
  EXPECT_TRUE(term.AltScreen());
  ASSERT_TRUE(term.WaitFor([&] { return term.Row(0).rfind("  File  Help", 0) == 0; }))
      << term.Text();
  ASSERT_TRUE(term.WaitFor(
      [&] { return term.Row(24).rfind(" F1 Help  F2 Edit a list  Alt-X Exit", 0) == 0; }));
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForGone("Welcome"));
  // The chooser answers F2 only once the data file has been read: a file
  // dialog would have come first and taken the key.
  term.Send(VtKeys::F(2));
  ASSERT_TRUE(WaitForWords("List to edit")) << term.Text();
  EXPECT_FALSE(term.Contains("Find your Molvane Game")) << "CLUB.DTA was found without asking";
  term.SendEsc();
  ASSERT_TRUE(WaitForGone("List to edit"));

  // The File menu by F10 and Down; Enter on its first item asks which list.
  term.Send(VtKeys::F(10));
  term.Send(VtKeys::Down);
  ASSERT_TRUE(WaitForWords("Edit a list... F2")) << term.Text();
  EXPECT_TRUE(WaitForWords("Exit Alt-X"));
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForWords("List to edit")) << term.Text();
  EXPECT_FALSE(term.Contains("Edit a list... F2")) << "the menu closed";
  term.SendEsc();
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
  ASSERT_TRUE(WaitForWords("after a wrong answer, a comment from the second comment list"))
      << term.Text();
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForGone("How to play"));
  term.Send(VtKeys::Alt('h'));
  ASSERT_TRUE(WaitForWords("How to play Instructions F1"));
  term.Send("i");
  ASSERT_TRUE(WaitForWords("at most 60 ions")) << term.Text();
  term.SendEsc();
  ASSERT_TRUE(WaitForGone("at most 60 ions"));

  // F2 asks which list, on the second comments after start-up.
  term.Send(VtKeys::F(2));
  ASSERT_TRUE(WaitForWords("Edit a list List to edit")) << term.Text();
  // The title row may reach the terminal before the rest of the dialog.
  EXPECT_TRUE(term.WaitForText("(•) Second comments (after a wrong answer)")) << term.Text();
  term.SendEsc();
  ASSERT_TRUE(WaitForGone("List to edit"));

  term.Send(VtKeys::Alt('x'));
  ExpectEndedWell();
  EXPECT_EQ(ReadFileBytes(dir / "ED.REZ"), rez);
  EXPECT_EQ(ReadFileBytes(dir / "CLUB.DTA"), data);
}

TEST_F(ClubedTest, TheHiddenCursorFollowsTheHighlightAndTheFocus) {
  // Screen readers follow the terminal's cursor, shown or not.
  MakeDataFile(dir / "CLUB.DTA");
  Start();
  ASSERT_TRUE(WaitForWords("Welcome CLUB.DTA Editor")) << term.Text();
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForGone("Welcome"));
  auto cursorOn = [&](std::string_view text) {
    return term.WaitFor([&] {
      const auto [x, y] = term.Cursor();
      std::string under;
      for (int k = 0; k < static_cast<int>(text.size()); ++k) under += term.Cell(x + k, y).text;
      return under == text;
    });
  };
  term.Send(VtKeys::F(10));
  EXPECT_TRUE(cursorOn("File")) << term.Cursor().first << "," << term.Cursor().second;
  term.Send(VtKeys::Down);
  EXPECT_TRUE(cursorOn("Edit a list")) << term.Text();
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForWords("List to edit")) << term.Text();
  term.Send(VtKeys::Tab);
  EXPECT_TRUE(cursorOn("OK")) << term.Text();
  EXPECT_FALSE(term.CursorVisible());
  term.SendEsc();
  ASSERT_TRUE(WaitForGone("List to edit"));
  term.Send(VtKeys::Alt('x'));
  ExpectEndedWell();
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
  ASSERT_TRUE(
      WaitForWords("Requires the file \"CLUB.DTA\" to operate. This file should be in the same "
                   "directory as your Molvane Game."))
      << term.Text();
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForGone("Requires the file"));
  EXPECT_TRUE(term.Contains("Find your Molvane Game"));

  term.SendEsc();
  ExpectEndedWell();
}

// A data file that is no such file, or holds a kind of object that the
// editor knows but that cannot stand where an ion belongs, is refused with
// the reason at once; the user may then look for another or give up.
struct TDataCase {
  const char* name;
  void (*make)(ClubedTest& test, const std::string& path);
  const char* reason;
};
void PrintTo(const TDataCase& c, std::ostream* out) {
  *out << c.name;
}

class DataFileRefusalTest : public ClubedTest, public ::testing::WithParamInterface<TDataCase> {};

TEST_P(DataFileRefusalTest, IsRefusedWithItsReason) {
  GetParam().make(*this, dir / "CLUB.DTA");
  Start();
  ASSERT_TRUE(WaitForWords("Welcome")) << term.Text();
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForWords(GetParam().reason)) << term.Text();
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForWords("Find your Molvane Game")) << term.Text();
  term.SendEsc();
  ExpectEndedWell();
}

INSTANTIATE_TEST_SUITE_P(
    Causes, DataFileRefusalTest,
    ::testing::Values(
        TDataCase{"fifo",
                  [](ClubedTest&, const std::string& path) { ::mkfifo(path.c_str(), 0644); },
                  "CLUB.DTA is not a regular file."},
        TDataCase{
            "folder",
            [](ClubedTest&, const std::string& path) { std::filesystem::create_directory(path); },
            "CLUB.DTA is a folder, not a data file."},
        TDataCase{
            "inputline",
            [](ClubedTest& test, const std::string& path) {
              test.MakeDataFile(path);
              std::string bytes = ReadFileBytes(path);
              bytes.replace(8, 2, std::string("\xF4\x01", 2));  // type 500
              ::chmod(path.c_str(), 0644);
              WriteFileBytes(path, bytes);
            },
            "CLUB.DTA holds another kind of object (type 500) at byte 8, where ion 1 should be."}),
    [](const ::testing::TestParamInfo<TDataCase>& testCase) {
      return std::string(testCase.param.name);
    });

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
  term.SendEsc();
  ExpectEndedWell();
  EXPECT_EQ(ReadFileBytes(dir / "CLUB.DTA"), data.substr(0, 40));
}

}  // namespace
