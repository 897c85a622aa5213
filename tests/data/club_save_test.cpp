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
#include "io/faulty_file_system.h"
#include "saving/save_journal.h"
#include "saving/save_versions.h"
#include "saving/state_folder.h"
#include "tests/data/club_bytes.h"
#include "tests/data/club_types_test.h"
#include "tests/dos/child_process.h"
#include "tests/dos/temp_dir.h"
#include "tests/saving/overwrite_file.h"

namespace {

using namespace club_bytes;

class ClubSaveTest : public ClubTypesTest {
 protected:
  void SetUp() override {
    ClubTypesTest::SetUp();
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
    ClubTypesTest::TearDown();
    RestoreTestStateHome();
  }

  // What a save killed halfway through its rewrite in place leaves: the
  // complete journal, and a file that is partly new.
  void LeaveAnInterruptedSave() {
    ASSERT_TRUE(LeaveJournal(file, image));
    WriteFileBytes(file, image.substr(0, 20) + WorkedExample().substr(20));
  }

  // Runs clubtool with `arguments`; its exit code, with stdout and stderr.
  int Clubtool(const std::string& arguments, std::string& out, std::string& err) {
    const std::string command = std::string(CLUBED_BUILD_DIR "/clubtool ") + arguments + " >" +
                                (dir / "stdout") + " 2>" + (dir / "stderr");
    const int status = std::system(command.c_str());
    out = ReadFileBytes(dir / "stdout");
    err = ReadFileBytes(dir / "stderr");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  TTempDir dir, state;
  std::string file, image;
  std::unique_ptr<TClubData> data;
};

TEST_F(ClubSaveTest, AFolderThatCannotBeFlushedIsSaidButTheSaveSucceeds) {
  TFaultyFileSystem faults({.FailFsync = EIO, .FailFsyncSkip = 1});  // the new file's, the folder's
  TClubFile held(faults);
  ASSERT_EQ(held.Open(file).Message(), "");
  TClubSaveResult saved =
      held.Save(data->Ions.get(), data->FirstComments.get(), data->SecondComments.get());
  EXPECT_TRUE(saved.Ok()) << saved.Error;
  EXPECT_EQ(saved.Warning,
            "CLUB.DTA was saved, but its folder could not be flushed to disk (Input/output error); "
            "only a power "
            "failure in the next moments could bring back the old file.");
  EXPECT_EQ(ReadFileBytes(file), image);
}

// Each save keeps what it replaced as the newest earlier version; a save
// that failed and left the file as it was keeps none.
TEST_F(ClubSaveTest, ASaveKeepsWhatItReplacedAndAFailedOneNothing) {
  const std::string real = std::filesystem::canonical(file);
  TClubFile held;
  ASSERT_TRUE(held.Open(file).Ok());
  const TClubSaveResult saved =
      held.Save(data->Ions.get(), data->FirstComments.get(), data->SecondComments.get());
  ASSERT_TRUE(saved.Ok()) << saved.Error;
  EXPECT_EQ(saved.Warning, "");
  std::vector<TSavedVersion> versions;
  ASSERT_TRUE(ListVersions(RealFileSystem(), real, versions).Ok());
  ASSERT_EQ(versions.size(), 1u);
  std::string bytes;
  ASSERT_TRUE(ReadVersion(RealFileSystem(), real, versions[0], bytes).Ok());
  EXPECT_EQ(bytes, WorkedExample());
  // A save whose every write fails leaves the file as it was, and no
  // version of it stays.
  TFaultyFileSystem faulty({.FailWriteAfter = 0});
  TClubFile refused(faulty);
  ASSERT_TRUE(refused.Open(file).Ok());
  EXPECT_FALSE(
      refused.Save(data->Ions.get(), data->FirstComments.get(), data->SecondComments.get()).Ok());
  ASSERT_TRUE(ListVersions(RealFileSystem(), real, versions).Ok());
  EXPECT_EQ(versions.size(), 1u);
}

// A save that can only be made in place, with a state home that others may
// write: the message gives the reason in words, and nothing is written.
TEST_F(ClubSaveTest, ASaveRefusedForAReasonInWordsSaysThatReason) {
  ASSERT_EQ(::chmod(state.Path().c_str(), 0777), 0);
  TFaultyFileSystem faults({.FailCreate = EACCES});
  TClubFile held(faults);
  ASSERT_EQ(held.Open(file).Message(), "");
  const TClubSaveResult saved =
      held.Save(data->Ions.get(), data->FirstComments.get(), data->SecondComments.get());
  EXPECT_FALSE(saved.Ok());
  EXPECT_EQ(saved.Error,
            "Could not save CLUB.DTA: It can only be saved in place here, which needs a safety "
            "copy in your own state folder, and " +
                state.Path() +
                "/clubed does not belong to you alone. The file on disk is unchanged.");
  EXPECT_EQ(ReadFileBytes(file), WorkedExample());
}

// Another member's CLUB.DTA (0644) in a class folder both may write: Ok
// says why it cannot save, writes nothing, leaves no journal, and the file
// opens as before the next time.
TEST_F(ClubSaveTest, AnotherUsersFileIsNotWrittenAndLeavesNoJournal) {
  if (!CanRunAsNobody()) GTEST_SKIP() << "needs root to act as another user";
  ASSERT_EQ(::chmod(dir.Path().c_str(), 01777), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  ASSERT_EQ(::chown(state.Path().c_str(), kNobody, kNoGroup), 0);
  const int code = RunInChild(true, [&] {
    TClubFile held;
    if (!held.Open(file).Ok()) return 1;
    const TClubSaveResult saved =
        held.Save(data->Ions.get(), data->FirstComments.get(), data->SecondComments.get());
    if (saved.Ok()) return 2;
    if (saved.Error != "You may not write CLUB.DTA: it belongs to another user.") return 3;
    // No journal, and no version of a save that replaced nothing.
    for (const std::string& entry : EntriesOf(state / "clubed")) {
      if (entry != "versions") return 4;
      for (const std::string& folder : EntriesOf(state / "clubed/versions"))
        if (!EntriesOf(state / ("clubed/versions/" + folder)).empty()) return 4;
    }
    TClubFile again;
    if (!again.Open(file).Ok()) return 5;
    const TClubRecoveryResult recovery = again.CompleteInterruptedSave();
    if (!recovery.Ok() || !recovery.Notice.empty()) return 6;
    return again.Read().Ok() ? 0 : 7;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFileBytes(file), WorkedExample());
  EXPECT_EQ(EntriesOf(dir.Path()), std::vector<std::string>{"CLUB.DTA"});
}

// A pending save of a file that now belongs to another user, who has not
// let this one write it: recovery says why and leaves the file as it is;
// the file can still be read, and the save given up.
TEST_F(ClubSaveTest, ARecoveryRefusedForPermissionsLocksNobodyOut) {
  if (!CanRunAsNobody()) GTEST_SKIP() << "needs root to act as another user";
  ASSERT_EQ(::chmod(dir.Path().c_str(), 01777), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  ASSERT_EQ(::chown(state.Path().c_str(), kNobody, kNoGroup), 0);
  const int code = RunInChild(true, [&] {
    if (!LeaveJournal(file, image)) return 1;
    TClubFile held;
    if (!held.Open(file).Ok()) return 2;
    const TClubRecoveryResult recovery = held.CompleteInterruptedSave();
    if (recovery.Status.Message() !=
        "You may not write CLUB.DTA: it belongs to another user, so its interrupted save cannot "
        "be completed. The file on disk is unchanged.")
      return 3;
    if (!recovery.AsFound || !held.Read().Ok()) return 4;
    if (EntriesOf(state / "clubed").size() != 1) return 5;
    if (!held.DropInterruptedSave().Ok()) return 6;
    return EntriesOf(state / "clubed").empty() ? 0 : 7;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadFileBytes(file), WorkedExample());
}

TEST_F(ClubSaveTest, TheOpeningCompletesAnInterruptedSaveOrRefusesTheFile) {
  LeaveAnInterruptedSave();
  {
    // The file cannot be written now: the journal stays for a later try.
    TFaultyFileSystem faults({.FailWriteAfter = 0, .WriteErrno = EIO});
    TClubFile held(faults);
    ASSERT_EQ(held.Open(file).Message(), "");
    const TClubRecoveryResult recovery = held.CompleteInterruptedSave();
    EXPECT_EQ(recovery.Notice, "");
    EXPECT_EQ(recovery.Status.Message(),
              "An interrupted save of CLUB.DTA could not be completed: Input/output error. The "
              "file on disk is unchanged since the save was cut short, and holds part of the old "
              "lists and part of the new.");
    EXPECT_TRUE(recovery.AsFound);
  }
  const TClubRecoveryResult recovery = CompleteInterruptedClubSave(file);
  EXPECT_EQ(recovery.Status.Message(), "");
  EXPECT_EQ(recovery.Notice, "An interrupted save of CLUB.DTA was completed.");
  EXPECT_EQ(ReadFileBytes(file), image);
  const TClubRecoveryResult again = CompleteInterruptedClubSave(file);
  EXPECT_EQ(again.Notice, "");
  EXPECT_EQ(again.Status.Message(), "");
  // A file that cannot be opened is no recovery done: the reason is given.
  const TClubRecoveryResult missing = CompleteInterruptedClubSave(dir / "NONE.DTA");
  EXPECT_FALSE(missing.Ok());
  EXPECT_TRUE(missing.AsFound);
  EXPECT_EQ(missing.Status.Message(), "Could not open NONE.DTA: File not found.");
}

// A recovery on a full disk says what is needed; the file stays as it is,
// and reading it as it is or giving the save up are both left open.
TEST_F(ClubSaveTest, ARecoveryWithoutRoomSaysSoAndLeavesTheFile) {
  ASSERT_TRUE(LeaveJournal(file, image));  // killed before the first byte
  {
    TFaultyFileSystem faults({.DiskFull = true});
    TClubFile held(faults);
    ASSERT_EQ(held.Open(file).Message(), "");
    const TClubRecoveryResult recovery = held.CompleteInterruptedSave();
    EXPECT_EQ(recovery.Status.Message(),
              "There is not enough room on the disk to complete the save of CLUB.DTA; it is "
              "unchanged.");
    EXPECT_TRUE(recovery.AsFound);
    EXPECT_EQ(ReadFileBytes(file), WorkedExample());
    EXPECT_TRUE(held.Read().Ok());
  }
  TClubFile held;
  ASSERT_EQ(held.Open(file).Message(), "");
  std::string ignored;
  EXPECT_TRUE(held.HasInterruptedSave(ignored));
  EXPECT_EQ(held.DropInterruptedSave().Message(), "");
  EXPECT_FALSE(held.HasInterruptedSave(ignored));
  EXPECT_EQ(ReadFileBytes(file), WorkedExample());
  const TClubRecoveryResult recovery = held.CompleteInterruptedSave();
  EXPECT_EQ(recovery.Status.Message(), "");
  EXPECT_EQ(recovery.Notice, "");
}

// Reads that give fewer bytes than asked (a network file system, a signal)
// are read on: the journal is found whole, the save it holds completed, the
// file read in full, and a save by rename keeps the tail it copies.
TEST_F(ClubSaveTest, ReadsCutShortAreReadOn) {
  const std::string old = WorkedExample() + std::string(image.size(), 't');
  WriteFileBytes(file, old);
  ASSERT_TRUE(LeaveJournal(file, image));
  WriteFileBytes(file, image.substr(0, 20) + old.substr(20));
  TFaultyFileSystem faults({.CutReadsTo = 7});
  TClubFile held(faults);
  ASSERT_EQ(held.Open(file).Message(), "");
  const TClubRecoveryResult recovery = held.CompleteInterruptedSave();
  EXPECT_EQ(recovery.Status.Message(), "");
  EXPECT_EQ(recovery.Notice, "An interrupted save of CLUB.DTA was completed.");
  TClubReadResult read = held.Read();
  ASSERT_TRUE(read.Ok()) << read.Error;
  EXPECT_EQ(read.Data->Ions->Count(), data->Ions->Count());
  EXPECT_TRUE(
      held.Save(data->Ions.get(), data->FirstComments.get(), data->SecondComments.get()).Ok());
  EXPECT_EQ(ReadFileBytes(file), image + old.substr(image.size()));
}

// clubtool's reading commands never write: `check` names the interrupted
// save and fails, the printing commands show the file as it is on disk with
// a warning; `recover` completes the save, `recover --discard` gives it up.
TEST_F(ClubSaveTest, ClubtoolReadsNothingOfAnInterruptedSaveAndRecoverCompletesIt) {
  ASSERT_TRUE(LeaveJournal(file, image));  // killed before the first byte
  const std::string mixed = ReadFileBytes(file);
  std::string out, err;
  EXPECT_EQ(Clubtool("check " + file, out, err), 1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "clubtool: " + file + " has an interrupted save; open it in clubed or run " +
                     "`clubtool recover " + file + "` to complete it.\n");
  for (const char* command : {"show", "json"}) {
    EXPECT_EQ(Clubtool(std::string(command) + " " + file, out, err), 0) << command << err;
    EXPECT_NE(out, "") << command;
    EXPECT_EQ(err, "clubtool: " + file +
                       " has an interrupted save; this is the file as it is on disk. Run "
                       "`clubtool recover " +
                       file + "` to complete the save, or `clubtool recover --discard " + file +
                       "` to give it up.\n")
        << command;
    EXPECT_EQ(ReadFileBytes(file), mixed) << command;
  }
  EXPECT_EQ(Clubtool("recover " + file, out, err), 0) << err;
  EXPECT_EQ(err, "clubtool: An interrupted save of " + file + " was completed.\n");
  EXPECT_EQ(ReadFileBytes(file), image);
  struct stat info;
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0444u);
  EXPECT_EQ(Clubtool("check " + file, out, err), 0) << err;
  EXPECT_EQ(Clubtool("recover " + file, out, err), 0);
  EXPECT_EQ(err, "clubtool: " + file + " has no interrupted save.\n");

  LeaveAnInterruptedSave();
  const std::string left = ReadFileBytes(file);
  WriteFileBytes(file, left + "changed since");
  EXPECT_EQ(Clubtool("recover " + file, out, err), 1);
  EXPECT_EQ(err, "clubtool: An interrupted save of " + file +
                     " could not be completed: the file was changed by something else after the "
                     "save was cut short, so its journal no longer fits it. The file on disk is "
                     "as that change left it. `clubtool show " +
                     file + "` shows it as it is; `clubtool recover --discard " + file +
                     "` gives the save up.\n");
  EXPECT_EQ(Clubtool("recover --discard " + file, out, err), 0) << err;
  EXPECT_EQ(err, "clubtool: The interrupted save of " + file +
                     " was given up; the file is as it is on disk.\n");
  EXPECT_EQ(ReadFileBytes(file), left + "changed since");
  EXPECT_EQ(EntriesOf(state / "clubed"), std::vector<std::string>{});
}

// Whatever lies beside CLUB.DTA under a journal's name is not the user's
// journal: clubtool reads the file as it is and leaves that file alone.
TEST_F(ClubSaveTest, ClubtoolIgnoresAJournalBesideTheFile) {
  const std::string beside = dir / ".CLUB.DTA.journal";
  WriteFileBytes(beside, "CLUBJNL1 planted by another user");
  std::string out, err;
  EXPECT_EQ(Clubtool("check " + file, out, err), 0) << err;
  EXPECT_EQ(err, "");
  EXPECT_EQ(Clubtool("recover " + file, out, err), 0) << err;
  EXPECT_EQ(err, "clubtool: " + file + " has no interrupted save.\n");
  EXPECT_EQ(ReadFileBytes(file), WorkedExample());
  EXPECT_EQ(ReadFileBytes(beside), "CLUBJNL1 planted by another user");
}

}  // namespace
