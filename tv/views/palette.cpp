// The two palettes: the classic colours, and monochrome for screens without
// colour, where highlights are reverse video (0x70) and hot keys bright (0x0F).
#include "tv/views/palette.h"

#include <array>
#include <cstddef>

namespace {

constexpr size_t kRoles = static_cast<size_t>(TColor::Count_);

constexpr std::array<uint8_t, kRoles> kColor = {
    0x71,                                // DesktopBackground
    0x70, 0x74, 0x20, 0x24, 0x78, 0x28,  // menus
    0x70, 0x74, 0x20, 0x24, 0x78,        // status line
    0x78, 0x7F, 0x7A, 0x70, 0x31,        // dialog frame, icon, interior, scroll bar
    0x70,                                // StaticText
    0x70, 0x7F, 0x7E,                    // labels
    0x20, 0x2B, 0x2F, 0x28, 0x2E, 0x70,  // buttons
    0x70, 0x7F, 0x7E, 0x78,              // clusters
    0x1F, 0x1F, 0x30, 0x1A,              // input line
    0x20, 0x72,                          // history button (arrow on green, green sides)
    0x30, 0x2F, 0x3E, 0x31,              // list viewer
    0x13,                                // InfoPane
    0x17, 0x1F, 0x1A, 0x1E, 0x13, 0x13,  // windows and their scroll bars
};

constexpr std::array<uint8_t, kRoles> kMono = {
    0x07,                                // DesktopBackground
    0x70, 0x7F, 0x07, 0x0F, 0x78, 0x08,  // menus (disabled items dim)
    0x70, 0x7F, 0x07, 0x0F, 0x78,        // status line
    0x07, 0x0F, 0x0F, 0x07, 0x07,        // dialog frame, icon, interior, scroll bar
    0x07,                                // StaticText
    0x07, 0x0F, 0x0F,                    // labels
    0x70, 0x70, 0x0F, 0x07, 0x7F, 0x07,  // buttons
    0x07, 0x0F, 0x0F, 0x07,              // clusters
    0x0F, 0x0F, 0x70, 0x07,              // input line
    0x70, 0x07,                          // history button
    0x07, 0x70, 0x0F, 0x07,              // list viewer
    0x07,                                // InfoPane
    0x07, 0x0F, 0x0F, 0x07, 0x07, 0x07,  // windows and their scroll bars
};

bool colorPalette = true;

}  // namespace

uint8_t GetColor(TColor role) {
  const auto index = static_cast<size_t>(role);
  return colorPalette ? kColor[index] : kMono[index];
}

void UseColorPalette(bool colors) {
  colorPalette = colors;
}
bool UsingColorPalette() {
  return colorPalette;
}
