// The colours of every kind of view, by role. Two palettes exist: the classic
// colour one and a monochrome one (normal, bright, reverse video) that the
// application picks when the screen has no colours.
#pragma once

#include <cstdint>

enum class TColor : uint8_t {
  DesktopBackground,  // light-grey shade pattern on blue

  MenuNormal,          // black on grey
  MenuHotKey,          // red on grey
  MenuSelected,        // black on green
  MenuSelectedHotKey,  // red on green
  MenuDisabled,        // dark grey on grey
  MenuSelectedDisabled,

  StatusNormal,
  StatusHotKey,
  StatusSelected,
  StatusSelectedHotKey,
  StatusDisabled,

  DialogFramePassive,  // frame of an inactive dialog
  DialogFrameActive,   // white double line on grey
  DialogFrameIcon,     // the close icon
  DialogInterior,      // black on grey
  DialogScrollBar,     // the page area and arrows of a dialog's scroll bar

  StaticText,
  LabelNormal,
  LabelSelected,
  LabelHotKey,

  ButtonNormal,    // black on green
  ButtonDefault,   // bright cyan on green
  ButtonSelected,  // white on green (focused)
  ButtonDisabled,  // dark grey on green
  ButtonHotKey,    // yellow on green
  ButtonShadow,    // black on grey: the shadow's half blocks

  ClusterNormal,
  ClusterSelected,
  ClusterHotKey,
  ClusterDisabled,

  InputNormal,     // white on blue
  InputSelected,   // white on blue, focused
  InputSelection,  // black on cyan: the selected text
  InputArrow,      // green on blue: more text left or right

  HistoryArrow,
  HistorySides,

  ListNormal,    // black on cyan
  ListFocused,   // white on green: the focus bar while the list has the focus
  ListSelected,  // the focus bar while the list does not have the focus
  ListDivider,

  InfoPane,  // the file dialog's directory line

  WindowFramePassive,
  WindowFrameActive,
  WindowFrameIcon,
  WindowInterior,
  ScrollBarPage,
  ScrollBarControls,

  Count_
};

/// The attribute byte of a role in the palette in use.
uint8_t GetColor(TColor role);

/// Picks the palette: colour when true, monochrome when false.
void UseColorPalette(bool colors);
bool UsingColorPalette();

/// Shadows darken what lies under them to this attribute.
constexpr uint8_t kShadowAttr = 0x08;
