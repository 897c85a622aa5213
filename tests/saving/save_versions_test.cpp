// Earlier versions in the state folder: kept newest first up to the last
// 30, each read back whole, and any that is not the user's own, not whole
// or kept for another file passed over.
#include "saving/save_versions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/dos/temp_dir.h"

namespace {

class SaveVersionsTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("XDG_STATE_HOME", state.Path().c_str(), 1); }
  void TearDown() override { RestoreTestStateHome(); }

  std::vector<TSavedVersion> Listed(const std::string& path) {
    std::vector<TSavedVersion> versions;
    EXPECT_TRUE(ListVersions(RealFileSystem(), path, versions).Ok());
    return versions;
  }
  std::string Content(const std::string& path, const TSavedVersion& version) {
    std::string bytes;
    EXPECT_TRUE(ReadVersion(RealFileSystem(), path, version, bytes).Ok()) << version.Name;
    return bytes;
  }
  // The one file of the versions folder of `path`.
  std::string FolderOf(const std::string& path) {
    const std::string versions = state / "clubed/versions";
    for (const std::string& name : EntriesOf(versions)) {
      const std::string folder = versions + "/" + name;
      for (const std::string& file : EntriesOf(folder)) {
        if (ReadFileBytes(folder + "/" + file).find("path " + path + "\n") != std::string::npos)
          return folder;
      }
    }
    return {};
  }

  TTempDir state;
  const std::string game = "/school/class/CLUB.DTA";
};

TEST_F(SaveVersionsTest, TheLastThirtySavesAreKeptNewestFirst) {
  EXPECT_TRUE(Listed(game).empty()) << "none before the first save";
  for (int save = 1; save <= 32; ++save)
    ASSERT_TRUE(KeepVersion(RealFileSystem(), game, "lists " + std::to_string(save), save).Ok());
  const std::vector<TSavedVersion> versions = Listed(game);
  ASSERT_EQ(versions.size(), kMaxVersions);
  EXPECT_EQ(Content(game, versions.front()), "lists 32");
  EXPECT_EQ(versions.front().Time, 32);
  EXPECT_EQ(Content(game, versions.back()), "lists 3");
  // Another file's versions are its own.
  ASSERT_TRUE(KeepVersion(RealFileSystem(), "/other/CLUB.DTA", "other", 40).Ok());
  EXPECT_EQ(Listed(game).size(), kMaxVersions);
  EXPECT_EQ(Listed("/other/CLUB.DTA").size(), 1u);
  struct stat info {};
  ASSERT_EQ(::stat(FolderOf(game).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(SaveVersionsTest, AVersionNotWholeOrNotTheUsersOwnIsPassedOver) {
  for (int save = 1; save <= 3; ++save)
    ASSERT_TRUE(
        KeepVersion(RealFileSystem(), game, std::string(100, static_cast<char>('a' + save)), save)
            .Ok());
  const std::string folder = FolderOf(game);
  ASSERT_FALSE(folder.empty());
  const std::vector<std::string> files = EntriesOf(folder);
  ASSERT_EQ(files.size(), 3u);
  // Cut short (a kill while it was written), changed, and writable by others.
  const std::string first = folder + "/" + files[0], second = folder + "/" + files[1];
  const std::string third = folder + "/" + files[2];
  ASSERT_EQ(::truncate(first.c_str(), 60), 0);
  std::string bytes = ReadFileBytes(second);
  bytes.back() = 'z';
  WriteFileBytes(second, bytes);
  ASSERT_EQ(::chmod(third.c_str(), 0666), 0);
  EXPECT_TRUE(Listed(game).empty());
  ASSERT_EQ(::chmod(third.c_str(), 0600), 0);
  const std::vector<TSavedVersion> versions = Listed(game);
  ASSERT_EQ(versions.size(), 1u);
  EXPECT_EQ(Content(game, versions[0]), std::string(100, 'd'));
  // A link in a version's place is not followed.
  ASSERT_EQ(::unlink(third.c_str()), 0);
  ASSERT_EQ(::symlink(first.c_str(), third.c_str()), 0);
  EXPECT_TRUE(Listed(game).empty());
  // Nor is a link in the folder's place: it is told, and nothing is kept.
  ASSERT_EQ(::rename(folder.c_str(), (folder + ".moved").c_str()), 0);
  ASSERT_EQ(::symlink((folder + ".moved").c_str(), folder.c_str()), 0);
  EXPECT_EQ(KeepVersion(RealFileSystem(), game, "kept", 4).Reason(),
            "the versions folder is not the user's own");
  std::vector<TSavedVersion> none;
  EXPECT_EQ(ListVersions(RealFileSystem(), game, none).Reason(),
            "the versions folder is not the user's own");
  EXPECT_EQ(EntriesOf(folder + ".moved").size(), 3u);
}

TEST_F(SaveVersionsTest, AnyByteInThePathKeepsItsVersions) {
  // A line break ends a header line; a backslash is what marks one within.
  const std::string paths[] = {"/school/new\nline/CLUB.DTA", "/school/back\\n/CLUB.DTA",
                               "/school/back\\/CLUB.DTA\n"};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(KeepVersion(RealFileSystem(), path, "lists of " + path, 1).Ok());
    const std::vector<TSavedVersion> versions = Listed(path);
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(Content(path, versions[0]), "lists of " + path);
  }
}

TEST_F(SaveVersionsTest, AStrayNameInTheFolderDoesNotLoseTheNextVersion) {
  ASSERT_TRUE(KeepVersion(RealFileSystem(), game, "first", 1).Ok());
  const std::string folder = FolderOf(game);
  ASSERT_FALSE(folder.empty());
  // Names no save writes, one with the largest number there is.
  for (const char* stray : {"9223372036854775807.ver", "-5.ver", "+7.ver"})
    WriteFileBytes(folder + "/" + stray, "stray");
  ASSERT_TRUE(KeepVersion(RealFileSystem(), game, "second", 2).Ok());
  const std::vector<TSavedVersion> versions = Listed(game);
  ASSERT_EQ(versions.size(), 2u);
  EXPECT_EQ(Content(game, versions[0]), "second");
  // A folder whose numbers have run out says so; nothing goes astray.
  WriteFileBytes(folder + "/9999999999.ver", "last");
  const TIoStatus full = KeepVersion(RealFileSystem(), game, "third", 3);
  EXPECT_EQ(full.Reason(), "the versions folder has no number left for another version");
  EXPECT_EQ(Listed(game).size(), 2u);
}

}  // namespace
