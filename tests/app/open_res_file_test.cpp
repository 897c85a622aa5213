// Which ED.REZ is used: the trust check by owner and mode, the places tried
// in order with the note that tells of one passed over, the check made on
// the open file, and why ED.REZ could not be opened, for the causes that
// depend on who runs the editor (in a child process run as an ordinary
// user).
#include "app/open_res_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dos/dos_error.h"
#include "edit/res_file.h"
#include "io/faulty_file_system.h"
#include "tests/app/app_test_support.h"
#include "tests/dos/child_process.h"
#include "tests/dos/temp_dir.h"

namespace {

TEST(ResFileDistrustTest, OnlyTheUsersOrRootsFileThatNobodyElseMayWrite) {
  constexpr uid_t kUser = 1000;
  struct Case {
    uid_t owner;
    mode_t mode;
    const char* why;
  };
  const Case cases[] = {
      {kUser, S_IFREG | 0644, ""},
      {kUser, S_IFREG | 0400, ""},
      {0, S_IFREG | 0644, ""},
      {kUser + 1, S_IFREG | 0644, "belongs to another user"},
      {kUser + 1, S_IFREG | 0600, "belongs to another user"},
      {kUser, S_IFREG | 0664, "may be written by others"},
      {kUser, S_IFREG | 0642, "may be written by others"},
      {0, S_IFREG | 0666, "may be written by others"},
      {kUser, S_IFLNK | 0777, "is a link"},
      {kUser + 1, S_IFIFO | 0644, "belongs to another user"},
  };
  for (const Case& c : cases) {
    struct stat info {};
    info.st_uid = c.owner;
    info.st_mode = c.mode;
    EXPECT_EQ(ResFileDistrust(info, kUser), c.why) << c.owner << " " << std::oct << c.mode;
  }
}

// The current folder, then a second folder standing for the installed one.
// The current folder's ED.REZ holds all seven resources, the installed one
// six, so that ResFile's count tells which was opened.
class OpenResFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!CanRunAsNobody()) GTEST_SKIP() << "needs root to make files of another user";
    app_test::ResetEditorGlobals();
    std::filesystem::copy_file(app_test::BuiltResourceFile(), here);
    ASSERT_TRUE(app_test::WriteResourcesWithout(installed, {kHelpPlayBoxKey}));
    places = {{"", "in this folder", "in the current folder", "the one in this folder"},
              {other.Path() + "/", "in " + other.Path() + "/", "in " + other.Path() + "/",
               "the installed one"}};
  }
  void TearDown() override { ResFile.reset(); }
  int OpenedCount() const { return ResFile ? ResFile->Count() : -1; }

  app_test::TWorkingFolder folder;
  TTempDir other;
  std::string here = folder / "ED.REZ";
  std::string installed = other / "ED.REZ";
  std::vector<TResPlace> places;
};

