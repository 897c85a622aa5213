// Ion entry: adding an ion to the ion list, or changing the focused one,
// through the ion dialog of ED.REZ, which comes back with what was typed
// until the entry can be stored or is cancelled.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "data/ion_list.h"
#include "edit/list_change.h"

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

/// The fields of the ion dialog, in the order of its record.
enum class TIonField : uint8_t { Name, Symbol, Valence, Flag };

/// What the checks of an entry see: the record as typed, the ions, and the
/// position of the ion being edited (-1 when adding).
struct TIonEntry {
  const TIonDataRec& Record;
  const TIonList& Ions;
  int Editing = -1;
  /// The list box behind the dialog, for a check that points at an ion.
  TListBox* Shown = nullptr;
  /// The entry last sent back to the dialog from the question whether an
  /// ion unlike the known one of its name is meant; it is not asked about
  /// again unless it changes. That check keeps it; nullptr asks every time.
  TIonDataRec* Declined = nullptr;
};

/// The checks an entry passes before it is stored, in order. The first
/// that fails has told the user why and names the field to correct: the
/// ion dialog comes back with what was typed and that field focused.
/// Nothing when every check passes.
std::optional<TIonField> FirstFault(const TIonEntry& entry);

/// Runs the ion dialog for a new ion (`adding`) or for the ion at
/// ListData.Selection, stores the entry in `ions` and focuses it in
/// `listBox`. The name and the symbol are stored without the spaces around
/// them, which the status line then says. An entry without a name or a
/// symbol, with a valence other than 1 to 4, with the name of another ion,
/// or for a list that is full is refused with the reason (the status line
/// names the field at fault), and the dialog comes back as it was typed,
/// with that field focused, until the user enters an ion that can be stored
/// or cancels. An ion whose name differs from another's only in case, or
/// that is another ion of the list under another name (the same symbol,
/// valence and sign, or a name the reference of school ions gives to the
/// same ion), is stored only when the user says so, No being the default;
/// else the dialog comes back. An ion whose name the reference knows, but
/// whose symbol, valence or sign differ, is stored only when the user says
/// so; else the dialog comes back, and the same entry is not asked about
/// twice. Cancel changes nothing. A full list is told before the dialog
/// opens. An ion edited without a change of name stays where it was, and
/// one confirmed as it was offered keeps its stored texts. An add that
/// brings the list to MaxIons disables cmAddIon. Editing does nothing on an
/// empty list; a missing ion dialog is reported. Gives what was changed, to
/// undo.
TListChange<TIon> EditIon(TListBox& listBox, TIonList& ions, bool adding);
