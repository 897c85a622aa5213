// The editor's application run on a headless screen: the start-up order,
// the list chooser and ListChoice, the help boxes, the bars, a data file
// that cannot be read, and ED.REZ without some of its resources.
#include "app/ed_app.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "edit/commands.h"
#include "edit/list_rec.h"
#include "edit/res_file.h"
#include "saving/held_file.h"
#include "tests/app/app_test_support.h"
#include "tests/data/club_bytes.h"
#include "tests/dos/child_process.h"
#include "tests/dos/temp_dir.h"
#include "tests/saving/overwrite_file.h"
#include "tests/support/screen_script.h"
#include "tv/controls/button.h"
#include "tv/controls/static_text.h"
#include "tv/menus/menu_bar.h"
#include "tv/menus/status_line.h"
#include "tv/platform/keys.h"
#include "tv/views/dialog.h"

namespace {

using app_test::TWorkingFolder;

class EdAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_test::ResetEditorGlobals();
    std::filesystem::copy_file(app_test::BuiltResourceFile(), folder / "ED.REZ");
  }
  void TearDown() override {
    app.reset();
    ResetStreamRegistry();
  }
  // Ends the editor and forgets what it left, for another start in the
  // same folder.
  void Reset() {
    app.reset();
    ResetStreamRegistry();
    ResetCommands();
    ListChoice = 0;
    ListData = {};
    idles = 0;
  }

  // Starts the editor in the folder. `respond` runs whenever the program
  // waits for input, with the screen as it stands, and scripts what the
  // user does next.
  void Start(std::function<void()> respondToScreen, TPoint size = {80, 25}) {
    respond = std::move(respondToScreen);
    app = std::make_unique<TEdApp>([this, size](std::string&) {
      auto driver = std::make_unique<THeadlessDriver>(size);
      screen = driver.get();
      driver->OnIdle = [this] { Idle(); };
      return std::unique_ptr<TDriver>(std::move(driver));
    });
    const TStartup startup = app->Start();
    ASSERT_TRUE(startup.Ok) << startup.Error;
  }
  // Runs `body` (the main loop) with one step of `script` at each wait for
  // input. The script must end what it started: a wait after its last step
  // fails the test.
  void Drive(std::vector<std::function<void()>> script, const std::function<void()>& body) {
    script_.Load(std::move(script));
    driving_ = true;
    body();
    driving_ = false;
    EXPECT_TRUE(script_.UsedUp()) << "the script was not used up (" << script_.StepsRun() << " of "
                                  << script_.Steps() << " steps); the screen:\n"
                                  << screen->Picture();
    script_.Clear();
  }
  void Idle() {
    // A safety net: a script that does not end the program fails the test
    // instead of hanging it.
    if (++idles > 200 || (driving_ && script_.UsedUp())) {
      if (!failedToEnd_)
        ADD_FAILURE() << "the script did not end the program; the screen:\n" << screen->Picture();
      failedToEnd_ = true;
      // A program that takes no keys at all is left to the driver, which
      // ends the run once its waits find nothing.
      if (++keysToEnd_ > 50) return;
      screen->PushKey(kbEsc);
      screen->PushCommand(cmQuit);
      return;
    }
    if (driving_ && script_.RunNext()) return;
    respond();
  }
  bool Shows(std::string_view text) const { return app_test::Shows(*screen, text); }
  void Key(uint16_t key) { screen->PushKey(key); }
  void Command(uint16_t command) { screen->PushCommand(command); }
  // Closes the greeting and any box the test does not look at.
  void CloseBoxes() { Key(Shows("Welcome") ? kbEnter : kbEsc); }

  void WriteDataFile(const std::string& bytes, const std::string& name = "CLUB.DTA") {
    WriteFileBytes(folder / name, bytes);
  }

  TWorkingFolder folder;
  std::unique_ptr<TEdApp> app;
  THeadlessDriver* screen = nullptr;
  std::function<void()> respond;
  int idles = 0;
  TScreenScript script_;
  bool driving_ = false;
  bool failedToEnd_ = false;
  int keysToEnd_ = 0;
};

