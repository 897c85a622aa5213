// The head of a list that a description leaves out: the limit and delta a
// new list of the game's file starts with.
#pragma once

#include <cstdint>

struct TListDefaults {
  int16_t Limit;
  int16_t Delta;
};

/// The ion list holds at most 60 ions in the editor.
inline constexpr TListDefaults kIonListDefaults{60, 10};
inline constexpr TListDefaults kCommentListDefaults{20, 5};
