// History lists and the history button: recording, dropping the list down by
// mouse and by Down, choosing an entry, cancelling.
#include "tv/controls/history.h"

#include <gtest/gtest.h>

#include "tests/tv/controls/controls_fixture.h"
#include "tv/controls/button.h"
#include "tv/controls/history_list.h"

namespace controls_test {
namespace {

// Checks the history lists on their own and then the history button that drops such a list down
// below an input line. This helper copies one list, newest first, for comparison. The fixture
// links a button to an input line under id 7 and fills that list with three entries. The lists are
// shared by the whole program, so tests clear them before counting. Opening the list runs a nested
// loop, so its keys and clicks are queued before the pump starts.
std::vector<std::string> Entries(uint16_t id) {
  std::vector<std::string> entries;
  for (size_t i = 0; i < HistoryCount(id); ++i) entries.push_back(HistoryStr(id, i));
  return entries;
}

TEST(HistoryList, NewestFirstWithoutRepeatsOrEmptyTextsAndBounded) {
  ClearHistory();
  HistoryAdd(1, "a.dta");
  HistoryAdd(1, "b.dta");
  HistoryAdd(1, "");
  HistoryAdd(2, "other");
  // Adding "a.dta" again moves it to the front instead of listing it twice, and the empty text
  // before it leaves no entry.
  HistoryAdd(1, "a.dta");
  EXPECT_EQ(Entries(1), (std::vector<std::string>{"a.dta", "b.dta"}));
  EXPECT_EQ(Entries(2), (std::vector<std::string>{"other"}));
  EXPECT_EQ(HistoryStr(1, 5), "");
  EXPECT_EQ(HistoryCount(3), 0u);

  // The numbers run from 0 to kMaxHistoryEntries + 4, so the five oldest drop out and the last one
  // added stands at index 0.
  for (size_t i = 0; i < kMaxHistoryEntries + 5; ++i) HistoryAdd(4, std::to_string(i));
  EXPECT_EQ(HistoryCount(4), kMaxHistoryEntries);
  EXPECT_EQ(HistoryStr(4, 0), std::to_string(kMaxHistoryEntries + 4));
  ClearHistory();
  EXPECT_EQ(HistoryCount(1), 0u);
}

struct HistoryTest : ControlsTest {
  void SetUp() override {
    ControlsTest::SetUp();
    dialog = OpenDialog(TRect(0, 0, 40, 14));
    line = dialog->Insert(std::make_unique<TInputLine>(TRect(2, 2, 20, 3), 12));
    history = dialog->Insert(std::make_unique<THistory>(TRect(20, 2, 23, 3), line, 7));
    cancel = dialog->Insert(
        std::make_unique<TButton>(TRect(14, 10, 24, 12), "~C~ancel", cmCancel, bfNormal));
    ok = dialog->Insert(std::make_unique<TButton>(TRect(26, 10, 36, 12), "~O~k", cmOK, bfDefault));
    // The insertions leave a button current, and Down opens the list only from the input line.
    dialog->SetCurrent(line);
    HistoryAdd(7, "oldest");
    HistoryAdd(7, "middle");
    HistoryAdd(7, "newest");
  }
  TRecordingDialog* dialog;
  TInputLine* line;
  THistory* history;
  TButton* cancel;
  TButton* ok;
};

TEST_F(HistoryTest, ButtonLooksLikeASmallGreenButton) {
  app->Paint();
  const TPoint at = At(history, 0, 0);
  EXPECT_EQ(app->screen->Picture(TRect(at.x, at.y, at.x + 3, at.y + 1)), "▐↓▌");
  EXPECT_EQ(app->screen->AttrAt(at.x + 1, at.y), GetColor(TColor::HistoryArrow));
  EXPECT_EQ(app->screen->AttrAt(at.x, at.y), GetColor(TColor::HistorySides));
}

TEST_F(HistoryTest, DownInTheInputLineOpensTheListAndEnterChoosesAnEntry) {
  line->SetText("typed");
  std::string picture;
  app->screen->PushKey(kbDown);  // opens the list, focused on the text just recorded
  app->screen->PushKey(kbDown);
  app->screen->PushKey(kbDown);
  // Replaces the fixture's idle call, which would report a failure. It runs once the queued keys
  // are used up with the list still open, so it can take the picture before Enter closes the list.
  app->screen->OnIdle = [&] {
    // The list's frame starts one cell left of and above the input line, and its 22 columns reach
    // over the history button.
    const TPoint at = At(line, -1, -1);
    picture = app->screen->Picture(TRect(at.x, at.y, at.x + 22, at.y + 6));
    app->screen->PushKey(kbEnter);
  };
  Pump();
  EXPECT_EQ(picture,
            "╔═[■]════════════════╗\n"
            "║ typed              ║\n"
            "║ newest             ║\n"
            "║ middle             ║\n"
            "║ oldest             ║\n"
            "╚════════════════════╝");
  // Opening records "typed" as entry 0, so two more Downs lead past "newest" to "middle".
  EXPECT_EQ(line->Data, "middle");
  EXPECT_EQ(line->SelEnd, 6) << "the chosen text is selected";
  EXPECT_EQ(dialog->Current, line);
  // The chosen entry keeps its place, as choosing alone does not record it anew.
  EXPECT_EQ(Entries(7), (std::vector<std::string>{"typed", "newest", "middle", "oldest"}));
}

TEST_F(HistoryTest, ClickOnTheButtonOpensTheListEscCancels) {
  line->SetText("kept");
  app->screen->PushMouseClick(At(history, 1, 0));
  app->screen->PushKey(kbDown);
  app->screen->PushKey(kbEsc);
  Pump();
  EXPECT_EQ(line->Data, "kept");
  EXPECT_EQ(dialog->Current, line) << "the input line has the focus after the list";
  // The idle call did not run, so Esc itself ended the nested loop.
  EXPECT_FALSE(ranDry);
}

TEST_F(HistoryTest, DoubleClickChoosesAndAClickOutsideCloses) {
  // Row 0 is the line's own text, recorded on opening, and row 1 "newest", so row 2 is "middle".
  const TPoint second = At(line, 1, 2);  // rows: the line's own text, then "newest", ...
  line->SetText("x");
  app->screen->PushKey(kbDown);
  app->screen->PushMouseClick(second);
  app->screen->PushMouseClick(second, mbLeftButton, true);
  Pump();
  EXPECT_EQ(line->Data, "middle");

  app->screen->PushKey(kbDown);
  app->screen->PushMouseClick(At(ok, 2, 0));  // beside the list: closes it, nothing else
  Pump();
  EXPECT_EQ(line->Data, "middle");
  // The click was on the Ok button, so a command in the log would mean that it had passed through
  // the closing list.
  EXPECT_TRUE(commands.empty());
}

TEST_F(HistoryTest, DownElsewhereDoesNotOpenTheList) {
  dialog->SetCurrent(ok);
  app->screen->PushKey(kbDown);
  Pump();
  EXPECT_EQ(dialog->Current, ok);
  EXPECT_FALSE(ranDry);
}

TEST_F(HistoryTest, TextIsRecordedWhenAButtonOtherThanCancelIsPressed) {
  // Removes the three entries of SetUp so that the count shows just what the buttons record.
  ClearHistory();
  line->SetText("cancelled");
  app->screen->PushKey(kbAltC);
  Pump();
  EXPECT_EQ(HistoryCount(7), 0u);

  line->SetText("club.dta");
  app->screen->PushKey(kbEnter);  // the default button
  Pump();
  EXPECT_EQ(Entries(7), (std::vector<std::string>{"club.dta"}));
  // The dialog is inserted and not run modally, so it is still there for Enter after Cancel.
  EXPECT_EQ(commands, (std::vector<uint16_t>{cmCancel, cmOK}));
}

TEST_F(HistoryTest, ChosenEntryIsCutToTheInputLinesMaximum) {
  HistoryAdd(7, "a much longer name than twelve");
  // An empty text is not recorded, so the long entry stays first and Enter takes it at once. Its
  // first twelve characters are "a much longe".
  line->SetText("");
  app->screen->PushKey(kbDown);
  app->screen->PushKey(kbEnter);
  Pump();
  EXPECT_EQ(line->Data, "a much longe");
}

}  // namespace
}  // namespace controls_test
