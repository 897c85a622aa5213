// The list editor end to end: the real clubed in a pseudo-terminal read by
// libvterm, each scenario in a folder of its own with a copy of build/ED.REZ
// and a small CLUB.DTA written byte by byte. The typical event and the file
// it leaves, a comment at its sorted place, Cancel then Ok, a valence that is
// no integer, the 60-ion rule, the mouse, the question on leaving, twin
// entries, a refused ion, undo (told on the status line, and reaching past
// a Cancel and an Ok, with the bytes of each save), the Modified mark, the
// saved line after leaving, a save on a full disk, the known ions
// offered while typing and questioned when entered otherwise; every dialog
// whole at 60x20, 40x12 and 30x10 and back at its design at 80x25, the
// comment list editor also opened on each; finding entries by typing, also
// while a button has the focus, Home, End, the wheel and the arrows with Ok
// focused.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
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

const std::vector<Ion> kIons = {
    {"Calcium", "Ca", 2, 1}, {"Chloride", "Cl", 1, 0}, {"Sodium", "Na", 1, 1}};
const std::string kFirst = StringList({"Good", "Well done!"});
const std::string kSecond = StringList({"Oh no.", "Try again."});

const std::vector<Ion> kFiveIons = {{"Calcium", "Ca", 2, 1},
                                    {"Chloride", "Cl", 1, 0},
                                    {"Copper(II)", "Cu", 2, 1},
                                    {"Sodium", "Na", 1, 1},
                                    {"Zinc", "Zn", 2, 1}};

std::string SeventyComments() {
  std::vector<std::string> comments;
  for (int i = 0; i < 70; ++i) comments.push_back("Comment " + std::to_string(100 + i));
  return StringList(comments, 80, 10);
}

class ListEditorE2eTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::copy_file(kBuiltRez, dir / "ED.REZ"); }

  // Starts clubed on `data` in `folder` (the test's own by default) and
  // closes the greeting.
  void Start(const std::string& data, const std::filesystem::path& folder = {}) {
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(dir.Path()) : folder;
    WriteFileBytes(where / "CLUB.DTA", data);
    TVtermHarness::TOptions options;
    options.program = kClubed;
    options.workingDirectory = where;
    // A save in place keeps its journal here when the folder cannot.
    options.environment = {{"XDG_STATE_HOME", dir / "state"}};
    std::string error;
    ASSERT_TRUE(term.Start(options, error)) << error;
    ASSERT_TRUE(WaitForWords("Welcome")) << term.Text();
    term.Send(VtKeys::Enter);
    ASSERT_TRUE(WaitForGone("Welcome")) << term.Text();
  }
  // F2, then the list `downs` rows below the one the chooser opens on (the
  // second comments after start-up, then the last choice; negative is up).
  void OpenList(int downs, const char* title) {
    term.Send(VtKeys::F(2));
    ASSERT_TRUE(WaitForWords("List to edit")) << term.Text();
    for (int i = 0; i < downs; ++i) term.Send(VtKeys::Down);
    for (int i = 0; i > downs; --i) term.Send(VtKeys::Up);
    term.Send(VtKeys::Enter);
    ASSERT_TRUE(WaitForWords(title)) << term.Text();
    // The frame may reach the terminal before the rest of the dialog.
    ASSERT_TRUE(WaitForWords("Add Edit Delete Cancel Ok")) << term.Text();
  }
  // Alt+key, or the ion dialog's fields, each waited for.
  // A positive ion gets its box ticked.
  void AddIon(const char* name, const char* symbol, const char* valence, bool positive = false) {
    term.Send(VtKeys::Alt('a'));
    ASSERT_TRUE(WaitForWords("Symbol")) << term.Text();
    term.Send(std::string(name) + "\t" + symbol + "\t" + valence + (positive ? "\t " : "") + "\r");
  }

  bool WaitForWords(std::string_view text) { return term.WaitForWords(text, 10000); }
  bool WaitForGone(std::string_view text) { return term.WaitForWordsGone(text, 10000); }
  // Whether the rows between the bars show `text`; the status line may
  // name an entry that the list no longer holds, as a delete is told there.
  bool BetweenTheBars(std::string_view text) const {
    for (int y = 1; y < term.Rows() - 1; ++y) {
      if (term.Row(y).find(text) != std::string::npos) return true;
    }
    return false;
  }
  bool WaitForGoneFromList(std::string_view text) {
    return term.WaitFor([&] { return !BetweenTheBars(text); }, 10000);
  }
  // What the ion dialog's name line shows (the text right of its label).
  std::string NameField() const {
    const int row = RowOf("Name ");
    if (row < 0) return "";
    const std::string text = term.Row(row);
    return text.substr(text.find("Name ") + 5);
  }
  // The row of the screen that shows `text`, or -1.
  int RowOf(std::string_view text) const {
    for (int y = 0; y < term.Rows(); ++y) {
      if (term.Row(y).find(text) != std::string::npos) return y;
    }
    return -1;
  }
  std::string StatusRow() const { return term.Row(term.Rows() - 1); }
  bool WaitForStatus(const std::string& text) {
    return term.WaitFor([&] { return StatusRow().find(text) != std::string::npos; }, 10000);
  }

  // The column of `glyph` in row y (counted in characters), or -1.
  int ColumnOf(int y, std::string_view glyph) const {
    const std::string row = term.Row(y);
    const size_t at = row.find(glyph);
    if (at == std::string::npos) return -1;
    int column = 0;
    for (size_t i = 0; i < at; ++i) column += (static_cast<unsigned char>(row[i]) & 0xC0) != 0x80;
    return column;
  }
  // The box titled `title` on the screen: its top frame row with both
  // corners, and its bottom frame row below it straight under them, all
  // between the bars. Gives the top row's corners, or {-1, -1}.
  struct TBox {
    int left = -1, top = -1, right = -1, bottom = -1;
  };
  TBox BoxTitled(const std::string& title) const {
    TBox box;
    for (int y = 1; y < term.Rows() - 1 && box.top < 0; ++y) {
      if (term.Row(y).find(" " + title + " ") == std::string::npos) continue;
      box = {ColumnOf(y, "╔"), y, ColumnOf(y, "╗"), -1};
    }
    for (int y = box.top + 1; box.top >= 0 && y < term.Rows() - 1; ++y) {
      if (ColumnOf(y, "╚") == box.left && ColumnOf(y, "╝") == box.right) box.bottom = y;
    }
    return box;
  }
  bool BoxIsWhole(const std::string& title) const {
    const TBox box = BoxTitled(title);
    return box.left >= 0 && box.right > box.left && box.bottom > box.top;
  }

  void ExpectEndedWell() {
    ASSERT_TRUE(term.WaitForExit(10000)) << term.Text();
    EXPECT_EQ(term.ExitCode(), 0) << term.Stderr();
  }
  // Ok in the list editor titled `title`, then Alt-X on the desktop.
  void OkAndLeave(std::string_view title) {
    term.Send(VtKeys::Alt('o'));
    ASSERT_TRUE(WaitForGone(title)) << term.Text();
    term.Send(VtKeys::Alt('x'));
    ExpectEndedWell();
  }
  std::string DataFile() const { return ReadFileBytes(dir / "CLUB.DTA"); }
  bool ReadOnly() const {
    struct stat info {};
    return ::stat((dir / "CLUB.DTA").c_str(), &info) == 0 && (info.st_mode & 0222) == 0;
  }

  TTempDir dir;
  TVtermHarness term;
};

