// Damaged resource files that once wrote through a link into a freed view:
// every key the editor asks for reads cleanly (the sanitizer build would
// report the stray write), and a damaged view is refused whole.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "edit/register_editor_types.h"
#include "tv/objects/buf_stream.h"
#include "tv/objects/resource_file.h"

namespace {

struct TDamagedFile {
  const char* name;
  const char* refusedKey;  // the resource whose view is damaged
};

struct DamagedResourceTest : ::testing::TestWithParam<TDamagedFile> {
  void SetUp() override {
    ResetStreamRegistry();
    RegisterEditorTypes();
  }
  void TearDown() override { ResetStreamRegistry(); }
};

TEST_P(DamagedResourceTest, EveryKeyReadsCleanlyAndTheDamagedViewIsRefused) {
  const std::string path =
      std::string(CLUBED_SOURCE_DIR "/fuzz/seeds/resource_file_fuzz/") + GetParam().name;
  TResourceFile file(std::make_unique<TBufStream>(RealFileSystem(), path, stOpenRead, 1024));
  ASSERT_EQ(file.Stream().Status, stOk) << path;
  ASSERT_GT(file.Count(), 0);
  EXPECT_EQ(file.Get(GetParam().refusedKey), nullptr);
  for (const char* key : {"MyMenuBar", "MyStatLine", "EdGreetBox", "HelpPlayBox", "HelpInstBox",
                          "EditWhichBox", "IonDataDialog"}) {
    SCOPED_TRACE(key);
    std::unique_ptr<TObject> object = file.Get(key);
    EXPECT_EQ(file.Stream().Status, stOk) << "a damaged object does not spoil the next Get";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Reproducers, DamagedResourceTest,
    ::testing::Values(TDamagedFile{"ED.REZ-link-after-failed-load", "MyStatLine"},
                      TDamagedFile{"ED.REZ-fuzz-mutation-use-after-free", "IonDataDialog"}));

}  // namespace
