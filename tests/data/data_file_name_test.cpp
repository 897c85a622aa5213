// The data file's name: the whole name, in any letter case.
#include "data/data_file_name.h"

#include <gtest/gtest.h>

namespace {

TEST(DataFileNameTest, IsTheWholeNameInAnyLetterCase) {
  EXPECT_TRUE(IsDataFileName("CLUB.DTA"));
  EXPECT_TRUE(IsDataFileName("club.dta"));
  EXPECT_TRUE(IsDataFileName("cLuB.dTa"));
  for (const char* name :
       {"", "CLUB", "CLUB.DT", "CLUB.DTAX", "CLUB.DTA ", " CLUB.DTA", "CLUBXDTA", "CLUB.DTA.bak"})
    EXPECT_FALSE(IsDataFileName(name)) << name;
}

}  // namespace