TEST_F(EdAppTest, GreetsBeforeTheFileDialogAndQuitsWhenItIsCancelled) {
  std::vector<std::string> seen;
  Start([&] {
    if (Shows("Find your Molvane Game")) {
      seen.push_back("file dialog");
      Key(kbEsc);
    } else if (Shows("Welcome") && Shows("CLUB.DTA Editor") && Shows("Press Enter to begin")) {
      seen.push_back("greeting");
      Key(kbEnter);
    } else {
      seen.push_back("something else");
      Key(kbEsc);
    }
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"greeting", "file dialog"}));
  EXPECT_EQ(app->FileName, "");
  EXPECT_EQ(app->Ions, nullptr);
  EXPECT_EQ(app->FirstComments, nullptr);
  EXPECT_EQ(app->SecondComments, nullptr);
  EXPECT_EQ(ListChoice, 0);

  // The pending cmQuit ends the event loop at once.
  const int idlesBefore = idles;
  app->Run();
  EXPECT_EQ(idles, idlesBefore);
  app.reset();
  EXPECT_EQ(ResFile, nullptr) << "shut-down closes ED.REZ";
}

TEST_F(EdAppTest, ReadsTheDataFileAndOpensTheChooserOnTheSecondList) {
  WriteDataFile(club_bytes::WorkedExample());
  const std::string rezBefore = ReadFileBytes(folder / "ED.REZ");
  int greetings = 0;
  Start([&] {
    if (Shows("Welcome")) ++greetings;
    CloseBoxes();
  });
  EXPECT_EQ(greetings, 1);
  EXPECT_EQ(app->FileName, folder / "CLUB.DTA");
  ASSERT_TRUE(app->Ions && app->FirstComments && app->SecondComments);
  ASSERT_EQ(app->Ions->Count(), 1);
  EXPECT_EQ(app->Ions->NameAt(0), "Sodium");
  EXPECT_EQ(StrOf(app->FirstComments->At(0)), "Well done!");
  EXPECT_EQ(StrOf(app->SecondComments->At(0)), "Try again.");
  EXPECT_EQ(ListChoice, 1);

  bool chooserShown = false;
  Drive({[&] { Key(kbF2); },
         [&] {
           chooserShown = Shows("List to edit") &&
                          screen->Picture().find("(•) Second comments (after a wrong answer)") !=
                              std::string::npos;
           Key(kbDown);  // another choice, then Cancel
           Key(kbEsc);
         },
         [&] { Command(cmQuit); }},
        [&] { app->Run(); });
  EXPECT_TRUE(chooserShown) << "the first chooser shows choice 1";
  EXPECT_EQ(ListChoice, 1) << "a cancelled chooser keeps the choice";
  EXPECT_EQ(ListData.List, nullptr);
  app.reset();
  EXPECT_EQ(ReadFileBytes(folder / "ED.REZ"), rezBefore);
  EXPECT_EQ(ReadFileBytes(folder / "CLUB.DTA"), club_bytes::WorkedExample())
      << "nothing is written at shut-down";
}

