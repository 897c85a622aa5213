// TScreenBuffer: the picture of the whole screen that views draw into. The
// program paints every view into it, bottom to top, before it waits for the
// next event, and hands it to the driver, which sends only what changed.
#pragma once

#include <string>
#include <vector>

#include "tv/objects/rect.h"
#include "tv/platform/driver.h"

class TScreenBuffer {
 public:
  TPoint Size() const { return size_; }
  void Resize(TPoint size);
  /// Fills every cell with a blank on black.
  void Clear();
  TCell& At(int x, int y) { return cells_[Index(x, y)]; }
  const TCell& At(int x, int y) const { return cells_[Index(x, y)]; }
  const TCell* Row(int y) const { return &cells_[Index(0, y)]; }
  /// The CP437 bytes of row y, for tests.
  std::string RowText(int y) const;

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(size_.x) + static_cast<size_t>(x);
  }

  TPoint size_{0, 0};
  std::vector<TCell> cells_;
};

/// The one screen picture of the program.
TScreenBuffer& ScreenBuffer();
