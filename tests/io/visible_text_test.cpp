// Outside texts in messages: nothing a terminal takes as a command passes
// raw, and a long text is cut.
#include "io/visible_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VisibleTextTest, CommandsAndBrokenBytesBecomeEscapes) {
  const std::pair<std::string, std::string> cases[] = {
      {"CLUB.DTA", "CLUB.DTA"},
      {"Säure/Ion", "Säure/Ion"},
      {"a\x1b]52;c;SGVsbG8=\x07z", "a\\x1B]52;c;SGVsbG8=\\x07z"},  // clipboard write
      {"x\x1b[2J", "x\\x1B[2J"},
      {"line\r\nnext", "line\\x0D\\x0Anext"},
      {"del\x7f", "del\\x7F"},
      {"c1\xc2\x9b"
       "2J",
       "c1\\u009B2J"},                            // the one-byte CSI, as UTF-8
      {"txt.\xe2\x80\xaegpj", "txt.\\u202Egpj"},  // right-to-left override
      {"\xe2\x81\xa6x\xe2\x81\xa9", "\\u2066x\\u2069"},
      {"raw\x9b", "raw\\x9B"},                    // not UTF-8 at all
      {"over\xc0\xaf", "over\\xC0\\xAF"},         // an overlong "/"
      {"sur\xed\xa0\x80", "sur\\xED\\xA0\\x80"},  // a surrogate
      {"cut\xe2\x82", "cut\\xE2\\x82"},
      {"back\\x1B", "back\\\\x1B"},  // a typed escape cannot pass for one
  };
  for (const auto& [text, shown] : cases) {
    EXPECT_EQ(VisibleText(text), shown) << shown;
    // A message that holds a text already shown is shown as it is.
    EXPECT_EQ(VisibleLine("Could not open " + shown + "."), "Could not open " + shown + ".");
  }
}

// The last guard of a printed message: the escapes without doubling a
// backslash of the message's own, and a generous cut.
TEST(VisibleTextTest, AWholeMessageKeepsItsBackslashes) {
  EXPECT_EQ(VisibleLine("C:\\CLUB \x1b]0;x\x07\r\n"), "C:\\CLUB \\x1B]0;x\\x07\\x0D\\x0A");
  EXPECT_EQ(VisibleLine("abcdef", 3), "abc…");
  EXPECT_EQ(VisibleLine(std::string(1 << 20, '\x1b')).size(), 4 * kVisibleLineLimit + 3);
}

TEST(VisibleTextTest, ALongTextIsCutWithAnEllipsis) {
  EXPECT_EQ(VisibleText("abcdef", 3), "abc…");
  EXPECT_EQ(VisibleText("abc", 3), "abc");
  EXPECT_EQ(VisibleText("ééé", 2), "éé…");
  EXPECT_EQ(VisibleText(std::string(1 << 20, 'x')).size(), kVisibleTextLimit + 3);
}

}  // namespace
