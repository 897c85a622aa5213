/*
 * Pins what a status reports in its three forms: one never filled in fails with some text, Done
 * succeeds with none, Failed keeps its message.
 */
#include "data/data_status.h"

#include <gtest/gtest.h>

namespace {

TEST(DataStatusTest, AStatusNeverFilledInIsAFailureThatSaysSo) {
  const TDataStatus unset;
  EXPECT_FALSE(unset.Ok());
  EXPECT_NE(unset.Message(), "");
  EXPECT_TRUE(TDataStatus::Done().Ok());
  EXPECT_EQ(TDataStatus::Done().Message(), "");
  const TDataStatus failed = TDataStatus::Failed("CLUB.DTA is empty.");
  EXPECT_FALSE(failed.Ok());
  EXPECT_EQ(failed.Message(), "CLUB.DTA is empty.");
}

}  // namespace
