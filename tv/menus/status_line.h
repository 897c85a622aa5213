// Placeholder until the menus land: the status line along the bottom row.
#pragma once
#include "tv/views/view.h"
class TStatusLine : public TView {
 public:
  using TView::TView;
};
