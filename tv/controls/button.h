// TButton: a green push button with a shadow. Pressing it (mouse, Space or
// Enter while focused, its hot key, Enter on the default button) sends its
// command; while that command is disabled it is shown greyed and cannot be
// pressed.
#pragma once

#include <string>
#include <string_view>

#include "tv/views/draw_buffer.h"
#include "tv/views/palette.h"
#include "tv/views/view.h"

/// Button flags (`Flags`).
enum : uint8_t {
  bfNormal = 0x00,
  bfDefault = 0x01,    // pressed by Enter when no other button has the focus
  bfLeftJust = 0x02,   // title at the left instead of centred
  bfBroadcast = 0x04,  // the command goes to the owner as a broadcast, not as a command event
};

class TButton : public TView {
 public:
  /// A button on `bounds` (the last column and row hold its shadow) showing
  /// `title` ("~O~k": the letter between tildes is the hot key).
  TButton(const TRect& bounds, std::string_view title, uint16_t command, uint8_t flags);
  explicit TButton(TStream& stream);
  void Store(TStream& stream) const override;

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  /// When its dialog becomes active the button catches up with changes of
  /// the command set that happened while no broadcast could reach it.
  void SetState(uint16_t state, bool enable) override;

  /// Sends the command as the button's press does: a broadcast cmRecordHistory
  /// first (so input lines keep what was typed; not for cmCancel), then the
  /// command event, or the broadcast with bfBroadcast. Does nothing while the
  /// command is disabled.
  virtual void Press();
  /// Whether the button is shown and acts as the default: it has bfDefault
  /// and no other button of its group has the focus.
  bool AmDefault() const;
  /// Whether the button can be pressed now: enabled and its command enabled.
  bool Pressable() const;

  std::string Title;
  uint16_t Command;
  uint8_t Flags;

 private:
  void TrackMouse(TEvent& event);
  void FollowCommandSet();
  TColor BodyRole() const;
  int BodyWidth() const;
  int TitleRow() const;
  int TitleColumn(int bodyWidth) const;
  void DrawLine(TDrawBuffer& line, int y, int width);
  void DrawTitle(TDrawBuffer& line, int shift, int bodyWidth);

  bool down_ = false;  // held down by the mouse
};

/// Whether the focus of `group` is on a button; then a plain hot letter
/// (without Alt) presses a button or moves to a control, since a button
/// has no use for letters itself.
bool ButtonHasFocus(const TGroup* group);
