// The commands of tvdemo, the framework's demonstration program.
#pragma once

#include <cstdint>

enum : uint16_t {
  cmDemoDialog = 100,   // File > Dialog..., F2: the modal demo dialog
  cmSizeSmall = 101,    // Options > Size > Small
  cmSizeLarge = 102,    // Options > Size > Large
  cmLocked = 103,       // Options > Locked: always disabled
  cmGlyphs = 104,       // Options > the item whose text holds control bytes
  cmDemoOpen = 105,     // Dialogs > File dialog..., F3: the file dialog, then the name chosen
  cmDemoComment = 106,  // Dialogs > Input box..., F4: the input box
};