TEST_F(EdAppTest, AConfirmedChoiceNamesTheListAndIsShownNextTime) {
  WriteDataFile(club_bytes::WorkedExample());
  struct {
    std::vector<uint16_t> keys;  // in the chooser, before Enter
    uint16_t choice;
    const char* item;
  } const cases[] = {
      {{kbUp}, 0, "(•) First comments (after a right answer)"},
      {{}, 1, "(•) Second comments (after a wrong answer)"},
      {{kbDown}, 2, "(•) Ions"},
      {{kbAltI}, 2, "(•) Ions"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    Reset();
    Start([&] { CloseBoxes(); });
    bool shownAgain = false;
    Drive({[&] { Command(cmChooseList); },
           [&] {
             for (uint16_t key : c.keys) Key(key);
             Key(kbEnter);
             Key(kbEsc);  // closes the list editor the choice opened
           },
           [&] { Key(kbF2); },
           [&] {
             shownAgain = screen->Picture().find(c.item) != std::string::npos;
             Key(kbEsc);
           },
           [&] { Command(cmQuit); }},
          [&] { app->Run(); });
    EXPECT_EQ(ListChoice, c.choice);
    // The ion list box reads the names from the ions: no string list.
    TStringCollection* const lists[] = {app->FirstComments.get(), app->SecondComments.get(),
                                        nullptr};
    EXPECT_EQ(ListData.List, lists[c.choice]);
    EXPECT_TRUE(shownAgain);
  }
}

TEST_F(EdAppTest, CancellingKeepsTheLastConfirmedChoice) {
  WriteDataFile(club_bytes::WorkedExample());
  Start([&] { CloseBoxes(); });
  bool showsIons = false;
  Drive({[&] { Key(kbF2); },
         [&] {
           Key(kbDown);  // the ions, confirmed; the editor closed
           Key(kbEnter);
           Key(kbEsc);
         },
         [&] { Key(kbF2); },
         [&] {
           Key(kbUp);  // the first comments, cancelled
           Key(kbUp);
           Key(kbEsc);
         },
         [&] { Key(kbF2); },
         [&] {
           showsIons = screen->Picture().find("(•) Ions") != std::string::npos;
           Key(kbEsc);
         },
         [&] { Command(cmQuit); }},
        [&] { app->Run(); });
  EXPECT_EQ(ListChoice, 2);
  EXPECT_EQ(ListData.List, nullptr);
  EXPECT_TRUE(showsIons);
}

TEST_F(EdAppTest, HelpBoxesComeFromTheKeysAndTheMenuAndAreReadAfreshEachTime) {
  WriteDataFile(club_bytes::WorkedExample());
  Start([&] { CloseBoxes(); });
  std::vector<std::string> boxes;
  std::string firstPicture, secondPicture;
  const size_t desktopViews = Desktop->SubViews().size();
  Drive({[&] { Key(kbF1); },
         [&] {
           if (Shows("Instructions") && Shows("saves all three lists"))
             boxes.push_back("instructions");
           firstPicture = screen->Picture();
           // Drag the box ten columns to the right by its top frame line.
           const TView* box = Desktop->Current;
           const TPoint grip = box->MakeGlobal({10, 0});
           screen->Push(TEvent::Mouse(evMouseDown, grip));
           screen->Push(TEvent::Mouse(evMouseMove, {grip.x + 10, grip.y}));
           screen->Push(TEvent::Mouse(evMouseUp, {grip.x + 10, grip.y}));
         },
         [&] {
           EXPECT_NE(screen->Picture(), firstPicture) << "the box was moved";
           Key(kbEnter);
         },
         [&] {
           EXPECT_EQ(Desktop->SubViews().size(), desktopViews) << "no box is kept";
           Key(kbF1);
         },
         [&] {
           secondPicture = screen->Picture();
           Key(kbEsc);
         },
         [&] {
           Key(kbAltH);  // Help, How to play
           Key('p');
         },
         [&] {
           if (Shows("How to play") && Shows("after a wrong answer"))
             boxes.push_back("how to play");
           Key(kbEnter);
         },
         [&] {
           // A box is read from ResFile each time it is shown: another help
           // box under the same key is the one shown next.
           auto other = std::make_unique<TDialog>(TRect(0, 0, 30, 8), "Other help");
           ResFile = std::make_unique<TResourceFile>(std::make_unique<TBufStream>(
               RealFileSystem(), folder / "OTHER.REZ", stCreate, 1024));
           EXPECT_TRUE(ResFile->Put(other.get(), kHelpInstBoxKey));
           ResFile->Flush();
           Command(cmHelpInst);
         },
         [&] {
           if (Shows("Other help")) boxes.push_back("other");
           Key(kbEsc);
         },
         [&] { Command(cmQuit); }},
        [&] { app->Run(); });
  EXPECT_EQ(boxes, (std::vector<std::string>{"instructions", "how to play", "other"}));
  EXPECT_EQ(secondPicture, firstPicture) << "the second showing is as stored, not as moved";
}

TEST_F(EdAppTest, HelpOpenedWhileTheMouseIsHeldOnTheStatusLineLeavesTheKeysWorking) {
  // The status line follows a held button until its release, and in a
  // dialog F1 opens the help box from inside that wait; the box takes the
  // release. Once it is closed the keys must work again, rather than wait
  // for a release that has come and gone.
  WriteDataFile(club_bytes::WorkedExample());
  Start([&] { CloseBoxes(); });
  const TPoint pastTheItems{70, 24};
  bool helpShown = false;
  bool chooserBack = false;
  Drive({[&] { Key(kbF2); },
         [&] {
           screen->Push(TEvent::Mouse(evMouseDown, pastTheItems));
           Key(kbF1);
         },
         [&] {
           helpShown = Shows("Instructions");
           screen->Push(TEvent::Mouse(evMouseUp, pastTheItems));
           Key(kbEsc);
         },
         [&] {
           chooserBack = Shows("List to edit") && !Shows("Instructions");
           Key(kbEsc);
         },
         [&] {
           EXPECT_FALSE(Shows("List to edit")) << "Esc closed the chooser";
           Key(kbAltX);
         }},
        [&] { app->Run(); });
  EXPECT_TRUE(helpShown);
  EXPECT_TRUE(chooserBack);
}

TEST_F(EdAppTest, TheBarsTakeTheFirstAndLastRowsOfAnyScreen) {
  WriteDataFile(club_bytes::WorkedExample());
  for (TPoint size : {TPoint{80, 25}, TPoint{80, 43}, TPoint{80, 50}, TPoint{132, 60}}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    Reset();
    Start([&] { CloseBoxes(); }, size);
    ASSERT_TRUE(MenuBar && StatusLine);
    EXPECT_EQ(MenuBar->GetBounds(), TRect(0, 0, size.x, 1));
    EXPECT_EQ(StatusLine->GetBounds(), TRect(0, size.y - 1, size.x, size.y));
    app->Paint();
    EXPECT_NE(screen->RowText(0).find("File"), std::string::npos);
    EXPECT_NE(screen->RowText(size.y - 1).find("F2 Edit a list"), std::string::npos);
  }
}

TEST_F(EdAppTest, ADataFileThatCannotBeReadIsShownAndAnotherOneAskedFor) {
  WriteDataFile(club_bytes::WorkedExample().substr(0, 30));
  std::filesystem::create_directory(folder / "data");
  WriteDataFile(club_bytes::WorkedExample(), "data/club.dta");
  std::vector<std::string> seen;
  Start([&] {
    if (Shows("Error") && Shows("CLUB.DTA ends early")) {
      seen.push_back("error");
      Key(kbEnter);
    } else if (Shows("Find your Molvane Game")) {
      seen.push_back("file dialog");
      // Open the other folder, then name the file there.
      for (const char* typed : {"data", "CLUB.DTA"}) {
        Key(kbAltL);
        screen->PushText(typed);
        Key(kbEnter);
      }
    } else {
      CloseBoxes();
    }
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"error", "file dialog"}));
  EXPECT_EQ(app->FileName, folder / "data/club.dta");
  ASSERT_NE(app->Ions, nullptr);
  EXPECT_EQ(app->Ions->Count(), 1);
  EXPECT_EQ(ListChoice, 1);
  EXPECT_FALSE(app->EventAvail());
}

