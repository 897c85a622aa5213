// The export file in a shared folder: written aside and renamed into place,
// and never over a file that another user made there after the look.
#include "app/export_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "io/faulty_file_system.h"
#include "io/io_status.h"
#include "tests/dos/temp_dir.h"

namespace {

TEST(ExportFileTest, AFileMadeThereAfterTheLookIsNeverReplacedUnasked) {
  TTempDir dir;
  const std::string path = dir / "lists.csv";
  const std::string shown = "lists.csv";
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "asked" : "not asked");
    (void)::unlink(path.c_str());
    TFaultyFileSystem files;
    // Another member of the class puts their own table there just before
    // the export is renamed into place.
    files.BeforeCall = [&](TFileCall call) {
      if (call == TFileCall::Rename) WriteFileBytes(path, "theirs");
    };
    const std::string error = WriteExportFile(files, path, "ours", replace, shown);
    if (replace) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(ReadFileBytes(path), "ours");
    } else {
      EXPECT_EQ(error, "lists.csv already exists; nothing was written.");
      EXPECT_EQ(ReadFileBytes(path), "theirs");
    }
    // Nothing is left beside it.
    EXPECT_EQ(EntriesOf(dir.Path()), std::vector<std::string>{"lists.csv"});
  }
}

TEST(ExportFileTest, NamesTakenBesideItAreToldAndLeftAlone) {
  TTempDir dir;
  const std::string path = dir / "lists.csv";
  // Another member took every name tried for the file written first.
  TFaultyFileSystem files;
  files.Faults.FailCreate = EEXIST;
  EXPECT_EQ(WriteExportFile(files, path, "ours", false, "lists.csv"),
            "Could not write lists.csv: no new file could be made beside it.");
  EXPECT_TRUE(EntriesOf(dir.Path()).empty());
  // A failing rename leaves nothing behind either.
  files.Faults.FailCreate = 0;
  files.Faults.FailRename = EXDEV;
  EXPECT_EQ(WriteExportFile(files, path, "ours", true, "lists.csv"),
            "Could not write lists.csv: " + TIoStatus::FromErrno(EXDEV).Reason() + ".");
  EXPECT_TRUE(EntriesOf(dir.Path()).empty());
}

}  // namespace
