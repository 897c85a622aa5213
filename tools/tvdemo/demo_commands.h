// The commands of tvdemo, the framework's demonstration program.
#pragma once

#include <cstdint>

enum : uint16_t {
  cmDemoDialog = 100,  // File > Dialog..., F2: the modal demo dialog
  cmSizeSmall = 101,   // Options > Size > Small
  cmSizeLarge = 102,   // Options > Size > Large
  cmLocked = 103,      // Options > Locked: always disabled
  cmGlyphs = 104,      // Options > the item whose text holds control bytes
};