TEST_F(ListEditorE2eTest, TheTypicalEventLeavesTheExpectedFileReadOnly) {
  Start(IonList(kIons) + kFirst + kSecond);
  OpenList(1, "Edit Ions");
  EXPECT_TRUE(term.WaitForText("Sodium       Na      1+")) << term.Text();
  AddIon("Zinc", "Zn", "2", true);
  ASSERT_TRUE(WaitForGone("Symbol")) << term.Text();
  ASSERT_TRUE(term.WaitForText("Zinc         Zn      2+")) << term.Text();
  term.Send(VtKeys::Alt('o'));
  ASSERT_TRUE(WaitForGone("Edit Ions")) << term.Text();
  term.Send(VtKeys::Alt('x'));
  ExpectEndedWell();
  EXPECT_EQ(DataFile(),
            IonList({kIons[0], kIons[1], kIons[2], {"Zinc", "Zn", 2, 1}}) + kFirst + kSecond);
  EXPECT_TRUE(ReadOnly());
}

TEST_F(ListEditorE2eTest, ACommentLandsAtItsSortedPlace) {
  Start(IonList(kIons) + kFirst + kSecond);
  OpenList(0, "Edit Comments");
  term.Send(VtKeys::Alt('a'));
  ASSERT_TRUE(WaitForWords("New Comment")) << term.Text();
  term.Send("Really close!\r");
  ASSERT_TRUE(WaitForGone("New Comment")) << term.Text();
  ASSERT_TRUE(term.WaitForText("Really close!")) << term.Text();
  EXPECT_LT(RowOf("Oh no."), RowOf("Really close!"));
  EXPECT_LT(RowOf("Really close!"), RowOf("Try again."));
  term.Send(VtKeys::Alt('o'));
  ASSERT_TRUE(WaitForGone("Edit Comments"));
  term.Send(VtKeys::Alt('x'));
  ExpectEndedWell();
  EXPECT_EQ(DataFile(),
            IonList(kIons) + kFirst + StringList({"Oh no.", "Really close!", "Try again."}));
}

TEST_F(ListEditorE2eTest, CancelWritesNothingButTheNextOkWritesEverything) {
  const std::string before = IonList(kIons) + kFirst + kSecond;
  Start(before);
  OpenList(1, "Edit Ions");
  term.Send(VtKeys::Alt('d'));  // the first ion
  ASSERT_TRUE(WaitForGoneFromList("Calcium")) << term.Text();
  term.SendEsc();
  ASSERT_TRUE(WaitForGone("Edit Ions"));
  EXPECT_EQ(DataFile(), before);

  OpenList(-2, "Edit Comments");  // from the ions up to the first comments
  ASSERT_TRUE(WaitForWords("Well done!")) << term.Text();
  term.Send(VtKeys::Enter);  // Ok, the default
  ASSERT_TRUE(WaitForGone("Edit Comments"));
  term.Send(VtKeys::Alt('x'));
  ExpectEndedWell();
  const std::string saved = IonList({kIons[1], kIons[2]}) + kFirst + kSecond;
  EXPECT_EQ(DataFile(), saved + before.substr(saved.size())) << "the file is never shortened";
}

