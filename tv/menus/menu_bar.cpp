// The menu bar: its titles, the keys it answers while closed, and opening
// its menus.
#include "tv/menus/menu_bar.h"

#include "tv/menus/menu_session.h"

TMenuBar::TMenuBar(const TRect& bounds, std::unique_ptr<TMenu> menu)
    : TMenuView(bounds, std::move(menu)) {
  GrowMode = gfGrowHiX;
  Options |= ofPreProcess;
}

TMenuBar::TMenuBar(TStream& stream) : TMenuView(stream) {}

void TMenuBar::Store(TStream& stream) const {
  TMenuView::Store(stream);
}

// Adds up the widths of the items before `index`, starting from column 1. With the titles "~F~ile"
// and "~H~elp" the first starts at 1 and, being 4 + 2 wide, puts the second at 7. An index past
// the end gives the column after the last title.
int TMenuBar::ItemColumn(int index) const {
  int x = 1;
  for (int i = 0; i < index && i < static_cast<int>(Menu->Items.size()); ++i) x += ItemWidth(i);
  return x;
}

int TMenuBar::ItemWidth(int index) const {
  if (index < 0 || index >= static_cast<int>(Menu->Items.size())) return 0;
  const TMenuItem& item = Menu->Items[static_cast<size_t>(index)];
  return item.IsSeparator() ? 0 : CStrLen(item.Name) + 2;
}

void TMenuBar::Draw() {
  TDrawBuffer buffer;
  buffer.MoveChar(0, ' ', GetColor(TColor::MenuNormal), Size.x);
  int x = 1;
  for (int i = 0; i < static_cast<int>(Menu->Items.size()); ++i) {
    const int width = ItemWidth(i);
    // A separator takes no columns on the bar, so it can be neither seen nor clicked.
    if (width == 0) continue;
    // A title that does not fit whole is left out (on a narrow screen).
    if (x + width > Size.x) break;
    const TMenuItem& item = Menu->Items[static_cast<size_t>(i)];
    const TItemColors colors = ItemColors(item, i == Current);
    // The cursor sits on the title's first character, past the leading blank.
    if (i == Current) SetCursor(x + 1, 0);
    buffer.MoveChar(x, ' ', colors.text, width);
    buffer.MoveCStr(x + 1, item.Name, colors.text, colors.hotKey);
    x += width;
  }
  DrawNote(buffer, x);
  WriteLine(0, 0, Size.x, 1, buffer);
}

void TMenuBar::SetNote(std::string note) {
  note_ = std::move(note);
  DrawView();
}

void TMenuBar::DrawNote(TDrawBuffer& buffer, int titlesEnd) const {
  // A blank after the titles and one at the right end.
  constexpr std::string_view kCut = "...";
  // On an 80-column bar with titles ending at 13, room is 65 and the text may fill columns 14 to
  // 78.
  const int room = Size.x - titlesEnd - 2;
  if (note_.empty() || room <= static_cast<int>(kCut.size())) return;
  std::string shown = note_;
  // A note of 70 characters in a room of 65 loses its first 8: the 62 left and the three dots fill
  // the room exactly. The check above keeps room greater than the dots, so the start passed to
  // substr stays inside the text.
  if (static_cast<int>(shown.size()) > room)
    shown =
        std::string(kCut) + shown.substr(shown.size() - static_cast<size_t>(room) + kCut.size());
  buffer.MoveStr(Size.x - 1 - static_cast<int>(shown.size()), shown, GetColor(TColor::MenuNormal));
}

// Walks the titles with the same widths and the same stop as Draw, so a title left out there
// cannot be hit. Change both together.
int TMenuBar::ItemAt(TPoint local) const {
  if (local.y != 0) return -1;
  int x = 1;
  for (int i = 0; i < static_cast<int>(Menu->Items.size()); ++i) {
    const int width = ItemWidth(i);
    if (x + width > Size.x) break;
    if (width > 0 && local.x >= x && local.x < x + width) return i;
    x += width;
  }
  return -1;
}

TPoint TMenuBar::SubMenuOrigin(int index) const {
  return {Origin.x + ItemColumn(index), Origin.y + 1};
}

TMenuView* TMenuBar::CursorView() const {
  return session_ != nullptr ? &session_->Deepest() : nullptr;
}

uint16_t TMenuBar::RunMenu(int index, bool dropDown, bool mouseHeld) {
  uint16_t command = 0;
  {
    // The inner block destroys the session, which closes its boxes and clears the highlight,
    // before the command is queued. session_ is reset first, so CursorView never reaches a session
    // being destroyed.
    TMenuSession session(*this);
    session_ = &session;
    command = session.Run(index, dropDown, mouseHeld);
    session_ = nullptr;
  }
  if (command != 0) PutEvent(TEvent::Command(command));
  return command;
}

void TMenuBar::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.what == evKeyDown) {
    const uint16_t key = event.keyDown.keyCode;
    if (key == kbF10) {
      ClearEvent(event);
      RunMenu(0, false);
      return;
    }
    if (const char alt = GetAltChar(key)) {
      const int index = FindHotKey(*Menu, alt);
      if (index >= 0) {
        // The key is used up even when the item is dim; a dim item's shortcut key, below, is
        // passed on instead.
        ClearEvent(event);
        const TMenuItem& item = Menu->Items[static_cast<size_t>(index)];
        if (item.SubMenu) {
          RunMenu(index, true);
        } else if (item.Enabled()) {
          PutEvent(TEvent::Command(item.Command));
        }
        return;
      }
    }
    // A shortcut works while the menu is closed, if its command is enabled;
    // otherwise the key goes on to whoever else wants it.
    const TMenuItem* item = FindShortcut(*Menu, key);
    if (item != nullptr && item->Enabled()) {
      ClearEvent(event);
      PutEvent(TEvent::Command(item->Command));
    }
  } else if (event.what == evMouseDown && MouseInView(event.mouse.where)) {
    // The position must be read before ClearEvent. A click beside the titles is consumed too, but
    // opens nothing.
    const int index = ItemAt(MakeLocal(event.mouse.where));
    ClearEvent(event);
    if (index >= 0) RunMenu(index, true, true);
  } else if (event.what == evCommand && event.message.command == cmMenu) {
    ClearEvent(event);
    RunMenu(0, false);
  }
}
