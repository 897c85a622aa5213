// Editing, selecting, scrolling and drawing an input line.
#include "tv/controls/input_line.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "tv/platform/translation.h"
#include "tv/views/notice.h"

namespace {
constexpr uint8_t kLeftArrow = 0x11;   // more text to the left
constexpr uint8_t kRightArrow = 0x10;  // more text to the right
constexpr int kMaxLength = 255;        // what the length byte of the record can say

bool IsWordChar(char c) {
  return c != ' ';
}
}  // namespace

// Limiting MaxLen to 255 lets GetData put the text length into a single byte.
TInputLine::TInputLine(const TRect& bounds, int maxLen)
    : TView(bounds), MaxLen(std::clamp(maxLen, 0, kMaxLength)) {
  State |= sfCursorVis;
  Options |= ofSelectable | ofFirstClick;
  AdjustView();
}

TInputLine::TInputLine(TStream& stream) : TView(stream) {
  MaxLen = std::clamp(static_cast<int>(stream.ReadI16()), 0, kMaxLength);
  PString data = stream.ReadStr();
  // The text is cut before its length is taken below, so the positions are checked against what
  // was really kept.
  Data = std::string(StrOf(data.get()).substr(0, static_cast<size_t>(MaxLen)));
  CurPos = stream.ReadI16();
  FirstPos = stream.ReadI16();
  SelStart = stream.ReadI16();
  SelEnd = stream.ReadI16();
  // A damaged stream must not leave positions outside the text.
  const int length = static_cast<int>(Data.size());
  CurPos = std::clamp(CurPos, 0, length);
  FirstPos = std::clamp(FirstPos, 0, length);
  SelStart = std::clamp(SelStart, 0, length);
  // Clamped from SelStart, already corrected above, so the selection can be empty but never
  // reversed.
  SelEnd = std::clamp(SelEnd, SelStart, length);
  // The anchor is not stored; MoveCursor works it out again from the cursor and the selection.
  anchor_ = CurPos;
  AdjustView();
}

void TInputLine::Store(TStream& stream) const {
  TView::Store(stream);
  stream.WriteI16(static_cast<int16_t>(MaxLen));
  stream.WriteStr(Data);
  stream.WriteI16(static_cast<int16_t>(CurPos));
  stream.WriteI16(static_cast<int16_t>(FirstPos));
  stream.WriteI16(static_cast<int16_t>(SelStart));
  stream.WriteI16(static_cast<int16_t>(SelEnd));
}

int TInputLine::TextWidth() const {
  // At least 1 even in a tiny view, so the scrolling arithmetic never meets a zero or negative
  // width.
  return std::max(static_cast<int>(Size.x) - 2, 1);
}

// Any change to the text or CurPos must be followed by this call, as MoveCursor and the editing
// methods do not scroll by themselves.
void TInputLine::AdjustView() {
  const int width = TextWidth();
  const int length = static_cast<int>(Data.size());
  // The cursor may stand on the right arrow's column, just after the last
  // character shown.
  if (CurPos < FirstPos) FirstPos = CurPos;
  // In a view 10 wide (8 text columns) with the cursor after 20 characters, FirstPos becomes 12
  // and the cursor stands in column 9.
  if (CurPos - FirstPos > width) FirstPos = CurPos - width;
  // Pulls the text back to the right after deletions: 10 characters in 8 columns allow a FirstPos
  // of 2 at most.
  FirstPos = std::clamp(FirstPos, 0, std::max(length - width, 0));
  SetCursor(CurPos - FirstPos + 1, 0);
}

// ---- drawing --------------------------------------------------------------

void TInputLine::Draw() {
  const int width = std::clamp(static_cast<int>(Size.x), 0, TDrawBuffer::kMaxWidth);
  if (width <= 0 || Size.y <= 0) return;
  // Must come before the substr below, which throws when FirstPos lies beyond the end of the text.
  AdjustView();
  const int textWidth = TextWidth();
  const uint8_t attr = GetColor(GetState(sfFocused) ? TColor::InputSelected : TColor::InputNormal);
  TDrawBuffer line;
  line.MoveChar(0, ' ', attr, width);
  const std::string_view shown =
      std::string_view(Data).substr(static_cast<size_t>(FirstPos), static_cast<size_t>(textWidth));
  line.MoveStr(1, shown, attr);
  if (HasSelection()) {
    // Cuts the selection to the part shown: [2, 15) with FirstPos 5 and 8 columns colours text
    // columns 0 to 7.
    const int from = std::max(SelStart - FirstPos, 0);
    const int to = std::min(SelEnd - FirstPos, textWidth);
    for (int i = from; i < to; ++i) line.PutAttribute(1 + i, GetColor(TColor::InputSelection));
  }
  const uint8_t arrowAttr = GetColor(TColor::InputArrow);
  if (FirstPos > 0) line.MoveChar(0, kLeftArrow, arrowAttr, 1);
  // In a view one column wide both arrows would share column 0, so the right one is left out.
  if (static_cast<int>(Data.size()) - FirstPos > textWidth && width >= 2) {
    line.MoveChar(width - 1, kRightArrow, arrowAttr, 1);
  }
  WriteLine(0, 0, width, 1, line);
  if (Size.y > 1) {
    TDrawBuffer blank;
    blank.MoveChar(0, ' ', attr, width);
    WriteLine(0, 1, width, Size.y - 1, blank);
  }
}

