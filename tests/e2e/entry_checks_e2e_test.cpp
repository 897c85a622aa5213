// How the real clubed reads what the teacher typed, in a pseudo-terminal
// read by libvterm, each scenario in a folder of its own: the spaces around
// a name, a symbol and a comment are dropped and said, and the same ion
// under another name is questioned; the file's bytes after the save show
// what was stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/data/club_bytes.h"
#include "tests/dos/temp_dir.h"
#include "tests/e2e/vterm_harness.h"

namespace {

using club_bytes::Ion;
using club_bytes::IonList;
using club_bytes::StringList;

constexpr char kClubed[] = CLUBED_BUILD_DIR "/clubed";
constexpr char kBuiltRez[] = CLUBED_BUILD_DIR "/ED.REZ";

const Ion kSodium = {"Sodium", "Na", 1, 1};
const Ion kSulfate = {"Sulfate", "SO4", 2, 0};
const std::string kSecond = StringList({"Try again."});

class EntryChecksE2eTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::copy_file(kBuiltRez, dir / "ED.REZ"); }

  // Starts clubed on `data` and closes the greeting.
  void Start(const std::string& data) {
    WriteFileBytes(dir / "CLUB.DTA", data);
    TVtermHarness::TOptions options;
    options.program = kClubed;
    options.workingDirectory = dir.Path();
    options.environment = {{"XDG_STATE_HOME", dir / "state"}};
    std::string error;
    ASSERT_TRUE(term.Start(options, error)) << error;
    ASSERT_TRUE(WaitForWords("Welcome")) << term.Text();
    term.Send(VtKeys::Enter);
    ASSERT_TRUE(WaitForGone("Welcome")) << term.Text();
  }
  // F2, then the list `downs` rows below the one the chooser opens on.
  void OpenList(int downs, const char* title) {
    term.Send(VtKeys::F(2));
    ASSERT_TRUE(WaitForWords("List to edit")) << term.Text();
    for (int i = 0; i < downs; ++i) term.Send(VtKeys::Down);
    for (int i = 0; i > downs; --i) term.Send(VtKeys::Up);
    term.Send(VtKeys::Enter);
    ASSERT_TRUE(WaitForWords(title)) << term.Text();
    ASSERT_TRUE(WaitForWords("Add Edit Delete Cancel Ok")) << term.Text();
  }
  void AddIon(const std::string& name, const std::string& symbol, const std::string& valence) {
    term.Send(VtKeys::Alt('a'));
    ASSERT_TRUE(WaitForWords("Symbol")) << term.Text();
    term.Send(name + "\t" + symbol + "\t" + valence + "\r");
  }
  // Ok in the list editor titled `title`.
  void Ok(std::string_view title) {
    term.Send(VtKeys::Alt('o'));
    ASSERT_TRUE(WaitForGone(title)) << term.Text();
  }
  void Leave() {
    term.Send(VtKeys::Alt('x'));
    ASSERT_TRUE(term.WaitForExit(10000)) << term.Text();
    EXPECT_EQ(term.ExitCode(), 0) << term.Stderr();
  }

  bool WaitForWords(std::string_view text) { return term.WaitForWords(text, 10000); }
  bool WaitForGone(std::string_view text) { return term.WaitForWordsGone(text, 10000); }
  std::string StatusRow() const { return term.Row(term.Rows() - 1); }
  bool WaitForStatus(const std::string& text) {
    return term.WaitFor([&] { return StatusRow().find(text) != std::string::npos; }, 10000);
  }
  std::string DataFile() const { return ReadFileBytes(dir / "CLUB.DTA"); }

  TTempDir dir;
  TVtermHarness term;
};

TEST_F(EntryChecksE2eTest, SpacesAroundNamesSymbolsAndCommentsAreDroppedAndSaid) {
  Start(IonList({kSodium}) + StringList({"Good"}) + kSecond);
  OpenList(1, "Edit Ions");
  AddIon("Sulfate ", " SO4", "2");
  ASSERT_TRUE(WaitForGone("Symbol")) << term.Text();
  EXPECT_TRUE(WaitForStatus("The spaces around \"Sulfate \" and \" SO4\" were dropped."))
      << StatusRow();
  Ok("Edit Ions");

  OpenList(-2, "Edit Comments");
  term.Send(VtKeys::Alt('a'));
  ASSERT_TRUE(WaitForWords("New Comment")) << term.Text();
  term.Send("  Well done \r");
  ASSERT_TRUE(WaitForGone("New Comment")) << term.Text();
  EXPECT_TRUE(WaitForStatus("The spaces around \"  Well done \" were dropped.")) << StatusRow();
  Ok("Edit Comments");
  Leave();
  EXPECT_EQ(DataFile(), IonList({kSodium, kSulfate}) + StringList({"Good", "Well done"}) + kSecond);
}

TEST_F(EntryChecksE2eTest, TheSameIonUnderAnotherNameIsQuestionedAndStoredOnlyOnYes) {
  const std::string before = IonList({kSulfate}) + StringList({"Good"}) + kSecond;
  const std::string question =
      "Sulphate is the same ion as Sulfate (SO4, 2-), which is in the list. Add it as well?";
  Start(before);
  OpenList(1, "Edit Ions");
  AddIon("Sulphate", "SO4", "2");
  ASSERT_TRUE(WaitForWords(question)) << term.Text();
  term.Send(VtKeys::Enter);  // No is the default
  ASSERT_TRUE(WaitForGone("Add it as well?")) << term.Text();
  ASSERT_TRUE(WaitForWords("Name Sulphate")) << "the dialog is back as typed: " << term.Text();
  // Confirmed again, it is asked again; Yes stores it.
  term.Send("\r");
  ASSERT_TRUE(WaitForWords(question)) << term.Text();
  term.Send(VtKeys::Alt('y'));
  ASSERT_TRUE(WaitForGone("Symbol")) << term.Text();
  ASSERT_TRUE(WaitForWords("Sulphate SO4 2-")) << term.Text();
  Ok("Edit Ions");
  Leave();
  EXPECT_EQ(DataFile(),
            IonList({kSulfate, {"Sulphate", "SO4", 2, 0}}) + StringList({"Good"}) + kSecond);
}

}  // namespace
