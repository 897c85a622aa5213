// Boxes on small and narrow screens, in the real application on a headless
// screen with ED.REZ from the build: each box open while the screen changes
// size looks as it would had it been opened at that size (the list chooser,
// the ion dialog, the question on leaving, the comment box over its list
// editor with the status line's news); the chooser and the ion dialog show
// their labels whole and their buttons in view.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/ed_app.h"
#include "edit/commands.h"
#include "tests/app/app_test_support.h"
#include "tests/data/club_bytes.h"
#include "tests/support/screen_words.h"
#include "tv/platform/keys.h"

namespace {

using club_bytes::Ion;
using club_bytes::IonList;
using club_bytes::StringList;

const std::string kData =
    IonList({{"Calcium", "Ca", 2, 1}, {"Chloride", "Cl", 1, 0}, {"Sodium", "Na", 1, 1}}) +
    StringList({"Good", "Well done!"}) + StringList({"Try again."});

using TSteps = std::vector<std::function<void()>>;

class ResizedBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_test::ResetEditorGlobals();
    std::filesystem::copy_file(app_test::BuiltResourceFile(), folder / "ED.REZ",
                               std::filesystem::copy_options::overwrite_existing);
  }
  void TearDown() override {
    app.reset();
    ResetStreamRegistry();
  }

  // Runs the editor on a screen of `size` with one step of `steps` at each
  // wait for input once the greeting is closed; the last step must end it.
  void Run(TPoint size, TSteps script) {
    WriteFileBytes(folder / "CLUB.DTA", kData);
    steps.clear();
    next = 0;
    app = std::make_unique<TEdApp>([this, size](std::string&) {
      auto driver = std::make_unique<THeadlessDriver>(size);
      screen = driver.get();
      driver->OnIdle = [this] { Idle(); };
      return std::unique_ptr<TDriver>(std::move(driver));
    });
    const TStartup startup = app->Start();
    ASSERT_TRUE(startup.Ok) << startup.Error;
    ASSERT_NE(app->Ions, nullptr);
    steps = std::move(script);  // once the greeting is closed
    app->Run();
    EXPECT_EQ(next, steps.size()) << screen->Picture();
    app.reset();
    app_test::ResetEditorGlobals();
  }
  void Idle() {
    if (next < steps.size()) {
      steps[next++]();
      return;
    }
    if (app_test::Shows(*screen, "Welcome")) {
      screen->PushKey(kbEnter);
      return;
    }
    ADD_FAILURE() << "the script ended early; the screen:\n" << screen->Picture();
    std::fflush(nullptr);
    std::abort();
  }
  void Keys(std::initializer_list<uint16_t> keys) {
    for (const uint16_t key : keys) screen->PushKey(key);
  }
  // Ends whatever is open and the program, saving nothing.
  std::function<void()> Leave() {
    return [this] {
      for (int i = 0; i < 3; ++i) screen->PushKey(kbEsc);
      screen->PushCommand(cmQuit);
      screen->PushKey(kbAltN);  // to the question on leaving, when it comes
    };
  }

  // The picture of the box that `open` brings up, opened on a screen of the
  // last of `sizes`, and opened at 80x25 and then resized to each of them.
  std::pair<std::string, std::string> OpenedAndResized(const std::vector<TPoint>& sizes,
                                                       const std::function<void()>& open) {
    std::string opened, resized;
    Run(sizes.back(), {open, [&] { opened = screen->Picture(); }, Leave()});
    TSteps script = {open};
    for (const TPoint size : sizes) script.emplace_back([this, size] { screen->Resize(size); });
    script.emplace_back([&] { resized = screen->Picture(); });
    script.push_back(Leave());
    Run({80, 25}, std::move(script));
    return {opened, resized};
  }

  app_test::TWorkingFolder folder;
  std::unique_ptr<TEdApp> app;
  THeadlessDriver* screen = nullptr;
  TSteps steps;
  size_t next = 0;
};

// The screens a box is resized to, one after the other; the last one back
// at the designed size.
const std::vector<std::vector<TPoint>> kResizes = {{{79, 25}}, {{70, 25}}, {{60, 20}},
                                                   {{40, 12}}, {{30, 10}}, {{30, 10}, {80, 25}}};

