// clubed end to end in a class folder that other users share: which ED.REZ
// is used (the folder's own only when it is the user's or root's and nobody
// else may write it, else the program's own, else the installed one), and
// a CLUB.DTA that is a link, named by the file it leads to. Each scenario
// runs a copy of the program in a folder of its own, so that what lies
// beside it is the scenario's.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/dos/child_process.h"
#include "tests/dos/temp_dir.h"
#include "tests/e2e/vterm_harness.h"

namespace {

constexpr char kClubed[] = CLUBED_BUILD_DIR "/clubed";
constexpr char kClubtool[] = CLUBED_BUILD_DIR "/clubtool";
constexpr char kBuiltRez[] = CLUBED_BUILD_DIR "/ED.REZ";
constexpr char kSample[] = CLUBED_SOURCE_DIR "/samples/club.json";
constexpr char kNoEdRez[] = "This program requires the file ED.REZ to operate.\n";

// root/bin/clubed, the class folder root/class/ with a CLUB.DTA, and the
// installed folder beside the program, root/share/clubed/, made on demand.
class SharedFolderTest : public ::testing::Test {
 public:
  void SetUp() override {
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(classFolder);
    std::filesystem::copy_file(kClubed, bin + "clubed");
    MakeDataFile(classFolder + "CLUB.DTA");
  }

