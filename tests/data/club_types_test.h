// The fixture of tests that read or write the club records: the stream
// kinds of the framework and of the club registered afresh for each test,
// and forgotten after it.
#pragma once

#include <gtest/gtest.h>

#include "data/register_club_types.h"
#include "tv/objects/register_objects.h"
#include "tv/objects/stream.h"

class ClubTypesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStreamRegistry();
    RegisterClubTypes();
    RegisterObjects();
  }
  void TearDown() override { ResetStreamRegistry(); }
};
