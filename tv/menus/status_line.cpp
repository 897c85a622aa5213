// The status line: its items, their keys and clicks, and its stream record.
#include "tv/menus/status_line.h"

#include <algorithm>

#include "tv/platform/keys.h"
#include "tv/platform/translation.h"
#include "tv/views/group.h"

// Turns the current help context into one definition, and that definition into the row of items
// the line has room for. Drawing, hit testing and the hint's width all go through ShownItems, so
// they agree on which items stand where; the choice is worked out afresh at each call. A note
// outranks Hint and pushes items off the line, while Hint only takes what they leave. HandleEvent
// first lets the event end a note, then rewrites a matching key or click into a command event.
TStatusLine::TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs)
    : TView(bounds), Defs(std::move(defs)) {
  // Both horizontal edges follow the owner's bottom and the right edge its width, so the line
  // stays one row high at the bottom after a resize.
  GrowMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
}

TStatusLine::TStatusLine(TStream& stream) : TView(stream) {
  const uint16_t defCount = stream.ReadU16();
  // The count is checked before it drives the loop, so a damaged record cannot ask for thousands
  // of definitions.
  if (defCount > kMaxDefs) {
    stream.Error(stReadError, 0);
    return;
  }
  for (uint16_t d = 0; d < defCount && stream.Status == stOk; ++d) {
    TStatusDef def;
    def.Min = stream.ReadU16();
    def.Max = stream.ReadU16();
    const uint16_t itemCount = stream.ReadU16();
    if (itemCount > kMaxItems) {
      stream.Error(stReadError, 0);
      return;
    }
    for (uint16_t i = 0; i < itemCount && stream.Status == stOk; ++i) {
      TStatusItem item;
      item.Text = TrShown(StrOf(stream.ReadStr().get()));
      item.KeyCode = stream.ReadU16();
      item.Command = stream.ReadU16();
      def.Items.push_back(std::move(item));
    }
    // A definition cut short by a stream error is dropped whole; those read before it stay.
    if (stream.Status == stOk) Defs.push_back(std::move(def));
  }
}

// The order and widths of the fields must match what the stream constructor reads.
void TStatusLine::Store(TStream& stream) const {
  TView::Store(stream);
  stream.WriteU16(static_cast<uint16_t>(Defs.size()));
  for (const TStatusDef& def : Defs) {
    stream.WriteU16(def.Min);
    stream.WriteU16(def.Max);
    stream.WriteU16(static_cast<uint16_t>(def.Items.size()));
    for (const TStatusItem& item : def.Items) {
      stream.WriteStr(item.Text);
      stream.WriteU16(item.KeyCode);
      stream.WriteU16(item.Command);
    }
  }
}

uint16_t TStatusLine::HelpContext() const {
  // Down the chain of current views from the innermost modal view; the
  // deepest one that names a context decides.
  const TView* view = TopViewSlot();
  if (view == nullptr) view = Owner;
  uint16_t context = 0;
  while (view != nullptr) {
    // A context of 0 means none, so it does not hide one found further up: a dialog with 5 holding
    // a focused line with 0 gives 5, and with 12 gives 12.
    if (view->HelpCtx != 0) context = view->HelpCtx;
    const auto* group = dynamic_cast<const TGroup*>(view);
    view = group != nullptr ? group->Current : nullptr;
  }
  return context;
}

const TStatusDef* TStatusLine::CurrentDef() const {
  const uint16_t context = HelpContext();
  // The first range that fits wins, so a narrow one must stand before a wide one: for context 15,
  // {10, 20} is found only if {0, 0xFFFF} comes after it.
  for (const TStatusDef& def : Defs) {
    if (def.Min <= context && context <= def.Max) return &def;
  }
  return nullptr;
}

bool TStatusLine::Shows(const TStatusItem& item) const {
  if (item.Text.empty()) return false;
  return CommandEnabled(item.Command) || (Hint.empty() && note_.empty());
}

int TStatusLine::ItemWidth(const TStatusItem& item) {
  // The tildes take no column: "~F1~ Help" is 7 wide, and 9 with a blank either side.
  return CStrLen(item.Text) + 2;
}

std::vector<size_t> TStatusLine::ShownItems() const {
  std::vector<size_t> shown;
  const TStatusDef* def = CurrentDef();
  if (def == nullptr) return shown;
  int x = 0;
  for (size_t i = 0; i < def->Items.size(); ++i) {
    if (!Shows(def->Items[i])) continue;
    const int width = ItemWidth(def->Items[i]);
    // The first item that does not fit ends the row, even if a later one is narrower: widths 9, 12
    // and 5 on 20 columns show only the first.
    if (x + width > Size.x) break;
    shown.push_back(i);
    x += width;
  }
  // A note is shown whole, a blank either side: the items make way for it,
  // the last first. Their keys still work.
  const int noteWidth = static_cast<int>(note_.size()) + 2;
  // With items of 9 and 14 on 80 columns, a note of 60 needs 62: 23 + 62 is too wide, so the last
  // item goes and 9 + 62 fits.
  while (!note_.empty() && !shown.empty() && x + noteWidth > Size.x) {
    x -= ItemWidth(def->Items[shown.back()]);
    shown.pop_back();
  }
  return shown;
}

