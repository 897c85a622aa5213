// Ion entry: adding an ion to the ion list, or changing the focused one,
// through the ion dialog of ED.REZ. The name list that the list editor shows
// and the ion list change together, so the same index names the same ion in
// both.
#pragma once

#include <cstdint>
#include <string_view>

#include "data/ion_collection.h"

class TListBox;

/// The number of ions at which adding stops (cmAddIon is disabled).
constexpr int MaxIons = 60;

/// The ion dialog's transfer record, byte for byte: the name (a length byte
/// and 12 characters), the symbol (a length byte and 7), the valence (16
/// bits, low byte first) and the check box word (1 for a ticked box).
struct TIonDataRec {
  uint8_t Name[13] = {};
  uint8_t Symbol[8] = {};
  uint8_t Valence[2] = {};
  uint8_t Flag[2] = {};

  /// A record holding `name` and `symbol` cut to 12 and 7 characters.
  static TIonDataRec From(std::string_view name, std::string_view symbol, int16_t valence,
                          bool flag);
  std::string_view NameText() const;
  std::string_view SymbolText() const;
  int16_t ValenceValue() const;
  uint16_t FlagWord() const;
};
static_assert(sizeof(TIonDataRec) == 25, "the record has no gaps");

/// Runs the ion dialog for a new ion (`adding`) or for the ion at
/// ListData.Selection, then changes `listBox`'s list (the ion names) and
/// `ions` together and focuses the ion entered. Nothing changes when the
/// dialog is cancelled, when the entry lacks a name or a symbol or its
/// valence is not 1 to 4 (an information box says so), when an added name is
/// already in the list (that ion is focused), when an ion is renamed onto
/// another ion's name, or when the lists cannot grow (each told in a box). An
/// add that brings the list to MaxIons disables cmAddIon. Editing does
/// nothing on an empty list; a missing ion dialog is reported.
void EditIon(TListBox& listBox, TIonCollection& ions, bool adding);