TEST_F(ListEditorE2eTest, AValenceThatIsNoIntegerKeepsTheIonDialogOpen) {
  const std::string before = IonList(kIons) + kFirst + kSecond;
  Start(before);
  OpenList(1, "Edit Ions");
  AddIon("Zinc", "Zn", "2x");
  // The message's first row: the known ions beside it share its rows.
  ASSERT_TRUE(WaitForWords("Only an integer may be entered")) << term.Text();
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForGone("Only an integer")) << term.Text();
  EXPECT_TRUE(WaitForWords("Symbol")) << "the ion dialog is still open";
  term.SendEsc();
  ASSERT_TRUE(WaitForGone("Symbol"));
  term.SendEsc();
  ASSERT_TRUE(WaitForGone("Edit Ions"));
  EXPECT_FALSE(term.Contains("Zinc"));
  term.Send(VtKeys::Alt('x'));
  ExpectEndedWell();
  EXPECT_EQ(DataFile(), before);
}

TEST_F(ListEditorE2eTest, AddIsDisabledAtSixtyIonsAndEnabledAfterADelete) {
  std::vector<Ion> ions;
  for (int i = 0; i < 60; ++i) ions.push_back({"Ion" + std::to_string(100 + i), "X", 1, 1});
  Start(IonList(ions, 60, 10) + kFirst + kSecond);
  OpenList(1, "Edit Ions");
  ASSERT_TRUE(term.WaitForText("Ion156")) << term.Text();
  const int buttons = RowOf("Delete");
  ASSERT_GT(buttons, 0);
  const int add = static_cast<int>(term.Row(buttons).find("Add"));
  const int edit = static_cast<int>(term.Row(buttons).find("Edit"));
  auto addLooksLikeEdit = [&] { return term.Cell(add, buttons).fg == term.Cell(edit, buttons).fg; };
  EXPECT_FALSE(addLooksLikeEdit()) << "Add is shown disabled";
  // Alt-A does nothing, so the Delete after it reaches the list editor.
  term.Send(VtKeys::Alt('a'));
  term.Send(VtKeys::Alt('d'));
  ASSERT_TRUE(WaitForGoneFromList("Ion100")) << term.Text();
  EXPECT_FALSE(term.Contains("Symbol"));
  EXPECT_TRUE(term.WaitFor(addLooksLikeEdit)) << "Add is enabled again";
  AddIon("Zinc", "Zn", "2", true);
  ASSERT_TRUE(WaitForWords("Zinc")) << term.Text();
  EXPECT_TRUE(term.WaitFor([&] { return !addLooksLikeEdit(); })) << "the 60th ion disables Add";
  term.SendEsc();
  ASSERT_TRUE(WaitForGone("Edit Ions"));
  term.Send(VtKeys::Alt('x'));
  ASSERT_TRUE(WaitForWords("Save them before leaving?")) << term.Text();
  term.Send(VtKeys::Alt('n'));
  ExpectEndedWell();
}

TEST_F(ListEditorE2eTest, TheMouseFocusesEditsPressesAndScrolls) {
  std::vector<std::string> comments;
  for (int i = 0; i < 70; ++i) comments.push_back("Comment " + std::to_string(100 + i));
  Start(IonList(kIons) + StringList(comments, 80, 10) + kSecond);
  OpenList(1, "Edit Ions");
  ASSERT_TRUE(term.WaitForText("Sodium       Na")) << term.Text();
  const int chloride = RowOf("Chloride");
  ASSERT_GT(chloride, 0);
  term.Click(4, chloride);  // focuses Chloride
  term.Send(VtKeys::Alt('e'));
  ASSERT_TRUE(WaitForWords("Symbol")) << term.Text();
  EXPECT_TRUE(term.WaitFor([&] { return NameField().find("Chloride") != std::string::npos; }))
      << "the clicked ion is edited: " << term.Text();
  term.SendEsc();
  ASSERT_TRUE(WaitForGone("Symbol"));

  // A double click on Sodium edits it.
  const int sodium = RowOf("Sodium       Na");
  term.Click(4, sodium);
  term.Click(4, sodium);
  ASSERT_TRUE(WaitForWords("Symbol")) << term.Text();
  EXPECT_TRUE(term.WaitFor([&] { return NameField().find("Sodium") != std::string::npos; }))
      << term.Text();
  term.SendEsc();
  ASSERT_TRUE(WaitForGone("Symbol"));

  // A click on Delete deletes the focused Sodium.
  const int buttons = RowOf("Delete");
  term.Click(static_cast<int>(term.Row(buttons).find("Delete")), buttons);
  ASSERT_TRUE(WaitForGoneFromList("Sodium")) << term.Text();
  EXPECT_TRUE(term.Contains("Chloride"));
  term.SendEsc();
  ASSERT_TRUE(WaitForGone("Edit Ions"));

  // The wheel scrolls the first comments to the last ones.
  OpenList(-2, "Edit Comments");  // from the ions up to the first comments
  ASSERT_TRUE(term.WaitForText("Comment 100")) << term.Text();
  EXPECT_FALSE(term.Contains("Comment 169"));
  // Three rows a notch: the 70 comments fill the three columns after 13 rows.
  for (int i = 0; i < 5; ++i) term.Send(VtKeys::Wheel(10, 10, false));
  ASSERT_TRUE(term.WaitForText("Comment 169")) << term.Text();
  term.SendEsc();
  ASSERT_TRUE(WaitForGone("Edit Comments"));
  term.Send(VtKeys::Alt('x'));
  ASSERT_TRUE(WaitForWords("Save them before leaving?")) << term.Text();
  term.Send(VtKeys::Alt('n'));
  ExpectEndedWell();
}

