// The file dialog end to end: tvdemo's F3 in a pseudo-terminal read by
// libvterm, in a directory of the test's own, navigated once by keyboard and
// once by mouse; the name chosen comes back in a message box. F4's input box
// takes a comment.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "tests/dos/temp_dir.h"
#include "tests/e2e/vterm_harness.h"

namespace {

constexpr char kTvdemo[] = CLUBED_BUILD_DIR "/tvdemo";

class FileDialogE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tree.Path().empty());
    // The real path, since that is what the dialog shows.
    char real[4096];
    ASSERT_NE(::realpath(tree.Path().c_str(), real), nullptr);
    root = std::string(real) + "/";
    for (const char* file : {"CLUB.DTA", "other.dta", "notes.txt", "Sub/inner.DTA"}) Touch(file);
  }
  void Touch(const std::string& name) {
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) ::mkdir((root + name.substr(0, slash)).c_str(), 0755);
    FILE* file = std::fopen((root + name).c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
  }

  void Start() {
    TVtermHarness::TOptions options;
    options.program = kTvdemo;
    options.workingDirectory = root;
    std::string error;
    ASSERT_TRUE(term.Start(options, error)) << error;
    ASSERT_TRUE(term.WaitForText(" F2 Dialog ")) << term.Text() << term.Stderr();
  }

  /// Waits for the file dialog to be there whole, listing `directory`.
  bool WaitForDialogOn(const std::string& directory) {
    return term.WaitFor([&] {
      return term.Contains("Open a file") && term.Contains(directory + "*.DTA") &&
             term.Contains("Cancel") && term.Contains("╚═══");
    });
  }

  /// The cell where `text` starts on the screen, or (-1, -1).
  std::pair<int, int> Find(const std::string& text) const {
    for (int y = 0; y < term.Rows(); ++y) {
      for (int x = 0; x < term.Columns(); ++x) {
        std::string run;
        for (int i = x; i < term.Columns() && run.size() < text.size(); ++i)
          run += term.Cell(i, y).text;
        if (run == text) return {x, y};
      }
    }
    return {-1, -1};
  }

  void DoubleClick(std::pair<int, int> at) {
    // One burst, as a mouse sends it: the second press is the double click.
    term.Send(VtKeys::MousePress(at.first, at.second) + VtKeys::MouseRelease(at.first, at.second) +
              VtKeys::MousePress(at.first, at.second) + VtKeys::MouseRelease(at.first, at.second));
  }

  void ExitCleanly() {
    term.Send(VtKeys::Alt('x'));
    ASSERT_TRUE(term.WaitForExit()) << term.Text();
    EXPECT_EQ(term.ExitCode(), 0);
  }

  TTempDir tree;
  std::string root;
  TVtermHarness term;
};

TEST_F(FileDialogE2eTest, ByKeyboard) {
  Start();
  term.Send(VtKeys::F(3));
  ASSERT_TRUE(WaitForDialogOn(root)) << term.Text();
  EXPECT_TRUE(term.Contains("CLUB.DTA")) << term.Text();
  EXPECT_TRUE(term.Contains("Sub/")) << term.Text();
  EXPECT_FALSE(term.Contains("notes.txt")) << term.Text();

  // A directory typed into the name line is entered; the list takes the
  // focus and the name line its first entry, which Enter opens.
  term.Send("sub");
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForDialogOn(root + "Sub/")) << term.Text();
  ASSERT_TRUE(term.WaitForText("inner.DTA")) << term.Text();
  // Down to "../" and Enter goes back up; Tab and Shift+Tab come back to
  // the list, whose arrows reach "Sub/" again.
  term.Send(VtKeys::Down);
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForDialogOn(root)) << term.Text();
  term.Send(VtKeys::Tab);
  term.Send(VtKeys::ShiftTab);
  term.Send(VtKeys::Down);
  term.Send(VtKeys::Down);  // CLUB.DTA, other.dta, Sub/
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(WaitForDialogOn(root + "Sub/")) << term.Text();
  term.Send(VtKeys::Enter);  // inner.DTA

  const std::string chosen = root + "Sub/inner.DTA";
  ASSERT_TRUE(term.WaitFor([&] { return term.Contains("Information") && term.Contains(chosen); }))
      << term.Text();
  EXPECT_FALSE(term.Contains("Open a file"));
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(term.WaitFor([&] { return !term.Contains("Information"); })) << term.Text();

  // F4: the input box takes at most 35 characters.
  term.Send(VtKeys::F(4));
  ASSERT_TRUE(term.WaitForText("New Comment")) << term.Text();
  term.Send("Salt is sodium chloride, NaCl; it dissolves.");
  ASSERT_TRUE(term.WaitForText("NaCl; it d")) << term.Text();
  // A Backspace after the text: once its change shows, every character
  // before it has been dealt with.
  term.Send(VtKeys::Backspace);
  ASSERT_TRUE(term.WaitFor([&] {
    return term.Contains("NaCl; it ") && !term.Contains("NaCl; it d");
  })) << term.Text();
  EXPECT_FALSE(term.Contains("it di")) << term.Text();
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(term.WaitForText("Comment: Salt is sodium")) << term.Text();
  ExitCleanly();
}

TEST_F(FileDialogE2eTest, ByMouse) {
  Start();
  term.Send(VtKeys::F(3));
  ASSERT_TRUE(WaitForDialogOn(root)) << term.Text();

  DoubleClick(Find("Sub/"));
  ASSERT_TRUE(WaitForDialogOn(root + "Sub/")) << term.Text();
  ASSERT_TRUE(term.WaitForText("inner.DTA")) << term.Text();
  DoubleClick(Find("../"));
  ASSERT_TRUE(WaitForDialogOn(root)) << term.Text();

  // A single click focuses an entry; the Open button opens it.
  const auto other = Find("other.dta");
  ASSERT_GE(other.first, 0) << term.Text();
  term.Click(other.first, other.second);
  const auto open = Find("Open  ");
  ASSERT_GE(open.first, 0) << term.Text();
  term.Click(open.first, open.second);
  // The box arrives row by row: its button comes last.
  ASSERT_TRUE(term.WaitFor([&] {
    return term.Contains("Information") && term.Contains(root + "other.dta") &&
           Find("OK").first >= 0;
  })) << term.Text();
  const auto ok = Find("OK");
  term.Click(ok.first, ok.second);
  ASSERT_TRUE(term.WaitFor([&] { return !term.Contains("Information"); })) << term.Text();

  // Cancel shows nothing.
  term.Send(VtKeys::F(3));
  ASSERT_TRUE(WaitForDialogOn(root)) << term.Text();
  const auto cancel = Find("Cancel");
  ASSERT_GE(cancel.first, 0) << term.Text();
  term.Click(cancel.first, cancel.second);
  ASSERT_TRUE(term.WaitFor([&] { return !term.Contains("Open a file"); })) << term.Text();
  // The next command's box comes up, so no message box stands in its way.
  term.Send(VtKeys::F(4));
  ASSERT_TRUE(term.WaitForText("New Comment")) << term.Text();
  EXPECT_FALSE(term.Contains("Information")) << term.Text();
  term.Send(VtKeys::Esc);
  ASSERT_TRUE(term.WaitForText("Comment cancelled")) << term.Text();
  ExitCleanly();
}

}  // namespace
