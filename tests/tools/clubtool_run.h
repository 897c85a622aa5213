// Runs the built clubtool in a fresh folder, its output and exit code kept.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/dos/temp_dir.h"

struct TClubtoolRun {
  int code = -1;
  std::string out, err;
};

class TClubtoolFolder : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::access(kTool, X_OK), 0) << kTool << " is not built"; }

  /// clubtool with `arguments` (words for the shell), standard input from
  /// `input` (none: an empty file, so no terminal).
  TClubtoolRun Run(const std::string& arguments, const std::string& input = {}) {
    const std::string in = dir / "stdin", out = dir / "stdout", err = dir / "stderr";
    WriteFileBytes(in, input);
    const std::string command =
        std::string(kTool) + " " + arguments + " <" + in + " >" + out + " 2>" + err;
    const int status = std::system(command.c_str());
    TClubtoolRun run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFileBytes(out);
    run.err = ReadFileBytes(err);
    return run;
  }

  std::string Put(const std::string& name, const std::string& bytes) {
    WriteFileBytes(dir / name, bytes);
    return dir / name;
  }

  static constexpr const char* kTool = CLUBED_BUILD_DIR "/clubtool";
  TTempDir dir;
};