TEST_F(ListEditorE2eTest, LeavingAfterCancelAsksAndYesSaves) {
  const std::string before = IonList(kIons) + kFirst + kSecond;
  Start(before);
  OpenList(1, "Edit Ions");
  AddIon("Zinc", "Zn", "2", true);
  ASSERT_TRUE(term.WaitForText("Zinc         Zn")) << term.Text();
  term.SendEsc();
  ASSERT_TRUE(WaitForGone("Edit Ions"));
  term.Send(VtKeys::Alt('x'));
  ASSERT_TRUE(WaitForWords(
      "The lists have changes that are not saved in CLUB.DTA. Save them before leaving?"))
      << term.Text();
  term.SendEsc();  // Cancel stays
  ASSERT_TRUE(WaitForGone("Save them"));
  EXPECT_EQ(DataFile(), before);
  term.Send(VtKeys::F(10));  // the menu's Exit asks as well
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForWords("Exit Alt-X")) << term.Text();
  term.Send("x");
  ASSERT_TRUE(WaitForWords("Save them before leaving?")) << term.Text();
  term.Send(VtKeys::Alt('y'));
  ExpectEndedWell();
  EXPECT_EQ(DataFile(),
            IonList({kIons[0], kIons[1], kIons[2], {"Zinc", "Zn", 2, 1}}) + kFirst + kSecond);
  EXPECT_TRUE(ReadOnly());
  // The save is told on the terminal as it was before the editor came up.
  EXPECT_FALSE(term.AltScreen());
  EXPECT_TRUE(term.Contains("clubed: CLUB.DTA saved: 4 ions, 2 and 2 comments.")) << term.Text();
}

TEST_F(ListEditorE2eTest, TwinEntriesEditedUnchangedStayAndAreSavedAsTheyWere) {
  // Lists that do not admit equal entries, stored with some.
  const std::string before =
      IonList({{"Iron", "Fe", 2, 1}, {"Iron", "Fe", 3, 1}, {"Zinc", "Zn", 2, 1}}) +
      StringList({"Bad", "Good", "Good", "Good", "Zed"}) + kSecond;
  Start(before);
  OpenList(1, "Edit Ions");
  term.Send(VtKeys::Tab);  // from Ok into the list
  term.Send(VtKeys::Down);
  term.Send(VtKeys::Alt('e'));
  ASSERT_TRUE(WaitForWords("Symbol")) << term.Text();
  EXPECT_TRUE(term.WaitFor([&] { return NameField().find("Iron") != std::string::npos; }));
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForGone("Symbol")) << term.Text();
  EXPECT_TRUE(WaitForWords("Iron Fe 2+")) << term.Text();
  EXPECT_TRUE(WaitForWords("Iron Fe 3+")) << term.Text();
  EXPECT_TRUE(WaitForWords("Zinc Zn 2+")) << term.Text();
  term.Send(VtKeys::Alt('o'));
  ASSERT_TRUE(WaitForGone("Edit Ions")) << term.Text();

  OpenList(-2, "Edit Comments");  // from the ions up to the first comments
  term.Send(VtKeys::Tab);
  term.Send(VtKeys::Down);
  term.Send(VtKeys::Down);
  term.Send(VtKeys::Alt('e'));
  ASSERT_TRUE(WaitForWords("New Comment Good")) << term.Text();
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForGone("New Comment")) << term.Text();
  EXPECT_TRUE(WaitForWords("Bad Good Good Good Zed")) << term.Text();
  OkAndLeave("Edit Comments");
  EXPECT_EQ(DataFile(), before);
}

TEST_F(ListEditorE2eTest, ARefusedIonComesBackAsTypedAndCancelThereChangesNothing) {
  Start(IonList(kIons) + kFirst + kSecond);
  OpenList(1, "Edit Ions");
  AddIon("Argon", "Ar", "5");
  ASSERT_TRUE(WaitForWords("The valence is invalid")) << term.Text();
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForGone("The valence is invalid")) << term.Text();
  ASSERT_TRUE(WaitForWords("Symbol Ar")) << "the dialog is back: " << term.Text();
  EXPECT_NE(NameField().find("Argon"), std::string::npos) << term.Text();
  // The valence has the focus, its text selected: typing replaces it.
  term.Send("4\r");
  ASSERT_TRUE(WaitForGone("Symbol")) << term.Text();
  ASSERT_TRUE(WaitForWords("Argon Ar 4-")) << term.Text();

  AddIon("Sodium", "Xx", "3");
  ASSERT_TRUE(WaitForWords("An ion named \"Sodium\" is already in the list; edit it to change it."))
      << term.Text();
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForGone("already in the list")) << term.Text();
  ASSERT_TRUE(WaitForWords("Symbol Xx")) << term.Text();
  term.SendEsc();
  ASSERT_TRUE(WaitForGone("Symbol")) << term.Text();
  EXPECT_TRUE(WaitForWords("Sodium Na 1+")) << term.Text();
  OkAndLeave("Edit Ions");
  EXPECT_EQ(DataFile(),
            IonList({{"Argon", "Ar", 4, 0}, kIons[0], kIons[1], kIons[2]}) + kFirst + kSecond);
}

