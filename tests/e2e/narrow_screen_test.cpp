// The real clubed in a pseudo-terminal read by libvterm, on the screens a
// teacher may have (80x25, 79x25, 70x25, 40x12, 30x10): every ion of a list
// of 43 shows its valence and sign whole in every column; the chooser and
// the ion dialog show whole labels and their buttons; a box open while the
// screen changes is laid out for the new size, and so is the status line
// under it; Alt-K in the ion dialog presses OK, as its label shows; letters
// no name starts with find an ion by its symbol; the status line keeps the
// focused ion whole, and Alt-X inside a list says to close it first.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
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

const std::string kComments = StringList({"Good", "Well done!"}) + StringList({"Try again."});

// 43 ions: long names and symbols, and stored valences of three digits in
// each column of an 80-column screen (19 rows a column).
std::vector<Ion> FortyThreeIons() {
  const char* symbols[] = {"Cr2O7", "K", "SO4", "XeO4", "Na"};
  std::vector<Ion> ions;
  for (int i = 0; i < 43; ++i) {
    std::string name = (i < 10 ? "Ion0" : "Ion") + std::to_string(i);
    if (i % 3 == 0) name += "abcdefg";  // 12 letters
    const int valence = i % 19 == 18 || i == 38 || i == 42 ? 300 : 1 + i % 4;
    ions.push_back({name, symbols[i % 5], valence, i % 2});
  }
  return ions;
}

struct TSize {
  int columns, rows;
};
std::string NameOf(const TSize& size) {
  return std::to_string(size.columns) + "x" + std::to_string(size.rows);
}

class NarrowScreenTest : public ::testing::TestWithParam<TSize> {
 protected:
  void SetUp() override { std::filesystem::copy_file(kBuiltRez, dir / "ED.REZ"); }

  // Starts clubed on `data` at `size` and closes the greeting.
  void Start(const std::string& data, TSize size) {
    WriteFileBytes(dir / "CLUB.DTA", data);
    TVtermHarness::TOptions options;
    options.program = kClubed;
    options.workingDirectory = dir.Path();
    options.environment = {{"XDG_STATE_HOME", dir / "state"}};
    options.columns = size.columns;
    options.rows = size.rows;
    std::string error;
    ASSERT_TRUE(term.Start(options, error)) << error;
    ASSERT_TRUE(Words("Welcome")) << term.Text();
    term.Send(VtKeys::Enter);
    ASSERT_TRUE(term.WaitForWordsGone("Welcome", 10000)) << term.Text();
  }
  bool Words(std::string_view words) { return term.WaitForWords(words, 10000); }
  // F2 and the list `downs` rows below the second comments (-1 the first
  // comments, 1 the ions).
  void OpenList(int downs, const char* title) {
    term.Send(VtKeys::F(2));
    ASSERT_TRUE(Words("List to edit")) << term.Text();
    for (int i = 0; i < downs; ++i) term.Send(VtKeys::Down);
    for (int i = 0; i > downs; --i) term.Send(VtKeys::Up);
    term.Send(VtKeys::Enter);
    ASSERT_TRUE(Words(title)) << term.Text();
  }
  std::string StatusRow() const { return term.Row(term.Rows() - 1); }
  // Cells x0 to x1 (exclusive) of row y.
  std::string Cells(int y, int x0, int x1) const {
    std::string text;
    for (int x = x0; x < x1; ++x) text += term.Cell(x, y).text;
    return text;
  }
  // The texts of the list's columns on the screen: each row inside the
  // frame and left of the scroll bar, cut at the dividers.
  std::vector<std::string> ColumnTexts() const {
    std::vector<std::string> texts;
    for (int y = 2; y < term.Rows() - 1; ++y) {
      std::string row = Cells(y, 2, term.Columns() - 2);
      if (!std::regex_search(row, std::regex("Ion[0-9]"))) continue;  // not a row of ions
      size_t from = 0;
      for (size_t at = row.find("│"); from <= row.size(); at = row.find("│", from)) {
        std::string text =
            row.substr(from, at == std::string::npos ? std::string::npos : at - from);
        text.erase(text.find_last_not_of(' ') + 1);
        text.erase(0, text.find_first_not_of(' '));
        if (!text.empty()) texts.push_back(text);
        if (at == std::string::npos) break;
        from = at + std::string("│").size();
      }
    }
    return texts;
  }
  // Every column text is a name (whole, or cut and marked), a symbol and a
  // valence with its sign.
  void ExpectWholeIons(const std::string& where) const {
    static const std::regex ion(R"(^Ion[0-9a-g]*(►)? +[A-Za-z0-9]+ +[0-9]+[+-]$)");
    const std::vector<std::string> texts = ColumnTexts();
    EXPECT_FALSE(texts.empty()) << where << "\n" << term.Text();
    for (const std::string& text : texts)
      EXPECT_TRUE(std::regex_match(text, ion)) << where << ": \"" << text << "\"\n" << term.Text();
  }
  void Leave() {
    term.Send(VtKeys::Alt('x'));
    ASSERT_TRUE(term.WaitForExit(10000)) << term.Text();
    EXPECT_EQ(term.ExitCode(), 0) << term.Stderr();
  }

