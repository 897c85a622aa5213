// The real programs under LANG=de_DE.UTF-8, as a German teacher's desktop
// starts them: the greeting, the menus, the chooser, a list editor and the
// ion dialog in German, and both programs' --help. Where the system lacks
// the German locale, it is made with localedef into a folder of the test's
// own, which LOCPATH names.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/dos/temp_dir.h"
#include "tests/e2e/vterm_harness.h"

namespace {

constexpr char kClubed[] = CLUBED_BUILD_DIR "/clubed";
constexpr char kClubtool[] = CLUBED_BUILD_DIR "/clubtool";
constexpr char kBuiltRez[] = CLUBED_BUILD_DIR "/ED.REZ";
constexpr char kSample[] = CLUBED_SOURCE_DIR "/samples/club.json";
constexpr char kGerman[] = "de_DE.UTF-8";

class TranslatedRunTest : public ::testing::Test {
 public:
  // Asks the system for the locale first and goes straight back to "C", so the probe leaves the
  // test process unchanged. Only when that fails is a folder made.
  static void SetUpTestSuite() {
    if (std::setlocale(LC_ALL, kGerman) != nullptr) {
      std::setlocale(LC_ALL, "C");
      return;
    }
    locales_ = new TTempDir;
    const std::string made = locales_->Path() + "/" + kGerman;
    const std::string command = "localedef -i de_DE -f UTF-8 '" + made + "' >/dev/null 2>&1";
    // localedef warns of what the charmap leaves out, and says so in its
    // exit status; the locale is made all the same.
    (void)std::system(command.c_str());
    // With the exit status ignored, a finished LC_MESSAGES is the sign of success. LOCPATH must
    // name the folder that holds de_DE.UTF-8, not the locale's own folder, so the parent is
    // stored.
    if (std::filesystem::exists(made + "/LC_MESSAGES")) locpath_ = locales_->Path();
  }
  // locales_ is still null when the system had the locale, and deleting null does nothing.
  static void TearDownTestSuite() {
    delete locales_;
    locales_ = nullptr;
  }

  // Skips only when both sources fail: the system has no German locale and locpath_ was never
  // filled. The test process itself goes on in "C"; only the programs it starts run in German.
  void SetUp() override {
    if (std::setlocale(LC_ALL, kGerman) == nullptr && locpath_.empty())
      GTEST_SKIP() << "no German locale, and localedef could not make one";
    std::setlocale(LC_ALL, "C");
  }

  // The environment of a German desktop, as `env` arguments.
  static std::string GermanEnvironment() {
    // LC_ALL and LC_MESSAGES outrank LANG, and gettext's LANGUAGE outranks them for messages, so a
    // value left over from the runner would hide the German one.
    std::string words = "env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=" + std::string(kGerman);
    if (!locpath_.empty()) words += " LOCPATH='" + locpath_ + "'";
    return words;
  }

  // Collects standard output alone, so a caller that wants the error text adds 2>&1 to the
  // command. The exit status is dropped, and a failed popen gives an empty string.
  static std::string OutputOf(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      char block[4096];
      for (size_t got; (got = std::fread(block, 1, sizeof block, pipe)) > 0;)
        output.append(block, got);
      ::pclose(pipe);
    }
    return output;
  }

  static TTempDir* locales_;
  static std::string locpath_;
  TTempDir dir;
  TVtermHarness term;
};

TTempDir* TranslatedRunTest::locales_ = nullptr;
std::string TranslatedRunTest::locpath_;

TEST_F(TranslatedRunTest, BothProgramsAnswerHelpInGerman) {
  // rfind with position 0 can match only at the very start, so 0 means "begins with" and a miss
  // gives npos.
  EXPECT_EQ(OutputOf(GermanEnvironment() + " " + kClubed + " --help").rfind("Aufruf: clubed", 0),
            0u);
  EXPECT_EQ(
      OutputOf(GermanEnvironment() + " " + kClubtool + " --help").rfind("Aufruf: clubtool", 0), 0u);
  // Under C, today's English.
  EXPECT_EQ(OutputOf(std::string("env -u LANGUAGE LC_ALL=C ") + kClubtool + " --help")
                .rfind("Usage: clubtool COMMAND", 0),
            0u);
}