TEST_F(ResizedBoxTest, ABoxResizedWhileOpenLooksAsIfOpenedAtThatSize) {
  struct {
    const char* box;
    std::vector<uint16_t> keys;  // that open it
  } const boxes[] = {
      {"instructions", {kbF1}},
      {"chooser", {kbF2}},
      {"ion list editor", {kbF2, kbDown, kbEnter}},
      {"ion dialog", {kbF2, kbDown, kbEnter, kbAltA}},
      // The comment box over the first comments, whose name and purpose the
      // status line shows as far as its width allows.
      {"comment box", {kbF2, kbUp, kbEnter, kbAltA}},
      // Leaving after a change that no Ok saved.
      {"question on leaving", {kbF2, kbDown, kbEnter, kbAltD, kbEsc, kbAltX}},
  };
  for (const auto& box : boxes) {
    for (const std::vector<TPoint>& sizes : kResizes) {
      const auto [opened, resized] = OpenedAndResized(sizes, [&] {
        for (const uint16_t key : box.keys) screen->PushKey(key);
      });
      EXPECT_EQ(resized, opened) << box.box << " at " << sizes.back().x << "x" << sizes.back().y
                                 << " after " << sizes.size() << " resizes";
    }
  }
}

TEST_F(ResizedBoxTest, TheChooserAndTheIonDialogShowWholeLabelsAndTheirButtons) {
  struct {
    TPoint size;
    std::vector<std::string> chooser;
  } const cases[] = {
      {{80, 25},
       {"List to edit", "First comments (after a right answer)",
        "Second comments (after a wrong answer)", "Ions OK Cancel"}},
      {{40, 12}, {"List to edit First comments Second comments Ions OK Cancel"}},
      {{30, 10}, {"List to edit First comments Second comments Ions OK Cancel"}},
  };
  for (const auto& c : cases) {
    const std::string at = std::to_string(c.size.x) + "x" + std::to_string(c.size.y);
    Run(c.size,
        {[&] { Keys({kbF2}); },
         [&] {
           for (const std::string& words : c.chooser)
             EXPECT_TRUE(app_test::Shows(*screen, words)) << at << "\n" << screen->Picture();
           Keys({kbEsc, kbF2, kbDown, kbEnter, kbAltA});
         },
         [&] {
           for (const char* label :
                {"Name", "Symbol", "Valence (1-4)", "Positive ion", "OK", "Cancel"})
             EXPECT_TRUE(app_test::Shows(*screen, label)) << at << "\n" << screen->Picture();
           screen->PushText("sul");  // known ions to go to
           Keys({kbAltI});
         },
         [&] {
           // What the dialog is too low for scrolls above the buttons.
           for (const char* label : {"Known ions", "Sulfate", "OK", "Cancel"})
             EXPECT_TRUE(app_test::Shows(*screen, label)) << at << "\n" << screen->Picture();
         },
         Leave()});
  }
}

// The box of differences before an import, on a narrow screen and resized
// to one: the buttons in view, the question wrapped to whole words where
// the screen has the rows, and a line longer than the box ends in the
// list's cut mark.
TEST_F(ResizedBoxTest, TheDifferencesBoxWrapsItsQuestionAndMarksTheLinesItCuts) {
  WriteFileBytes(folder / "lists.csv",
                 "list,name,symbol,valence,flag,comment\n"
                 "ions,Calcium,Ca,2,1,\nions,Chloride,Cl,1,0,\nions,Sodium,Na,1,1,\n"
                 "first_comments,,,,,Good\nfirst_comments,,,,,Well done!\n"
                 "second_comments,,,,,Try again and count the charges\n");
  const auto openImport = [this] {
    screen->PushCommand(cmImportLists);
    screen->PushText(folder / "lists.csv");
    screen->PushKey(kbEnter);
  };
  const struct {
    TPoint size;
    bool wholeQuestion;  // 30x10 leaves the question two rows
  } cases[] = {{{40, 12}, true}, {{30, 10}, false}};
  for (const auto& c : cases) {
    const std::string at = std::to_string(c.size.x) + "x" + std::to_string(c.size.y);
    const auto [opened, resized] = OpenedAndResized({c.size}, openImport);
    EXPECT_EQ(resized, opened) << at;
    const std::string words = PictureWords(opened);
    EXPECT_NE(words.find("Import Cancel"), std::string::npos) << at << "\n" << opened;
    if (c.wholeQuestion) {
      EXPECT_NE(words.find("Importing lists.csv makes these changes in memory; Ok in a list "
                           "then saves them:"),
                std::string::npos)
          << at << "\n"
          << opened;
    }
    std::string last;
    Run(c.size, {openImport, [&] { Keys({kbEnd}); }, [&] { last = screen->Picture(); }, Leave()});
    const size_t cut = last.find("\"Try again and count");
    ASSERT_NE(cut, std::string::npos) << at << "\n" << last;
    const std::string row = last.substr(cut, last.find('\n', cut) - cut);
    EXPECT_NE(row.find("\u25ba"), std::string::npos) << "a cut line is marked\n" << last;
  }
}

}  // namespace
