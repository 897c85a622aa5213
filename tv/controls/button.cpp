// Drawing and pressing buttons.
#include "tv/controls/button.h"

#include <algorithm>

#include "tv/platform/translation.h"
#include "tv/views/group.h"

namespace {
constexpr uint8_t kShadowTop = 0xDC;     // lower half block beside the first row
constexpr uint8_t kShadowSide = 0xDB;    // full block beside further rows
constexpr uint8_t kShadowBottom = 0xDF;  // upper half block under the button
// Markers that show the focus and the default button on a screen without
// colours, where the colours of the states look alike.
constexpr uint8_t kFocusLeft = 0x10, kFocusRight = 0x11;
constexpr uint8_t kDefaultLeft = 0xAF, kDefaultRight = 0xAE;
}  // namespace

TButton::TButton(const TRect& bounds, std::string_view title, uint16_t command, uint8_t flags)
    : TView(bounds), Title(title), Command(command), Flags(flags) {
  Options |= ofSelectable | ofFirstClick | ofPostProcess;
  EventMask |= evBroadcast;
  // A button whose command is off starts disabled, so the focus passes it by.
  if (!CommandEnabled(Command)) State |= sfDisabled;
}

TButton::TButton(TStream& stream) : TView(stream) {
  PString title = stream.ReadStr();
  Title = TrShown(StrOf(title.get()));
  Command = stream.ReadU16();
  Flags = stream.ReadU8();
  // The enabled state follows the running program, not what was stored.
  State =
      static_cast<uint16_t>(CommandEnabled(Command) ? (State & ~sfDisabled) : (State | sfDisabled));
}

void TButton::Store(TStream& stream) const {
  TView::Store(stream);
  stream.WriteStr(Title);
  stream.WriteU16(Command);
  stream.WriteU8(Flags);
}

bool ButtonHasFocus(const TGroup* group) {
  return group != nullptr && dynamic_cast<const TButton*>(group->Current) != nullptr &&
         group->Current->GetState(sfFocused);
}

bool TButton::AmDefault() const {
  if (!(Flags & bfDefault)) return false;
  if (Owner == nullptr || Owner->Current == this) return true;
  return !ButtonHasFocus(Owner);
}

bool TButton::Pressable() const {
  return !GetState(sfDisabled) && CommandEnabled(Command);
}

TColor TButton::BodyRole() const {
  if (!Pressable()) return TColor::ButtonDisabled;
  if (GetState(sfFocused)) return TColor::ButtonSelected;
  if (AmDefault()) return TColor::ButtonDefault;
  return TColor::ButtonNormal;
}

void TButton::Draw() {
  const int width = std::clamp(static_cast<int>(Size.x), 0, TDrawBuffer::kMaxWidth);
  const int height = Size.y;
  if (width <= 0 || height <= 0) return;
  // Only the rows that can be seen are drawn.
  const TRect clip = GetClipRect();
  for (int y = std::max(clip.a.y, 0); y < std::min(clip.b.y, height); ++y) {
    TDrawBuffer line;
    DrawLine(line, y, width);
    WriteLine(0, y, width, 1, line);
  }
  // The cursor rests on the title's first character, hidden: screen
  // readers follow it to the focused button.
  const int shift = down_ ? 1 : 0;
  SetCursor(shift + TitleColumn(BodyWidth()), TitleRow());
}

int TButton::BodyWidth() const {
  return std::max(std::clamp(static_cast<int>(Size.x), 0, TDrawBuffer::kMaxWidth) - 1, 1);
}

int TButton::TitleRow() const {
  return (std::max(static_cast<int>(Size.y) - 1, 1) - 1) / 2;
}

int TButton::TitleColumn(int bodyWidth) const {
  return (Flags & bfLeftJust) ? 1 : std::max((bodyWidth - CStrLen(Title)) / 2, 0);
}