// ---- state and data -------------------------------------------------------

void TInputLine::SetState(uint16_t state, bool enable) {
  TView::SetState(state, enable);
  // Depends on sfSelected and not on sfFocused, the same state that HandleEvent requires for keys.
  if (state & sfSelected) SelectAll(enable);
}

void TInputLine::SelectAll(bool enable) {
  SelStart = 0;
  SelEnd = enable ? static_cast<int>(Data.size()) : 0;
  CurPos = SelEnd;
  anchor_ = 0;
  // Starts from the left edge; AdjustView then scrolls only as far as the cursor needs.
  FirstPos = 0;
  AdjustView();
}

void TInputLine::SetText(std::string_view text) {
  Data = std::string(text.substr(0, static_cast<size_t>(MaxLen)));
  SelectAll(true);
}

size_t TInputLine::DataSize() {
  return static_cast<size_t>(MaxLen) + 1;
}

void TInputLine::GetData(void* record) {
  auto* bytes = static_cast<uint8_t*>(record);
  // The record must have room for DataSize() bytes, and all of them are cleared so no old
  // characters remain after the text.
  std::memset(bytes, 0, DataSize());
  bytes[0] = static_cast<uint8_t>(Data.size());
  std::memcpy(bytes + 1, Data.data(), Data.size());
}

void TInputLine::SetData(const void* record) {
  const auto* bytes = static_cast<const uint8_t*>(record);
  // A length byte above MaxLen is cut, which keeps the read inside the record: 40 with a MaxLen of
  // 12 takes 12 characters.
  const size_t length = std::min<size_t>(bytes[0], static_cast<size_t>(MaxLen));
  SetText(std::string_view(reinterpret_cast<const char*>(bytes + 1), length));
}

// ---- editing --------------------------------------------------------------

void TInputLine::DeleteSelection() {
  // Without a selection nothing changes, the cursor included. Otherwise the cursor moves to where
  // the removed text began.
  if (!HasSelection()) return;
  Data.erase(static_cast<size_t>(SelStart), static_cast<size_t>(SelEnd - SelStart));
  CurPos = SelStart;
  SelStart = SelEnd = 0;
  anchor_ = CurPos;
}

void TInputLine::MoveCursor(int position, bool extend) {
  // Callers may pass CurPos - 1 or CurPos + 1 without checking the ends of the text.
  position = std::clamp(position, 0, static_cast<int>(Data.size()));
  if (extend) {
    // The end of the selection that the cursor is not on stays put.
    if (!HasSelection()) {
      // From position 4, Shift+Left fixes the anchor at 4 and selects [3, 4). The next one finds
      // the cursor on SelStart, keeps 4 as the anchor and selects [2, 4).
      anchor_ = CurPos;
    } else if (CurPos == SelStart) {
      anchor_ = SelEnd;
    } else if (CurPos == SelEnd) {
      anchor_ = SelStart;
    }
    CurPos = position;
    SelStart = std::min(anchor_, CurPos);
    SelEnd = std::max(anchor_, CurPos);
    if (SelStart == SelEnd) SelStart = SelEnd = 0;
  } else {
    CurPos = position;
    SelStart = SelEnd = 0;
    anchor_ = CurPos;
  }
}

void TInputLine::InsertChar(char ch) {
  // Goes first so that typing replaces the selection and a full field regains room.
  DeleteSelection();
  const auto at = static_cast<size_t>(CurPos);
  // Overwriting needs a character under the cursor; at the end of the text both modes append. It
  // also works in a full field, as the length stays the same.
  if (!Inserting() && at < Data.size()) {
    Data[at] = ch;
    ++CurPos;
  } else if (static_cast<int>(Data.size()) < MaxLen) {
    Data.insert(at, 1, ch);
    ++CurPos;
  } else {
    ShowNotice(
        FormatText(Tr("The field is full: %d characters at most."), {std::to_string(MaxLen)}));
  }
  anchor_ = CurPos;
}