  TTempDir dir;
  TVtermHarness term;
};

TEST_P(NarrowScreenTest, EveryColumnShowsWholeValencesAndSigns) {
  const TSize size = GetParam();
  Start(IonList(FortyThreeIons(), 60, 10) + kComments, size);
  OpenList(1, "Edit Ions");
  ASSERT_TRUE(term.WaitFor([&] { return !ColumnTexts().empty(); }, 10000)) << term.Text();
  ExpectWholeIons("from the first ion");
  term.Send(VtKeys::End);
  ASSERT_TRUE(term.WaitFor([&] { return StatusRow().find("Ion42") != std::string::npos; }))
      << StatusRow();
  ASSERT_TRUE(term.WaitForText("Ion42", 10000)) << term.Text();
  ExpectWholeIons("to the last ion");
  term.SendEsc();
  ASSERT_TRUE(term.WaitForWordsGone("Edit Ions", 10000)) << term.Text();
  Leave();
}

TEST_P(NarrowScreenTest, EveryCommentCutInAnyColumnIsMarked) {
  const TSize size = GetParam();
  // 45 comments of 35 letters, longer than any column shows.
  std::vector<std::string> comments;
  for (int i = 10; i < 55; ++i)
    comments.push_back("Comment " + std::to_string(i) + " of the longest kind");
  Start(IonList({{"Sodium", "Na", 1, 1}}) + StringList(comments, 60, 10) + StringList({"Try."}),
        size);
  OpenList(-1, "Edit Comments");
  ASSERT_TRUE(term.WaitForText("Comment 10", 10000)) << term.Text();
  for (const char* key : {"", "end"}) {
    if (*key != 0) {
      const std::string before = term.Text();
      term.Send(VtKeys::End);
      ASSERT_TRUE(term.WaitFor([&] { return term.Text() != before; }, 10000)) << term.Text();
    }
    std::vector<std::string> texts;
    for (int y = 2; y < term.Rows() - 1; ++y) {
      const std::string row = Cells(y, 2, term.Columns() - 2);
      if (row.find("Comment ") == std::string::npos) continue;  // not a row of the list
      for (size_t from = 0, at = 0; at != std::string::npos; from = at + std::string("│").size()) {
        at = row.find("│", from);
        std::string text = row.substr(from, at == std::string::npos ? at : at - from);
        text.erase(text.find_last_not_of(' ') + 1);
        if (!text.empty()) texts.push_back(text);
      }
    }
    ASSERT_FALSE(texts.empty()) << term.Text();
    for (const std::string& text : texts)
      EXPECT_EQ(text.substr(text.size() - std::string("►").size()), "►") << "\"" << text << "\"\n"
                                                                         << term.Text();
  }
  term.SendEsc();
  ASSERT_TRUE(term.WaitForWordsGone("Edit Comments", 10000)) << term.Text();
  Leave();
}

