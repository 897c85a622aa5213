// An import beside a running editor, end to end: clubtool import leaves a
// file that an editor holds alone, and once another program has put new
// lists under the name, File ▸ Reload from disk brings them into the
// editor, whose next Ok writes them without asking about an outside change.
// File ▸ Import lists… puts a spreadsheet's table into the editor, and its
// next Ok writes it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/data/club_bytes.h"
#include "tests/dos/temp_dir.h"
#include "tests/e2e/vterm_harness.h"

namespace {

using club_bytes::Ion;
using club_bytes::IonList;
using club_bytes::StringList;

constexpr char kClubed[] = CLUBED_BUILD_DIR "/clubed";
constexpr char kClubtool[] = CLUBED_BUILD_DIR "/clubtool";
constexpr char kBuiltRez[] = CLUBED_BUILD_DIR "/ED.REZ";

const std::string kComments = StringList({"Good", "Well done!"}) + StringList({"Try again."});
const std::string kOld =
    IonList({{"Calcium", "Ca", 2, 1}, {"Chloride", "Cl", 1, 0}, {"Sodium", "Na", 1, 1}}) +
    kComments;
const std::string kNew =
    IonList({{"Calcium", "Ca", 2, 1}, {"Sodium", "Na", 1, 1}, {"Zinc", "Zn", 2, 1}}) + kComments;

TEST(ReloadImportE2eTest, AnEditorReloadsWhatAnotherProgramSaved) {
  TTempDir dir;
  std::filesystem::copy_file(kBuiltRez, dir / "ED.REZ");
  WriteFileBytes(dir / "CLUB.DTA", kOld);
  TVtermHarness term;
  TVtermHarness::TOptions options;
  options.program = kClubed;
  options.workingDirectory = dir.Path();
  options.environment = {{"XDG_STATE_HOME", dir / "state"}};
  std::string error;
  ASSERT_TRUE(term.Start(options, error)) << error;
  ASSERT_TRUE(term.WaitForWords("Welcome", 10000)) << term.Text();
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(term.WaitForWordsGone("Welcome", 10000)) << term.Text();

  // While the editor holds the file, an import would be overwritten by its
  // Ok: it writes nothing.
  WriteFileBytes(dir / "lists.json", R"({"ions": {"items": []},
      "first_comments": {"items": []}, "second_comments": {"items": []}})");
  const std::string import = std::string(kClubtool) + " import --yes " + (dir / "lists.json") +
                             " " + (dir / "CLUB.DTA") + " >/dev/null 2>&1";
  EXPECT_NE(std::system(import.c_str()), 0);
  EXPECT_EQ(ReadFileBytes(dir / "CLUB.DTA"), kOld);

  // Another program saves by rename; the editor reads it again.
  WriteFileBytes(dir / "new.tmp", kNew);
  ASSERT_EQ(std::rename((dir / "new.tmp").c_str(), (dir / "CLUB.DTA").c_str()), 0);
  term.Send(VtKeys::Alt('f'));
  ASSERT_TRUE(term.WaitForWords("Reload from disk", 10000)) << term.Text();
  term.Send("r");
  ASSERT_TRUE(term.WaitForWords("CLUB.DTA read again: 3 ions, 2 and 1 comments.", 10000))
      << term.Text();

