// The shared part of the menu bar and the menu boxes.
#include "tv/menus/menu_view.h"

// Keeps a menu and a highlight over its items for the bar and the boxes to draw and steer. Menu is
// what the code reads; ownedMenu_ is filled only when the view holds the tree itself, so a
// borrowed tree must outlive the view. Current is an index into Menu->Items, and the moves here
// step over separators.
TMenuView::TMenuView(const TRect& bounds, std::unique_ptr<TMenu> menu)
    : TView(bounds), ownedMenu_(menu ? std::move(menu) : std::make_unique<TMenu>()) {
  Menu = ownedMenu_.get();
}

TMenuView::TMenuView(const TRect& bounds, TMenu* menu) : TView(bounds), Menu(menu) {
  if (Menu == nullptr) {
    ownedMenu_ = std::make_unique<TMenu>();
    Menu = ownedMenu_.get();
  }
}

TMenuView::TMenuView(TStream& stream) : TView(stream), ownedMenu_(LoadMenu(stream)) {
  Menu = ownedMenu_.get();
}

void TMenuView::Store(TStream& stream) const {
  TView::Store(stream);
  StoreMenu(stream, *Menu);
}

const TMenuItem* TMenuView::CurrentItem() const {
  if (Current < 0 || Current >= static_cast<int>(Menu->Items.size())) return nullptr;
  return &Menu->Items[static_cast<size_t>(Current)];
}

void TMenuView::SelectDefault() {
  const int count = static_cast<int>(Menu->Items.size());
  const int wanted = Menu->Default;
  if (wanted >= 0 && wanted < count && !Menu->Items[static_cast<size_t>(wanted)].IsSeparator()) {
    Current = wanted;
  } else {
    SelectEnd(false);
  }
}

void TMenuView::MoveCurrent(int direction) {
  const int count = static_cast<int>(Menu->Items.size());
  if (count == 0) return;
  // With no highlight the start lies just outside the list, so the first step lands on item 0 or
  // on the last item.
  int at = Current < 0 ? (direction > 0 ? -1 : count) : Current;
  // At most one full round, so a menu of nothing but separators leaves Current as it was.
  for (int step = 0; step < count; ++step) {
    // Adding count keeps the remainder from going negative: up from 0 among 4 items gives (-1 + 4)
    // % 4 = 3.
    at = ((at + direction) % count + count) % count;
    if (!Menu->Items[static_cast<size_t>(at)].IsSeparator()) {
      Current = at;
      return;
    }
  }
}

void TMenuView::SelectEnd(bool last) {
  Current = -1;
  MoveCurrent(last ? -1 : 1);
}

TMenuView::TItemColors TMenuView::ItemColors(const TMenuItem& item, bool highlighted) {
  if (!item.Enabled()) {
    const uint8_t dim = GetColor(highlighted ? TColor::MenuSelectedDisabled : TColor::MenuDisabled);
    return {dim, dim};
  }
  if (highlighted) return {GetColor(TColor::MenuSelected), GetColor(TColor::MenuSelectedHotKey)};
  return {GetColor(TColor::MenuNormal), GetColor(TColor::MenuHotKey)};
}