TEST_F(ListEditorE2eTest, ADeleteAndItsUndoAreToldOnTheStatusLine) {
  const std::string before = IonList(kIons) + kFirst + kSecond;
  Start(before);
  OpenList(1, "Edit Ions");
  term.Send(VtKeys::Alt('d'));  // the first ion
  ASSERT_TRUE(WaitForStatus(" Calcium deleted. Alt-Backspace brings it back. ")) << term.Text();
  EXPECT_TRUE(WaitForGoneFromList("Calcium")) << term.Text();
  term.Send("\x1b\x7f");  // Alt-Backspace
  ASSERT_TRUE(WaitForStatus(" Calcium is back. ")) << term.Text();
  ASSERT_TRUE(WaitForWords("Calcium Ca 2+")) << term.Text();
  term.Send(VtKeys::Alt('o'));
  ASSERT_TRUE(WaitForGone("Edit Ions")) << term.Text();

  OpenList(-2, "Edit Comments");  // from the ions up to the first comments
  ASSERT_TRUE(WaitForWords("Well done!")) << term.Text();
  term.Send(VtKeys::Alt('d'));  // Good
  ASSERT_TRUE(WaitForStatus("\"Good\" deleted. Alt-Backspace brings it back.")) << term.Text();
  term.Send(VtKeys::Alt('d'));  // Well done!
  ASSERT_TRUE(WaitForStatus("\"Well done!\" deleted.")) << term.Text();
  term.Send("\x1b\x7f");
  ASSERT_TRUE(WaitForStatus("\"Well done!\" is back.")) << term.Text();
  OkAndLeave("Edit Comments");
  const std::string saved = IonList(kIons) + StringList({"Well done!"}) + kSecond;
  EXPECT_EQ(DataFile(), saved + before.substr(saved.size()));
}

// Each list's undo history outlives its editor: a delete cancelled and a
// delete saved by Ok are both undone in the next editor, and its Ok saves
// the file as it was read, byte for byte; the menu bar marks the changes
// that are not saved.
TEST_F(ListEditorE2eTest, UndoReachesPastACancelAndAnOkAndTheNextOkSavesIt) {
  const std::string before = IonList(kIons) + kFirst + kSecond;
  Start(before);
  auto marked = [&] { return term.Row(0).find("CLUB.DTA  Modified") != std::string::npos; };
  EXPECT_FALSE(marked()) << term.Row(0);
  OpenList(1, "Edit Ions");
  term.Send(VtKeys::Alt('d'));  // Calcium
  ASSERT_TRUE(WaitForGoneFromList("Calcium")) << term.Text();
  EXPECT_TRUE(term.WaitFor(marked)) << term.Row(0);
  term.SendEsc();
  ASSERT_TRUE(WaitForGone("Edit Ions")) << term.Text();
  ASSERT_TRUE(WaitForStatus(
      "The changes stay in memory: Ok in a list saves them, Alt-Backspace undoes them."))
      << term.Text();
  EXPECT_EQ(DataFile(), before);

  OpenList(0, "Edit Ions");
  term.Send(VtKeys::Alt('d'));  // Chloride, now the first
  ASSERT_TRUE(WaitForGoneFromList("Chloride")) << term.Text();
  term.Send(VtKeys::Alt('o'));
  ASSERT_TRUE(WaitForGone("Edit Ions")) << term.Text();
  ASSERT_TRUE(WaitForStatus("CLUB.DTA saved: 1 ion, 2 and 2 comments.")) << term.Text();
  EXPECT_TRUE(term.WaitFor([&] { return !marked(); })) << term.Row(0);
  const std::string saved = IonList({kIons[2]}) + kFirst + kSecond;
  EXPECT_EQ(DataFile(), saved + before.substr(saved.size()));

  OpenList(0, "Edit Ions");
  term.Send("\x1b\x7f");
  ASSERT_TRUE(WaitForStatus(" Chloride is back. ")) << term.Text();
  EXPECT_TRUE(term.WaitFor(marked)) << "undone after the save: " << term.Row(0);
  term.Send("\x1b\x7f");
  ASSERT_TRUE(WaitForStatus(" Calcium is back. ")) << term.Text();
  term.Send("\x1b\x7f");
  ASSERT_TRUE(WaitForStatus(" Nothing to undo. ")) << term.Text();
  OkAndLeave("Edit Ions");
  EXPECT_EQ(DataFile(), before) << "saved as it was read";
}

