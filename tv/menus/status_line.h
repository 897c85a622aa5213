// TStatusLine: the status line along the bottom row. It shows the items of
// the definition whose help-context range holds the current help context,
// each with its key in red ("~F1~ Help"). An item's key, or a click on it,
// gives its command, unless the command is disabled: then the item is dim
// and does nothing. The program hands the status line every key first, so
// its keys also work while a dialog is open.
//
//   auto status = std::make_unique<TStatusLine>(TRect(0, 24, 80, 25), std::vector<TStatusDef>{
//       {0, 0xFFFF, {{"~F1~ Help", kbF1, cmHelp}, {"~Alt-X~ Exit", kbAltX, cmQuit}}}});
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tv/views/view.h"

struct TStatusItem {
  /// The text with its key marked ("~F1~ Help"); an item with no text is not
  /// shown but its key still works.
  std::string Text;
  uint16_t KeyCode = 0;
  uint16_t Command = 0;
};

/// The items shown while the help context lies in [Min, Max].
struct TStatusDef {
  uint16_t Min = 0;
  uint16_t Max = 0xFFFF;
  std::vector<TStatusItem> Items;
};

class TStatusLine : public TView {
 public:
  TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs);
  explicit TStatusLine(TStream& stream);
  /// Writes the view, then every definition with its items.
  void Store(TStream& stream) const override;

  void Draw() override;
  /// A key of an enabled item becomes that item's command event, in place.
  /// A press on an enabled item highlights it while the button is held and
  /// becomes the command of the item under the pointer at the release.
  void HandleEvent(TEvent& event) override;

  /// The help context of the innermost focused view (0 when none has one).
  uint16_t HelpContext() const;
  /// The definition for the current help context, or nullptr.
  const TStatusDef* CurrentDef() const;
  /// The shown item at column x (own coordinates), or -1.
  int ItemAt(int x) const;

  /// Which keys end a note; a click always does.
  enum class TNoteEnd : uint8_t {
    AnyKey,
    /// Not the keys of characters (nor of refused ones): the note stays in
    /// view while the user types or pastes on.
    KeyOtherThanTyping,
  };
  /// Shows `text` after the items in place of Hint until a key that `ends`
  /// it or a click arrives.
  void ShowNote(std::string_view text, TNoteEnd ends = TNoteEnd::AnyKey);
  /// The note shown now, or "".
  const std::string& Note() const { return note_; }

  /// A text for the owner's news (what is being edited), shown after the
  /// items while it is not empty. While there is a hint or a note, items
  /// whose command is disabled are left out to make room for it.
  std::string Hint;
  /// How many characters of a hint the line shows now, after the items that
  /// a hint leaves.
  int HintRoom() const;

  /// Stored definitions and items beyond these counts mean a damaged stream.
  static constexpr int kMaxDefs = 64;
  static constexpr int kMaxItems = 64;

  std::vector<TStatusDef> Defs;

 private:
  /// Whether `item` takes room on the line now.
  bool Shows(const TStatusItem& item) const;
  /// The indexes in CurrentDef of the items shown now, left to right: those
  /// Shows allows that the line holds, fewer while a note needs their room.
  std::vector<size_t> ShownItems() const;
  static int ItemWidth(const TStatusItem& item);
  /// The columns the shown items take.
  int ItemsWidth() const;
  /// Drops a note that the key or click in `event` ends.
  void EndNoteBy(const TEvent& event);

  int pressed_ = -1;  // the item held down by the mouse
  std::string note_;
  TNoteEnd noteEnd_ = TNoteEnd::AnyKey;
};
