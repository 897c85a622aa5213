// Hot-key letters and their Alt and Ctrl codes.
#include "tv/platform/keys.h"

#include <gtest/gtest.h>

namespace {

// Either case of a letter gives the same code, and the way back gives upper case. Without an Alt
// code the answer is kbNoKey one way, 0 the other.
TEST(KeysTest, AltCodesRoundTrip) {
  EXPECT_EQ(GetAltCode('x'), kbAltX);
  EXPECT_EQ(GetAltCode('X'), kbAltX);
  EXPECT_EQ(GetAltCode('0'), kbAlt0);
  EXPECT_EQ(GetAltCode('9'), kbAlt9);
  EXPECT_EQ(GetAltCode('-'), kbNoKey);
  EXPECT_EQ(GetAltChar(kbAltX), 'X');
  EXPECT_EQ(GetAltChar(kbAlt5), '5');
  EXPECT_EQ(GetAltChar(kbF1), 0);
  EXPECT_EQ(GetAltChar('x'), 0);
  for (char c = 'A'; c <= 'Z'; ++c) EXPECT_EQ(GetAltChar(GetAltCode(c)), c);
}

// A digit has an Alt code but no Ctrl code.
TEST(KeysTest, CtrlCodes) {
  EXPECT_EQ(GetCtrlCode('a'), kbCtrlA);
  EXPECT_EQ(GetCtrlCode('Z'), kbCtrlZ);
  EXPECT_EQ(GetCtrlCode('1'), kbNoKey);
}

}  // namespace