TEST_F(TranslatedRunTest, TheEditorSpeaksGermanFromGreetingToIonDialog) {
  std::filesystem::copy_file(kBuiltRez, dir / "ED.REZ");
  const std::string build =
      std::string(kClubtool) + " build " + kSample + " " + (dir / "CLUB.DTA") + " >/dev/null";
  ASSERT_EQ(std::system(build.c_str()), 0) << build;
  TVtermHarness::TOptions options;
  options.program = kClubed;
  options.workingDirectory = dir.Path();
  options.environment = {{"LANG", kGerman}};
  if (!locpath_.empty()) options.environment.emplace_back("LOCPATH", locpath_);
  // The harness sets LC_ALL to C.UTF-8 by default, which would outrank LANG; naming it here takes
  // that default away too.
  options.unset = {"LC_ALL", "LC_MESSAGES", "LANGUAGE"};
  std::string error;
  ASSERT_TRUE(term.Start(options, error)) << error;
  ASSERT_TRUE(term.WaitForWords("Willkommen")) << term.Text() << term.Stderr();
  EXPECT_TRUE(term.Contains("Datei")) << term.Text();
  EXPECT_TRUE(term.Contains("Alt-X Beenden")) << term.Text();
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(term.WaitForWordsGone("Willkommen"));
  term.Send(VtKeys::Alt('d'));
  ASSERT_TRUE(term.WaitForWords("Liste bearbeiten... F2")) << term.Text();
  term.Send(VtKeys::Esc);
  // The pause keeps the Esc apart from F2, whose own bytes also begin with ESC.
  term.Settle(100);
  term.Send(VtKeys::F(2));
  // WaitForWords compares the screen's words joined by single spaces, so a title still matches if
  // it is wrapped or has frame pieces between its words.
  ASSERT_TRUE(term.WaitForWords("Erste Kommentare (richtige Antwort)")) << term.Text();
  term.Send(VtKeys::Alt('i'));
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(term.WaitForWords("Ionen bearbeiten")) << term.Text();
  EXPECT_TRUE(term.Contains("Abbrechen")) << term.Text();
  term.Send(VtKeys::Alt('n'));
  ASSERT_TRUE(term.WaitForWords("Wertigkeit (1-4)")) << term.Text();
  EXPECT_TRUE(term.Contains("Vorschläge")) << term.Text();
  EXPECT_TRUE(term.Contains("Positiv")) << term.Text();
  term.SendEsc();
  ASSERT_TRUE(term.WaitForWordsGone("Wertigkeit (1-4)")) << term.Text();
  term.SendEsc();
  ASSERT_TRUE(term.WaitForWordsGone("Ionen bearbeiten")) << term.Text();
  term.Send(VtKeys::Alt('x'));
  ASSERT_TRUE(term.WaitForExit()) << term.Text();
  EXPECT_EQ(term.ExitCode(), 0) << term.Stderr();
}

// The data file's own messages speak German too: on clubtool's standard
// error in UTF-8, and in the editor's box as the screen shows every text.
TEST_F(TranslatedRunTest, ADamagedDataFileIsToldInGermanByBothPrograms) {
  std::filesystem::copy_file(kBuiltRez, dir / "ED.REZ");
  const std::string club = dir / "CLUB.DTA";
  const std::string build =
      std::string(kClubtool) + " build " + kSample + " " + club + " >/dev/null";
  ASSERT_EQ(std::system(build.c_str()), 0) << build;
  // Half the file keeps its beginning but loses its end, which brings out the "ends early"
  // message.
  std::filesystem::resize_file(club, std::filesystem::file_size(club) / 2);

  const std::string told =
      OutputOf(GermanEnvironment() + " " + kClubtool + " check '" + club + "' 2>&1");
  EXPECT_NE(told.find("endet zu fr\xC3\xBCh, bei Byte"), std::string::npos) << told;
  // Checks the position, and so the length of what precedes the message: "clubtool: " is 10
  // characters, then the path, then one space. A path of 20 characters puts the text at 31.
  EXPECT_EQ(
      OutputOf(std::string("env -u LANGUAGE LC_ALL=C ") + kClubtool + " check '" + club + "' 2>&1")
          .find("ends early, at byte"),
      std::string("clubtool: ").size() + club.size() + 1)
      << "under C, today's English";

  TVtermHarness::TOptions options;
  options.program = kClubed;
  options.workingDirectory = dir.Path();
  options.environment = {{"LANG", kGerman}};
  if (!locpath_.empty()) options.environment.emplace_back("LOCPATH", locpath_);
  options.unset = {"LC_ALL", "LC_MESSAGES", "LANGUAGE"};
  std::string error;
  ASSERT_TRUE(term.Start(options, error)) << error;
  ASSERT_TRUE(term.WaitForWords("Willkommen")) << term.Text() << term.Stderr();
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(term.WaitForWords("endet zu fr\xC3\xBCh")) << term.Text();
  EXPECT_TRUE(term.Contains("Fehler")) << term.Text();
}

}  // namespace