TEST_P(NarrowScreenTest, TheChooserAndTheIonDialogAreWholeOnEveryScreen) {
  const TSize size = GetParam();
  Start(IonList({{"Sodium", "Na", 1, 1}}) + kComments, size);
  term.Send(VtKeys::F(2));
  if (size.columns >= 70) {
    ASSERT_TRUE(
        Words("List to edit First comments (after a right answer) Second comments "
              "(after a wrong answer) Ions OK Cancel"))
        << term.Text();
  } else {
    ASSERT_TRUE(Words("List to edit First comments Second comments Ions OK Cancel")) << term.Text();
  }
  term.Send(VtKeys::Down);
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(Words("Edit Ions")) << term.Text();
  term.Send(VtKeys::Alt('a'));
  for (const char* label : {"Name", "Symbol", "Valence (1-4)", "Positive ion", "OK", "Cancel"})
    EXPECT_TRUE(Words(label)) << label << "\n" << term.Text();
  // The known ions, where the dialog is too low for them, scroll into view
  // above the buttons.
  term.Send("sul");
  term.Send(VtKeys::Alt('i'));
  for (const char* shown : {"Known ions", "Sulfate", "OK", "Cancel"})
    EXPECT_TRUE(Words(shown)) << shown << "\n" << term.Text();
  term.SendEsc();
  ASSERT_TRUE(term.WaitForWordsGone("Symbol", 10000)) << term.Text();
  term.SendEsc();
  ASSERT_TRUE(term.WaitForWordsGone("Edit Ions", 10000)) << term.Text();
  Leave();
}

TEST_F(NarrowScreenTest, ABoxOpenWhileTheScreenShrinksIsLaidOutForTheNewSize) {
  Start(IonList({{"Calcium", "Ca", 2, 1}, {"Sodium", "Na", 1, 1}}) + kComments, {80, 25});
  // The comment box over the first comments: the status line names the list
  // as far as its width allows.
  OpenList(-1, "Edit Comments");
  ASSERT_TRUE(term.WaitFor([&] {
    return StatusRow().find("First comments (after a right answer): Good") != std::string::npos;
  })) << StatusRow();
  term.Send(VtKeys::Alt('a'));
  ASSERT_TRUE(Words("New Comment")) << term.Text();
  ASSERT_TRUE(term.WaitFor([&] {
    return StatusRow().find("First comments (after a right answer): a new comment") !=
           std::string::npos;
  })) << "a new comment, not the focused one, is being typed: "
      << StatusRow();
  term.Resize(40, 12);
  ASSERT_TRUE(term.WaitFor(
      [&] { return StatusRow().find("First comments: a new comment") != std::string::npos; },
      10000))
      << StatusRow();
  term.SendEsc();
  term.Send(VtKeys::Alt('d'));  // a change that no Ok saves
  term.SendEsc();
  ASSERT_TRUE(term.WaitForWordsGone("Edit Comments", 10000)) << term.Text();

  // The question on leaving, resized while open: its text and its three
  // buttons whole, as when it opens on the small screen.
  term.Resize(80, 25);
  term.Send(VtKeys::Alt('x'));
  ASSERT_TRUE(Words("Save them before leaving? Yes No Cancel")) << term.Text();
  term.Resize(30, 10);
  ASSERT_TRUE(term.WaitFor([&] {
    return term.Columns() == 30 && Words(
                                       "The lists have changes that "
                                       "are not saved in CLUB.DTA. "
                                       "Save them before leaving? "
                                       "Yes No Cancel");
  })) << term.Text();
  term.Send(VtKeys::Alt('n'));
  ASSERT_TRUE(term.WaitForExit(10000)) << term.Text();
  EXPECT_EQ(term.ExitCode(), 0);
}

