// Ion entry: the ion dialog's record, the loop that brings the dialog back
// after a refused entry, the checks, and the change of the ion list.
#include "edit/ion_entry.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/ion_reference.h"
#include "edit/commands.h"
#include "edit/entry_checks.h"
#include "edit/ion_suggestions.h"
#include "edit/list_rec.h"
#include "edit/narrow_form.h"
#include "edit/res_file.h"
#include "tv/app/program.h"
#include "tv/controls/input_line.h"
#include "tv/controls/list_box.h"
#include "tv/dialogs/message_box.h"
#include "tv/platform/translation.h"
#include "tv/views/command_set.h"
#include "tv/views/commands.h"
#include "tv/views/dialog.h"

namespace {

constexpr size_t kNameLength = 12;
constexpr size_t kSymbolLength = 7;

void PutText(uint8_t* field, std::string_view text, size_t maxLength) {
  const size_t length = std::min(text.size(), maxLength);
  field[0] = static_cast<uint8_t>(length);
  // An empty text (a field of spaces only) may have no data at all.
  if (length > 0) std::memcpy(field + 1, text.data(), length);
}

std::string_view TextOf(const uint8_t* field, size_t maxLength) {
  return {reinterpret_cast<const char*>(field + 1), std::min<size_t>(field[0], maxLength)};
}

// The ion dialog of ED.REZ, filled with `record` and focused on its first
// field as one Tab from its stored current control; nullptr, reported, when
// ED.REZ lacks it.
std::unique_ptr<TDialog> LoadIonDialog(const TIonDataRec& record) {
  std::unique_ptr<TDialog> dialog = LoadResource<TDialog>(kIonDataDialogKey);
  if (!dialog) {
    ReportMissingResource(kIonDataDialogKey);
    return nullptr;
  }
  // A dialog that transfers more than the record still gets a buffer of its
  // size, so it never reads or writes beyond it.
  std::vector<uint8_t> buffer(std::max(dialog->DataSize(), sizeof record), 0);
  std::memcpy(buffer.data(), &record, sizeof record);
  dialog->SetData(buffer.data());
  // An ion being edited, or brought back after a refusal, shows the known
  // ions of its name at once, to compare with.
  for (const auto& view : dialog->SubViews())
    if (auto* known = dynamic_cast<TIonSuggestions*>(view.get())) known->FollowNameLine();
  dialog->SelectNext(false);
  dialog->Arrange = TNarrowForm();
  return dialog;
}

TIonDataRec RecordOf(TDialog& dialog) {
  TIonDataRec record;
  std::vector<uint8_t> buffer(std::max(dialog.DataSize(), sizeof record), 0);
  dialog.GetData(buffer.data());
  std::memcpy(&record, buffer.data(), sizeof record);
  return record;
}

// Focuses the control of `field` (the data controls come in the order of
// the record) with its whole text selected, as Tab leaves it, so that
// typing replaces what was refused.
void FocusField(TDialog& dialog, TIonField field) {
  int remaining = static_cast<int>(field);
  for (const auto& view : dialog.SubViews()) {
    if (view->DataSize() == 0) continue;
    if (remaining-- == 0) {
      view->Select();
      if (auto* line = dynamic_cast<TInputLine*>(view.get())) line->SelectAll(true);
      return;
    }
  }
}

std::optional<TIonField> Refuse(std::string_view text, TIonField field) {
  MessageBox(text, mfInformation | mfOKButton);
  return field;
}

// The refusal of an incomplete entry: the box says what the game needs, and
// the status line which field is at fault, after the box, while that field
// has the focus.
std::optional<TIonField> RefuseIncomplete(std::string_view fault, TIonField field) {
  Refuse(Tr("The valence is invalid or your Ion is not complete and it will not be saved."), field);
  TellOnStatusLine(fault);
  return field;
}

std::optional<TIonField> CheckComplete(const TIonEntry& entry) {
  if (entry.Record.NameText().empty())
    return RefuseIncomplete(Tr("The name is empty."), TIonField::Name);
  if (entry.Record.SymbolText().empty())
    return RefuseIncomplete(Tr("The symbol is empty."), TIonField::Symbol);
  const int16_t valence = entry.Record.ValenceValue();
  if (valence < 1 || valence > 4)
    return RefuseIncomplete(Tr("The valence must be 1 to 4."), TIonField::Valence);
  return std::nullopt;
}

std::optional<TIonField> CheckNameFree(const TIonEntry& entry) {
  const std::string name(entry.Record.NameText());
  const int present = entry.Ions.Find(name);
  if (present < 0) return std::nullopt;
  if (entry.Editing < 0) {
    // The ion that is there gets the focus behind the box.
    if (entry.Shown != nullptr) entry.Shown->FocusItem(present);
    return Refuse(
        FormatText(Tr("An ion named \"%s\" is already in the list; edit it to change it."), {name}),
        TIonField::Name);
  }
  // An ion that keeps its name may have a twin of that name in a stored list.
  if (entry.Ions.NameAt(entry.Editing) == name) return std::nullopt;
  return Refuse(FormatText(Tr("An ion named \"%s\" is already in the list."), {name}),
                TIonField::Name);
}

std::optional<TIonField> CheckRoom(const TIonEntry& entry) {
  if (entry.Editing >= 0 || entry.Ions.CanTakeOne()) return std::nullopt;
  return Refuse(Tr("The list is full."), TIonField::Name);
}

// The name of the ion being edited as it was; "" when adding.
std::string_view NameBefore(const TIonEntry& entry) {
  return entry.Editing >= 0 ? entry.Ions.NameAt(entry.Editing) : std::string_view();
}

// An ion whose name differs from the entry's only in case is most often the
// same ion typed again, so adding it is questioned. An edit is not asked
// about an ion whose name its old name already matched so.
std::optional<TIonField> CheckCaseTwin(const TIonEntry& entry) {
  const std::string_view name = entry.Record.NameText();
  for (int k = 0; k < entry.Ions.Count(); ++k) {
    const std::string_view held = entry.Ions.NameAt(k);
    if (k == entry.Editing || !DifferOnlyInCase(held, name) || SameIonName(held, NameBefore(entry)))
      continue;
    // One answer stands for every such ion.
    if (AddBesideCaseTwin(held, name)) return std::nullopt;
    return TIonField::Name;
  }
  return std::nullopt;
}

// What makes two ions one: the charge they carry, and the ion of the
// reference that their name names.
struct TIonLikeness {
  std::string_view Symbol;
  int Valence = 0;
  bool Positive = false;
  const TReferenceIon* Known = nullptr;
};

TIonLikeness LikenessOf(const TIonDataRec& record) {
  return {record.SymbolText(), record.ValenceValue(), record.FlagWord() == 1,
          FindReferenceIon(record.NameText())};
}

TIonLikeness LikenessOf(const TIon& ion) {
  return {StrOf(ion.Symbol.get()), ion.Valence, ion.Flag != 0,
          FindReferenceIon(StrOf(ion.Name.get()))};
}

bool SameIon(const TIonLikeness& a, const TIonLikeness& b) {
  const bool sameCharge =
      a.Symbol == b.Symbol && a.Valence == b.Valence && a.Positive == b.Positive;
  return sameCharge || (a.Known != nullptr && a.Known == b.Known);
}

// The same ion under another name ("Sulphate" beside "Sulfate", both SO4
// 2-) would come up twice in the game, so it is questioned. Names that
// differ only in case were asked about already; an edit is not asked about
// an ion that it was the same as before.
std::optional<TIonField> CheckSameIon(const TIonEntry& entry) {
  const TIonLikeness typed = LikenessOf(entry.Record);
  const TIon* before = entry.Editing >= 0 ? entry.Ions.At(entry.Editing) : nullptr;
  const std::optional<TIonLikeness> likenessBefore =
      before != nullptr ? std::optional(LikenessOf(*before)) : std::nullopt;
  for (int k = 0; k < entry.Ions.Count(); ++k) {
    const TIon* held = entry.Ions.At(k);
    if (k == entry.Editing || held == nullptr ||
        SameIonName(entry.Ions.NameAt(k), entry.Record.NameText()))
      continue;
    const TIonLikeness heldLikeness = LikenessOf(*held);
    if (!SameIon(typed, heldLikeness)) continue;
    if (likenessBefore && SameIon(*likenessBefore, heldLikeness)) continue;
    const std::string question =
        FormatText(Tr("%s is the same ion as %s (%s, %s), which is in the list. Add it as well?"),
                   {entry.Record.NameText(), entry.Ions.NameAt(k), heldLikeness.Symbol,
                    ChargeText(heldLikeness.Valence, heldLikeness.Positive)});
    // One answer stands for every such ion.
    if (AskWithNoAsDefault(question)) return std::nullopt;
    return TIonField::Name;
  }
  return std::nullopt;
}

bool SameEntry(const TIonDataRec& a, const TIonDataRec& b) {
  return a.NameText() == b.NameText() && a.SymbolText() == b.SymbolText() &&
         a.ValenceValue() == b.ValenceValue() && (a.FlagWord() == 1) == (b.FlagWord() == 1);
}

// The first field in which the entry departs from the known ion.
TIonField FieldDeparting(const TIonDataRec& record, const TReferenceIon& known) {
  if (record.SymbolText() != known.Symbol) return TIonField::Symbol;
  if (record.ValenceValue() != known.Valence) return TIonField::Valence;
  return TIonField::Flag;
}

// A slip in a known ion would teach a whole class a wrong answer, so it is
// questioned; a name the reference does not know is the teacher's own.
std::optional<TIonField> CheckAgreesWithReference(const TIonEntry& entry) {
  const TIonDataRec& record = entry.Record;
  const TReferenceMatch known = FindReferenceName(record.NameText());
  if (known.Ion == nullptr) return std::nullopt;
  const bool positive = record.FlagWord() == 1;
  if (AgreesWithReference(*known.Ion, record.SymbolText(), record.ValenceValue(), positive))
    return std::nullopt;
  if (entry.Declined != nullptr && SameEntry(record, *entry.Declined)) return std::nullopt;
  const std::string question = FormatText(
      known.Ion->Positive ? Tr("%s is usually %s, valence %s, positive. Store it as entered?")
                          : Tr("%s is usually %s, valence %s, negative. Store it as entered?"),
      {known.Name, known.Ion->Symbol, std::to_string(known.Ion->Valence)});
  // No is the default: a reflexive Enter must not store the slip.
  if (MessageBox(question, mfConfirmation | mfYesButton | mfNoButton | mfNoIsDefault) == cmYes)
    return std::nullopt;
  if (entry.Declined != nullptr) *entry.Declined = record;
  return FieldDeparting(record, *known.Ion);
}

// The checks before an entry is stored, in the order they run; a further
// check goes here. The questions come last: they are asked only of an entry
// that can be stored.
using TIonCheck = std::optional<TIonField> (*)(const TIonEntry&);
constexpr TIonCheck kIonChecks[] = {CheckComplete, CheckNameFree, CheckRoom,
                                    CheckCaseTwin, CheckSameIon,  CheckAgreesWithReference};

// The entry as it is stored: the name and the symbol without spaces around
// them. The texts that lost spaces are added to `trimmed` as typed.
TIonDataRec WithoutSpaces(const TIonDataRec& typed, std::vector<std::string>& trimmed) {
  TIonDataRec record = typed;
  const struct {
    uint8_t* field;
    std::string_view text;
    size_t length;
  } texts[] = {{record.Name, typed.NameText(), kNameLength},
               {record.Symbol, typed.SymbolText(), kSymbolLength}};
  for (const auto& text : texts) {
    const std::string_view kept = WithoutSurroundingSpaces(text.text);
    if (kept.size() == text.text.size()) continue;
    trimmed.emplace_back(text.text);
    PutText(text.field, kept, text.length);
  }
  return record;
}

// Whether storing the entry would leave `ion` as it is, byte for byte: an
// edit that changes nothing is no change to undo.
bool Unchanged(const TIonDataRec& record, const TIon* ion) {
  return ion != nullptr && StrOf(ion->Name.get()) == record.NameText() &&
         StrOf(ion->Symbol.get()) == record.SymbolText() && ion->Valence == record.ValenceValue() &&
         ion->Flag == (record.FlagWord() == 1 ? 1 : 0);
}

// Puts the entry into `ions`: what changed, or nothing when the list did not
// take it (which the checks have ruled out).
TListChange<TIon> Store(const TIonDataRec& record, TIonList& ions, int editing) {
  auto ion = std::make_unique<TIon>(record.NameText(), record.SymbolText(), record.ValenceValue(),
                                    record.FlagWord() == 1);
  TListChange<TIon> change;
  if (editing < 0) {
    const TInsertResult place = ions.Add(std::move(ion));
    if (place.Added()) change.Inserted = place.Index;
    return change;
  }
  TIonReplaceResult result = ions.Replace(editing, std::move(ion));
  if (!result.Place.Added()) return change;
  change.Removed = editing;
  change.Old = std::move(result.Replaced);
  change.Inserted = result.Place.Index;
  return change;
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

std::optional<TIonField> FirstFault(const TIonEntry& entry) {
  for (const TIonCheck check : kIonChecks) {
    if (std::optional<TIonField> field = check(entry)) return field;
  }
  return std::nullopt;
}

TListChange<TIon> EditIon(TListBox& listBox, TIonList& ions, bool adding) {
  const int editing = adding ? -1 : ListData.Selection;
  TIonDataRec record;
  if (adding) {
    // Said before any typing, which could not be stored.
    if (!ions.CanTakeOne()) {
      MessageBox(Tr("The list is full."), mfInformation | mfOKButton);
      return {};
    }
  } else {
    if (editing < 0 || editing >= ions.Count()) return {};
    if (const TIon* current = ions.At(editing)) {
      record = TIonDataRec::From(StrOf(current->Name.get()), StrOf(current->Symbol.get()),
                                 current->Valence, current->Flag != 0);
    }
  }

  std::unique_ptr<TDialog> dialog = LoadIonDialog(record);
  if (!dialog) return {};
  // The same dialog runs again after a refusal, so what was typed is there
  // as it was left.
  const TIonDataRec offered = record;
  TIonDataRec declined;
  std::vector<std::string> trimmed;
  for (;;) {
    if (Desktop->ExecView(dialog.get()) != cmOK) return {};
    const TIonDataRec typed = RecordOf(*dialog);
    trimmed.clear();
    // An ion confirmed as it was offered is left as it is stored.
    record = editing >= 0 && SameEntry(typed, offered) ? typed : WithoutSpaces(typed, trimmed);
    const std::optional<TIonField> fault = FirstFault({record, ions, editing, &listBox, &declined});
    if (!fault) break;
    FocusField(*dialog, *fault);
  }

  if (editing >= 0 && Unchanged(record, ions.At(editing))) return {};
  TListChange<TIon> change = Store(record, ions, editing);
  if (change.Inserted >= 0) listBox.FocusItem(change.Inserted);
  if (adding && ions.Count() == MaxIons) DisableCommand(cmAddIon);
  TellOnStatusLine(SpacesDroppedNote(trimmed));
  return change;
}