void TInputLine::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.what == evMouseDown) {
    TrackMouse(event);
    ClearEvent(event);
    return;
  }
  if (event.what != evKeyDown || !GetState(sfSelected)) return;
  const uint16_t key = event.keyDown.keyCode;
  const bool shift = (event.keyDown.controlKeyState & kbShiftState) != 0;
  const int length = static_cast<int>(Data.size());
  // Skips blanks, then the word before them: in "one two" the cursor goes from 7 to 4, then to 0.
  auto wordLeft = [&] {
    int p = CurPos;
    while (p > 0 && !IsWordChar(Data[static_cast<size_t>(p - 1)])) --p;
    while (p > 0 && IsWordChar(Data[static_cast<size_t>(p - 1)])) --p;
    return p;
  };
  // Skips the rest of the word, then the blanks: in "one two" it goes from 0 to 4.
  auto wordRight = [&] {
    int p = CurPos;
    while (p < length && IsWordChar(Data[static_cast<size_t>(p)])) ++p;
    while (p < length && !IsWordChar(Data[static_cast<size_t>(p)])) ++p;
    return p;
  };
  switch (key) {
    case kbLeft:
      MoveCursor(CurPos - 1, shift);
      break;
    case kbRight:
      MoveCursor(CurPos + 1, shift);
      break;
    case kbHome:
      MoveCursor(0, shift);
      break;
    case kbEnd:
      MoveCursor(length, shift);
      break;
    case kbCtrlLeft:
      MoveCursor(wordLeft(), shift);
      break;
    case kbCtrlRight:
      MoveCursor(wordRight(), shift);
      break;
    case kbBack:
      if (HasSelection()) {
        DeleteSelection();
      } else if (CurPos > 0) {
        // The decrement comes first: with the cursor at 3, character 2 is removed and the cursor
        // stays at 2.
        Data.erase(static_cast<size_t>(--CurPos), 1);
        anchor_ = CurPos;
      }
      break;
    case kbDel:
      if (HasSelection()) {
        DeleteSelection();
      } else if (CurPos < length) {
        Data.erase(static_cast<size_t>(CurPos), 1);
      }
      break;
    case kbIns:
      // Toggles the mode: Inserting() is true while the flag is clear, so passing it sets a clear
      // flag and clears a set one.
      SetState(sfCursorIns, Inserting());
      break;
    case kbCtrlY:
      Data.clear();
      // Also drops the selection and anchor, which would otherwise point into the removed text.
      MoveCursor(0, false);
      break;
    default:
      // Characters arrive as CP437 bytes; control bytes have no place in
      // the text.
      if (key < 0x100 && event.keyDown.charCode >= 0x20 && key == event.keyDown.charCode) {
        InsertChar(static_cast<char>(event.keyDown.charCode));
        break;
      }
      // Leaves without ClearEvent, so keys the field has no use for remain available to other
      // views.
      return;
  }
  AdjustView();
  ClearEvent(event);
}

// ---- mouse ----------------------------------------------------------------

int TInputLine::PositionAt(int column) const {
  // Left of the text scrolls back one character, right of it forward one,
  // so holding the button beyond an end keeps scrolling.
  if (column < 1) return std::max(FirstPos - 1, 0);
  // One position past what fits makes AdjustView scroll by one: with 8 columns and FirstPos 0,
  // position 9 moves FirstPos to 1.
  if (column > TextWidth())
    return std::min(FirstPos + TextWidth() + 1, static_cast<int>(Data.size()));
  // Column 0 belongs to the left arrow, so column 1 is the character at FirstPos.
  return std::min(FirstPos + column - 1, static_cast<int>(Data.size()));
}

void TInputLine::TrackMouse(TEvent& event) {
  if (event.mouse.doubleClick) {
    SelectAll(true);
    return;
  }
  // The press drops the old selection and sets the anchor; the moves that follow extend from
  // there.
  MoveCursor(PositionAt(MakeLocal(event.mouse.where).x), false);
  AdjustView();
  TEvent follow = event;
  // evMouseAuto repeats while the button is held still, which keeps the text scrolling when the
  // pointer rests beyond an end.
  while (MouseEvent(follow, evMouseMove | evMouseAuto)) {
    MoveCursor(PositionAt(MakeLocal(follow.mouse.where).x), true);
    AdjustView();
  }
}
