// Placeholder until the menus land: the menu bar along the top row.
#pragma once
#include "tv/views/view.h"
class TMenuBar : public TView {
 public:
  using TView::TView;
};
