// What a save and the opening after an interrupted one tell the user: a
// warning when only the folder could not be flushed, the completion of a
// save cut short in place (by the data layer and by clubtool), and the
// refusal to read a file whose interrupted save cannot be completed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>

#include "data/club_file.h"
#include "data/register_club_types.h"
#include "dos/fault_injection.h"
#include "dos/save_journal.h"
#include "tests/data/club_bytes.h"
#include "tests/dos/temp_dir.h"
#include "tv/objects/register_objects.h"

namespace {

using namespace club_bytes;

class ClubSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStreamRegistry();
    RegisterClubTypes();
    RegisterObjects();
    ::setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
    file = dir / "CLUB.DTA";
    WriteFileBytes(file, WorkedExample());
    TClubReadResult read = ReadClubFile(file);
    ASSERT_TRUE(read.Ok()) << read.Error;
    data = std::move(read.Data);
    ASSERT_TRUE(data->Ions->Insert(std::make_unique<TIon>("Chloride", "Cl", 1, false)).Added());
    ASSERT_TRUE(EncodeClubFile(data->Ions.get(), data->FirstComments.get(),
                               data->SecondComments.get(), image));
  }
  void TearDown() override {
    ResetStreamRegistry();
    ::unsetenv("XDG_STATE_HOME");
  }

  // What a save killed halfway through its rewrite in place leaves: the
  // complete journal, and a file that is partly new.
  void LeaveAnInterruptedSave() {
    struct stat info;
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    TSaveJournal journal;
    ASSERT_EQ(journal.Write(file, info, 0444, image), 0);
    journal.Keep();
    WriteFileBytes(file, image.substr(0, 20) + WorkedExample().substr(20));
  }

  TTempDir dir, state;
  std::string file, image;
  std::unique_ptr<TClubData> data;
};

TEST_F(ClubSaveTest, AFolderThatCannotBeFlushedIsSaidButTheSaveSucceeds) {
  TScopedDosFaults faults({.FailOpenFolder = EACCES});
  TClubSaveResult saved =
      WriteClubFile(file, data->Ions.get(), data->FirstComments.get(), data->SecondComments.get());
  EXPECT_TRUE(saved.Ok) << saved.Error;
  EXPECT_EQ(saved.Warning,
            "CLUB.DTA was saved, but its folder could not be flushed to disk (Permission denied); "
            "only a power "
            "failure in the next moments could bring back the old file.");
  EXPECT_EQ(ReadFileBytes(file), image);
}

TEST_F(ClubSaveTest, TheOpeningCompletesAnInterruptedSaveOrRefusesTheFile) {
  LeaveAnInterruptedSave();
  {
    // The file cannot be written now: the journal stays for a later try.
    TScopedDosFaults faults({.FailWriteAfter = 0, .WriteErrno = EIO});
    const TClubRecoveryResult recovery = CompleteInterruptedClubSave(file);
    EXPECT_EQ(recovery.Notice, "");
    EXPECT_EQ(recovery.Error,
              "An interrupted save of CLUB.DTA could not be completed: Input/output error. The "
              "file may be "
              "damaged and is not read.");
  }
  const TClubRecoveryResult recovery = CompleteInterruptedClubSave(file);
  EXPECT_EQ(recovery.Error, "");
  EXPECT_EQ(recovery.Notice, "An interrupted save of CLUB.DTA was completed.");
  EXPECT_EQ(ReadFileBytes(file), image);
  const TClubRecoveryResult again = CompleteInterruptedClubSave(file);
  EXPECT_EQ(again.Notice, "");
  EXPECT_EQ(again.Error, "");
}

TEST_F(ClubSaveTest, ClubtoolCompletesAnInterruptedSaveAndSaysSo) {
  LeaveAnInterruptedSave();
  const std::string err = dir / "stderr";
  const std::string command =
      std::string(CLUBED_BUILD_DIR "/clubtool check ") + file + " >/dev/null 2>" + err;
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFileBytes(err);
  EXPECT_EQ(ReadFileBytes(err), "clubtool: An interrupted save of CLUB.DTA was completed.\n");
  EXPECT_EQ(ReadFileBytes(file), image);
  struct stat info;
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0444u);
}

}  // namespace
