// File ▸ Import lists… and Export lists… on a headless screen: a table's
// lists take the place of those in memory as one change, shown first,
// undone by one Alt-Backspace in any list, and saved by the next Ok; the
// lists in memory written as the CSV table clubtool writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/ed_app.h"
#include "edit/commands.h"
#include "edit/list_rec.h"
#include "tests/app/app_test_support.h"
#include "tests/data/club_bytes.h"
#include "tests/support/screen_script.h"
#include "tv/platform/keys.h"

namespace {

using namespace club_bytes;

class ImportListsTest : public ::testing::Test {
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
  // The file dialog's name line takes the whole path.
  std::function<void()> TypePath(const std::string& path) {
    return [this, path] {
      screen->PushText(path);
      screen->PushKey(kbEnter);
    };
  }

  app_test::TWorkingFolder folder;
  std::unique_ptr<TEdApp> app;
  THeadlessDriver* screen = nullptr;
  TScreenScript script;
  bool starting = true;
  bool failed = false;
};

// Sodium's valence changed, Lead added, a comment replaced by what a
// spreadsheet makes of a formula; semicolons, as many locales write.
constexpr std::string_view kTable =
    "list;name;symbol;valence;flag;comment\r\n"
    "ions;Sodium;Na;2;1;\r\n"
    "ions;Lead;Pb;4;1;\r\n"
    "first_comments;;;;;Well done!\r\n"
    "second_comments;;;;;2\r\n";

TEST_F(ImportListsTest, AnImportIsShownAppliedAsOneChangeUndoneAndSavedByOk) {
  WriteFileBytes(folder / "lists.csv", std::string(kTable));
  const std::string before = ReadFileBytes(folder / "CLUB.DTA");
  bool shown = false, told = false;
  Drive({[&] { screen->PushCommand(cmImportLists); }, TypePath(folder / "lists.csv"),
         [&] {
           shown = Shows("Importing lists.csv makes these changes") && Shows("Lead Pb 4+") &&
                   Shows("Sodium Na 1+");
           screen->PushKey(kbAltI);
         },
         [&] {
           told = Shows("lists.csv imported");
           screen->PushCommand(cmQuit);
         },
         [&] { screen->PushKey(kbAltN); }},  // leaving without saving
        [&] { app->Run(); });
  EXPECT_TRUE(shown) << screen->Picture();
  EXPECT_TRUE(told) << screen->Picture();
  ASSERT_EQ(app->Ions->Count(), 2);
  EXPECT_EQ(app->Ions->NameAt(0), "Lead");
  EXPECT_TRUE(app->HasUnsavedChanges());
  EXPECT_EQ(ReadFileBytes(folder / "CLUB.DTA"), before) << "an import writes nothing by itself";

  // One Alt-Backspace in the second comments takes back all three lists.
  ListData.List = app->SecondComments.get();
  bool undone = false;
  Drive({[&] { screen->PushKey(kbAltBack); },
         [&] {
           undone = Shows("The import of lists.csv is undone");
           screen->PushKey(kbAltC);
         }},
        [&] { app->EditComments(); });
  EXPECT_TRUE(undone) << screen->Picture();
  ASSERT_EQ(app->Ions->Count(), 1);
  EXPECT_EQ(app->Ions->NameAt(0), "Sodium");
  EXPECT_FALSE(app->HasUnsavedChanges());
}

TEST_F(ImportListsTest, TheNextOkSavesTheImportAndAnUnreadableTableChangesNothing) {
  WriteFileBytes(folder / "lists.csv", std::string(kTable));
  WriteFileBytes(folder / "bad.csv", "list,name,symbol,valence,flag\nions,Na,Na,1,2\n");
  bool refused = false;
  Drive({[&] { screen->PushCommand(cmImportLists); }, TypePath(folder / "bad.csv"),
         [&] {
           refused = Shows("row 2: the flag 2 is outside 0 to 1") &&
                     Shows("Your lists stay as they are.");
           screen->PushKey(kbEnter);
         },
         [&] { screen->PushCommand(cmImportLists); }, TypePath(folder / "lists.csv"),
         [&] { screen->PushKey(kbAltI); }, [&] { screen->PushCommand(cmQuit); },
         [&] { screen->PushKey(kbAltY); }},  // leaving saves
        [&] { app->Run(); });
  EXPECT_TRUE(refused) << screen->Picture();
  const std::string expected = IonList({{"Lead", "Pb", 4, 1}, {"Sodium", "Na", 2, 1}}) +
                               StringList({"Well done!"}) + StringList({"2"});
  EXPECT_EQ(ReadFileBytes(folder / "CLUB.DTA"), expected);
}

// Cancel in the box of differences (its default) changes nothing, and the
// status line says so: Enter there is no silent no-op.
TEST_F(ImportListsTest, ACancelledImportOrRestoreSaysThatNothingChanged) {
  WriteFileBytes(folder / "lists.csv", std::string(kTable));
  (void)app->FirstComments->AtInsert(1, NewStr("Great"));
  Drive({}, [&] { ASSERT_TRUE(app->SaveData()); });
  bool importTold = false, restoreTold = false;
  Drive({[&] { screen->PushCommand(cmImportLists); }, TypePath(folder / "lists.csv"),
         [&] { screen->PushKey(kbEnter); },
         [&] {
           importTold = Shows("Nothing was imported: your lists are as they were.");
           screen->PushCommand(cmEarlierVersions);
         },
         [&] { screen->PushKey(kbEsc); },
         [&] {
           restoreTold = Shows("Nothing was restored: your lists are as they were.");
           screen->PushCommand(cmQuit);
         }},
        [&] { app->Run(); });
  EXPECT_TRUE(importTold) << screen->Picture();
  EXPECT_TRUE(restoreTold) << screen->Picture();
  EXPECT_EQ(app->Ions->NameAt(0), "Sodium");
  EXPECT_EQ(app->FirstComments->Count(), 2);
  EXPECT_FALSE(app->HasUnsavedChanges());
}

TEST_F(ImportListsTest, ExportWritesTheCsvOfTheListsAndAsksBeforeReplacing) {
  const std::string out = folder / "out.csv";
  Drive({[&] { screen->PushCommand(cmExportLists); }, TypePath(out),
         [&] { screen->PushCommand(cmQuit); }},
        [&] { app->Run(); });
  const std::string csv = ReadFileBytes(out);
  EXPECT_EQ(csv,
            "list,name,symbol,valence,flag,comment\r\n"
            "ions,Sodium,Na,1,1,\r\n"
            "first_comments,,,,,Well done!\r\n"
            "second_comments,,,,,Try again.\r\n");
  // A file there is replaced only on Yes; No is the default.
  WriteFileBytes(out, "mine");
  Drive({[&] { screen->PushCommand(cmExportLists); }, TypePath(out),
         [&] { screen->PushKey(kbEnter); }, [&] { screen->PushCommand(cmQuit); }},
        [&] { app->Run(); });
  EXPECT_EQ(ReadFileBytes(out), "mine");
  Drive({[&] { screen->PushCommand(cmExportLists); }, TypePath(out),
         [&] { screen->PushKey(kbAltY); }, [&] { screen->PushCommand(cmQuit); }},
        [&] { app->Run(); });
  EXPECT_EQ(ReadFileBytes(out), csv);
}

// Each Ok keeps what it replaced; File ▸ Earlier versions… lists them and
// restores one into memory as one change, which Alt-Backspace with no list
// open takes back.
TEST_F(ImportListsTest, AnEarlierVersionIsListedAndRestoredAsOneUndoableChange) {
  const std::string first = ReadFileBytes(folder / "CLUB.DTA");
  (void)app->FirstComments->AtInsert(1, NewStr("Great"));
  Drive({}, [&] { ASSERT_TRUE(app->SaveData()); });
  ASSERT_NE(ReadFileBytes(folder / "CLUB.DTA"), first);
  bool listed = false, restored = false, undone = false;
  Drive({[&] { screen->PushCommand(cmEarlierVersions); },
         [&] {
           listed = Shows("Earlier versions") && Shows("1 ion, 1 and 1 comments (1 removed)");
           screen->PushKey(kbAltR);
         },
         [&] {
           restored = Shows("Version 1 restored");
           screen->PushKey(kbAltBack);
         },
         [&] {
           undone = Shows("The restore of version 1 is undone");
           screen->PushKey(kbAltBack);
         },
         [&] { screen->PushCommand(cmQuit); }},
        [&] { app->Run(); });
  EXPECT_TRUE(listed) << screen->Picture();
  EXPECT_TRUE(restored) << screen->Picture();
  EXPECT_TRUE(undone) << screen->Picture();
  EXPECT_EQ(app->FirstComments->Count(), 2) << "the undo brought the saved lists back";
  // Restored again, the next save writes the version's lists (saved in
  // place, as Ok saves: the longer file's last bytes stay after them).
  Drive({[&] { screen->PushCommand(cmEarlierVersions); }, [&] { screen->PushKey(kbAltR); },
         [&] { screen->PushCommand(cmQuit); }, [&] { screen->PushKey(kbAltY); }},
        [&] { app->Run(); });
  EXPECT_EQ(ReadFileBytes(folder / "CLUB.DTA").substr(0, first.size()), first);
}

}  // namespace
