// Why ED.REZ could not be opened, for the causes that depend on who runs the
// editor: checked in a child process that runs as an ordinary user.
#include "app/open_res_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "dos/dos_error.h"
#include "tests/dos/temp_dir.h"

namespace {

constexpr uid_t kNobody = 65534;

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
