// clubed's messages on standard error when an argument, TERM or the folder
// of the program is made to steer the terminal: the real program, started
// without a shell and without a terminal, its standard error read byte by
// byte.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/dos/temp_dir.h"

namespace {

constexpr char kClubed[] = CLUBED_BUILD_DIR "/clubed";
constexpr char kBuiltRez[] = CLUBED_BUILD_DIR "/ED.REZ";

// Texts a terminal would take as commands: a clipboard write, a title,
// clearing the screen, a right-to-left override, a faked line, C1 CSI.
const std::string kHostile[] = {
    "a\x1b]52;c;SGVsbG8=\x07z",
    "t\x1b]0;x\x07",
    "c\x1b[2J",
    "txt.\xe2\x80\xaegpj",
    "one\r\nclubed: two",
    "c\xc2\x9b"
    "2J",
};

struct TRun {
  int code = -1;
  std::string err;
};

// Runs `program` in `folder` with `arguments` and `environment` only, its
// input from /dev/null and its output into files.
TRun RunIn(const TTempDir& dir, const std::string& folder, const std::string& program,
           std::vector<std::string> arguments, std::vector<std::string> environment) {
  const std::string err = dir / "stderr";
  arguments.insert(arguments.begin(), program);
  std::vector<char*> argv, envp;
  for (std::string& word : arguments) argv.push_back(word.data());
  for (std::string& setting : environment) envp.push_back(setting.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open((dir / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int error = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || error < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
        ::dup2(error, 2) < 0 || ::chdir(folder.c_str()) != 0)
      ::_exit(127);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  int status = 0;
  TRun run;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return run;
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = ReadFileBytes(err);
  return run;
}

// At most `lines` lines, each ended by its newline, with no control
// character, no C1 control in UTF-8 and no right-to-left override.
void ExpectVisibleLines(const std::string& text, size_t lines) {
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  size_t breaks = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n') ++breaks;
    EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte != 0x7f)) << "byte " << i << ": " << text;
    EXPECT_FALSE(byte == 0xc2 && i + 1 < text.size() &&
                 static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                 static_cast<unsigned char>(text[i + 1]) <= 0x9f)
        << "a C1 control at byte " << i;
  }
  EXPECT_LE(breaks, lines) << text;
  EXPECT_EQ(text.find("\xe2\x80\xae"), std::string::npos) << "a right-to-left override";
}

class ClubedMessagesTest : public ::testing::Test {
 protected:
  TTempDir dir;
};

TEST_F(ClubedMessagesTest, AHostileOptionIsShownEscaped) {
  for (const std::string& text : kHostile) {
    const TRun run = RunIn(dir, dir.Path(), kClubed, {"--" + text}, {});
    EXPECT_EQ(run.code, 2);
    const std::string first = run.err.substr(0, run.err.find('\n') + 1);
    EXPECT_TRUE(first.starts_with("clubed: unknown option --")) << first;
    ExpectVisibleLines(first, 1);
  }
}

TEST_F(ClubedMessagesTest, AHostileTermIsShownEscaped) {
  std::filesystem::copy_file(kBuiltRez, dir / "ED.REZ");
  for (const std::string& text : kHostile) {
    const TRun run = RunIn(dir, dir.Path(), kClubed, {}, {"TERM=" + text});
    EXPECT_EQ(run.code, 1);
    ExpectVisibleLines(run.err, 1);
  }
  const TRun title = RunIn(dir, dir.Path(), kClubed, {}, {"TERM=t\x1b]0;x\x07"});
  EXPECT_EQ(title.err,
            "clubed needs a terminal: its input and output are not a terminal "
            "(TERM=t\\x1B]0;x\\x07).\n");
}

// The editor installed under a folder of a hostile name, started where no
// ED.REZ is: the folders it names in its reason are escaped.
TEST_F(ClubedMessagesTest, TheFolderOfTheProgramIsShownEscaped) {
  for (const std::string& text : kHostile) {
    const std::string prefix = dir / text;
    std::filesystem::create_directories(prefix + "/bin");
    std::filesystem::create_directories(prefix + "/share/clubed");
    const std::string program = prefix + "/bin/clubed";
    std::error_code linked;
    std::filesystem::create_hard_link(kClubed, program, linked);
    if (linked) std::filesystem::copy_file(kClubed, program);
    std::filesystem::create_directories(dir / "empty");
    const TRun run = RunIn(dir, dir / "empty", program, {}, {"TERM=xterm"});
    EXPECT_EQ(run.code, 1);
    ExpectVisibleLines(run.err, 2);
  }
}

}  // namespace
