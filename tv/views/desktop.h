// TDeskTop, the area between the menu bar and the status line that holds the
// windows and dialogs, and TBackground, its shaded pattern.
#pragma once

#include "tv/views/group.h"

class TBackground : public TView {
 public:
  TBackground(const TRect& bounds, uint8_t pattern);
  explicit TBackground(TStream& stream);
  void Store(TStream& stream) const override;
  void Draw() override;

  uint8_t Pattern;
};

class TDeskTop : public TGroup {
 public:
  explicit TDeskTop(const TRect& bounds);
  explicit TDeskTop(TStream& stream);
  void Store(TStream& stream) const override;

  void HandleEvent(TEvent& event) override;
  /// Keeps centred dialogs centred and every window reachable when the
  /// screen changes size.
  void ChangeBounds(const TRect& bounds) override;

  /// The light-grey shade pattern.
  static constexpr uint8_t kDefaultPattern = 0xB0;
  TBackground* Background = nullptr;
};
