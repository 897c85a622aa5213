// The safe overwrite: the bytes it leaves, and the old bytes surviving every
// injected fault, by rename and in place.
#include "dos/safe_overwrite.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include <gtest/gtest.h>

#include "dos/fault_injection.h"
#include "tests/dos/temp_dir.h"

namespace {

// Ten different digits, so a result shows at which offset the new bytes stop and the old ones go
// on.
const std::string kOld = "0123456789";

class SafeOverwriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file = dir / "CLUB.DTA";
    WriteFileBytes(file, kOld);
    ::chmod(file.c_str(), 0640);
  }

  // Everything in the folder: no temporary file may be left behind.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      names.push_back(entry.path().filename().string());
    }
    // The directory iterator gives entries in no set order, so they are sorted before being
    // compared.
    std::sort(names.begin(), names.end());
    return names;
  }

  TTempDir dir;
  std::string file;
};

TEST_F(SafeOverwriteTest, KeepsTheOldTailAndLeavesTheFileReadOnly) {
  struct Case {
    std::string content, expected;
  };
  // Content replaces bytes from the start and never shortens the file: "AB" leaves the old bytes 2
  // to 9, thirteen bytes make the file longer, and empty content changes no byte.
  const Case cases[] = {
      {"AB", "AB23456789"},
      {"ABCDEFGHIJ", "ABCDEFGHIJ"},
      {"ABCDEFGHIJKLM", "ABCDEFGHIJKLM"},
      {"", kOld},
  };
  for (const Case& c : cases) {
    WriteFileBytes(file, kOld);
    ::chmod(file.c_str(), 0640);
    TOverwriteResult result = OverwriteFileSafely(file, c.content);
    ASSERT_TRUE(result.Ok) << result.Reason;
    EXPECT_EQ(ReadFileBytes(file), c.expected);
    // 0640 without its write bits is 0440; the read bits of owner and group stay as they were.
    EXPECT_EQ(ModeOf(file), 0440u) << "the mode is kept, without write bits";
    EXPECT_EQ(Entries(), std::vector<std::string>{"CLUB.DTA"});
  }
  // A read-only file is saved as well, and stays read-only.
  TOverwriteResult again = OverwriteFileSafely(file, "xy");
  ASSERT_TRUE(again.Ok) << again.Reason;
  // The last case above wrote nothing, so the file still held the old digits before "xy" went in.
  EXPECT_EQ(ReadFileBytes(file), "xy23456789");
}

TEST_F(SafeOverwriteTest, FollowsASymbolicLinkToTheRealFile) {
  const std::string link = dir / "link.dta";
  ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
  TOverwriteResult result = OverwriteFileSafely(link, "AB");
  ASSERT_TRUE(result.Ok) << result.Reason;
  // A rename onto the link's own path would put a regular file in its place and leave the real
  // file old, so the link must be resolved first.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFileBytes(file), "AB23456789");
}

TEST_F(SafeOverwriteTest, AFileWithOtherHardLinksIsRewrittenInPlace) {
  const std::string other = dir / "other.dta";
  ASSERT_EQ(::link(file.c_str(), other.c_str()), 0);
  TOverwriteResult result = OverwriteFileSafely(file, "ABCDEFGHIJKL");
  ASSERT_TRUE(result.Ok) << result.Reason;
  // A rename would give one name a new file and leave the other name with the old bytes. Reading
  // through the second name shows that this did not happen.
  EXPECT_EQ(ReadFileBytes(other), "ABCDEFGHIJKL") << "both names keep the same file";
  EXPECT_EQ(ModeOf(file), 0440u);
}

TEST_F(SafeOverwriteTest, ADirectoryRefusingNewFilesGetsARewriteInPlace) {
  // With no new file allowed in the folder there can be no temporary file to rename, so the save
  // has to fall back to writing in place.
  TScopedDosFaults faults({.FailCreate = EACCES});
  TOverwriteResult result = OverwriteFileSafely(file, "AB");
  ASSERT_TRUE(result.Ok) << result.Reason;
  EXPECT_EQ(ReadFileBytes(file), "AB23456789");
  EXPECT_EQ(ModeOf(file), 0440u);
}

