// TInputLine: a one-line text field of a dialog, with a maximum length,
// insert and overwrite modes, a selection made with Shift and the arrows or
// with the mouse, and horizontal scrolling when the text is wider than the
// field. Its transfer record is a length byte and MaxLen characters.
#pragma once

#include <string>

#include "tv/views/view.h"

class TInputLine : public TView {
 public:
  /// A field that takes at most `maxLen` (0 to 255) characters.
  TInputLine(const TRect& bounds, int maxLen);
  explicit TInputLine(TStream& stream);
  /// Writes MaxLen, the text, CurPos, FirstPos, SelStart and SelEnd.
  void Store(TStream& stream) const override;

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  /// Gaining the selection selects the whole text (so typing replaces it);
  /// losing it drops the selection.
  void SetState(uint16_t state, bool enable) override;

  /// MaxLen + 1: the length byte and MaxLen bytes.
  size_t DataSize() override;
  /// Writes the length byte, the text and zero bytes up to MaxLen.
  void GetData(void* record) override;
  /// Takes the text of the record (its first MaxLen characters) and selects
  /// all of it.
  void SetData(const void* record) override;

  /// Selects the whole text with the cursor after it (enable), or no text
  /// with the cursor at the start.
  void SelectAll(bool enable);
  /// Replaces the text (cut to MaxLen) and selects all of it.
  void SetText(std::string_view text);
  /// Whether characters are being inserted (else they overwrite).
  bool Inserting() const { return !GetState(sfCursorIns); }

  std::string Data;
  int MaxLen;
  int CurPos = 0;    // cursor, 0..Data.size()
  int FirstPos = 0;  // first character shown
  int SelStart = 0;  // selection [SelStart, SelEnd); none when equal
  int SelEnd = 0;

 protected:
  /// Columns that show text: all but the arrow columns at each end.
  int TextWidth() const;
  /// Scrolls so the cursor is shown, leaving no blank at the right while
  /// text is hidden at the left; updates the cursor's place.
  void AdjustView();

 private:
  bool HasSelection() const { return SelStart < SelEnd; }
  void DeleteSelection();
  void MoveCursor(int position, bool extend);
  int PositionAt(int column) const;
  void TrackMouse(TEvent& event);
  void InsertChar(char ch);

  int anchor_ = 0;  // the fixed end of a selection being made
};