TEST_F(ListEditorE2eTest, AltBackspaceUndoesTheChangesOneByOne) {
  const std::string before = IonList(kIons) + kFirst + kSecond;
  Start(before);
  OpenList(1, "Edit Ions");
  term.Send(VtKeys::Alt('d'));  // the first ion
  ASSERT_TRUE(WaitForGoneFromList("Calcium")) << term.Text();
  AddIon("Zinc", "Zn", "2", true);
  ASSERT_TRUE(WaitForWords("Zinc Zn 2+")) << term.Text();
  const std::string altBackspace = "\x1b\x7f";
  term.Send(altBackspace);
  ASSERT_TRUE(WaitForGoneFromList("Zinc")) << term.Text();
  EXPECT_FALSE(term.Contains("Calcium"));
  term.Send(altBackspace);
  ASSERT_TRUE(WaitForWords("Calcium Ca 2+")) << term.Text();
  OkAndLeave("Edit Ions");
  EXPECT_EQ(DataFile(), before) << "saved as it was read";
}

}  // namespace

namespace {

// A file system of 64 KiB of its own, mounted for one test: a full disk
// without filling the machine's. Only root may mount one.
struct TSmallFileSystem {
  explicit TSmallFileSystem(std::filesystem::path where) : path(std::move(where)) {
    std::filesystem::create_directories(path);
    mounted = ::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~TSmallFileSystem() {
    // Lazily: the program may not have let go of the folder yet.
    if (mounted) ::umount2(path.c_str(), MNT_DETACH);
  }
  // Takes every free block, so that no new file can be written.
  void Fill() const {
    std::ofstream filler(path / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), block.size())) {
    }
  }
  void Free() const { std::filesystem::remove(path / "filler"); }

  std::filesystem::path path;
  bool mounted = false;
};

TEST_F(ListEditorE2eTest, ASaveOnAFullDiskShowsTheReasonAndTheNextOkSaves) {
  TSmallFileSystem disk(dir / "disk");
  if (!disk.mounted) GTEST_SKIP() << "mounting a small file system needs root";
  std::filesystem::copy_file(kBuiltRez, disk.path / "ED.REZ");
  const std::string before = IonList(kIons) + kFirst + kSecond;
  Start(before, disk.path);
  disk.Fill();
  OpenList(1, "Edit Ions");
  AddIon("Zinc", "Zn", "2", true);
  ASSERT_TRUE(WaitForWords("Zinc Zn 2+")) << term.Text();
  term.Send(VtKeys::Alt('o'));
  EXPECT_TRUE(WaitForWords(
      "Could not save CLUB.DTA: No space left on device. The file on disk is unchanged."))
      << term.Text();
  EXPECT_EQ(ReadFileBytes(disk.path / "CLUB.DTA"), before);
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForGone("Could not save")) << term.Text();

  // The lists kept the new ion: with room again, the next Ok writes it.
  disk.Free();
  OpenList(0, "Edit Ions");
  ASSERT_TRUE(WaitForWords("Zinc Zn 2+")) << term.Text();
  term.Send(VtKeys::Alt('o'));
  ASSERT_TRUE(WaitForGone("Edit Ions")) << term.Text();
  EXPECT_TRUE(term.WaitFor([&] { return ReadFileBytes(disk.path / "CLUB.DTA") != before; }, 10000));
  term.Send(VtKeys::Alt('x'));
  ExpectEndedWell();
  EXPECT_EQ(ReadFileBytes(disk.path / "CLUB.DTA"),
            IonList({kIons[0], kIons[1], kIons[2], {"Zinc", "Zn", 2, 1}}) + kFirst + kSecond);
}

}  // namespace