TEST_F(EdAppTest, CancellingAfterARefusedFileEndsTheProgram) {
  WriteDataFile("not a data file");
  std::vector<std::string> seen;
  Start([&] {
    if (Shows("Error") && Shows("CLUB.DTA")) {
      seen.push_back("error");
      Key(kbEnter);
    } else if (Shows("Find your Molvane Game")) {
      seen.push_back("file dialog");
      Key(kbEsc);
    } else {
      CloseBoxes();
    }
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"error", "file dialog"}));
  EXPECT_EQ(app->FileName, "");
  EXPECT_EQ(app->Ions, nullptr);
  EXPECT_EQ(ListChoice, 0);
  EXPECT_TRUE(app->EventAvail()) << "cmQuit is pending";
}

TEST_F(EdAppTest, ListsOutOfOrderAreSortedWithANotice) {
  using club_bytes::Ion;
  WriteDataFile(club_bytes::IonList({Ion{"Zinc", "Zn", 2, 1}, Ion{"Argon", "Ar", 1, 0}}) +
                club_bytes::StringList({"Good"}) + club_bytes::StringList({"Zed", "Bad"}));
  bool notice = false;
  Start([&] {
    if (Shows("Information") && Shows("The ion list in CLUB.DTA was not in order") &&
        Shows("The second list of comments in CLUB.DTA was not in order; it will be saved sorted."))
      notice = true;
    CloseBoxes();
  });
  EXPECT_TRUE(notice);
  ASSERT_EQ(app->Ions->Count(), 2);
  EXPECT_EQ(StrOf(app->Ions->At(0)->Name.get()), "Argon");
  EXPECT_EQ(StrOf(app->SecondComments->At(0)), "Bad");
}