int TStatusLine::ItemsWidth() const {
  const TStatusDef* def = CurrentDef();
  int x = 0;
  // Without a definition ShownItems is empty, so the null `def` is not followed.
  for (const size_t i : ShownItems()) x += ItemWidth(def->Items[i]);
  return x;
}

int TStatusLine::HintRoom() const {
  // A hint needs a blank either side of it.
  return std::max(0, Size.x - ItemsWidth() - 2);
}

void TStatusLine::Draw() {
  TDrawBuffer buffer;
  const uint8_t normal = GetColor(TColor::StatusNormal);
  buffer.MoveChar(0, ' ', normal, Size.x);
  const TStatusDef* def = CurrentDef();
  int x = 0;
  for (const size_t i : ShownItems()) {
    const TStatusItem& item = def->Items[i];
    const int width = ItemWidth(item);
    uint8_t text = normal;
    uint8_t hot = GetColor(TColor::StatusHotKey);
    if (!CommandEnabled(item.Command)) {
      text = hot = GetColor(TColor::StatusDisabled);
    } else if (static_cast<int>(i) == pressed_) {
      text = GetColor(TColor::StatusSelected);
      hot = GetColor(TColor::StatusSelectedHotKey);
    }
    buffer.MoveChar(x, ' ', text, width);
    buffer.MoveCStr(x + 1, item.Text, text, hot);
    x += width;
  }
  const std::string& news = note_.empty() ? Hint : note_;
  // A note that all the items made way for may take the blank at the right
  // end too, so that a sentence as long as the line less one stays whole.
  const int room = note_.empty() ? HintRoom() : std::max(0, Size.x - x - 1);
  if (!news.empty() && room > 0) {
    buffer.MoveStr(x + 1, std::string_view(news).substr(0, static_cast<size_t>(room)), normal);
  }
  WriteLine(0, 0, Size.x, 1, buffer);
}

int TStatusLine::ItemAt(int x) const {
  const TStatusDef* def = CurrentDef();
  if (def == nullptr) return -1;
  int left = 0;
  // The result indexes the definition's Items, not the places on the line, since hidden items are
  // skipped. Ranges are half open: after a first item 9 wide, column 8 is still its own and column
  // 9 belongs to the next.
  for (const size_t i : ShownItems()) {
    const int width = ItemWidth(def->Items[i]);
    if (x >= left && x < left + width) return static_cast<int>(i);
    left += width;
  }
  return -1;
}

void TStatusLine::ShowNote(std::string_view text, TNoteEnd ends) {
  note_ = std::string(text);
  noteEnd_ = ends;
  DrawView();
}

// The event is only looked at, not used up, so the key that ends a note can still give its
// command.
void TStatusLine::EndNoteBy(const TEvent& event) {
  if (note_.empty() || (event.what != evKeyDown && event.what != evMouseDown)) return;
  if (event.what == evKeyDown) {
    const uint16_t key = event.keyDown.keyCode;
    const bool typing = key == kbRefusedChar || (key < 0x100 && event.keyDown.charCode != 0);
    if (noteEnd_ == TNoteEnd::KeyOtherThanTyping && typing) return;
  }
  note_.clear();
  DrawView();
}

void TStatusLine::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  // This comes before the lookup of the definition, so a note ends even when no definition fits,
  // and a click is then matched against the items as they stand without the note.
  EndNoteBy(event);
  const TStatusDef* def = CurrentDef();
  if (def == nullptr) return;
  auto becomeCommand = [&event](uint16_t command) {
    event.what = evCommand;
    event.message.command = command;
    event.message.infoPtr = nullptr;
  };

  if (event.what == evKeyDown) {
    for (const TStatusItem& item : def->Items) {
      // All items are searched, not just the shown ones, so a key works for an item without text
      // or without room. A disabled item is passed over, leaving the key to a later item or to
      // other views.
      if (item.KeyCode != 0 && item.KeyCode == event.keyDown.keyCode &&
          CommandEnabled(item.Command)) {
        becomeCommand(item.Command);
        return;
      }
    }
  } else if (event.what == evMouseDown && MouseInView(event.mouse.where)) {
    // The item under the pointer is highlighted while the button is down; a
    // dim item is never highlighted and never acts.
    auto enabledItemAt = [&](TPoint where) {
      const TPoint local = MakeLocal(where);
      const int index = (local.y == 0) ? ItemAt(local.x) : -1;
      if (index < 0 || !CommandEnabled(def->Items[static_cast<size_t>(index)].Command)) return -1;
      return index;
    };
    pressed_ = enabledItemAt(event.mouse.where);
    // The tracking runs on a copy, so `event` keeps the original press until the outcome is known.
    TEvent follow = event;
    while (MouseEvent(follow, evMouseMove | evMouseAuto))
      pressed_ = enabledItemAt(follow.mouse.where);
    // The place of release decides: pressing one item and letting go over another gives the second
    // one's command, and letting go off the line gives none.
    const int chosen = enabledItemAt(follow.mouse.where);
    pressed_ = -1;
    if (chosen >= 0) {
      becomeCommand(def->Items[static_cast<size_t>(chosen)].Command);
    } else {
      ClearEvent(event);
    }
  }
}