  // The ion list shows the new ions; its Ok saves them with no question.
  term.Send(VtKeys::F(2));
  ASSERT_TRUE(term.WaitForWords("List to edit", 10000)) << term.Text();
  term.Send(VtKeys::Down);
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(term.WaitForWords("Zinc", 10000)) << term.Text();
  EXPECT_FALSE(term.Contains("Chloride")) << term.Text();
  term.Send(VtKeys::Alt('o'));
  ASSERT_TRUE(term.WaitForWords("CLUB.DTA saved: 3 ions, 2 and 1 comments.", 10000)) << term.Text();
  EXPECT_FALSE(term.Contains("changed by another program")) << term.Text();
  EXPECT_EQ(ReadFileBytes(dir / "CLUB.DTA"), kNew);
  struct stat info {};
  ASSERT_EQ(::stat((dir / "CLUB.DTA").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0222, 0u) << "left read-only";
  term.Send(VtKeys::Alt('x'));
  EXPECT_TRUE(term.WaitForExit(10000)) << term.Text();
}

TEST(ReloadImportE2eTest, TheEditorImportsATableAndItsOkSavesIt) {
  TTempDir dir;
  std::filesystem::copy_file(kBuiltRez, dir / "ED.REZ");
  WriteFileBytes(dir / "CLUB.DTA", kOld);
  // As a spreadsheet in a European locale writes it: semicolons, CRLF.
  WriteFileBytes(dir / "lists.csv",
                 "list;name;symbol;valence;flag;comment\r\n"
                 "ions;Calcium;Ca;2;1;\r\nions;Sodium;Na;1;1;\r\nions;Zinc;Zn;2;1;\r\n"
                 "first_comments;;;;;Good\r\nfirst_comments;;;;;Well done!\r\n"
                 "second_comments;;;;;Try again.\r\n");
  TVtermHarness term;
  TVtermHarness::TOptions options;
  options.program = kClubed;
  options.workingDirectory = dir.Path();
  options.environment = {{"XDG_STATE_HOME", dir / "state"}};
  std::string error;
  ASSERT_TRUE(term.Start(options, error)) << error;
  ASSERT_TRUE(term.WaitForWords("Welcome", 10000)) << term.Text();
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(term.WaitForWordsGone("Welcome", 10000)) << term.Text();

  term.Send(VtKeys::Alt('f'));
  ASSERT_TRUE(term.WaitForWords("Import lists", 10000)) << term.Text();
  term.Send("i");
  ASSERT_TRUE(term.WaitForWords("Import from", 10000)) << term.Text();
  term.Send(dir / "lists.csv");
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(term.WaitForWords("Importing lists.csv makes these changes", 10000)) << term.Text();
  EXPECT_TRUE(term.Contains("Zinc Zn 2+")) << term.Text();
  EXPECT_TRUE(term.Contains("Chloride Cl 1-")) << term.Text();
  EXPECT_EQ(ReadFileBytes(dir / "CLUB.DTA"), kOld) << "nothing is written before Ok";
  term.Send(VtKeys::Alt('i'));
  ASSERT_TRUE(term.WaitForWords("lists.csv imported", 10000)) << term.Text();
  EXPECT_EQ(ReadFileBytes(dir / "CLUB.DTA"), kOld);

  term.Send(VtKeys::F(2));
  ASSERT_TRUE(term.WaitForWords("List to edit", 10000)) << term.Text();
  term.Send(VtKeys::Down);
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(term.WaitForWords("Zinc", 10000)) << term.Text();
  term.Send(VtKeys::Alt('o'));
  ASSERT_TRUE(term.WaitForWords("CLUB.DTA saved: 3 ions, 2 and 1 comments.", 10000)) << term.Text();
  // Saved in place, as Ok saves: the old file's bytes past the shorter lists
  // stay, as the game never reads them.
  ASSERT_LT(kNew.size(), kOld.size());
  EXPECT_EQ(ReadFileBytes(dir / "CLUB.DTA"), kNew + kOld.substr(kNew.size()));
  term.Send(VtKeys::Alt('x'));
  EXPECT_TRUE(term.WaitForExit(10000)) << term.Text();
}

// clubtool import keeps the lists it replaced as an earlier version; the
// editor's File ▸ Earlier versions… brings them back, and Ok saves them.
TEST(ReloadImportE2eTest, AnEarlierVersionIsRestoredInTheEditorAndSaved) {
  TTempDir dir;
  std::filesystem::copy_file(kBuiltRez, dir / "ED.REZ");
  WriteFileBytes(dir / "CLUB.DTA", kOld);
  WriteFileBytes(dir / "lists.csv",
                 "list,name,symbol,valence,flag,comment\r\n"
                 "ions,Calcium,Ca,2,1,\r\nions,Sodium,Na,1,1,\r\nions,Zinc,Zn,2,1,\r\n"
                 "first_comments,,,,,Good\r\nfirst_comments,,,,,Well done!\r\n"
                 "second_comments,,,,,Try again.\r\n");
  const std::string state = dir / "state";
  const std::string import = "XDG_STATE_HOME=" + state + " " + kClubtool + " import --yes " +
                             (dir / "lists.csv") + " " + (dir / "CLUB.DTA") + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(import.c_str()), 0);
  ASSERT_EQ(ReadFileBytes(dir / "CLUB.DTA").substr(0, kNew.size()), kNew);

  TVtermHarness term;
  TVtermHarness::TOptions options;
  options.program = kClubed;
  options.workingDirectory = dir.Path();
  options.environment = {{"XDG_STATE_HOME", state}};
  std::string error;
  ASSERT_TRUE(term.Start(options, error)) << error;
  ASSERT_TRUE(term.WaitForWords("Welcome", 10000)) << term.Text();
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(term.WaitForWordsGone("Welcome", 10000)) << term.Text();
  term.Send(VtKeys::Alt('f'));
  ASSERT_TRUE(term.WaitForWords("Earlier versions", 10000)) << term.Text();
  term.Send("v");
  ASSERT_TRUE(term.WaitForWords("3 ions, 2 and 1 comments (1 added, 1 removed)", 10000))
      << term.Text();
  term.Send(VtKeys::Alt('r'));
  ASSERT_TRUE(term.WaitForWords("Version 1 restored", 10000)) << term.Text();
  term.Send(VtKeys::F(2));
  ASSERT_TRUE(term.WaitForWords("List to edit", 10000)) << term.Text();
  term.Send(VtKeys::Down);
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(term.WaitForWords("Chloride", 10000)) << term.Text();
  term.Send(VtKeys::Alt('o'));
  ASSERT_TRUE(term.WaitForWords("CLUB.DTA saved: 3 ions, 2 and 1 comments.", 10000)) << term.Text();
  EXPECT_EQ(ReadFileBytes(dir / "CLUB.DTA"), kOld);
  term.Send(VtKeys::Alt('x'));
  EXPECT_TRUE(term.WaitForExit(10000)) << term.Text();
}

}  // namespace
