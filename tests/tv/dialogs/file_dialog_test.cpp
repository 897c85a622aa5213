// The file dialog on a directory tree of its own: what it lists (letter case
// ignored by the wildcard), entering directories by key and by mouse, typed
// directories, paths and wildcards, the file name it gives, a second run
// keeping its state, and directories that cannot be read.
#include "tv/dialogs/file_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "io/faulty_file_system.h"
#include "tests/dos/temp_dir.h"
#include "tests/tv/dialogs/dialogs_fixture.h"
#include "tv/app/program.h"
#include "tv/controls/button.h"
#include "tv/dialogs/file_info_pane.h"
#include "tv/dialogs/file_input_line.h"
#include "tv/dialogs/file_list.h"

namespace {

using dialogs_test::DialogsTest;

// Builds a small tree in a temporary directory, runs the dialog on it modally and checks what it
// lists, shows and returns. A test queues steps with Then before it calls ExecView, and the
// driver's idle hook runs them one at a time, so a check sees the effect of the keys and clicks
// scripted by the step before it. Steps capture the dialog and the case data by reference, so
// these must live until ExecView returns. The base SetUp has to run first, since it creates the
// screen the steps use.
struct FileDialogTest : DialogsTest {
  void SetUp() override {
    DialogsTest::SetUp();
    ASSERT_FALSE(tree.Path().empty());
    root = tree.Path() + "/";
    for (const char* file :
         {"CLUB.DTA", "other.dta", "notes.txt", ".hidden.dta", "Sub/inner.DTA"}) {
      Touch(file);
    }
  }
  // Creates an empty file under root, after making the directory its name may hold:
  // "Sub/inner.DTA" is cut at the slash at index 3, giving "Sub". The result of mkdir is ignored,
  // so an existing directory does no harm and a real failure shows when fopen returns null. Only
  // the last directory of a path is made; a deeper one needs its parents first.
  void Touch(const std::string& name) {
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) ::mkdir((root + name.substr(0, slash)).c_str(), 0755);
    FILE* file = std::fopen((root + name).c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
  }
  void MakeDir(const std::string& name) { ::mkdir((root + name).c_str(), 0755); }

  std::unique_ptr<TFileDialog> Dialog(const std::string& wildCard = "*.DTA") {
    return std::make_unique<TFileDialog>(root + wildCard, "Open a file", "~N~ame", fdOpenButton, 1);
  }

  static std::vector<std::string> Listed(TFileDialog& dialog) {
    std::vector<std::string> texts;
    for (int i = 0; i < dialog.FileList->Range; ++i)
      texts.push_back(dialog.FileList->GetText(i, 40));
    return texts;
  }
  // The screen position of entry `item` of the list (8 rows, 2 columns).
  static TPoint Entry(const TFileDialog& dialog, int item) {
    // A column is filled downwards before the next one starts 16 cells to the right: entry 3 gives
    // {2, 3}, entry 8 would give {18, 0}. No scroll offset is added, so the entry must be on the
    // list's first page.
    return dialog.FileList->MakeGlobal({(item / 8) * 16 + 2, item % 8});
  }
  void DoubleClick(TPoint where) {
    // The plain click comes first and focuses the entry; the second one, marked as double, then
    // acts on it.
    screen->PushMouseClick(where);
    screen->PushMouseClick(where, mbLeftButton, true);
  }
  // Focus on the name line (its label's hot key), the text selected, then
  // `text` typed and Enter.
  void TypeName(const std::string& text) {
    screen->PushKey(kbAltN);
    screen->PushText(text);
    screen->PushKey(kbEnter);
  }