TEST_F(OpenResFileTest, AnUntrustedOneIsPassedOverWithANote) {
  struct Case {
    const char* name;
    std::function<void(const std::string&, const std::string&)> make;
    const char* why;
  };
  const Case cases[] = {
      {"trusted", [](const std::string&, const std::string&) {}, ""},
      {"another user's",
       [](const std::string& rez, const std::string&) {
         ASSERT_EQ(::chown(rez.c_str(), kNobody, kNoGroup), 0);
       },
       "belongs to another user"},
      {"group-writable",
       [](const std::string& rez, const std::string&) { ::chmod(rez.c_str(), 0664); },
       "may be written by others"},
      {"world-writable",
       [](const std::string& rez, const std::string&) { ::chmod(rez.c_str(), 0646); },
       "may be written by others"},
      {"a link to a trusted one",
       [](const std::string& rez, const std::string& target) {
         std::filesystem::remove(rez);
         std::filesystem::create_symlink(target, rez);
       },
       "is a link"},
      {"another user's FIFO, never opened",
       [](const std::string& rez, const std::string&) {
         std::filesystem::remove(rez);
         ASSERT_EQ(::mkfifo(rez.c_str(), 0644), 0);
         ASSERT_EQ(::chown(rez.c_str(), kNobody, kNoGroup), 0);
       },
       "belongs to another user"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(here);
    std::filesystem::copy_file(app_test::BuiltResourceFile(), here);
    c.make(here, installed);
    const TResFileOpening opened = OpenResFile(places);
    EXPECT_EQ(opened.Error, "");
    const bool trusted = std::string(c.why).empty();
    EXPECT_EQ(OpenedCount(), trusted ? 7 : 6);
    EXPECT_EQ(opened.Note, trusted ? std::string()
                                   : "ED.REZ in this folder " + std::string(c.why) +
                                         "; the installed one is used.");
  }
}

// The look by name comes before the opening; an ED.REZ swapped in between
// is caught on the open file.
TEST_F(OpenResFileTest, TheFileOpenedIsTheOneChecked) {
  for (const bool toALink : {false, true}) {
    SCOPED_TRACE(toALink ? "a link" : "another user's");
    std::filesystem::remove(here);
    std::filesystem::copy_file(app_test::BuiltResourceFile(), here);
    TFaultyFileSystem files;
    bool done = false;
    files.BeforeCall = [&](TFileCall call) {
      if (call != TFileCall::Open || done) return;
      done = true;
      std::filesystem::remove(here);
      if (toALink) {
        std::filesystem::create_symlink(installed, here);
      } else {
        std::filesystem::copy_file(app_test::BuiltResourceFile(), here);
        ASSERT_EQ(::chown(here.c_str(), kNobody, kNoGroup), 0);
      }
    };
    const TResFileOpening opened = OpenResFile(places, files);
    ASSERT_TRUE(done);
    EXPECT_EQ(OpenedCount(), 6);
    EXPECT_EQ(opened.Note, "ED.REZ in this folder " +
                               std::string(toALink ? "is a link" : "belongs to another user") +
                               "; the installed one is used.");
    ResFile.reset();  // its stream reads through `files`, which ends here
  }
}

TEST_F(OpenResFileTest, WithNoneTrustedTheReasonNamesEachPlace) {
  const std::string otherFolder = other.Path() + "/";
  ASSERT_EQ(::chown(here.c_str(), kNobody, kNoGroup), 0);
  ::chmod(installed.c_str(), 0664);
  const std::string kRequires = "This program requires the file ED.REZ to operate.\n";
  TResFileOpening opened = OpenResFile(places);
  EXPECT_EQ(opened.Error, kRequires + "ED.REZ in this folder belongs to another user; ED.REZ in " +
                              otherFolder + " may be written by others.");
  EXPECT_EQ(ResFile, nullptr);

  std::filesystem::remove(installed);
  opened = OpenResFile(places);
  EXPECT_EQ(opened.Error, kRequires +
                              "ED.REZ in this folder belongs to another user; there is none in " +
                              otherFolder + ".");
  std::filesystem::remove(here);
  opened = OpenResFile(places);
  EXPECT_EQ(opened.Error,
            kRequires + "ED.REZ is not in the current folder, nor in " + otherFolder + ".");
  EXPECT_EQ(ResFile, nullptr);
}

// One of the user's own that cannot be used is the user's to mend: it is
// told, not passed over for the next.
TEST_F(OpenResFileTest, TheUsersOwnFaultyOneIsToldNotPassedOver) {
  std::filesystem::remove(here);
  std::filesystem::create_directory(here);
  ::chmod(here.c_str(), 0755);
  const TResFileOpening opened = OpenResFile(places);
  EXPECT_EQ(opened.Error,
            "This program requires the file ED.REZ to operate.\n"
            "ED.REZ is a folder, not a resource file.");
  EXPECT_EQ(ResFile, nullptr);
}

// For an ordinary user, root's ED.REZ and the user's own are trusted, a
// third user's is not.
TEST_F(OpenResFileTest, AnOrdinaryUserTrustsOwnAndRoots) {
  ::chmod(folder.Path().c_str(), 0755);
  ::chmod(other.Path().c_str(), 0755);
  for (const uid_t owner : {uid_t{0}, kNobody, uid_t{1}}) {
    ASSERT_EQ(::chown(here.c_str(), owner, 0), 0);
    const int got = RunInChild(true, [&] {
      const TResFileOpening opened = OpenResFile(places);
      const bool passedOver =
          opened.Note ==
          "ED.REZ in this folder belongs to another user; the installed one is used.";
      return (opened.Error.empty() ? 0 : 1) + (OpenedCount() == 7 ? 0 : 2) + (passedOver ? 4 : 0);
    });
    EXPECT_EQ(got, owner == 1 ? 2 + 4 : 0) << "owner " << owner;
  }
}

TEST(ResFileProblemTest, TellsTheCausesApartForAnOrdinaryUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make files an ordinary user cannot use";
  TTempDir dir;
  ::chmod(dir.Path().c_str(), 0755);
  struct Case {
    const char* name;
    mode_t mode;
    const char* reason;
  };
  const Case cases[] = {
      {"unreadable", 0200, "may not be read."},
      // Read-only, and writable only by its owner: neither stands in the way
      // of reading, so access was denied for a reason DOS names.
      {"readonly", 0444, ": Access denied."},
      {"others", 0644, ": Access denied."},
  };
  for (const Case& c : cases) {
    WriteFileBytes(dir / c.name, "resources");
    ::chmod((dir / c.name).c_str(), c.mode);
  }
  EXPECT_EXIT(
      {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) std::_Exit(2);
        int failures = 0;
        for (const Case& c : cases) {
          const std::string path = dir / c.name;
          const std::string got = ResFileProblem(path, dosAccessDenied);
          const std::string want =
              c.reason[0] == ':' ? "Could not open " + path + c.reason : path + " " + c.reason;
          if (got != want) {
            std::fprintf(stderr, "%s: %s\n", c.name, got.c_str());
            ++failures;
          }
        }
        std::_Exit(failures);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ResFileProblem(dir / "others", dosWriteProtected),
            "Could not open " + (dir / "others") + ": Disk is write-protected.")
      << "a cause DOS names itself";
}

}  // namespace
