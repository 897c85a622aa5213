// TStaticText: a text shown in a dialog, wrapped at word boundaries to the
// view's width. "\n" starts a new line; a line that starts with the byte 3
// (^C) is centred, with the lines it wraps into. A text with more rows than
// the view (of two rows or more) scrolls: the last column then shows arrows
// where more text lies, and the arrow keys, PgUp/PgDn, Home/End (which the
// focused control leaves) and the mouse wheel over it move the rows.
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
  /// Scrolls a text that does not fit; other events pass on untouched.
  void HandleEvent(TEvent& event) override;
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
  /// The first row shown of a text that scrolls; a fresh view starts at 0.
  int TopRow = 0;

 private:
  /// The rows as shown now: wrapped to the width, or one column less when
  /// they do not all fit, to leave room for the arrows.
  std::vector<TLine> ShownRows(bool& scrolls) const;
  /// Moves the first row by `rows`, kept within the text.
  void ScrollBy(int rows);
};
