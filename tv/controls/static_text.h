// TStaticText: a text shown in a dialog, wrapped at word boundaries to the
// view's width. "\n" starts a new line; a line that starts with the byte 3
// (^C) is centred, with the lines it wraps into.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tv/views/view.h"

class TStaticText : public TView {
 public:
  TStaticText(const TRect& bounds, std::string_view text);
  explicit TStaticText(TStream& stream);
  void Store(TStream& stream) const override;

  void Draw() override;
  /// The text as shown; TParamText fills in its parameters here.
  virtual std::string GetText() const;

  /// One row of wrapped text: its characters and whether it is centred.
  struct TLine {
    std::string text;
    bool centred = false;
  };
  /// `text` broken into rows of at most `width` characters: at "\n", and
  /// before a word that would pass the width (a word longer than the width
  /// is cut). A byte 3 opening a line is not shown and centres its rows.
  static std::vector<TLine> WrapText(std::string_view text, int width);

  std::string Text;
};
