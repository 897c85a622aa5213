// What the terminal driver sends for an update, end to end: only the cells
// that changed, without resetting the attributes, and every cell of the
// screen right on terminals with their own quirks.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/vterm_harness.h"

namespace {

constexpr char kProbe[] = CLUBED_BUILD_DIR "/tests/terminal_probe";
constexpr char kTvdemo[] = CLUBED_BUILD_DIR "/tvdemo";

TVtermHarness::TOptions Options(const char* program,
                                std::vector<std::pair<std::string, std::string>> environment = {}) {
  TVtermHarness::TOptions options;
  options.program = program;
  options.environment = std::move(environment);
  return options;
}

TEST(TerminalUpdateTest, AnUpdateSendsOnlyTheChangedCellsAndKeepsTheAttributes) {
  TVtermHarness term;
  std::string error;
  ASSERT_TRUE(term.Start(Options(kProbe), error)) << error;
  ASSERT_TRUE(term.WaitForText("hilite")) << term.Text();
  const size_t before = term.Output().size();
  term.Send("z");  // the probe draws its whole picture again, with one more event line
  ASSERT_TRUE(term.WaitForText("ch 7a")) << term.Text();
  const std::string update = term.Output().substr(before);
  // The cells that stayed the same do not go out again...
  EXPECT_EQ(update.find("hilite"), std::string::npos) << update;
  EXPECT_EQ(update.find("╔"), std::string::npos) << update;
  // ...nor does a reset of the attributes, which would cost every update.
  EXPECT_EQ(update.find("\x1b[m"), std::string::npos) << update;
  EXPECT_EQ(update.find("\x1b(B"), std::string::npos) << update;
  EXPECT_EQ(term.Cell(15, 6).fg, 11);  // the picture itself is unchanged
  EXPECT_EQ(term.Cell(15, 6).bg, 4);
}

TEST(TerminalUpdateTest, TheLastCellIsDrawnWhereWritingItWouldScroll) {
  // `ansi` has automatic margins without the xterm's grace at the last
  // column: the last cell is put in place by inserting.
  TVtermHarness term;
  std::string error;
  ASSERT_TRUE(term.Start(Options(kTvdemo, {{"TERM", "ansi"}}), error)) << error;
  EXPECT_TRUE(term.WaitFor([&] {
    TVtermCell last = term.Cell(79, 24), before = term.Cell(78, 24);
    return term.Row(24).find("Alt-X Exit") != std::string::npos && last.bg == before.bg &&
           last.fg == before.fg && last.bg >= 0;
  })) << term.Text();
}

/// Whether the bytes of `text` before `at` end with a whole UTF-8
/// character (of one byte or more).
bool EndsWithWholeCharacter(const std::string& text, size_t at) {
  size_t start = at;
  while (start > 0 && at - start < 4 &&
         (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) {
    --start;
  }
  if (start == 0) return false;
  auto lead = static_cast<unsigned char>(text[start - 1]);
  size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  return length == at - start + 1;
}

TEST(TerminalUpdateTest, RunsOfShadesAreRepeatedAndReachTheLastColumn) {
  // The desktop's shade is three bytes in UTF-8: a row of it goes out as
  // one shade and a repetition (ESC [ n b), never as a repeated byte of it.
  TVtermHarness term;
  std::string error;
  ASSERT_TRUE(term.Start(Options(kTvdemo), error)) << error;
  ASSERT_TRUE(term.WaitForText("Alt-X Exit")) << term.Text();
  const std::string& output = term.Output();
  size_t repeatedShades = 0;
  for (size_t at = output.find("\x1b["); at != std::string::npos;
       at = output.find("\x1b[", at + 1)) {
    size_t end = at + 2;
    while (end < output.size() && std::isdigit(static_cast<unsigned char>(output[end]))) ++end;
    if (end == at + 2 || end >= output.size() || output[end] != 'b') continue;
    EXPECT_TRUE(EndsWithWholeCharacter(output, at)) << "a repetition after a part of a character";
    if (at >= 3 && output.compare(at - 3, 3, "\u2591") == 0) ++repeatedShades;
  }
  EXPECT_GT(repeatedShades, 0u);
  EXPECT_TRUE(term.WaitFor([&] { return term.Cell(79, 5).text == term.Cell(0, 5).text; }))
      << term.Text();
}

TEST(TerminalUpdateTest, InsideAMultiplexerOnlyOneByteCharactersAreRepeated) {
  // tmux takes a repetition only of a one-byte character, also where TERM
  // names a terminal that repeats any: the shade goes out in full there.
  TVtermHarness term;
  std::string error;
  ASSERT_TRUE(term.Start(Options(kTvdemo, {{"TMUX", "socket,1,0"}}), error)) << error;
  ASSERT_TRUE(term.WaitForText("Alt-X Exit")) << term.Text();
  const std::string& output = term.Output();
  for (size_t at = output.find("\x1b["); at != std::string::npos;
       at = output.find("\x1b[", at + 1)) {
    size_t end = at + 2;
    while (end < output.size() && std::isdigit(static_cast<unsigned char>(output[end]))) ++end;
    if (end == at + 2 || end >= output.size() || output[end] != 'b') continue;
    EXPECT_LT(static_cast<unsigned char>(output[at - 1]), 0x80) << "a repeated wide character";
  }
  EXPECT_NE(output.find("\u2591\u2591\u2591"), std::string::npos);
}

TEST(TerminalUpdateTest, WithoutUtf8TheDesktopReachesTheLastColumn) {
  TVtermHarness term;
  std::string error;
  ASSERT_TRUE(term.Start(Options(kTvdemo, {{"LC_ALL", "C"}}), error)) << error;
  EXPECT_TRUE(term.WaitFor([&] {
    if (term.Row(24).find("Alt-X Exit") == std::string::npos) return false;
    for (int y = 1; y < 24; ++y) {
      if (term.Cell(79, y).text != term.Cell(0, y).text ||
          term.Cell(79, y).bg != term.Cell(0, y).bg) {
        return false;
      }
    }
    return true;
  })) << term.Text();
}

}  // namespace
