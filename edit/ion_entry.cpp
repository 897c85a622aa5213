// Ion entry: the ion dialog's record, its checks, and the paired change of
// the name list and the ion list.
#include "edit/ion_entry.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "edit/commands.h"
#include "edit/list_rec.h"
#include "edit/res_file.h"
#include "tv/app/program.h"
#include "tv/controls/list_box.h"
#include "tv/dialogs/message_box.h"
#include "tv/views/command_set.h"
#include "tv/views/commands.h"
#include "tv/views/dialog.h"

namespace {

constexpr size_t kNameLength = 12;
constexpr size_t kSymbolLength = 7;

void PutText(uint8_t* field, std::string_view text, size_t maxLength) {
  const size_t length = std::min(text.size(), maxLength);
  field[0] = static_cast<uint8_t>(length);
  std::memcpy(field + 1, text.data(), length);
}

std::string_view TextOf(const uint8_t* field, size_t maxLength) {
  return {reinterpret_cast<const char*>(field + 1), std::min<size_t>(field[0], maxLength)};
}

// Runs the ion dialog on `record`; true when the user confirmed it with Ok,
// and `record` then holds what was entered.
bool RunIonDialog(TIonDataRec& record) {
  std::unique_ptr<TDialog> dialog = LoadResource<TDialog>(kIonDataDialogKey);
  if (!dialog) {
    ReportMissingResource(kIonDataDialogKey);
    return false;
  }
  // A dialog that transfers more than the record still gets a buffer of its
  // size, so it never reads or writes beyond it.
  std::vector<uint8_t> buffer(std::max(dialog->DataSize(), sizeof record), 0);
  std::memcpy(buffer.data(), &record, sizeof record);
  dialog->SetData(buffer.data());
  dialog->SelectNext(false);
  if (Desktop->ExecView(dialog.get()) != cmOK) return false;
  dialog->GetData(buffer.data());
  std::memcpy(&record, buffer.data(), sizeof record);
  return true;
}

bool IsComplete(const TIonDataRec& record) {
  const int16_t valence = record.ValenceValue();
  return !record.NameText().empty() && !record.SymbolText().empty() && valence >= 1 && valence <= 4;
}

}  // namespace

TIonDataRec TIonDataRec::From(std::string_view name, std::string_view symbol, int16_t valence,
                              bool flag) {
  TIonDataRec record;
  PutText(record.Name, name, kNameLength);
  PutText(record.Symbol, symbol, kSymbolLength);
  const auto bits = static_cast<uint16_t>(valence);
  record.Valence[0] = static_cast<uint8_t>(bits & 0xFF);
  record.Valence[1] = static_cast<uint8_t>(bits >> 8);
  record.Flag[0] = flag ? 1 : 0;
  return record;
}

std::string_view TIonDataRec::NameText() const {
  return TextOf(Name, kNameLength);
}

std::string_view TIonDataRec::SymbolText() const {
  return TextOf(Symbol, kSymbolLength);
}

int16_t TIonDataRec::ValenceValue() const {
  return static_cast<int16_t>(static_cast<uint16_t>(Valence[0] | (Valence[1] << 8)));
}

uint16_t TIonDataRec::FlagWord() const {
  return static_cast<uint16_t>(Flag[0] | (Flag[1] << 8));
}

void EditIon(TListBox& listBox, TIonCollection& ions, bool adding) {
  TStringCollection* names = listBox.List();
  if (names == nullptr) return;
  assert(names->Count() == ions.Count());
  const int selection = ListData.Selection;
  const TIon* current = nullptr;
  if (!adding) {
    if (selection < 0 || selection >= names->Count() || selection >= ions.Count()) return;
    current = ions.At(selection);
  }

  TIonDataRec record;
  if (current != nullptr) {
    record = TIonDataRec::From(StrOf(current->Name.get()), StrOf(current->Symbol.get()),
                               current->Valence, current->Flag != 0);
  }
  if (!RunIonDialog(record)) return;
  if (!IsComplete(record)) {
    MessageBox("The valence is invalid or your Ion is not complete and it will not be saved.",
               mfInformation | mfOKButton);
    return;
  }

  const std::string name(record.NameText());
  int present = 0;
  const bool nameTaken = names->Search(name, present);
  if (adding && nameTaken) {
    // The ion is already there: nothing is added, whatever the lists admit,
    // so that the two lists keep the same items.
    listBox.FocusItem(present);
    return;
  }
  if (!adding && nameTaken && name != StrOf(names->At(selection))) {
    // Renaming onto another ion would drop the one being edited.
    MessageBox("An ion named \"" + name + "\" is already in the list.", mfInformation | mfOKButton);
    return;
  }
  if (adding && (!names->CanTakeOne() || !ions.CanTakeOne())) {
    MessageBox("The list is full.", mfInformation | mfOKButton);
    return;
  }

  if (!adding) {
    names->AtDelete(selection);
    ions.AtDelete(selection);
  }
  // Both lists order by the same rule and hold the same names, so the name
  // and the ion land at the same index.
  const TInsertResult namePlace = names->Insert(NewStr(name));
  const TInsertResult ionPlace = ions.Insert(std::make_unique<TIon>(
      name, record.SymbolText(), record.ValenceValue(), record.FlagWord() == 1));
  assert(namePlace.Added() && ionPlace.Added() && namePlace.Index == ionPlace.Index);
  (void)ionPlace;
  listBox.FocusItem(namePlace.Index);
  if (adding && names->Count() == MaxIons) DisableCommand(cmAddIon);
}