namespace {

// The known ions in the real program: typing offers them, choosing one fills
// in the dialog, and a slip in one is questioned before it is stored.
TEST_F(ListEditorE2eTest, TypingOffersTheKnownIonsAndChoosingOneFillsTheDialog) {
  Start(IonList(kIons) + kFirst + kSecond);
  OpenList(1, "Edit Ions");
  term.Send(VtKeys::Alt('a'));
  ASSERT_TRUE(WaitForWords("Known ions")) << term.Text();
  term.Send("sulf");
  ASSERT_TRUE(term.WaitForText("Sulfate      SO4     2-")) << term.Text();
  ASSERT_TRUE(term.WaitForText("Sulfite      SO3     2-")) << term.Text();
  // The rows of the fields, which the list beside them shares.
  EXPECT_TRUE(term.Contains("Valence (1-4)     0 ")) << "nothing filled in yet: " << term.Text();
  term.Send(VtKeys::Down);   // into the list, on Sulfate
  term.Send(VtKeys::Enter);  // chooses it
  ASSERT_TRUE(term.WaitForText("Symbol            SO4 ")) << term.Text();
  EXPECT_TRUE(term.Contains("Valence (1-4)     2 ")) << term.Text();
  EXPECT_TRUE(term.Contains("[ ] Positive ion")) << term.Text();
  term.Send(VtKeys::Enter);  // Ok, from the name
  ASSERT_TRUE(WaitForGone("Known ions")) << term.Text();
  ASSERT_TRUE(term.WaitForText("Sulfate      SO4     2-")) << term.Text();
  term.Send(VtKeys::Alt('o'));
  ASSERT_TRUE(WaitForGone("Edit Ions")) << term.Text();
  term.Send(VtKeys::Alt('x'));
  ExpectEndedWell();
  EXPECT_EQ(DataFile(),
            IonList({kIons[0], kIons[1], kIons[2], {"Sulfate", "SO4", 2, 0}}) + kFirst + kSecond);
}

TEST_F(ListEditorE2eTest, SodiumOfValenceTwoIsQuestionedAndNoGoesBackToTheDialog) {
  const std::string before = IonList({kIons[0], kIons[1]}) + kFirst + kSecond;
  Start(before);
  OpenList(1, "Edit Ions");
  AddIon("Sodium", "Na", "2", true);
  ASSERT_TRUE(WaitForWords("Sodium is usually Na, valence 1, positive.")) << term.Text();
  term.Send(VtKeys::Alt('n'));
  ASSERT_TRUE(WaitForGone("Store it as entered?")) << term.Text();
  ASSERT_TRUE(WaitForWords("Symbol Na Valence (1-4) 2 [X] Positive ion"))
      << "the dialog is back as typed: " << term.Text();
  EXPECT_EQ(DataFile(), before);
  term.Send("1\r");  // the valence is focused, its text selected
  ASSERT_TRUE(WaitForGone("Known ions")) << term.Text();
  ASSERT_TRUE(term.WaitForText("Sodium       Na      1+")) << term.Text();
  term.Send(VtKeys::Alt('o'));
  ASSERT_TRUE(WaitForGone("Edit Ions")) << term.Text();
  term.Send(VtKeys::Alt('x'));
  ExpectEndedWell();
  EXPECT_EQ(DataFile(), IonList(kIons) + kFirst + kSecond);
}

TEST_F(ListEditorE2eTest, EveryDialogFitsSmallScreensAndComesBackToItsDesign) {
  Start(IonList(kFiveIons) + StringList({"Good"}) + StringList({"Try again."}));
  OpenList(1, "Edit Ions");
  term.Send(VtKeys::Alt('e'));
  ASSERT_TRUE(term.WaitFor([&] { return BoxIsWhole("Ion"); }, 10000)) << term.Text();
  const TBox designed = BoxTitled("Ion");
  EXPECT_EQ(designed.right - designed.left + 1, 66) << term.Text();

  struct TSize {
    int columns, rows;
  } const sizes[] = {{60, 20}, {40, 12}, {30, 10}};
  for (const TSize& size : sizes) {
    SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows));
    term.Resize(size.columns, size.rows);
    ASSERT_TRUE(term.WaitFor(
        [&] {
          const TBox box = BoxTitled("Ion");
          return BoxIsWhole("Ion") && box.right < size.columns && box.bottom < size.rows - 1;
        },
        10000))
        << term.Text();
    // Tab to OK: the box scrolls what it cannot show, inside its frame.
    for (int i = 0; i < 4; ++i) term.Send(VtKeys::Tab);
    ASSERT_TRUE(term.WaitFor([&] { return term.Words().find("OK") != std::string::npos; }, 10000))
        << term.Text();
    EXPECT_TRUE(BoxIsWhole("Ion")) << "nothing drawn over the frame\n" << term.Text();
    term.Send(VtKeys::Tab);  // Cancel, then round to the name
    term.Send(VtKeys::Tab);
  }
  term.Resize(80, 25);
  ASSERT_TRUE(term.WaitFor(
      [&] {
        const TBox box = BoxTitled("Ion");
        return box.left == designed.left && box.top == designed.top &&
               box.right == designed.right && box.bottom == designed.bottom;
      },
      10000))
      << "the designed size and place again\n"
      << term.Text();
  EXPECT_TRUE(WaitForWords("Positive ion OK Cancel")) << term.Text();
  term.SendEsc();
  ASSERT_TRUE(term.WaitForWordsGone("Symbol", 10000)) << term.Text();

  // The list editor: its frame one cell in from the sides, its buttons all
  // on screen, at every size and back.
  for (const TSize& size : {TSize{60, 20}, TSize{40, 12}, TSize{30, 10}, TSize{80, 25}}) {
    SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows));
    term.Resize(size.columns, size.rows);
    ASSERT_TRUE(term.WaitFor(
        [&] {
          return ColumnOf(2, "╔") == 1 && ColumnOf(2, "╗") == size.columns - 2 &&
                 term.Words().find("Add Edit") != std::string::npos &&
                 term.Words().find("Ok") != std::string::npos;
        },
        10000))
        << term.Text();
  }
  EXPECT_EQ(ColumnOf(3, "Add"), 7) << "the designed row of buttons\n" << term.Text();
  EXPECT_EQ(ColumnOf(3, "Ok"), 67) << term.Text();

  term.Send(VtKeys::Alt('d'));
  term.SendEsc();
  ASSERT_TRUE(term.WaitForWordsGone("Edit Ions", 10000)) << term.Text();

  // The comment list editor opened on each size: every button whole inside
  // the frame, none over the frame or the scroll bar.
  auto buttonsInside = [&](int columns) {
    for (const std::string word : {"Add ", "Edit ", "Delete ", "Cancel ", "Ok "}) {
      bool inside = false;
      for (int y = 3; y < term.Rows() - 1 && !inside; ++y) {
        const int at = ColumnOf(y, word);
        inside = at > 1 && at + static_cast<int>(word.size()) <= columns - 2;
      }
      if (!inside) return false;
    }
    return true;
  };
  for (const TSize& size : {TSize{60, 20}, TSize{40, 12}, TSize{30, 10}, TSize{80, 25}}) {
    SCOPED_TRACE("comments " + std::to_string(size.columns) + "x" + std::to_string(size.rows));
    term.Resize(size.columns, size.rows);
    term.Send(VtKeys::F(2));
    ASSERT_TRUE(WaitForWords("List to edit")) << term.Text();
    if (size.columns == 60) term.Send(VtKeys::Up);  // from the ions to the second comments
    term.Send(VtKeys::Enter);
    ASSERT_TRUE(term.WaitFor(
        [&] {
          return term.Words().find("Edit Comments") != std::string::npos && ColumnOf(2, "╔") == 1 &&
                 ColumnOf(2, "╗") == size.columns - 2 && buttonsInside(size.columns);
        },
        10000))
        << term.Text();
    if (size.columns == 80) {
      EXPECT_EQ(ColumnOf(3, "Add"), 7) << "the designed row of buttons\n" << term.Text();
      EXPECT_EQ(ColumnOf(3, "Ok"), 67) << term.Text();
    }
    term.SendEsc();
    ASSERT_TRUE(term.WaitForWordsGone("Edit Comments", 10000)) << term.Text();
  }

  // The question on leaving, on the smallest screen.
  term.Resize(30, 10);
  term.Send(VtKeys::Alt('x'));
  ASSERT_TRUE(WaitForWords("Save them before leaving? Yes No Cancel")) << term.Text();
  EXPECT_TRUE(BoxIsWhole("Confirm")) << term.Text();
  term.Send(VtKeys::Alt('n'));
  ASSERT_TRUE(term.WaitForExit(10000)) << term.Text();
  EXPECT_EQ(term.ExitCode(), 0);
}

