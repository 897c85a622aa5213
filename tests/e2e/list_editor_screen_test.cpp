// The list editor and its boxes end to end, on the screen sizes a teacher
// meets: every dialog whole at 80x25, 60x20, 40x12 and 30x10, back at its
// designed size and place when the terminal grows again; finding an entry by
// typing, Home and End, a wheel notch of three rows and the arrows with Ok
// focused, read off the list and the status line.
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

const std::vector<Ion> kIons = {{"Calcium", "Ca", 2, 1},
                                {"Chloride", "Cl", 1, 0},
                                {"Copper(II)", "Cu", 2, 1},
                                {"Sodium", "Na", 1, 1},
                                {"Zinc", "Zn", 2, 1}};

std::string ManyComments() {
  std::vector<std::string> comments;
  for (int i = 0; i < 70; ++i) comments.push_back("Comment " + std::to_string(100 + i));
  return StringList(comments, 80, 10);
}

class ListEditorScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::copy_file(kBuiltRez, dir / "ED.REZ"); }

  void Start(const std::string& data, int columns = 80, int rows = 25) {
    WriteFileBytes(dir / "CLUB.DTA", data);
    TVtermHarness::TOptions options;
    options.program = kClubed;
    options.workingDirectory = dir.Path();
    options.columns = columns;
    options.rows = rows;
    options.environment = {{"XDG_STATE_HOME", dir / "state"}};
    std::string error;
    ASSERT_TRUE(term.Start(options, error)) << error;
    ASSERT_TRUE(WaitForWords("Welcome")) << term.Text();
    term.Send(VtKeys::Enter);
    ASSERT_TRUE(term.WaitForWordsGone("Welcome", 10000)) << term.Text();
  }
  // F2, then the list `downs` rows below the chooser's choice.
  void OpenList(int downs, const char* title) {
    term.Send(VtKeys::F(2));
    ASSERT_TRUE(WaitForWords("List to edit")) << term.Text();
    for (int i = 0; i < downs; ++i) term.Send(VtKeys::Down);
    for (int i = 0; i > downs; --i) term.Send(VtKeys::Up);
    term.Send(VtKeys::Enter);
    ASSERT_TRUE(WaitForWords(title)) << term.Text();
    ASSERT_TRUE(WaitForWords("Add Edit Delete Cancel Ok")) << term.Text();
  }
  void SendEsc() {
    term.Send(VtKeys::Esc);
    term.Settle(150);
  }
  bool WaitForWords(std::string_view words) { return term.WaitForWords(words, 10000); }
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

  TTempDir dir;
  TVtermHarness term;
};

TEST_F(ListEditorScreenTest, EveryDialogFitsSmallScreensAndComesBackToItsDesign) {
  Start(IonList(kIons) + StringList({"Good"}) + StringList({"Try again."}));
  OpenList(1, "Edit Ions");
  term.Send(VtKeys::Alt('e'));
  ASSERT_TRUE(term.WaitFor([&] { return BoxIsWhole("Ion"); }, 10000)) << term.Text();
  const TBox designed = BoxTitled("Ion");
  EXPECT_EQ(designed.right - designed.left + 1, 46) << term.Text();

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
  SendEsc();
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

  // The question on leaving, on the smallest screen.
  term.Send(VtKeys::Alt('d'));
  SendEsc();
  ASSERT_TRUE(term.WaitForWordsGone("Edit Ions", 10000)) << term.Text();
  term.Resize(30, 10);
  term.Send(VtKeys::Alt('x'));
  ASSERT_TRUE(WaitForWords("Save them before leaving? Yes No Cancel")) << term.Text();
  EXPECT_TRUE(BoxIsWhole("Confirm")) << term.Text();
  term.Send(VtKeys::Alt('n'));
  ASSERT_TRUE(term.WaitForExit(10000)) << term.Text();
  EXPECT_EQ(term.ExitCode(), 0);
}

TEST_F(ListEditorScreenTest, TypingHomeEndTheWheelAndTheArrowsFindEntries) {
  Start(IonList(kIons) + ManyComments() + StringList({"Try again."}));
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
  SendEsc();
  ASSERT_TRUE(term.WaitForWordsGone("Edit Ions", 10000)) << term.Text();

  OpenList(-2, "Edit Comments");  // from the ions up to the first comments
  ASSERT_TRUE(WaitForStatus("First comments (after a right answer): Comment 100")) << StatusRow();
  // A notch scrolls three rows; the focus goes to the first entry in view.
  term.Send(VtKeys::Wheel(10, 10, false));
  ASSERT_TRUE(WaitForStatus("Comment 103")) << StatusRow();
  EXPECT_NE(term.Row(5).find("Comment 103"), std::string::npos) << term.Text();
  EXPECT_EQ(term.Text().find("Comment 102"), std::string::npos) << term.Text();
  SendEsc();
  term.Send(VtKeys::Alt('x'));
  ASSERT_TRUE(term.WaitForExit(10000)) << term.Text();
}

}  // namespace