TEST_F(EdAppTest, AnInterruptedSaveIsCompletedWithANotice) {
  using club_bytes::Ion;
  const std::string saved =
      club_bytes::IonList({Ion{"Argon", "Ar", 1, 0}, Ion{"Zinc", "Zn", 2, 1}}) +
      club_bytes::StringList({"Good"}) + club_bytes::StringList({"Bad"});
  // The save was killed after its journal, halfway through the rewrite.
  TTempDir state;
  ::setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
  WriteDataFile(club_bytes::WorkedExample());
  ASSERT_TRUE(LeaveJournal(folder / "CLUB.DTA", saved));
  WriteDataFile(saved.substr(0, 12) + club_bytes::WorkedExample().substr(12));
  bool notice = false;
  Start([&] {
    if (Shows("Information") && Shows("An interrupted save of CLUB.DTA was completed."))
      notice = true;
    CloseBoxes();
  });
  RestoreTestStateHome();
  EXPECT_TRUE(notice);
  ASSERT_NE(app->Ions, nullptr);
  EXPECT_EQ(app->Ions->Count(), 2);
}

// An interrupted save that cannot be completed (here: the file was changed
// by something else since) leaves the file as it is and asks: reading it as
// it is (Enter, or Read) keeps the journal and refuses to save over the
// file; giving the save up removes the journal, and the file is read and
// saved as any other.
TEST_F(EdAppTest, AnInterruptedSaveThatCannotBeCompletedOffersTheFileAsItIs) {
  using club_bytes::Ion;
  const std::string saved =
      club_bytes::IonList({Ion{"Argon", "Ar", 1, 0}, Ion{"Zinc", "Zn", 2, 1}}) +
      club_bytes::StringList({"Good"}) + club_bytes::StringList({"Bad"});
  const std::string changed = club_bytes::IonList({Ion{"Neon", "Ne", 1, 0}}) +
                              club_bytes::StringList({}) + club_bytes::StringList({});
  TTempDir state;
  ::setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
  for (const uint16_t key : {kbEnter, kbAltR, kbAltG}) {
    ::chmod((folder / "CLUB.DTA").c_str(), 0644);
    WriteDataFile(club_bytes::WorkedExample());
    ASSERT_TRUE(LeaveJournal(folder / "CLUB.DTA", saved)) << key;
    WriteDataFile(changed);
    bool asked = false;
    Start([&] {
      if (!asked && Shows("Interrupted save") && Shows("could not be completed") &&
          Shows("Give up the save")) {
        asked = true;
        Key(key);
      } else {
        CloseBoxes();
      }
    });
    EXPECT_TRUE(asked) << key;
    ASSERT_NE(app->Ions, nullptr) << key;
    EXPECT_EQ(app->Ions->NameAt(0), "Neon") << key;
    const bool givenUp = key == kbAltG;
    EXPECT_EQ(EntriesOf(state / "clubed").size(), givenUp ? 0u : 1u) << key;
    bool refused = false;
    respond = [&] {
      refused = refused || Shows("read-only");
      Key(kbEnter);
    };
    EXPECT_EQ(app->SaveData(), givenUp) << key;
    EXPECT_EQ(refused, !givenUp) << key;
    EXPECT_EQ(ReadFileBytes(folder / "CLUB.DTA"), changed) << key;
    Reset();
    for (const std::string& name : EntriesOf(state / "clubed"))
      ::unlink((state / ("clubed/" + name)).c_str());
  }
  RestoreTestStateHome();
}

// A second editor of one file is told of the first and chooses: Continue
// goes on with the file, Quit (or Esc) ends the program.
TEST_F(EdAppTest, ASecondEditorOfTheFileIsToldOfTheFirst) {
  WriteDataFile(club_bytes::WorkedExample());
  THeldFile first;
  ASSERT_TRUE(THeldFile::Open(RealFileSystem(), folder / "CLUB.DTA", first).Ok());
  ASSERT_EQ(first.Lock(RealFileSystem()), TLockState::Locked);
  for (const uint16_t key : {kbAltQ, kbEsc, kbAltC}) {
    bool told = false;
    Start([&] {
      if (Shows("CLUB.DTA is open in another clubed.") && Shows("Continue") && Shows("Quit")) {
        told = true;
        Key(key);
      } else {
        CloseBoxes();
      }
    });
    EXPECT_TRUE(told) << key;
    ASSERT_NE(app->Ions, nullptr) << key;
    if (key != kbAltC) {
      TEvent pending;
      app->GetEvent(pending);  // the cmQuit that Quit posted
      EXPECT_EQ(pending.message.command, cmQuit) << key;
    }
    Reset();
  }
}