TEST_F(ListEditorE2eTest, LettersTypedWhileAButtonHasTheFocusFindEntriesAndPressNothing) {
  const std::string data = IonList(kFiveIons) + kFirst + kSecond;
  Start(data);
  OpenList(1, "Edit Ions");
  ASSERT_TRUE(WaitForStatus("Calcium, Ca, valence 2, positive")) << StatusRow();
  // Ok has the focus: "o" and "d" would save or delete, "s" finds Sodium.
  term.Send("od");
  term.Send("so");
  ASSERT_TRUE(WaitForStatus("Sodium, Na, valence 1, positive")) << StatusRow();
  EXPECT_TRUE(term.Words().find("Edit Ions") != std::string::npos) << term.Text();
  term.Send(VtKeys::Alt('e'));
  ASSERT_TRUE(WaitForWords("Symbol")) << term.Text();
  term.SendEsc();
  ASSERT_TRUE(WaitForGone("Symbol")) << term.Text();
  // Back in the editor: "e" and "a" press nothing, "z" finds Zinc.
  term.Send(VtKeys::Backspace);
  term.Send(VtKeys::Backspace);
  term.Send("ea");
  term.Send("z");
  ASSERT_TRUE(WaitForStatus("Zinc, Zn, valence 2, positive")) << StatusRow();
  EXPECT_EQ(term.Words().find("Symbol"), std::string::npos) << term.Text();
  term.Send(VtKeys::Alt('c'));
  ASSERT_TRUE(WaitForGone("Edit Ions")) << term.Text();
  term.Send(VtKeys::Alt('x'));
  ExpectEndedWell();
  EXPECT_EQ(DataFile(), data) << "nothing deleted, nothing saved";
}

TEST_F(ListEditorE2eTest, TypingHomeEndTheWheelAndTheArrowsFindEntries) {
  Start(IonList(kFiveIons) + SeventyComments() + StringList({"Try again."}));
  OpenList(1, "Edit Ions");
  ASSERT_TRUE(WaitForStatus("Calcium, Ca, valence 2, positive")) << StatusRow();
  term.Send(VtKeys::Down);  // Ok keeps the focus; the entry moves one row
  ASSERT_TRUE(WaitForStatus("Chloride, Cl, valence 1, negative")) << StatusRow();
  term.Send(VtKeys::Tab);  // into the list
  term.Send("zi");
  ASSERT_TRUE(WaitForStatus("Zinc, Zn, valence 2, positive")) << StatusRow();
  term.Send(VtKeys::Home);
  ASSERT_TRUE(WaitForStatus("Calcium")) << StatusRow();
  term.Settle(1200);  // a pause: a new search
  term.Send("cO");
  ASSERT_TRUE(WaitForStatus("Copper(II), Cu")) << StatusRow();
  term.Send(VtKeys::End);
  ASSERT_TRUE(WaitForStatus("Zinc")) << StatusRow();
  term.SendEsc();
  ASSERT_TRUE(term.WaitForWordsGone("Edit Ions", 10000)) << term.Text();

  OpenList(-2, "Edit Comments");  // from the ions up to the first comments
  ASSERT_TRUE(WaitForStatus("First comments (after a right answer): Comment 100")) << StatusRow();
  // A notch scrolls three rows; the focus goes to the first entry in view.
  term.Send(VtKeys::Wheel(10, 10, false));
  ASSERT_TRUE(WaitForStatus("Comment 103")) << StatusRow();
  EXPECT_NE(term.Row(5).find("Comment 103"), std::string::npos) << term.Text();
  EXPECT_EQ(term.Text().find("Comment 102"), std::string::npos) << term.Text();
  term.SendEsc();
  term.Send(VtKeys::Alt('x'));
  ASSERT_TRUE(term.WaitForExit(10000)) << term.Text();
}

}  // namespace
