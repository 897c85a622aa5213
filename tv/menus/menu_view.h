// TMenuView: what the menu bar and its pull-down boxes share: the menu they
// show, the highlighted item, moving the highlight and the colours of items.
#pragma once

#include <memory>

#include "tv/menus/menu.h"
#include "tv/views/view.h"

class TMenuView : public TView {
 public:
  /// A view of `menu`, which it owns (an empty menu when given none).
  TMenuView(const TRect& bounds, std::unique_ptr<TMenu> menu);
  /// A view of a menu owned elsewhere (a box showing a sub-menu of the bar).
  TMenuView(const TRect& bounds, TMenu* menu);
  /// Load: the view, then the whole menu tree.
  explicit TMenuView(TStream& stream);
  void Store(TStream& stream) const override;

  /// The item shown at `local` (own coordinates), or -1 for none (a frame, a
  /// separator, an empty part of the bar).
  virtual int ItemAt(TPoint local) const = 0;
  /// Where the box of the sub-menu of item `index` puts its top-left
  /// corner, in the owner's coordinates: below a title of the bar, beside
  /// an item of a box.
  virtual TPoint SubMenuOrigin(int index) const = 0;

  /// The highlighted item, or nullptr.
  const TMenuItem* CurrentItem() const;
  /// Highlights the menu's default item, or the first one that is not a
  /// separator.
  void SelectDefault();
  /// Moves the highlight to the next (+1) or previous (-1) item that is not
  /// a separator, wrapping around.
  void MoveCurrent(int direction);
  /// Highlights the first (or, with `last`, the last) item that is not a
  /// separator.
  void SelectEnd(bool last);

  /// The attributes of an item's text and of its hot key: dim when the item
  /// cannot be chosen, green when highlighted.
  struct TItemColors {
    uint8_t text;
    uint8_t hotKey;
  };
  static TItemColors ItemColors(const TMenuItem& item, bool highlighted);

  /// Never null.
  TMenu* Menu;
  /// The highlighted item, -1 for none.
  int Current = -1;

 private:
  std::unique_ptr<TMenu> ownedMenu_;
};