// A program other than clubed that holds a lock on the file is named as
// such.
TEST_F(EdAppTest, ALockOfAnotherProgramIsNamedAsSuch) {
  WriteDataFile(club_bytes::WorkedExample());
  const int other = ::open((folder / "CLUB.DTA").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  bool told = false;
  Start([&] {
    if (Shows("CLUB.DTA is locked by another program.") && Shows("Continue")) {
      told = true;
      Key(kbAltC);
    } else {
      CloseBoxes();
    }
  });
  ::close(other);
  EXPECT_TRUE(told);
  ASSERT_NE(app->Ions, nullptr);
}

// CLUB.DTA replaced by a link to another class's file: the menu bar and
// the messages name the file that is read and written.
TEST_F(EdAppTest, ADataFileThatIsALinkIsNamedByTheFileItLeadsTo) {
  TTempDir otherClass;
  WriteFileBytes(otherClass / "CLUB.DTA", club_bytes::WorkedExample());
  std::filesystem::create_symlink(otherClass / "CLUB.DTA", folder / "CLUB.DTA");
  const std::string real = std::filesystem::canonical(otherClass / "CLUB.DTA").string();
  Start([&] { CloseBoxes(); });
  ASSERT_NE(app->Ions, nullptr);
  EXPECT_EQ(MenuBar->Note(), real);

  ASSERT_EQ(::chmod(real.c_str(), 0644), 0);  // an outside change
  bool asked = false;
  respond = [&] {
    if (Shows(real + " was changed by another program since it was read.")) {
      asked = true;
      Key(kbAltY);
    } else {
      CloseBoxes();
    }
  };
  EXPECT_TRUE(app->SaveData());
  EXPECT_TRUE(asked) << screen->Picture();
  EXPECT_EQ(StatusLine->Note().rfind(real + " saved: ", 0), 0U) << StatusLine->Note();
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "CLUB.DTA")) << "the link stays a link";
}

TEST_F(EdAppTest, WithoutDataTheChooserIsNotOpened) {
  Start([&] { CloseBoxes(); });  // the file dialog is cancelled
  TEvent pending;
  app->GetEvent(pending);  // the cmQuit that Cancel posted
  ASSERT_EQ(pending.message.command, cmQuit);
  bool told = false, chooser = false;
  respond = [&] {
    told = told || Shows("No data file is loaded.");
    chooser = chooser || Shows("List to edit");
    Key(kbEnter);
  };
  TEvent event = TEvent::Command(cmChooseList);
  app->HandleEvent(event);
  EXPECT_TRUE(told);
  EXPECT_FALSE(chooser);
  EXPECT_EQ(ListData.List, nullptr);
}

TEST_F(EdAppTest, MissingBoxesShowNothing) {
  std::filesystem::remove(folder / "ED.REZ");
  ASSERT_TRUE(app_test::WriteResourcesWithout(folder / "ED.REZ",
                                              {kGreetBoxKey, kHelpPlayBoxKey, kHelpInstBoxKey}));
  WriteDataFile(club_bytes::WorkedExample());
  Start([&] { CloseBoxes(); });
  EXPECT_EQ(idles, 0) << "no greeting was shown";
  std::string plain;
  Drive({[&] {
           plain = screen->Picture();
           Key(kbF1);
         },
         [&] {
           EXPECT_EQ(screen->Picture(), plain);
           Command(cmHelpPlay);
         },
         [&] {
           EXPECT_EQ(screen->Picture(), plain);
           Command(cmQuit);
         }},
        [&] { app->Run(); });
}

TEST_F(EdAppTest, AMissingChooserIsReported) {
  std::filesystem::remove(folder / "ED.REZ");
  ASSERT_TRUE(app_test::WriteResourcesWithout(folder / "ED.REZ", {kEditWhichBoxKey}));
  WriteDataFile(club_bytes::WorkedExample());
  Start([&] { CloseBoxes(); });
  bool reported = false;
  Drive({[&] { Key(kbF2); },
         [&] {
           reported = Shows("Error") && Shows("ED.REZ lacks the resource \"EditWhichBox\".");
           Key(kbEnter);
         },
         [&] { Command(cmQuit); }},
        [&] { app->Run(); });
  EXPECT_TRUE(reported);
  EXPECT_EQ(ListChoice, 1);
  EXPECT_EQ(ListData.List, nullptr);
}