  TTempDir tree;
  // Ends in a slash, so names can be appended directly and it compares equal to Directory(), which
  // ends in one too.
  std::string root;
};

TEST_F(FileDialogTest, ListsMatchingFilesIgnoringCaseThenDirectoriesThenParent) {
  MakeDir("zeta");
  auto dialog = Dialog();
  EXPECT_EQ(dialog->Directory(), root);
  EXPECT_EQ(dialog->WildCard(), "*.DTA");
  // The wildcard filters files only: Sub/ and zeta/ are listed although they do not match "*.DTA",
  // while notes.txt is dropped for its extension and .hidden.dta is left out although its
  // extension matches.
  EXPECT_EQ(Listed(*dialog),
            (std::vector<std::string>{"CLUB.DTA", "other.dta", "Sub/", "zeta/", "../"}));
  EXPECT_EQ(dialog->FileName->Data, "*.DTA");
  EXPECT_EQ(dialog->Current, dialog->FileName) << "the focus starts in the name line";

  Then([&] {
    EXPECT_TRUE(OnScreen(" Open a file "));
    EXPECT_TRUE(OnScreen("Sub/"));
    EXPECT_TRUE(OnScreen(root + "*.DTA")) << "the pane shows the directory and wildcard";
    EXPECT_FALSE(OnScreen("notes.txt"));
    EXPECT_FALSE(OnScreen(".hidden"));
    screen->PushKey(kbEsc);
  });
  EXPECT_EQ(Desktop->ExecView(dialog.get()), cmCancel);
  // The fixture ends a stuck run with cmCancel as well, so the result above cannot tell Esc from a
  // forced end; this check can.
  EXPECT_TRUE(RanAsScripted());
}

TEST_F(FileDialogTest, StartsInTheCurrentDirectory) {
  char saved[4096];
  ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(::chdir(root.c_str()), 0);
  TFileDialog dialog("*.DTA", "Open a file", "~N~ame", fdOpenButton, 1);
  // The working directory belongs to the whole process, so it is put back before the checks, where
  // a failing ASSERT would leave the test early.
  ASSERT_EQ(::chdir(saved), 0);
  char real[4096];
  // The working directory comes back with symbolic links resolved, and the temporary directory may
  // be reached through one, so root is resolved the same way before comparing.
  ASSERT_NE(::realpath(root.c_str(), real), nullptr);
  EXPECT_EQ(dialog.Directory(), std::string(real) + "/");
  EXPECT_EQ(dialog.FileList->Range, 4);
}

TEST_F(FileDialogTest, EnterOnADirectoryEntersItAndOnAFileEnds) {
  auto dialog = Dialog();
  Then([&] {
    screen->PushKey(kbTab);  // to the list: the name line shows its entry
    // The list starts on entry 0, CLUB.DTA, so two steps down pass other.dta and stop on Sub/ at
    // index 2.
    screen->PushKey(kbDown);
    screen->PushKey(kbDown);
  });
  Then([&] {
    EXPECT_EQ(dialog->FileName->Data, "Sub/*.DTA");
    EXPECT_TRUE(OnScreen("Sub/ ")) << "the pane names the focused entry";
    screen->PushKey(kbEnter);
  });
  Then([&] {
    EXPECT_EQ(dialog->Directory(), root + "Sub/");
    EXPECT_EQ(Listed(*dialog), (std::vector<std::string>{"inner.DTA", "../"}));
    // Entering a directory from the list leaves the focus there, on the first entry of the new
    // listing, which the name line follows. The End and Enter below rely on that.
    EXPECT_EQ(dialog->Current, dialog->FileList);
    EXPECT_EQ(dialog->FileName->Data, "inner.DTA");
    screen->PushKey(kbEnd);
    screen->PushKey(kbEnter);  // on "../"
  });
  Then([&] {
    EXPECT_EQ(dialog->Directory(), root);
    screen->PushKey(kbEnter);  // on CLUB.DTA
  });
  EXPECT_EQ(Desktop->ExecView(dialog.get()), cmFileOpen);
  EXPECT_EQ(dialog->GetFileName(), root + "CLUB.DTA");
  EXPECT_TRUE(RanAsScripted());
}

TEST_F(FileDialogTest, DoubleClickOnADirectoryEntersItAndOnAFileEnds) {
  MakeDir("zeta");
  auto dialog = Dialog();
  // Entry 3 is zeta/, after CLUB.DTA, other.dta and Sub/. The position is worked out when the step
  // runs, so it fits the listing of that moment.
  Then([&] { DoubleClick(Entry(*dialog, 3)); });
  Then([&] {
    EXPECT_EQ(dialog->Directory(), root + "zeta/");
    EXPECT_EQ(Listed(*dialog), std::vector<std::string>{"../"});
    DoubleClick(Entry(*dialog, 0));
  });
  Then([&] {
    EXPECT_EQ(dialog->Directory(), root);
    screen->PushMouseClick(Entry(*dialog, 1));  // a single click only focuses
  });
  Then([&] {
    EXPECT_EQ(dialog->FileName->Data, "other.dta");
    DoubleClick(Entry(*dialog, 0));
  });
  EXPECT_EQ(Desktop->ExecView(dialog.get()), cmFileOpen);
  EXPECT_EQ(dialog->GetFileName(), root + "CLUB.DTA");
  EXPECT_TRUE(RanAsScripted());
}

TEST_F(FileDialogTest, TypedDirectoriesPathsAndWildcardsChangeTheListing) {
  MakeDir("zeta");
  MakeDir("Sub/deeper");
  auto dialog = Dialog();
  struct Case {
    std::string typed;
    std::string directory;
    std::string wildCard;
    std::string first;
  } cases[] = {
      {"sub", root + "Sub/", "*.DTA", "inner.DTA"},  // letter case ignored
      {"deeper", root + "Sub/deeper/", "*.DTA", "../"},
      {root + "zeta/", root + "zeta/", "*.DTA", "../"},
      {"../*.txt", root, "*.txt", "notes.txt"},
      {"*.dta", root, "*.dta", "CLUB.DTA"},
      {"Sub/..", root, "*.dta", "CLUB.DTA"},
      {".", root, "*.dta", "CLUB.DTA"},
  };
  for (const Case& c : cases) {
    // Typing and checking are separate steps because the keys are handled only after the typing
    // step has returned. The captured c refers to an element of cases, which outlives the run.
    Then([&] { TypeName(c.typed); });
    Then([&] {
      EXPECT_EQ(dialog->Directory(), c.directory) << c.typed;
      EXPECT_EQ(dialog->WildCard(), c.wildCard) << c.typed;
      // Leaves this step early on an empty list, so that GetText is not asked for entry 0.
      ASSERT_GT(dialog->FileList->Range, 0) << c.typed;
      EXPECT_EQ(dialog->FileList->GetText(0, 40), c.first) << c.typed;
      EXPECT_EQ(dialog->FileName->Data, c.first == "../" ? "../" + c.wildCard : c.first) << c.typed;
    });
  }
  Then([&] { screen->PushKey(kbEsc); });
  EXPECT_EQ(Desktop->ExecView(dialog.get()), cmCancel);
  EXPECT_TRUE(RanAsScripted());
}

TEST_F(FileDialogTest, FileNameIsResolvedAgainstTheDirectoryAndTakenAsOnDisk) {
  MakeDir("zeta");
  // Parts of a path that exist take their spelling from disk, the rest stays as typed: in
  // "sub/x.dta" the directory becomes "Sub" and the missing file keeps its name. "." and doubled
  // slashes drop out, and "zeta/.." cancels itself.
  struct Case {
    std::string typed;
    std::string expected;
  } cases[] = {
      {"club.dta", root + "CLUB.DTA"},
      {"new.dta", root + "new.dta"},  // need not exist
      {"SUB/INNER.dta", root + "Sub/inner.DTA"},
      {"zeta/../Other.DTA", root + "other.dta"},
      {"./zeta//x.dta", root + "zeta/x.dta"},
      {root + "sub/x.dta", root + "Sub/x.dta"},
      {"/no such dir/CLUB.DTA", "/no such dir/CLUB.DTA"},
  };
  for (const Case& c : cases) {
    // A file name ends the run, so each row gets a fresh dialog, starting in root again.
    auto dialog = Dialog();
    Then([&] { TypeName(c.typed); });
    EXPECT_EQ(Desktop->ExecView(dialog.get()), cmFileOpen) << c.typed;
    EXPECT_EQ(dialog->GetFileName(), c.expected) << c.typed;
    EXPECT_EQ(dialog->Directory(), root) << "a typed file name leaves the directory";
    EXPECT_TRUE(RanAsScripted()) << c.typed;
  }
}

TEST_F(FileDialogTest, OpenButtonByMouseAndTheNameInTheHistory) {
  auto dialog = Dialog();
  Then([&] {
    // No Alt-N is needed here: the focus starts in the name line, and the typed text replaces the
    // wildcard in it.
    screen->PushText("other.dta");
    TView* open = dialog->FirstThat([](TView& v) { return dynamic_cast<TButton*>(&v) != nullptr; });
    ASSERT_NE(open, nullptr);
    screen->PushMouseClick(open->MakeGlobal({3, 0}));
  });
  EXPECT_EQ(Desktop->ExecView(dialog.get()), cmFileOpen);
  EXPECT_EQ(dialog->GetFileName(), root + "other.dta");
  // List 1 is the number passed to the dialog's constructor. The fixture clears the histories
  // before each test, so exactly one entry is expected.
  ASSERT_EQ(HistoryCount(1), 1u);
  EXPECT_EQ(HistoryStr(1, 0), "other.dta");
}

TEST_F(FileDialogTest, SecondRunKeepsTheDirectoryAndTheNameLine) {
  auto dialog = Dialog();
  Then([&] { TypeName("Sub"); });
  // Taken relative to Sub/, which the step before entered. The file does not exist, yet naming it
  // ends the run.
  Then([&] { TypeName("mine.dta"); });
  EXPECT_EQ(Desktop->ExecView(dialog.get()), cmFileOpen);
  EXPECT_EQ(dialog->GetFileName(), root + "Sub/mine.dta");

  // Queued only now, since the first run has used up its steps. The same dialog object runs again,
  // and Enter alone accepts the name left in its line.
  Then([&] {
    EXPECT_EQ(dialog->Directory(), root + "Sub/");
    EXPECT_EQ(dialog->FileName->Data, "mine.dta");
    EXPECT_TRUE(OnScreen("mine.dta"));
    EXPECT_TRUE(OnScreen("inner.DTA"));
    screen->PushKey(kbEnter);
  });
  EXPECT_EQ(Desktop->ExecView(dialog.get()), cmFileOpen);
  EXPECT_EQ(dialog->GetFileName(), root + "Sub/mine.dta");
  EXPECT_TRUE(RanAsScripted());
}

TEST_F(FileDialogTest, DirectoriesThatCannotBeReadShowAMessageAndTheListingStays) {
  MakeDir("zeta");
  auto dialog = Dialog();
  Then([&] { TypeName("CLUB.DTA/"); });  // a file taken for a directory
  Then([&] {
    EXPECT_TRUE(OnScreen(" Error "));
    EXPECT_TRUE(OnScreen("CLUB.DTA/"));
    EXPECT_TRUE(OnScreen("exist."));
    screen->PushKey(kbEnter);
  });
  Then([&] {
    EXPECT_FALSE(OnScreen(" Error "));
    EXPECT_EQ(dialog->Directory(), root);
    // CLUB.DTA, other.dta, Sub/, zeta/ and "../": the failed attempt removed nothing.
    EXPECT_EQ(dialog->FileList->Range, 5);
    // A directory that goes away after it was listed.
    ASSERT_EQ(::rmdir((root + "zeta").c_str()), 0);
    DoubleClick(Entry(*dialog, 3));
  });
  Then([&] {
    EXPECT_TRUE(OnScreen(" Error "));
    EXPECT_TRUE(OnScreen("exist."));
    // Closes just the message; the dialog below it is still running and needs the Esc of the next
    // step.
    screen->PushKey(kbEsc);
  });
  Then([&] {
    EXPECT_EQ(dialog->Directory(), root);
    // Still five, with the removed zeta/ among them, because a failed read does not replace the
    // old listing.
    EXPECT_EQ(dialog->FileList->Range, 5);
    screen->PushKey(kbEsc);
  });
  EXPECT_EQ(Desktop->ExecView(dialog.get()), cmCancel);
  EXPECT_TRUE(RanAsScripted());
}

TEST_F(FileDialogTest, DirectoryWithoutReadPermission) {
  if (::geteuid() == 0) GTEST_SKIP() << "every directory is readable for root";
  MakeDir("locked");
  ASSERT_EQ(::chmod((root + "locked").c_str(), 0), 0);
  auto dialog = Dialog();
  Then([&] { TypeName("locked"); });
  Then([&] {
    EXPECT_TRUE(OnScreen("Cannot read the"));
    screen->PushKey(kbEnter);
  });
  Then([&] { screen->PushKey(kbEsc); });
  EXPECT_EQ(Desktop->ExecView(dialog.get()), cmCancel);
  EXPECT_EQ(dialog->Directory(), root);
  EXPECT_TRUE(RanAsScripted());
}

// The dialog looks at folders through the file system it is given: one that
// refuses to list a folder (for root too) is told, and the listing stays.
TEST_F(FileDialogTest, AFolderTheFileSystemRefusesIsToldAndTheListingStays) {
  MakeDir("locked");
  TFaultyFileSystem files;
  auto dialog = std::make_unique<TFileDialog>(root + "*.DTA", "Open a file", "~N~ame", fdOpenButton,
                                              1, files);
  ASSERT_EQ(dialog->FileList->Range, 5);  // two files, two folders and ".."
  // Set after the constructor has listed root, so only the attempt to enter "locked" fails. The
  // directory itself is readable, which leaves the injected error as the sole cause.
  files.Faults.FailOpenFolder = EACCES;
  Then([&] { TypeName("locked"); });
  Then([&] {
    EXPECT_TRUE(OnScreen("Cannot read the"));
    screen->PushKey(kbEnter);
  });
  Then([&] { screen->PushKey(kbEsc); });
  EXPECT_EQ(Desktop->ExecView(dialog.get()), cmCancel);
  EXPECT_EQ(dialog->Directory(), root);
  EXPECT_EQ(dialog->FileList->Range, 5);
  EXPECT_TRUE(RanAsScripted());
}

TEST_F(FileDialogTest, AStartingDirectoryThatCannotBeListedIsReportedWhenTheDialogRuns) {
  auto dialog = Dialog("gone/*.DTA");
  // The constructor keeps the directory it was given and leaves the list empty; the message waits
  // until the dialog runs.
  EXPECT_EQ(dialog->Directory(), root + "gone/");
  EXPECT_EQ(dialog->FileList->Range, 0);
  Then([&] {
    EXPECT_TRUE(OnScreen(" Error "));
    EXPECT_TRUE(OnScreen("exist."));
    screen->PushKey(kbEnter);
  });
  Then([&] {
    EXPECT_TRUE(OnScreen(" Open a file "));
    // An absolute path leads out of the missing directory. The wildcard "*.DTA" is still in force,
    // hence four entries below.
    TypeName(root);
  });
  Then([&] {
    EXPECT_EQ(dialog->Directory(), root);
    EXPECT_EQ(dialog->FileList->Range, 4);
    screen->PushKey(kbEsc);
  });
  EXPECT_EQ(Desktop->ExecView(dialog.get()), cmCancel);
  EXPECT_TRUE(RanAsScripted());
}

TEST_F(FileDialogTest, LettersInTheListJumpToEntriesAndNamesAreShownInCp437) {
  Touch("caf\xC3\xA9.dta");  // "café.dta" in UTF-8 on disk
  auto dialog = Dialog();
  EXPECT_EQ(Listed(*dialog),
            (std::vector<std::string>{"caf\x82.dta", "CLUB.DTA", "other.dta", "Sub/", "../"}));
  Then([&] {
    screen->PushKey(kbTab);
    screen->PushKey('o');
  });
  Then([&] {
    EXPECT_EQ(dialog->FileList->Focused, 2);
    // The search goes on from entry 2, passes Sub/ and "../" and wraps to entry 0, so it meets the
    // name with the accent before CLUB.DTA at index 1.
    screen->PushKey('c');  // the next entry with that letter, round to the start
  });
  Then([&] {
    EXPECT_EQ(dialog->FileList->Focused, 0);
    EXPECT_EQ(dialog->FileName->Data, "caf\x82.dta");
    screen->PushKey(kbEnter);
  });
  EXPECT_EQ(Desktop->ExecView(dialog.get()), cmFileOpen);
  EXPECT_EQ(dialog->GetFileName(), root + "caf\xC3\xA9.dta") << "the name as it is on disk";
  EXPECT_TRUE(RanAsScripted());
}

}  // namespace
