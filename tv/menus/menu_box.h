// TMenuBox: a pull-down menu: the items of one menu in a single-line frame
// with a shadow, shortcut texts at the right, a mark on items that open a
// sub-menu. The menu bar opens boxes while its menu runs.
#pragma once

#include "tv/menus/menu_view.h"

class TMenuBox : public TMenuView {
 public:
  /// A box that shows a menu owned elsewhere (the bar's tree).
  TMenuBox(const TRect& bounds, TMenu* menu);
  /// A box that owns its menu.
  TMenuBox(const TRect& bounds, std::unique_ptr<TMenu> menu);
  explicit TMenuBox(TStream& stream);
  void Store(TStream& stream) const override;

  void Draw() override;
  int ItemAt(TPoint local) const override;
  TPoint SubMenuOrigin(int index) const override;

  /// The size of a box that shows every item of `menu`.
  static TPoint SizeFor(const TMenu& menu);
  /// Where a box for `menu` goes when its top-left corner should be at
  /// `origin`: moved left or up as far as needed to stay inside `limits`, and
  /// cut to the height of `limits` when it is taller.
  static TRect BoundsFor(const TMenu& menu, TPoint origin, const TRect& limits);
};