// The body covers all but the last column and row; held down, it moves one
// column right onto its shadow, which then disappears.
void TButton::DrawLine(TDrawBuffer& line, int y, int width) {
  const uint8_t shadowAttr = GetColor(TColor::ButtonShadow);
  const int bodyWidth = BodyWidth();
  const int bodyRows = std::max(static_cast<int>(Size.y) - 1, 1);
  const int shift = down_ ? 1 : 0;
  line.MoveChar(0, ' ', shadowAttr, width);
  if (y >= bodyRows) {
    if (!down_) line.MoveChar(1, kShadowBottom, 0, width - 1);
    return;
  }
  line.MoveChar(shift, ' ', GetColor(BodyRole()), bodyWidth);
  if (y == TitleRow()) {
    DrawTitle(line, shift, bodyWidth);
    line.MoveChar(shift + bodyWidth, ' ', shadowAttr, width);  // a long title stops at the body
  }
  if (!down_ && width >= 2) line.MoveChar(width - 1, y == 0 ? kShadowTop : kShadowSide, 0, 1);
}

void TButton::DrawTitle(TDrawBuffer& line, int shift, int bodyWidth) {
  const bool enabled = Pressable();
  const uint8_t attr = GetColor(BodyRole());
  const uint8_t hotAttr = enabled ? GetColor(TColor::ButtonHotKey) : attr;
  line.MoveCStr(shift + TitleColumn(bodyWidth), Title, attr, hotAttr);
  // Without colours the focused and the default button are marked at their
  // ends.
  if (UsingColorPalette() || bodyWidth < 2) return;
  if (GetState(sfFocused)) {
    line.MoveChar(shift, kFocusLeft, 0, 1);
    line.MoveChar(shift + bodyWidth - 1, kFocusRight, 0, 1);
  } else if (enabled && AmDefault()) {
    line.MoveChar(shift, kDefaultLeft, 0, 1);
    line.MoveChar(shift + bodyWidth - 1, kDefaultRight, 0, 1);
  }
}

void TButton::FollowCommandSet() {
  if (CommandEnabled(Command) == GetState(sfDisabled))
    SetState(sfDisabled, !CommandEnabled(Command));
}

void TButton::SetState(uint16_t state, bool enable) {
  TView::SetState(state, enable);
  if ((state & sfActive) && enable) FollowCommandSet();
}

void TButton::Press() {
  if (!Pressable()) return;
  if (Command != cmCancel) Message(Owner, evBroadcast, cmRecordHistory, this);
  if (Flags & bfBroadcast) {
    Message(Owner, evBroadcast, Command, this);
  } else {
    PutEvent(TEvent::Command(Command, this));
  }
}

void TButton::TrackMouse(TEvent& event) {
  // The press counts only when the button is let go over it; while it is
  // held the button shows whether letting go now would press it.
  TEvent follow = event;
  down_ = MouseInView(follow.mouse.where);
  while (MouseEvent(follow, evMouseMove | evMouseAuto)) down_ = MouseInView(follow.mouse.where);
  const bool over = MouseInView(follow.mouse.where);
  down_ = false;
  if (over) Press();
}

void TButton::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  switch (event.what) {
    case evMouseDown:
      if (Pressable()) TrackMouse(event);
      ClearEvent(event);
      break;
    case evKeyDown: {
      const uint16_t key = event.keyDown.keyCode;
      const char hot = HotKey(Title);
      const bool focusedKey = GetState(sfFocused) && (key == kbEnter || key == ' ');
      const bool altKey = hot != 0 && key == GetAltCode(hot);
      const bool plainKey = hot != 0 && key < 0x100 && event.keyDown.charCode != 0 &&
                            UpCase(static_cast<char>(event.keyDown.charCode)) == hot &&
                            ButtonHasFocus(Owner);
      if (focusedKey || altKey || plainKey) {
        // A focused button keeps Enter and Space even while its command is
        // off, so they do not fall through to the default button.
        if (focusedKey || Pressable()) {
          Press();
          ClearEvent(event);
        }
      }
      break;
    }
    case evBroadcast:
      switch (event.message.command) {
        case cmDefault:
          if (AmDefault() && Pressable()) {
            Press();
            ClearEvent(event);
          }
          break;
        case cmCommandSetChanged:
          FollowCommandSet();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}
