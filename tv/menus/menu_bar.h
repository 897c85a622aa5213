// TMenuBar: the menu bar along the top row. It sees keys before the focused
// view: F10 opens it, Alt and an item's hot key open that item's menu, and
// every item's shortcut key (F2, Alt-X) chooses the item while the menu is
// closed. A click on a title opens its menu. While the menu is open the bar
// runs it modally (see TMenuSession); a chosen item's command is then put
// into the event queue.
//
//   auto bar = std::make_unique<TMenuBar>(TRect(0, 0, 80, 1), NewMenu(
//       NewSubMenu("~F~ile", NewMenu(NewItem("E~x~it", "Alt-X", kbAltX, cmQuit)))));
#pragma once

#include <string>

#include "tv/menus/menu_view.h"

class TMenuSession;
class TDrawBuffer;

class TMenuBar : public TMenuView {
 public:
  TMenuBar(const TRect& bounds, std::unique_ptr<TMenu> menu);
  explicit TMenuBar(TStream& stream);
  void Store(TStream& stream) const override;

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  int ItemAt(TPoint local) const override;
  TPoint SubMenuOrigin(int index) const override;

  /// The column where the title of item `index` starts, and its width
  /// (the text and a blank on each side).
  int ItemColumn(int index) const;
  int ItemWidth(int index) const;

  /// Opens the menu with item `index` highlighted (and its box dropped down
  /// when `dropDown`) and runs it until an item is chosen or the menu is
  /// closed; `mouseHeld` when a mouse button that opened it is still down.
  /// Returns the chosen command, which has been put into the event queue,
  /// or 0.
  uint16_t RunMenu(int index, bool dropDown, bool mouseHeld = false);

  /// While the menu runs, the bar or the open box whose highlighted item
  /// holds the cursor (which follows the highlight, for screen readers);
  /// null otherwise.
  TMenuView* CursorView() const;

  /// A text (CP437) shown at the right end of the bar, after the titles:
  /// what the program works on, say. When the titles leave too little room
  /// its start gives way to "...", so that its end stays in view.
  void SetNote(std::string note);
  const std::string& Note() const { return note_; }

 private:
  void DrawNote(TDrawBuffer& buffer, int titlesEnd) const;

  TMenuSession* session_ = nullptr;
  std::string note_;
};