  static void MakeDataFile(const std::string& path) {
    const std::string command = std::string(kClubtool) + " build " + kSample + " " + path;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  // A copy of the build's ED.REZ at `path`, of `owner` with `mode`.
  static void PlaceRez(const std::string& path, uid_t owner, mode_t mode) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(kBuiltRez, path);
    ASSERT_EQ(::chown(path.c_str(), owner, owner == 0 ? 0 : kNoGroup), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
  }
  void Start(int columns = 80, const std::string& folder = {}) {
    TVtermHarness::TOptions options;
    options.program = bin + "clubed";
    options.workingDirectory = folder.empty() ? classFolder : folder;
    options.columns = columns;
    if (!folder.empty()) options.args = {classFolder};
    term = std::make_unique<TVtermHarness>();
    std::string error;
    ASSERT_TRUE(term->Start(options, error)) << error;
  }
  void ExpectRefusedStart(const std::string& message) {
    Start();
    ASSERT_TRUE(term->WaitForExit());
    EXPECT_EQ(term->ExitCode(), 1);
    EXPECT_EQ(term->Stderr(), message);
    EXPECT_EQ(term->Output(), "") << "the terminal was never touched";
  }
  // The greeting with `note` on the status line, then leaving. Started in
  // `folder` with the class folder as its argument, when one is given.
  void ExpectGreetingWithNote(const std::string& note, const std::string& folder = {}) {
    Start(80, folder);
    ASSERT_TRUE(term->WaitForWords("Welcome CLUB.DTA Editor")) << term->Text() << term->Stderr();
    EXPECT_TRUE(term->WaitFor([&] { return term->Row(24).find(note) != std::string::npos; }))
        << term->Row(24);
    term->Send(VtKeys::Enter);
    ASSERT_TRUE(term->WaitForWordsGone("Welcome"));
    term->Send(VtKeys::Alt('x'));
    ASSERT_TRUE(term->WaitForExit()) << term->Text();
    EXPECT_EQ(term->ExitCode(), 0) << term->Stderr();
  }

  TTempDir dir;
  std::string root = std::filesystem::canonical(dir.Path()).string() + "/";
  std::string bin = root + "bin/";
  std::string classFolder = root + "class/";
  std::string installed = root + "share/clubed/";
  // A harness runs one program: each start gets a new one.
  std::unique_ptr<TVtermHarness> term;
};

struct TPlantedCase {
  const char* name;
  uid_t owner;
  mode_t mode;
  const char* why;
};
void PrintTo(const TPlantedCase& c, std::ostream* out) {
  *out << c.name;
}

class PlantedEdRezTest : public SharedFolderTest,
                         public ::testing::WithParamInterface<TPlantedCase> {};

// A planted ED.REZ in the class folder is not used: had it been, its
// damaged bytes would have ended the program.
TEST_P(PlantedEdRezTest, IsPassedOverAndTheStatusLineSaysSo) {
  if (!CanRunAsNobody()) GTEST_SKIP() << "needs root to make a file of another user";
  const TPlantedCase& c = GetParam();
  const std::string planted = classFolder + "ed.rez";
  WriteFileBytes(planted, "not the resources the teacher expects");
  ASSERT_EQ(::chown(planted.c_str(), c.owner, c.owner == 0 ? 0 : kNoGroup), 0);
  ASSERT_EQ(::chmod(planted.c_str(), c.mode), 0);

  PlaceRez(bin + "ED.REZ", 0, 0644);
  ExpectGreetingWithNote("ED.REZ in this folder " + std::string(c.why) +
                         "; the program's own is used.");

  std::filesystem::remove(bin + "ED.REZ");
  PlaceRez(installed + "ED.REZ", 0, 0644);
  ExpectGreetingWithNote("ED.REZ in this folder " + std::string(c.why) +
                         "; the installed one is used.");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PlantedEdRezTest,
    ::testing::Values(TPlantedCase{"another_users", kNobody, 0644, "belongs to another user"},
                      TPlantedCase{"group_writable", 0, 0664, "may be written by others"}),
    [](const ::testing::TestParamInfo<TPlantedCase>& testCase) {
      return std::string(testCase.param.name);
    });

TEST_F(SharedFolderTest, WithNoTrustedEdRezTheProgramEndsWithTheReason) {
  if (!CanRunAsNobody()) GTEST_SKIP() << "needs root to make a file of another user";
  PlaceRez(classFolder + "ED.REZ", kNobody, 0644);
  PlaceRez(bin + "ED.REZ", 0, 0664);
  PlaceRez(installed + "ED.REZ", kNobody, 0644);
  ExpectRefusedStart(kNoEdRez + std::string("ED.REZ in this folder belongs to another user; ") +
                     "ED.REZ beside the program may be written by others; ED.REZ in " + installed +
                     " belongs to another user; there is none in " CLUBED_INSTALLED_DATA_DIR
                     "/.\n");
}

TEST_F(SharedFolderTest, WithNoEdRezAnywhereEachPlaceIsNamed) {
  ExpectRefusedStart(kNoEdRez +
                     std::string("ED.REZ is not in the current folder, nor in the "
                                 "program's folder ") +
                     bin + ", nor in " CLUBED_INSTALLED_DATA_DIR "/.\n");
}

TEST_F(SharedFolderTest, TheUsersOwnEdRezInTheFolderIsUsedWithoutANote) {
  PlaceRez(classFolder + "ED.REZ", ::geteuid(), 0644);
  ExpectGreetingWithNote(" F1 Help  F2 Edit a list  Alt-X Exit");
}

// The program's own ED.REZ serves wherever it is started: a build folder's
// program run from elsewhere, with the game's folder as its argument.
TEST_F(SharedFolderTest, TheProgramsOwnEdRezServesFromAnyFolder) {
  PlaceRez(bin + "ED.REZ", ::geteuid(), 0644);
  ExpectGreetingWithNote(" F1 Help  F2 Edit a list  Alt-X Exit", root);
}

// The build's ED.REZ is one the editor trusts, whatever the umask of the
// one who built it.
TEST_F(SharedFolderTest, MkrezWritesAnEdRezThatOnlyItsOwnerMayWrite) {
  const mode_t saved = ::umask(0);
  const std::string command = std::string(CLUBED_BUILD_DIR "/mkrez ") + root + "ED.REZ";
  const int code = std::system(command.c_str());
  ::umask(saved);
  ASSERT_EQ(code, 0) << command;
  struct stat info {};
  ASSERT_EQ(::stat((root + "ED.REZ").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644U);
}

// --help names the places in the order they are tried, the installed ones
// as this copy of the program finds them, and whose ED.REZ is used.
TEST_F(SharedFolderTest, TheHelpSaysWhereEdRezIsLookedForAndWhoseIsUsed) {
  std::filesystem::create_directories(installed);
  const std::string command = bin + "clubed --help > " + root + "help.txt";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string help = ReadFileBytes(root + "help.txt");
  EXPECT_NE(help.find("is looked for in the\ncurrent folder (in any letter case), then in the "
                      "program's own folder,\nthen in:\n  " +
                      installed + "\n  " CLUBED_INSTALLED_DATA_DIR "/\n"),
            std::string::npos)
      << help;
  EXPECT_NE(help.find("belongs to you or to root, and that nobody else\nmay write, is used"),
            std::string::npos)
      << help;
}

// CLUB.DTA replaced by a link to another class's file: the menu bar shows
// the file that is read and written, cut from the left on a narrow screen.
TEST_F(SharedFolderTest, ADataFileLinkShowsTheRealPathInTheMenuBar) {
  PlaceRez(bin + "ED.REZ", 0, 0644);
  const std::string otherClass = root + "other-class/";
  std::filesystem::create_directories(otherClass);
  std::filesystem::rename(classFolder + "CLUB.DTA", otherClass + "CLUB.DTA");
  std::filesystem::create_symlink("../other-class/CLUB.DTA", classFolder + "CLUB.DTA");
  const std::string real = otherClass + "CLUB.DTA";
  for (const int columns : {80, 40}) {
    SCOPED_TRACE(columns);
    Start(columns);
    ASSERT_TRUE(term->WaitForWords("Welcome")) << term->Text() << term->Stderr();
    term->Send(VtKeys::Enter);
    ASSERT_TRUE(term->WaitForWordsGone("Welcome"));
    // The bar ends with a blank after the note.
    const size_t room = static_cast<size_t>(columns) - 2 - std::string("  File  Help ").size();
    const std::string shown =
        real.size() <= room ? real : "..." + real.substr(real.size() - (room - 3));
    EXPECT_TRUE(term->WaitFor([&] {
      const std::string row = term->Row(0);
      return row.size() > shown.size() &&
             row.compare(row.size() - shown.size() - 1, shown.size(), shown) == 0;
    })) << term->Row(0);
    term->Send(VtKeys::Alt('x'));
    ASSERT_TRUE(term->WaitForExit()) << term->Text();
    EXPECT_EQ(term->ExitCode(), 0) << term->Stderr();
  }
}

// Plain clubed in a folder whose CLUB.DTA leads nowhere says so before it
// asks for another file.
TEST_F(SharedFolderTest, ADataFileLinkThatLeadsNowhereIsNamedWithItsReason) {
  PlaceRez(bin + "ED.REZ", 0, 0644);
  std::filesystem::remove(classFolder + "CLUB.DTA");
  for (const char* target : {"../gone/CLUB.DTA", "CLUB.DTA"}) {
    SCOPED_TRACE(target);
    std::filesystem::create_symlink(target, classFolder + "CLUB.DTA");
    Start();
    ASSERT_TRUE(term->WaitForWords("Welcome")) << term->Text() << term->Stderr();
    term->Send(VtKeys::Enter);
    ASSERT_TRUE(term->WaitForWords("CLUB.DTA is a link that leads nowhere.")) << term->Text();
    term->Send(VtKeys::Enter);
    ASSERT_TRUE(term->WaitForWords("Find your Molvane Game")) << term->Text();
    term->SendEsc();
    ASSERT_TRUE(term->WaitForExit()) << term->Text();
    EXPECT_EQ(term->ExitCode(), 0) << term->Stderr();
    std::filesystem::remove(classFolder + "CLUB.DTA");
  }
}

}  // namespace
