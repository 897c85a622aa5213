// The framework's command numbers. Applications use numbers from 30 up
// (broadcasts of the framework lie between 50 and 60).
#pragma once

#include <cstdint>

enum : uint16_t {
  cmValid = 0,
  cmQuit = 1,
  cmError = 2,
  cmMenu = 3,
  cmClose = 4,
  cmZoom = 5,
  cmResize = 6,
  cmNext = 7,
  cmPrev = 8,
  cmHelp = 9,
  cmOK = 10,
  cmCancel = 11,
  cmYes = 12,
  cmNo = 13,
  cmDefault = 14,

  // Broadcasts.
  cmReceivedFocus = 50,
  cmReleasedFocus = 51,
  cmCommandSetChanged = 52,
  cmScrollBarChanged = 53,
  cmScrollBarClicked = 54,
  cmSelectWindowNum = 55,
  cmListItemSelected = 56,
  cmRecordHistory = 57,
  // cmScreenResized = 58 (tv/platform/driver.h)
  cmGrabDefault = 61,
  cmReleaseDefault = 62,
  cmFileFocused = 63,
  cmFileDoubleClicked = 64,
};
