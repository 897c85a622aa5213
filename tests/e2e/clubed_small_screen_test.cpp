// clubed end to end on terminals smaller than its boxes: the greeting and
// the help boxes come up whole (frame, title, OK button), shrunk to the
// desktop, their text scrolling by keys and the wheel; a resize while a box
// is open fits it to the new size.
#include <gtest/gtest.h>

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

class ClubedSmallScreenTest : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(kBuiltRez, dir / "ED.REZ");
    const std::string command =
        std::string(kClubtool) + " build " + kSample + " " + (dir / "CLUB.DTA");
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  void Start(int columns, int rows) {
    TVtermHarness::TOptions options;
    options.program = kClubed;
    options.workingDirectory = dir.Path();
    options.columns = columns;
    options.rows = rows;
    std::string error;
    ASSERT_TRUE(term.Start(options, error)) << error;
  }

  // The box on the screen is whole: its top frame row with the title and
  // both corners, its bottom frame row with both corners, its OK button in
  // between, all inside the desktop (between the bars).
  bool BoxIsWhole(const std::string& title) const {
    int top = -1, bottom = -1, button = -1;
    for (int y = 1; y < term.Rows() - 1; ++y) {
      const std::string row = term.Row(y);
      if (top < 0 && row.find("╔") != std::string::npos &&
          row.find(" " + title + " ") != std::string::npos && row.find("╗") != std::string::npos)
        top = y;
      if (top >= 0 && row.find(" OK ") != std::string::npos) button = y;
      if (top >= 0 && row.find("╚") != std::string::npos && row.find("╝") != std::string::npos)
        bottom = y;
    }
    return top >= 0 && button > top && bottom > button;
  }
  bool WaitForWholeBox(const std::string& title) {
    return term.WaitFor([&] { return BoxIsWhole(title); });
  }
  // The arrows in the text's last column say where more of it lies.
  bool ShowsMoreBelow() const { return term.Contains("↓"); }
  bool ShowsMoreAbove() const { return term.Contains("↑"); }

  TTempDir dir;
  TVtermHarness term;
};

TEST_P(ClubedSmallScreenTest, BoxesAreWholeAndTheirTextScrolls) {
  const auto [columns, rows] = GetParam();
  Start(columns, rows);
  ASSERT_TRUE(WaitForWholeBox("Welcome")) << term.Text();
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(term.WaitFor([&] { return !term.Contains("Welcome"); })) << term.Text();

  // The instructions are longer than any of these screens can show.
  term.Send(VtKeys::F(1));
  ASSERT_TRUE(WaitForWholeBox("Instructions")) << term.Text();
  ASSERT_TRUE(term.WaitFor([&] { return ShowsMoreBelow() && !ShowsMoreAbove(); })) << term.Text();
  term.Send(VtKeys::End);
  ASSERT_TRUE(term.WaitFor([&] { return ShowsMoreAbove() && !ShowsMoreBelow(); })) << term.Text();
  term.Send(VtKeys::PgUp);
  ASSERT_TRUE(term.WaitFor([&] { return ShowsMoreBelow(); })) << term.Text();
  term.Send(VtKeys::Home);
  ASSERT_TRUE(term.WaitFor([&] { return ShowsMoreBelow() && !ShowsMoreAbove(); })) << term.Text();
  // The wheel over the text, which starts two columns and two rows inside
  // the box; the box is centred.
  term.Send(VtKeys::Wheel(columns / 2, rows / 2, false));
  ASSERT_TRUE(term.WaitFor([&] { return ShowsMoreAbove(); })) << term.Text();
  EXPECT_TRUE(BoxIsWhole("Instructions")) << term.Text();
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(term.WaitFor([&] { return !term.Contains("Instructions"); })) << term.Text();

  term.Send(VtKeys::Alt('x'));
  ASSERT_TRUE(term.WaitForExit()) << term.Text();
  EXPECT_EQ(term.ExitCode(), 0) << term.Stderr();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ClubedSmallScreenTest,
                         ::testing::Values(std::pair{60, 20}, std::pair{40, 12}),
                         [](const auto& testCase) {
                           return std::to_string(testCase.param.first) + "x" +
                                  std::to_string(testCase.param.second);
                         });

TEST_F(ClubedSmallScreenTest, AResizeWhileABoxIsOpenFitsItToTheNewSize) {
  Start(80, 25);
  ASSERT_TRUE(WaitForWholeBox("Welcome")) << term.Text();
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(term.WaitFor([&] { return !term.Contains("Welcome"); })) << term.Text();
  term.Send(VtKeys::F(1));
  ASSERT_TRUE(WaitForWholeBox("Instructions")) << term.Text();
  EXPECT_FALSE(ShowsMoreBelow()) << "the whole text fits at 80x25";

  term.Resize(40, 12);
  ASSERT_TRUE(term.WaitFor([&] { return BoxIsWhole("Instructions") && ShowsMoreBelow(); }))
      << term.Text();
  EXPECT_EQ(term.Row(1).rfind("╔", 0), 0u) << "the box fills the desktop: " << term.Row(1);

  term.Resize(80, 25);
  ASSERT_TRUE(term.WaitFor([&] {
    return BoxIsWhole("Instructions") && !ShowsMoreBelow() && term.Row(1).rfind("╔", 0) != 0;
  })) << term.Text();
  term.Send(VtKeys::Enter);
  ASSERT_TRUE(term.WaitFor([&] { return !term.Contains("Instructions"); })) << term.Text();
  term.Send(VtKeys::Alt('x'));
  ASSERT_TRUE(term.WaitForExit()) << term.Text();
  EXPECT_EQ(term.ExitCode(), 0) << term.Stderr();
}

}  // namespace
