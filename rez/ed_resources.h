// The views stored in ED.REZ, built in code: the menu bar, the status line,
// the greeting, the two help boxes, the list chooser and the ion dialog.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "tv/views/view.h"

/// One resource: its key and the view stored under it.
struct TEdResource {
  std::string_view Key;
  std::unique_ptr<TView> View;
};

/// The seven resources of ED.REZ, laid out for an 80x25 screen.
std::vector<TEdResource> MakeEdResources();