TEST_F(EdAppTest, OneBarIsEnough) {
  WriteDataFile(club_bytes::WorkedExample());
  for (std::string_view missing : {kMenuBarKey, kStatusLineKey}) {
    SCOPED_TRACE(missing);
    Reset();
    std::filesystem::remove(folder / "ED.REZ");
    ASSERT_TRUE(app_test::WriteResourcesWithout(folder / "ED.REZ", {missing}));
    Start([&] { CloseBoxes(); });
    EXPECT_EQ(MenuBar == nullptr, missing == kMenuBarKey);
    EXPECT_EQ(StatusLine == nullptr, missing == kStatusLineKey);
    // F2 works through whichever bar there is.
    // Alt-X quits: the script ends with it.
    bool chooser = false;
    Drive({[&] { Key(kbF2); },
           [&] {
             chooser = Shows("List to edit");
             Key(kbEsc);
           },
           [&] { Key(kbAltX); }},
          [&] { app->Run(); });
    EXPECT_TRUE(chooser);
  }
}

// Making the application starts nothing: no stream kind is registered, no
// ED.REZ opened, no screen asked for, no file looked for, and it can be
// disposed as it is.
TEST_F(EdAppTest, MakingTheApplicationRunsNoStartUp) {
  bool screenAskedFor = false;
  app = std::make_unique<TEdApp>([&](std::string&) -> std::unique_ptr<TDriver> {
    screenAskedFor = true;
    return nullptr;
  });
  EXPECT_FALSE(screenAskedFor);
  EXPECT_EQ(ResFile, nullptr);
  EXPECT_FALSE(app->HasDriver());
  EXPECT_EQ(app->FileName, "");
  EXPECT_EQ(app->Ions, nullptr);
  EXPECT_EQ(ListChoice, 0);
  app.reset();
  // Nothing was registered: the kinds can be registered now as at any start.
  WriteDataFile(club_bytes::WorkedExample());
  Start([&] { CloseBoxes(); });
  EXPECT_NE(app->Ions, nullptr);
  // Started once only: a second start reads nothing again.
  const TIonList* ions = app->Ions.get();
  EXPECT_FALSE(app->Start().Ok);
  EXPECT_EQ(app->Ions.get(), ions);
}

// A start-up that cannot go on gives the reason and leaves nothing open:
// no ED.REZ, no screen. Without a trusted ED.REZ or a bar the screen is
// never asked for.
class EdAppStartupTest : public EdAppTest {
 protected:
  TStartup StartWithoutScreen() {
    app = std::make_unique<TEdApp>([](std::string&) -> std::unique_ptr<TDriver> {
      ADD_FAILURE() << "the screen was asked for";
      return nullptr;
    });
    return StartAndExpectNothingOpen();
  }
  TStartup StartWithoutTerminal() {
    app = std::make_unique<TEdApp>([](std::string& error) -> std::unique_ptr<TDriver> {
      error = "clubed needs a terminal";
      return nullptr;
    });
    return StartAndExpectNothingOpen();
  }

 private:
  TStartup StartAndExpectNothingOpen() {
    TStartup startup = app->Start();
    EXPECT_FALSE(startup.Ok);
    EXPECT_EQ(ResFile, nullptr);
    EXPECT_FALSE(app->HasDriver());
    return startup;
  }
};

using ::testing::MatchesRegex;

TEST_F(EdAppStartupTest, WithoutEdRez) {
  // The test program has neither ED.REZ nor an installed data folder beside
  // it: its own folder and the configured data folder are named.
  std::filesystem::remove(folder / "ED.REZ");
  EXPECT_THAT(StartWithoutScreen().Error,
              MatchesRegex("This program requires the file ED\\.REZ to operate\\.\n"
                           "ED\\.REZ is not in the current folder, nor in the program's folder "
                           "/.*/, nor in " CLUBED_INSTALLED_DATA_DIR "/\\."));
}

// Another user's ED.REZ is passed over, and with no other one start-up
// ends with the reason.
TEST_F(EdAppStartupTest, WithOnlyAnUntrustedEdRez) {
  if (!CanRunAsNobody()) GTEST_SKIP() << "needs root to make a file of another user";
  ASSERT_EQ(::chown((folder / "ED.REZ").c_str(), kNobody, kNoGroup), 0);
  EXPECT_THAT(StartWithoutScreen().Error,
              MatchesRegex("This program requires the file ED\\.REZ to operate\\.\n"
                           "ED\\.REZ in this folder belongs to another user; there is none in the "
                           "program's folder /.*/, nor in " CLUBED_INSTALLED_DATA_DIR "/\\."));
}

