// TMenuItem and TMenu: the definition of a menu tree, as the menu bar and its
// pull-down boxes show it, with builders for writing menus readably in code
// and the stream format of a whole tree.
//
//   NewMenu(NewSubMenu("~F~ile", NewMenu(
//               NewItem("~O~pen...", "F3", kbF3, cmOpen),
//               NewLine(),
//               NewItem("E~x~it", "Alt-X", kbAltX, cmQuit))),
//           NewSubMenu("~H~elp", NewMenu(NewItem("~A~bout", cmAbout))));
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tv/objects/stream.h"

struct TMenu;

/// One line of a menu: a command item, an item that opens a sub-menu, or a
/// separator line (no name).
struct TMenuItem {
  /// The text shown, with its hot key marked: "~F~ile". Empty for a separator.
  std::string Name;
  /// The command sent when the item is chosen (0 for a sub-menu item).
  uint16_t Command = 0;
  /// A key that chooses the item even while the menu is closed (kbF2), or kbNoKey.
  uint16_t KeyCode = 0;
  /// The shortcut as shown at the right of the item ("F2", "Alt-X").
  std::string Param;
  uint16_t HelpCtx = 0;
  /// The menu this item opens, or none for a command item.
  std::unique_ptr<TMenu> SubMenu;

  bool IsSeparator() const { return Name.empty(); }
  /// A sub-menu can always be opened; a command item only while its command
  /// is enabled.
  bool Enabled() const;
  /// The hot key of the name, upper case, or 0.
  char HotKeyChar() const;
};

struct TMenu {
  std::vector<TMenuItem> Items;
  /// The item highlighted when the menu opens.
  int Default = 0;
};

// ---- builders ---------------------------------------------------------------

/// A command item with a shortcut key and its text.
TMenuItem NewItem(std::string_view name, std::string_view param, uint16_t keyCode, uint16_t command,
                  uint16_t helpCtx = 0);
/// A command item without a shortcut.
TMenuItem NewItem(std::string_view name, uint16_t command, uint16_t helpCtx = 0);
/// An item that opens `subMenu`.
TMenuItem NewSubMenu(std::string_view name, std::unique_ptr<TMenu> subMenu, uint16_t helpCtx = 0);
/// A separator line.
TMenuItem NewLine();

/// A menu of the given items, in order.
template <class... TItems>
std::unique_ptr<TMenu> NewMenu(TItems&&... items) {
  auto menu = std::make_unique<TMenu>();
  menu->Items.reserve(sizeof...(items));
  (menu->Items.push_back(std::forward<TItems>(items)), ...);
  return menu;
}

// ---- searching --------------------------------------------------------------

/// The index of the first item of `menu` (not a separator) whose hot key is
/// `letter` (either case), or -1.
int FindHotKey(const TMenu& menu, char letter);
/// The item anywhere in the tree whose shortcut key is `keyCode`, or nullptr.
const TMenuItem* FindShortcut(const TMenu& menu, uint16_t keyCode);

// ---- streams ----------------------------------------------------------------

/// Trees deeper than this, or menus longer than kMaxMenuItems, are not ones
/// we wrote; a stream that holds them is refused.
constexpr int kMaxMenuDepth = 8;
constexpr int kMaxMenuItems = 255;

/// Writes the tree: the item count, the default item, then each item with its
/// texts, command, key, help context and sub-menu.
void StoreMenu(TStream& stream, const TMenu& menu);
/// Reads a tree written by StoreMenu. On damage (a count or a depth out of
/// bounds) the stream gets stReadError and the menu holds what was read so far.
std::unique_ptr<TMenu> LoadMenu(TStream& stream);
