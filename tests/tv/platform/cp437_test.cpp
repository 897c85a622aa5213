// The CP437 table: distinct printable glyphs, the way back, the fallbacks.
#include "tv/platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Cp437Test, EveryByteHasItsOwnPrintableCharacter) {
  std::set<char32_t> seen;
  for (int b = 0; b < 256; ++b) {
    char32_t u = Cp437ToUnicode(static_cast<uint8_t>(b));
    EXPECT_TRUE(seen.insert(u).second) << "byte " << b << " shares its glyph";
    // No C0 control, DEL or C1 control may come out of the table.
    EXPECT_FALSE(u < 0x20 || (u >= 0x7F && u < 0xA0)) << "byte " << b;
  }
}

TEST(Cp437Test, RoundTripsEveryByte) {
  for (int b = 0; b < 256; ++b) {
    auto back = UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(b)));
    ASSERT_TRUE(back.has_value()) << "byte " << b;
    EXPECT_EQ(*back, b);
  }
}

TEST(Cp437Test, KnownGlyphs) {
  struct {
    uint8_t byte;
    char32_t unicode;
  } const cases[] = {
      {0x01, U'☺'}, {0x1B, U'←'},      {0x1A, U'→'}, {0x7F, U'⌂'}, {0x80, U'Ç'},
      {0x9B, U'¢'}, {0xB0, U'░'},      {0xB1, U'▒'}, {0xB2, U'▓'}, {0xC4, U'─'},
      {0xC9, U'╔'}, {0xCD, U'═'},      {0xDB, U'█'}, {0xE1, U'ß'}, {0xE6, U'µ'},
      {0xFE, U'■'}, {0xFF, U'\u00A0'}, {'A', U'A'},  {' ', U' '},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp437ToUnicode(c.byte), c.unicode) << int(c.byte);
  EXPECT_NE(Cp437ToUnicode(0x00), Cp437ToUnicode(0x20));
}

TEST(Cp437Test, ControlsAndForeignCharactersHaveNoByte) {
  EXPECT_FALSE(UnicodeToCp437(0x00));
  EXPECT_FALSE(UnicodeToCp437(0x1B));
  EXPECT_FALSE(UnicodeToCp437(0x7F));
  EXPECT_FALSE(UnicodeToCp437(0x9B));
  EXPECT_FALSE(UnicodeToCp437(U'€'));
  EXPECT_FALSE(UnicodeToCp437(U'中'));
  EXPECT_EQ(UnicodeToCp437(U'μ'), 0xE6);  // Greek mu typed for the micro sign
  EXPECT_EQ(UnicodeToCp437(U'β'), 0xE1);
}

TEST(Cp437Test, FallbacksArePrintableAscii) {
  for (int b = 0; b < 256; ++b) {
    char a = Cp437ToAscii(static_cast<uint8_t>(b));
    EXPECT_TRUE(a >= 0x20 && a < 0x7F) << "byte " << b;
    if (b >= 0x20 && b < 0x7F) {
      EXPECT_EQ(a, b);
    }
  }
  EXPECT_EQ(Cp437ToAscii(0x82), 'e');  // é
  EXPECT_EQ(Cp437ToAscii(0xCD), '=');
  EXPECT_EQ(Cp437ToAcs(0xC9), TAcsGlyph::ULCorner);  // double lines fold into single
  EXPECT_EQ(Cp437ToAcs(0xDA), TAcsGlyph::ULCorner);
  EXPECT_EQ(Cp437ToAcs('A'), TAcsGlyph::None);
}

}  // namespace

namespace {

TEST(Cp437Test, Utf8Conversions) {
  EXPECT_EQ(Cp437ToUtf8("A\xC9\xCD\x1B\x9B"), "A╔═←¢");
  EXPECT_EQ(Utf8ToCp437("A╔═←¢\n"), "A\xC9\xCD\x1B\x9B\n");
  EXPECT_EQ(Utf8ToCp437("€\xFF"
                        "b\xE2\x94"),
            "??b??");  // no byte, stray byte, a cut sequence byte by byte
}

// Only the shortest form of each character is taken: an overlong "/" must
// not pass a check of the characters as a harmless pair of bytes.
TEST(Cp437Test, DecodingTakesOnlyWellFormedUtf8) {
  const struct {
    std::string_view bytes;
    char32_t code;  // 0: not a character
  } cases[] = {
      {"/", U'/'},
      {"\xC2\x80", 0x80},
      {"\xDF\xBF", 0x7FF},
      {"\xE0\xA0\x80", 0x800},
      {"\xED\x9F\xBF", 0xD7FF},
      {"\xEE\x80\x80", 0xE000},
      {"\xF0\x90\x80\x80", 0x10000},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF},
      {"\xC0\xAF", 0},          // "/" in two bytes
      {"\xC1\xBF", 0},          // U+007F in two bytes
      {"\xE0\x80\xAF", 0},      // "/" in three
      {"\xE0\x9F\xBF", 0},      // U+07FF in three
      {"\xF0\x8F\xBF\xBF", 0},  // U+FFFF in four
      {"\xED\xA0\x80", 0},      // a high surrogate
      {"\xED\xBF\xBF", 0},      // a low surrogate
      {"\xF4\x90\x80\x80", 0},  // past U+10FFFF
      {"\xF7\xBF\xBF\xBF", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    const std::optional<TUtf8Char> ch = DecodeUtf8At(c.bytes, 0);
    if (c.code == 0) {
      EXPECT_FALSE(ch.has_value());
    } else {
      ASSERT_TRUE(ch.has_value());
      EXPECT_EQ(ch->Code, c.code);
      EXPECT_EQ(ch->Length, c.bytes.size());
    }
  }
  EXPECT_EQ(Utf8ToCp437("a\xC0\xAF"
                        "b"),
            "a??b");
}

}  // namespace
