// TLabel: the caption of a control. Its hot key (Alt+letter, or the plain
// letter while a button has the focus) and a click on it move the focus to
// the linked control; it is drawn highlighted while that control has it.
#pragma once

#include "tv/controls/static_text.h"

class TLabel : public TStaticText {
 public:
  /// `text` is one line with a "~hot~" letter; `link` is a sibling control
  /// (or nullptr for a caption that leads nowhere).
  TLabel(const TRect& bounds, std::string_view text, TView* link);
  /// Reads the link as a reference to a sibling, resolved when the owning
  /// group has read all its subviews.
  explicit TLabel(TStream& stream);
  void Store(TStream& stream) const override;

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  /// Whether the linked control has the focus.
  bool Light() const;

  TView* Link;

 private:
  void FocusLink(TEvent& event);
};