TEST_F(SafeOverwriteTest, AFileThatNoLongerExistsIsNotCreated) {
  ASSERT_EQ(::unlink(file.c_str()), 0);
  TOverwriteResult result = OverwriteFileSafely(file, "AB");
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.Reason, "The file no longer exists");
  EXPECT_TRUE(Entries().empty());

  // Opening a dangling link with permission to create would make its target, so this case is
  // checked apart from the plain missing file.
  ASSERT_EQ(::symlink((dir / "gone").c_str(), file.c_str()), 0);
  EXPECT_FALSE(OverwriteFileSafely(file, "AB").Ok) << "a dangling link neither";
  EXPECT_FALSE(std::filesystem::exists(dir / "gone"));
}

// Every fault, by rename and in place, leaves the old bytes and mode.
TEST_F(SafeOverwriteTest, EveryInjectedFaultLeavesTheOldFile) {
  // Sixteen bytes over ten: a failed write in place may already have made the file longer, so a
  // restore must also cut it back. The growth also lets the full disk strike in place.
  const std::string content = "ABCDEFGHIJKLMNOP";  // longer than the old file
  struct Case {
    std::string name;
    TDosFaults faults;
    std::string reason;
  };
  std::vector<Case> cases;
  for (bool inPlace : {false, true}) {
    // An errno here refuses the temporary file and so forces the write in place; 0 arms no fault
    // and leaves the way by rename.
    const int create = inPlace ? EACCES : 0;
    const std::string where = inPlace ? " in place" : "";
    // The write is cut at each offset from 0 to 15, so the fault falls before, at and beyond the
    // old end at 10.
    for (int64_t k = 0; k < static_cast<int64_t>(content.size()); ++k) {
      cases.push_back({"write fails after " + std::to_string(k) + where,
                       {.FailWriteAfter = k, .WriteErrno = EIO, .FailCreate = create},
                       "Input/output error"});
    }
    cases.push_back({"disk full" + where, {.DiskFull = true, .FailCreate = create}, "No space left on device"});
    cases.push_back({"fsync fails" + where, {.FailFsync = EIO, .FailCreate = create}, "Input/output error"});
    cases.push_back({"close fails" + where, {.FailClose = EIO, .FailCreate = create}, "Input/output error"});
  }
  // There is no variant in place, as that way renames nothing.
  cases.push_back({"rename fails", {.FailRename = EXDEV}, "Invalid cross-device link"});
  for (unsigned mode : {0640u, 0444u}) {
    for (const Case& c : cases) {
      WriteFileBytes(file, kOld);
      ::chmod(file.c_str(), mode);
      // The lambda ends the life of the faults before the checks, so reading the file back is not
      // affected by them.
      TOverwriteResult result = [&] {
        TScopedDosFaults faults(c.faults);
        return OverwriteFileSafely(file, content);
      }();
      EXPECT_FALSE(result.Ok) << c.name;
      EXPECT_EQ(result.Reason, c.reason) << c.name;
      EXPECT_EQ(result.State, TDiskState::Unchanged) << c.name;
      EXPECT_EQ(ReadFileBytes(file), kOld) << c.name;
      EXPECT_EQ(ModeOf(file), mode) << c.name;
      EXPECT_EQ(Entries(), std::vector<std::string>{"CLUB.DTA"}) << c.name;
    }
  }
}

TEST_F(SafeOverwriteTest, AFailedRestoreIsReportedAsPossibleDamage) {
  // The write in place fails, and so does the flush of the old bytes put back.
  TScopedDosFaults faults({.FailWriteAfter = 4, .WriteErrno = EIO, .FailFsync = EIO, .FailCreate = EACCES});
  // The write stops after four bytes, before the save's own flush, so the flush fault is still
  // armed when the old bytes go back. In the "fsync fails in place" case above the save itself
  // meets that fault, and the state is Unchanged.
  TOverwriteResult result = OverwriteFileSafely(file, "ABCDEFGH");
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.State, TDiskState::MayBeDamaged);
}

TEST_F(SafeOverwriteTest, ANonWritableDirectoryGetsARewriteInPlace) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any directory; the fault seam covers it";
  ::chmod(dir.Path().c_str(), 0500);
  // Mode 0500 lets the owner reach files in the folder but add none, while the file's own 0640
  // still allows writing to it. The folder's mode is restored before the first ASSERT can leave
  // the test.
  TOverwriteResult result = OverwriteFileSafely(file, "AB");
  ::chmod(dir.Path().c_str(), 0700);
  ASSERT_TRUE(result.Ok) << result.Reason;
  EXPECT_EQ(ReadFileBytes(file), "AB23456789");
}

}  // namespace
