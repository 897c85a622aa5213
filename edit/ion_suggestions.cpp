// The list of known ions of the ion dialog.
#include "edit/ion_suggestions.h"

#include <algorithm>

#include "edit/commands.h"
#include "edit/ion_columns.h"
#include "tv/controls/cluster.h"
#include "tv/controls/input_line.h"
#include "tv/objects/stream.h"
#include "tv/platform/keys.h"
#include "tv/platform/translation.h"
#include "tv/views/group.h"
#include "tv/views/palette.h"

namespace {

std::string Padded(std::string_view text, size_t width) {
  std::string padded(text);
  padded.resize(std::max(width, text.size()), ' ');
  return padded;
}

}  // namespace

TIonSuggestions::TIonSuggestions(const TRect& bounds, TScrollBar* vScrollBar, TInputLine* nameLine,
                                 TInputLine* symbolLine, TInputLine* valenceLine, TCluster* signBox)
    : TListViewer(bounds, 1, nullptr, vScrollBar),
      NameLine(nameLine),
      SymbolLine(symbolLine),
      ValenceLine(valenceLine),
      SignBox(signBox) {
  // Down in the name field comes here after the field has left it.
  Options |= ofPostProcess;
  Options &= static_cast<uint16_t>(~ofSelectable);
  EventMask |= evBroadcast;
}

TIonSuggestions::TIonSuggestions(TStream& stream) : TListViewer(stream) {
  TGroup::GetSubViewPtr(stream, *this, NameLine);
  TGroup::GetSubViewPtr(stream, *this, SymbolLine);
  TGroup::GetSubViewPtr(stream, *this, ValenceLine);
  TGroup::GetSubViewPtr(stream, *this, SignBox);
  // Whatever was stored, the list starts empty and out of Tab order.
  Options &= static_cast<uint16_t>(~ofSelectable);
  SetRange(0);
}

void TIonSuggestions::Store(TStream& stream) const {
  TListViewer::Store(stream);
  for (const TView* link :
       {static_cast<const TView*>(NameLine), static_cast<const TView*>(SymbolLine),
        static_cast<const TView*>(ValenceLine), static_cast<const TView*>(SignBox)}) {
    if (Owner != nullptr) {
      Owner->PutSubViewPtr(stream, link);
    } else {
      stream.WriteU16(0);
    }
  }
}

void TIonSuggestions::Draw() {
  TListViewer::Draw();
  if (Range > 0 || Size.y <= 0) return;
  // In place of the plain list's "<empty>": what the list is waiting for.
  const bool followed = NameLine == nullptr || NameLine->Data == followed_;
  std::string hint;
  if (followed) {
    hint = followed_.find_first_not_of(' ') == std::string::npos ? Tr("Type a name")
                                                                 : Tr("None known");
  }
  WriteStr(1, 0, Padded(hint, static_cast<size_t>(std::max(0, Size.x - 2))),
           GetColor(TColor::ListNormal));
}

std::string TIonSuggestions::GetText(int item, int maxLen) {
  if (item < 0 || item >= static_cast<int>(matches_.size()) || maxLen <= 0) return {};
  const TReferenceMatch& match = matches_[static_cast<size_t>(item)];
  std::string text = Padded(match.Name, kIonNameColumns) + " " +
                     Padded(match.Ion->Symbol, kIonSymbolColumns) + " " +
                     ChargeText(match.Ion->Valence, match.Ion->Positive);
  text.resize(std::min(text.size(), static_cast<size_t>(maxLen)));
  return text;
}

void TIonSuggestions::Follow(std::string_view name) {
  followed_ = name;
  // The spaces around a name are dropped when it is stored, so they do not
  // hide the ions it names either.
  const size_t start = name.find_first_not_of(' ');
  const std::string_view trimmed = start == std::string_view::npos
                                       ? std::string_view()
                                       : name.substr(start, name.find_last_not_of(' ') - start + 1);
  matches_ = MatchReferenceIons(trimmed);
  if (matches_.empty()) {
    Options &= static_cast<uint16_t>(~ofSelectable);
  } else {
    Options |= ofSelectable;
  }
  SetRange(static_cast<int>(matches_.size()));
  FocusItemNum(0);
  DrawView();
}

void TIonSuggestions::FollowNameLine() {
  if (NameLine != nullptr) Follow(NameLine->Data);
}

void TIonSuggestions::SelectItem(int item) {
  if (item < 0 || item >= static_cast<int>(matches_.size())) return;
  // A copy: following the new name replaces the matches.
  const TReferenceMatch match = matches_[static_cast<size_t>(item)];
  if (SymbolLine != nullptr) SymbolLine->SetText(match.Ion->Symbol);
  if (ValenceLine != nullptr) ValenceLine->SetText(std::to_string(match.Ion->Valence));
  if (SignBox != nullptr) {
    SignBox->Value = match.Ion->Positive ? 1 : 0;
    SignBox->DrawView();
  }
  if (NameLine != nullptr) {
    NameLine->SetText(match.Name);
    Follow(NameLine->Data);
    ReturnToName();
  }
}

void TIonSuggestions::ReturnToName() {
  NameLine->Select();
  // The cursor goes after the name with nothing selected, so that typing
  // goes on where it stopped. The name itself does not change.
  TEvent end = TEvent::Key(kbEnd);
  NameLine->HandleEvent(end);
}

bool TIonSuggestions::HandleNameLineKey(const TEvent& event) {
  if (NameLine == nullptr || !NameLine->GetState(sfFocused)) return false;
  if (event.keyDown.keyCode != kbDown || matches_.empty()) return false;
  Select();
  FocusItemNum(0);
  return true;
}

bool TIonSuggestions::HandleOwnKey(const TEvent& event) {
  const uint16_t key = event.keyDown.keyCode;
  if (key == kbEnter) {
    SelectItem(Focused);
    return true;
  }
  if (key == kbUp && Focused == 0 && NameLine != nullptr) {
    ReturnToName();
    return true;
  }
  return false;
}

void TIonSuggestions::HandleEvent(TEvent& event) {
  if (event.what == evBroadcast && event.message.command == cmIonNameChanged &&
      NameLine != nullptr && event.message.infoPtr == NameLine) {
    Follow(NameLine->Data);
    return;
  }
  if (event.what == evKeyDown && !GetState(sfFocused)) {
    // Keys another control left reach the list too; only Down from the
    // name field is meant for it.
    if (HandleNameLineKey(event)) ClearEvent(event);
    return;
  }
  if (event.what == evKeyDown && HandleOwnKey(event)) {
    ClearEvent(event);
    return;
  }
  TListViewer::HandleEvent(event);
}

void RegisterIonSuggestions() {
  RegisterType(StreamRecOf<TIonSuggestions>(kIonSuggestionsType));
}
