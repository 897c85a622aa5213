// A paste whose end marker never comes, end to end: terminal_probe in a
// pseudo-terminal gets the text of the paste, and after a silence keys
// work again.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/vterm_harness.h"

namespace {

constexpr char kProbe[] = CLUBED_BUILD_DIR "/tests/terminal_probe";

TEST(UnfinishedPasteTest, KeysWorkAgainAfterASilence) {
  TVtermHarness term;
  TVtermHarness::TOptions options;
  options.program = kProbe;
  std::string error;
  ASSERT_TRUE(term.Start(options, error)) << error;
  ASSERT_TRUE(term.WaitForText("hilite")) << term.Text() << term.Stderr();

  term.Send("\x1b[200~mn");  // no ESC [ 201 ~ follows
  ASSERT_TRUE(term.WaitForText("key 006e ch 6e st 0")) << term.Text();
  // The silence that ends the paste, well past the decoder's limit; the
  // probe has shown the paste, so its clock runs from before this.
  term.Settle(1500);
  term.Send(VtKeys::F(2));
  EXPECT_TRUE(term.WaitForText("key 0141 ch 00 st 0")) << term.Text();
  term.Send("q");
  ASSERT_TRUE(term.WaitForExit()) << term.Text();
  EXPECT_EQ(term.ExitCode(), 0);
}

}  // namespace
