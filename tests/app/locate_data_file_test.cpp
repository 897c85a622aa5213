// Locating CLUB.DTA: taken from the current directory without a dialog, or
// picked in the file dialog, which refuses other names and ends the program
// on Cancel.
#include "app/locate_data_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/dos/temp_dir.h"
#include "tests/support/headless_app.h"
#include "tests/support/screen_words.h"
#include "tv/app/application.h"
#include "tv/platform/headless_driver.h"
#include "tv/views/commands.h"

namespace {

using TestApp = THeadlessApp;

struct LocateDataFileTest : ::testing::Test {
  void SetUp() override {
    ResetCommands();
    saved = std::filesystem::current_path();
    std::filesystem::create_directory(dir / "game");
    std::filesystem::current_path(dir / "game");
    // A safety net: whatever is left open is cancelled, so a failing test
    // ends instead of waiting for keys.
    app.screen->OnIdle = [this] {
      ++idle;
      app.screen->PushKey(kbEsc);
    };
  }
  void TearDown() override { std::filesystem::current_path(saved); }

  // Whether the screen shows `text`, which a box may have wrapped: the
  // words of the screen are joined row by row, skipping frames and shades.
  bool Shows(const std::string& text) const { return ScreenShows(*app.screen, text); }
  // Whether cmQuit waits in the program's queue.
  bool QuitPosted() {
    if (!app.EventAvail()) return false;
    TEvent event;
    app.GetEvent(event);
    return event.what == evCommand && event.message.command == cmQuit;
  }
  // The name typed over the dialog's name line (Alt-L, its caption's hot
  // key, brings the focus there), then Enter, which opens it.
  void Type(const std::string& name) {
    app.screen->PushKey(kbAltL);
    app.screen->PushKey(kbHome);
    app.screen->PushKey(kbEnd, kbShiftState);
    app.screen->PushText(name);
    app.screen->PushKey(kbEnter);
  }

  TTempDir dir;
  std::filesystem::path saved;
  TestApp app;
  int idle = 0;
};

TEST_F(LocateDataFileTest, AFileInTheCurrentDirectoryIsTakenWithoutADialog) {
  for (const char* name : {"CLUB.DTA", "club.dta", "Club.Dta"}) {
    SCOPED_TRACE(name);
    WriteFileBytes(dir / ("game/" + std::string(name)), "x");
    ::chmod((dir / ("game/" + std::string(name))).c_str(), 0444);  // read-only is found too
    EXPECT_EQ(LocateDataFile(RealFileSystem()), dir / ("game/" + std::string(name)));
    EXPECT_EQ(idle, 0) << "no dialog ran";
    EXPECT_FALSE(app.EventAvail());
    std::filesystem::remove(dir / ("game/" + std::string(name)));
  }
}

// A CLUB.DTA that is a link leading nowhere is given all the same, without
// a dialog, so that reading it tells the user why it cannot be read; from
// the current directory as from a folder given.
TEST_F(LocateDataFileTest, ALinkThatLeadsNowhereIsGivenToBeRead) {
  std::filesystem::create_directory(dir / "other");
  struct Case {
    const char* name;
    const char* target;
  };
  for (const Case c : {Case{"CLUB.DTA", "../gone/CLUB.DTA"}, Case{"club.dta", "club.dta"}}) {
    SCOPED_TRACE(c.name);
    for (const std::string& folder : {dir / "game/", dir / "other/"}) {
      std::filesystem::create_symlink(c.target, folder + c.name);
      const std::string given = folder == dir / "game/" ? LocateDataFile(RealFileSystem())
                                                        : LocateDataFile(RealFileSystem(), folder);
      EXPECT_EQ(given, folder + c.name);
      EXPECT_EQ(idle, 0) << "no dialog ran";
      std::filesystem::remove(folder + c.name);
    }
  }
}

TEST_F(LocateDataFileTest, TheDialogAcceptsTheNameInAnyLetterCase) {
  // The name need not exist: it is accepted by its name alone.
  Type("club.dta");
  EXPECT_EQ(LocateDataFile(RealFileSystem()), dir / "game/club.dta");
  EXPECT_FALSE(app.EventAvail()) << "nothing is posted";

  // In another directory, opened in the dialog, an entry that exists is
  // given as the directory holds it.
  std::filesystem::create_directory(dir / "data");
  WriteFileBytes(dir / "data/Club.dta", "x");
  bool titled = false;
  app.screen->OnIdle = [&] {
    if (!titled) {
      titled = Shows("Find your Molvane Game") && Shows("Locate the file \"CLUB.DTA\"");
      Type("../data");
      Type("CLUB.DTA");
    } else {
      app.screen->PushKey(kbEsc);
    }
  };
  EXPECT_EQ(LocateDataFile(RealFileSystem()), dir / "data/Club.dta");
  EXPECT_TRUE(titled) << "the dialog has its title and its caption";

  // Typed with another directory: the file in that directory, not a file of
  // that name in the dialog's own directory.
  Type("../data/CLUB.DTA");
  EXPECT_EQ(LocateDataFile(RealFileSystem()), dir / "data/Club.dta");
}

TEST_F(LocateDataFileTest, AnotherNameIsRefusedWithTheMessageAsOftenAsNeeded) {
  WriteFileBytes(dir / "game/OTHER.DTA", "x");
  int messages = 0;
  int dialogs = 0;
  app.screen->OnIdle = [&] {
    if (Shows("Information") &&
        Shows(
            "Requires the file \"CLUB.DTA\" to operate. This file should be in the same directory "
            "as your Molvane Game.")) {
      ++messages;
      app.screen->PushKey(kbEnter);
    } else if (Shows("Find your Molvane Game")) {
      ++dialogs;
      // Wrong names: another .DTA file, a name that shares the start, a
      // longer extension; then the right one.
      const char* names[] = {"OTHER.DTA", "CLUB.DT", "CLUB.DTAX", "XCLUB.DTA", "CLUB.DTA"};
      if (dialogs <= 5)
        Type(names[dialogs - 1]);
      else
        app.screen->PushKey(kbEsc);
    } else {
      app.screen->PushKey(kbEsc);
    }
  };
  EXPECT_EQ(LocateDataFile(RealFileSystem()), dir / "game/CLUB.DTA");
  EXPECT_EQ(dialogs, 5);
  EXPECT_EQ(messages, 4);
}

TEST_F(LocateDataFileTest, CancelPostsQuitAndGivesNothing) {
  app.screen->PushKey(kbEsc);
  EXPECT_EQ(LocateDataFile(RealFileSystem()), "");
  EXPECT_TRUE(QuitPosted());
  EXPECT_FALSE(app.EventAvail()) << "cmQuit is posted once";

  // After wrong choices too.
  int messages = 0;
  app.screen->OnIdle = [&] {
    if (Shows("Requires the file")) {
      ++messages;
      app.screen->PushKey(kbEnter);
      if (messages == 2)
        app.screen->PushKey(kbEsc);
      else
        Type("WRONG.DTA");
    } else {
      app.screen->PushKey(kbEsc);
    }
  };
  Type("WRONG.DTA");
  EXPECT_EQ(LocateDataFile(RealFileSystem()), "");
  EXPECT_EQ(messages, 2);
  EXPECT_TRUE(QuitPosted());
}

}  // namespace