TEST_F(EdAppStartupTest, AReadOnlyEdRezIsOpened) {
  // The editor never writes ED.REZ: start-up gets past it, to the screen.
  ::chmod((folder / "ED.REZ").c_str(), 0444);
  EXPECT_EQ(StartWithoutTerminal().Error, "clubed needs a terminal");
}

TEST_F(EdAppStartupTest, WithoutEitherBar) {
  std::filesystem::remove(folder / "ED.REZ");
  ASSERT_TRUE(app_test::WriteResourcesWithout(folder / "ED.REZ", {kMenuBarKey, kStatusLineKey}));
  EXPECT_EQ(StartWithoutScreen().Error,
            "ED.REZ is damaged: it holds neither a menu bar nor a status line.");
  // A file that is no resource file at all holds no bar either.
  Reset();
  WriteFileBytes(folder / "ED.REZ", "these bytes are no resource file");
  EXPECT_THAT(StartWithoutScreen().Error,
              ::testing::HasSubstr("neither a menu bar nor a status line"));
}

TEST_F(EdAppStartupTest, WithoutAScreen) {
  EXPECT_EQ(StartWithoutTerminal().Error, "clubed needs a terminal");
}

// A reason with control characters (a path, a name from a file) reaches the
// terminal with them shown as escapes, its own line breaks kept.
TEST_F(EdAppStartupTest, TheReasonShowsNoControlCharacter) {
  app = std::make_unique<TEdApp>([](std::string& error) -> std::unique_ptr<TDriver> {
    error = "no terminal\x1b[2J here\nsecond line";
    return nullptr;
  });
  const TStartup startup = app->Start();
  EXPECT_FALSE(startup.Ok);
  EXPECT_EQ(startup.Error.find('\x1b'), std::string::npos) << startup.Error;
  EXPECT_THAT(startup.Error, MatchesRegex("no terminal.+\\[2J here\nsecond line"));
}

}  // namespace

// The cursor follows the focus, hidden where nothing is typed: screen
// readers and braille displays follow it.
class EdAppCursorTest : public EdAppTest {
 protected:
  /// The screen's text from the cursor on, `length` cells of it.
  std::string UnderCursor(size_t length) const {
    const TPoint at = screen->CursorPos();
    const std::string row = screen->RowText(at.y);
    if (at.x < 0 || static_cast<size_t>(at.x) >= row.size()) return "";
    return row.substr(static_cast<size_t>(at.x), length);
  }
  /// A step that expects `text` under a hidden cursor, then sends `keys`.
  std::function<void()> Expect(std::string text, std::vector<uint16_t> keys) {
    return [this, text = std::move(text), keys = std::move(keys)] {
      EXPECT_EQ(UnderCursor(text.size()), text) << screen->Picture();
      EXPECT_EQ(screen->CursorShape(), TCursorShape::Hidden);
      for (uint16_t key : keys) Key(key);
    };
  }
};

TEST_F(EdAppCursorTest, TheCursorIsOnTheHighlightedMenuItem) {
  WriteDataFile(club_bytes::WorkedExample());
  Start([&] { CloseBoxes(); });
  Drive({[&] { Key(kbF10); },  // the bar, no box open
         Expect("File", {kbRight}), Expect("Help", {kbDown}), Expect("How to play", {kbDown}),
         Expect("Instructions", {kbLeft}), Expect("Edit a list", {kbEsc}), Expect("File", {kbEsc}),
         [&] {
           EXPECT_EQ(screen->CursorPos(), (TPoint{-1, -1})) << "nothing has the focus";
           Command(cmQuit);
         }},
        [&] { app->Run(); });
}

TEST_F(EdAppCursorTest, TheCursorIsOnTheFocusedControlOfTheChooserAndTheListEditor) {
  WriteDataFile(club_bytes::WorkedExample());
  Start([&] { CloseBoxes(); });
  Drive({[&] { Key(kbF2); },
         [&] {
           // On the chosen list's button, the mark of "(•) Second comments".
           EXPECT_NE(UnderCursor(40).find("Second comments"), std::string::npos)
               << screen->Picture();
           Key(kbTab);
         },
         Expect("OK", {kbTab}), Expect("Cancel", {kbShiftTab, kbShiftTab, kbEnter}),
         Expect("Ok", {kbTab}),  // the list editor opens on Ok
         Expect("Try again.", {kbEsc}), [&] { Command(cmQuit); }},
        [&] { app->Run(); });
}
