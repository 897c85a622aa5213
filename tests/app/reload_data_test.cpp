// File ▸ Reload from disk on a headless screen: the lists another program
// saved take the place of those in memory, after the differences are shown
// when the lists in memory have changes no Ok saved.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/ed_app.h"
#include "edit/commands.h"
#include "tests/app/app_test_support.h"
#include "tests/data/club_bytes.h"
#include "tests/support/screen_script.h"
#include "tv/platform/keys.h"

namespace {

using namespace club_bytes;

class ReloadDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_test::ResetEditorGlobals();
    std::filesystem::copy_file(app_test::BuiltResourceFile(), folder / "ED.REZ");
    WriteFileBytes(folder / "CLUB.DTA", WorkedExample());
    app = std::make_unique<TEdApp>([this](std::string&) {
      auto driver = std::make_unique<THeadlessDriver>(TPoint{80, 25});
      screen = driver.get();
      driver->OnIdle = [this] { Idle(); };
      return std::unique_ptr<TDriver>(std::move(driver));
    });
    const TStartup startup = app->Start();
    ASSERT_TRUE(startup.Ok) << startup.Error;
    starting = false;
  }
  void TearDown() override {
    app.reset();
    ResetStreamRegistry();
  }
  // Each wait for input takes the next step of the script; the start-up's
  // greeting is closed.
  void Idle() {
    if (starting) {
      screen->PushKey(kbEnter);
      return;
    }
    if (script.RunNext()) return;
    if (!failed)
      ADD_FAILURE() << "the script ended before the program; the screen:\n" << screen->Picture();
    failed = true;
    screen->PushKey(kbEsc);
    screen->PushCommand(cmQuit);
  }
  void Drive(std::vector<std::function<void()>> steps, const std::function<void()>& body) {
    script.Load(std::move(steps));
    body();
    EXPECT_TRUE(script.UsedUp()) << screen->Picture();
  }
  bool Shows(std::string_view text) const { return app_test::Shows(*screen, text); }

  // Another program's save: a new file put under the name, as a rename
  // leaves it.
  void SaveByRename(const std::string& bytes) {
    WriteFileBytes(folder / "new.tmp", bytes);
    ASSERT_EQ(std::rename((folder / "new.tmp").c_str(), (folder / "CLUB.DTA").c_str()), 0);
  }

  app_test::TWorkingFolder folder;
  std::unique_ptr<TEdApp> app;
  THeadlessDriver* screen = nullptr;
  TScreenScript script;
  bool starting = true;
  bool failed = false;
};

const std::string kImported = IonList({{"Lead", "Pb", 4, 1}, {"Sodium", "Na", 1, 1}}) +
                              StringList({"Well done!"}) + StringList({"Try again."});

TEST_F(ReloadDataTest, TheListsSavedByAnotherProgramTakeThePlaceOfTheOnesInMemory) {
  SaveByRename(kImported);
  bool told = false;
  Drive({[&] { screen->PushCommand(cmReloadData); },
         [&] {
           told = Shows("CLUB.DTA read again: 2 ions, 1 and 1 comments.");
           screen->PushCommand(cmQuit);
         }},
        [&] { app->Run(); });
  EXPECT_TRUE(told) << screen->Picture();
  ASSERT_EQ(app->Ions->Count(), 2);
  EXPECT_EQ(app->Ions->NameAt(0), "Lead");
  EXPECT_FALSE(app->HasUnsavedChanges());
  // The file now held is the new one: an Ok writes it without asking about
  // an outside change.
  Drive({}, [&] { EXPECT_TRUE(app->SaveData()); });
  EXPECT_EQ(ReadFileBytes(folder / "CLUB.DTA"), kImported);
}

TEST_F(ReloadDataTest, ChangesNoOkSavedAreShownAndKeptUnlessTheUserReloads) {
  (void)app->FirstComments->AtInsert(1, NewStr("Great"));
  ASSERT_TRUE(app->HasUnsavedChanges());
  SaveByRename(kImported);
  // The screen's words: the question wrapped, then a line per change.
  const std::string shownWords =
      "Reload from disk Your lists have changes that no Ok saved. Reloading puts what CLUB.DTA "
      "holds in their place: Ions: 1 added Lead Pb 4+ First comments: 1 removed \"Great\" "
      "Second comments: no change Reload Cancel";
  for (const uint16_t key : {kbEsc, kbAltR}) {
    bool shown = false;
    std::vector<std::function<void()>> steps = {[&] { screen->PushCommand(cmReloadData); },
                                                [&] {
                                                  shown = Shows(shownWords);
                                                  screen->PushKey(key);
                                                },
                                                [&] { screen->PushCommand(cmQuit); }};
    // With the changes kept, leaving asks about them first: No leaves.
    if (key == kbEsc) steps.emplace_back([&] { screen->PushKey(kbAltN); });
    Drive(std::move(steps), [&] { app->Run(); });
    EXPECT_TRUE(shown) << screen->Picture();
    if (key == kbEsc) {
      EXPECT_EQ(app->FirstComments->Count(), 2) << "Cancel keeps the lists in memory";
      EXPECT_EQ(app->Ions->Count(), 1);
    } else {
      EXPECT_EQ(app->FirstComments->Count(), 1);
      EXPECT_EQ(app->Ions->Count(), 2);
      EXPECT_FALSE(app->HasUnsavedChanges());
    }
  }
  EXPECT_EQ(ReadFileBytes(folder / "CLUB.DTA"), kImported) << "a reload writes nothing";
}

// At Ok, a file another program changed may be reloaded instead of written
// over: its differences are shown, and nothing is written.
TEST_F(ReloadDataTest, TheOutsideChangeQuestionOffersToReload) {
  (void)app->FirstComments->AtInsert(1, NewStr("Great"));
  SaveByRename(kImported);
  bool asked = false, shown = false, saved = true;
  Drive({[&] {
           asked = Shows(
               "CLUB.DTA was changed by another program since it was read. Save your "
               "lists over it? Yes Reload No");
           screen->PushKey(kbAltR);
         },
         [&] {
           shown = Shows("Reloading puts what CLUB.DTA holds in their place");
           screen->PushKey(kbAltR);
         }},
        [&] { saved = app->SaveData(); });
  EXPECT_TRUE(asked);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(saved);
  EXPECT_EQ(app->Ions->Count(), 2);
  EXPECT_FALSE(app->HasUnsavedChanges());
  EXPECT_EQ(ReadFileBytes(folder / "CLUB.DTA"), kImported);
}

TEST_F(ReloadDataTest, AFileThatCannotBeReadLeavesTheListsInMemory) {
  SaveByRename(WorkedExample().substr(0, 30));
  bool told = false;
  Drive({[&] { screen->PushCommand(cmReloadData); },
         [&] {
           told = Shows("Your lists stay as they are.");
           screen->PushKey(kbEnter);
         },
         [&] { screen->PushCommand(cmQuit); }},
        [&] { app->Run(); });
  EXPECT_TRUE(told) << screen->Picture();
  ASSERT_EQ(app->Ions->Count(), 1);
  EXPECT_EQ(app->Ions->NameAt(0), "Sodium");
}

}  // namespace