TEST_F(NarrowScreenTest, AltKInTheIonDialogPressesOkAndAltIGoesToTheKnownIons) {
  const std::vector<Ion> ions = {{"Calcium", "Ca", 2, 1}, {"Sodium", "Na", 1, 1}};
  Start(IonList(ions) + kComments, {80, 25});
  OpenList(1, "Edit Ions");
  term.Send(VtKeys::Alt('a'));
  ASSERT_TRUE(Words("Known ions")) << term.Text();
  term.Send("Bromide\tBr\t1");
  ASSERT_TRUE(Words("Bromide")) << term.Text();
  term.Send(VtKeys::Alt('k'));
  ASSERT_TRUE(term.WaitForWordsGone("Symbol", 10000)) << "OK pressed\n" << term.Text();
  ASSERT_TRUE(term.WaitForText("Bromide      Br      1-", 10000)) << term.Text();

  // Alt-I takes the focus to the known ions, where Enter fills the dialog
  // with the one marked for the typed name.
  term.Send(VtKeys::Alt('a'));
  ASSERT_TRUE(Words("Known ions")) << term.Text();
  term.Send("Chlori");
  ASSERT_TRUE(Words("Chloride")) << term.Text();
  term.Send(VtKeys::Alt('i'));
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(term.WaitForText("Symbol            Cl ", 10000)) << term.Text();
  term.Send(VtKeys::Enter);  // OK, from the name
  ASSERT_TRUE(term.WaitForWordsGone("Symbol", 10000)) << term.Text();
  ASSERT_TRUE(term.WaitForText("Chloride     Cl      1-", 10000)) << term.Text();

  term.Send(VtKeys::Alt('o'));
  ASSERT_TRUE(term.WaitForWordsGone("Edit Ions", 10000)) << term.Text();
  Leave();
  EXPECT_EQ(
      ReadFileBytes(dir / "CLUB.DTA"),
      IonList({{"Bromide", "Br", 1, 0}, ions[0], {"Chloride", "Cl", 1, 0}, ions[1]}) + kComments);
}

// However narrow the screen, the status line shows the focused ion whole,
// in a shorter form where need be, and Alt-X inside a list says what to
// do instead of doing nothing unseen.
TEST_P(NarrowScreenTest, TheFocusedIonIsWholeOnTheStatusLineAndAltXSaysToCloseTheList) {
  Start(IonList({{"Aluminium", "Al", 2, 1}}) + kComments, GetParam());
  OpenList(1, "Edit Ions");
  ASSERT_TRUE(term.WaitFor(
      [&] {
        const std::string row = StatusRow();
        return row.find("Aluminium, Al, valence 2, positive") != std::string::npos ||
               row.find("Aluminium, Al, 2+") != std::string::npos;
      },
      10000))
      << StatusRow();
  term.Send(VtKeys::Alt('x'));
  ASSERT_TRUE(
      term.WaitFor([&] { return StatusRow().find("lose the list") != std::string::npos; }, 10000))
      << StatusRow();
  EXPECT_TRUE(term.WaitForWords("Edit Ions", 1000)) << "still in the list\n" << term.Text();
  term.SendEsc();
  ASSERT_TRUE(term.WaitForWordsGone("Edit Ions", 10000)) << term.Text();
  Leave();
}

TEST_F(NarrowScreenTest, LettersNoNameStartsWithFindAnIonByItsSymbol) {
  Start(IonList({{"Calcium", "Ca", 2, 1}, {"Potassium", "K", 1, 1}, {"Sodium", "Na", 1, 1}}) +
            kComments,
        {80, 25});
  OpenList(1, "Edit Ions");
  term.Send("k");
  ASSERT_TRUE(term.WaitFor(
      [&] { return StatusRow().find("Potassium, K, valence 1, positive") != std::string::npos; },
      10000))
      << StatusRow();
  term.SendEsc();
  ASSERT_TRUE(term.WaitForWordsGone("Edit Ions", 10000)) << term.Text();
  Leave();
}

INSTANTIATE_TEST_SUITE_P(Sizes, NarrowScreenTest,
                         ::testing::Values(TSize{80, 25}, TSize{79, 25}, TSize{70, 25},
                                           TSize{40, 12}, TSize{30, 10}),
                         [](const auto& testCase) { return NameOf(testCase.param); });

}  // namespace
