// Menu items: builders, searching and the stream format of a menu tree.
#include "tv/menus/menu.h"

#include "tv/platform/translation.h"
#include "tv/views/command_set.h"
#include "tv/views/draw_buffer.h"

// Builds menu items, finds them by hot key letter or key code, and writes and reads whole menu
// trees through a TStream. An item owns its sub-menu, and the shortcut search, storing and loading
// all recurse through these. StoreItems and LoadItems must keep the same fields in the same order,
// because the stream carries no field names.
bool TMenuItem::Enabled() const {
  if (IsSeparator()) return false;
  return SubMenu != nullptr || CommandEnabled(Command);
}

char TMenuItem::HotKeyChar() const {
  return HotKey(Name);
}

TMenuItem NewItem(std::string_view name, std::string_view param, uint16_t keyCode, uint16_t command,
                  uint16_t helpCtx) {
  TMenuItem item;
  item.Name = name;
  item.Command = command;
  item.KeyCode = keyCode;
  item.Param = param;
  item.HelpCtx = helpCtx;
  return item;
}

TMenuItem NewItem(std::string_view name, uint16_t command, uint16_t helpCtx) {
  return NewItem(name, "", 0, command, helpCtx);
}

// Takes over the sub-menu. Command and KeyCode keep their defaults, and FindShortcut does not look
// at the key code of such an item.
TMenuItem NewSubMenu(std::string_view name, std::unique_ptr<TMenu> subMenu, uint16_t helpCtx) {
  TMenuItem item;
  item.Name = name;
  item.HelpCtx = helpCtx;
  item.SubMenu = std::move(subMenu);
  return item;
}

TMenuItem NewLine() {
  return TMenuItem();
}

// Searches this menu only, not its sub-menus, and returns the index of the first match or -1.
// Disabled items are found too.
int FindHotKey(const TMenu& menu, char letter) {
  const char wanted = UpCase(letter);
  if (wanted == 0) return -1;
  for (size_t i = 0; i < menu.Items.size(); ++i) {
    const TMenuItem& item = menu.Items[i];
    if (!item.IsSeparator() && item.HotKeyChar() == wanted) return static_cast<int>(i);
  }
  return -1;
}

const TMenuItem* FindShortcut(const TMenu& menu, uint16_t keyCode) {
  // Code 0 stands for no shortcut, as the short NewItem sets it; without this test it would find
  // the first such item.
  if (keyCode == 0) return nullptr;
  for (const TMenuItem& item : menu.Items) {
    if (item.SubMenu) {
      // Depth first: a match inside this sub-menu comes before one in a later item of the same
      // menu.
      if (const TMenuItem* found = FindShortcut(*item.SubMenu, keyCode)) return found;
    } else if (!item.IsSeparator() && item.KeyCode == keyCode) {
      return &item;
    }
  }
  return nullptr;
}

// ---- streams ----------------------------------------------------------------

namespace {

void StoreItems(TStream& stream, const TMenu& menu) {
  stream.WriteU16(static_cast<uint16_t>(menu.Items.size()));
  stream.WriteI16(static_cast<int16_t>(menu.Default));
  for (const TMenuItem& item : menu.Items) {
    stream.WriteStr(item.Name);
    stream.WriteU16(item.Command);
    stream.WriteU16(item.KeyCode);
    stream.WriteStr(item.Param);
    stream.WriteU16(item.HelpCtx);
    stream.WriteU8(item.SubMenu ? 1 : 0);
    // The sub-menu follows its flag directly, before the next item of this menu; LoadItems relies
    // on that place.
    if (item.SubMenu) StoreItems(stream, *item.SubMenu);
  }
}

std::unique_ptr<TMenu> LoadItems(TStream& stream, int depth) {
  auto menu = std::make_unique<TMenu>();
  const uint16_t count = stream.ReadU16();
  const int16_t defaultItem = stream.ReadI16();
  // The depth limit keeps a damaged stream from driving the recursion ever deeper. The caller gets
  // an empty menu, not null, and learns of the error from the stream's Status.
  if (count > kMaxMenuItems || depth > kMaxMenuDepth) {
    stream.Error(stReadError, 0);
    return menu;
  }
  // Every item takes bytes of the stream, and reading stops at its end, so a
  // damaged count cannot make the list grow beyond what the stream holds.
  for (uint16_t i = 0; i < count && stream.Status == stOk; ++i) {
    TMenuItem item;
    item.Name = TrShown(StrOf(stream.ReadStr().get()));
    item.Command = stream.ReadU16();
    item.KeyCode = stream.ReadU16();
    item.Param = StrOf(stream.ReadStr().get());
    item.HelpCtx = stream.ReadU16();
    const uint8_t hasSubMenu = stream.ReadU8();
    // Only 0 and 1 are ever stored, so another value means that the data is damaged or read out of
    // step.
    if (hasSubMenu > 1) {
      stream.Error(stReadError, 0);
      break;
    }
    if (hasSubMenu == 1) item.SubMenu = LoadItems(stream, depth + 1);
    // An item cut short is dropped, while those read before it stay in the menu.
    if (stream.Status != stOk) break;
    menu->Items.push_back(std::move(item));
  }
  const int items = static_cast<int>(menu->Items.size());
  // Checked against the items really read, which may be fewer than count: with 5 items, a stored 7
  // or -1 becomes 0.
  menu->Default = (defaultItem >= 0 && defaultItem < items) ? defaultItem : 0;
  return menu;
}

}  // namespace

void StoreMenu(TStream& stream, const TMenu& menu) {
  StoreItems(stream, menu);
}

std::unique_ptr<TMenu> LoadMenu(TStream& stream) {
  // The top menu counts as depth 1.
  return LoadItems(stream, 1);
}
