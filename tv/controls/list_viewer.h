// TListViewer: a list of Range items shown in one or more columns, with a
// focused item (the focus bar) and the first item shown (TopItem). Items are
// laid out top to bottom, then column by column; the keys, the mouse and the
// wheel move the focus, and the linked scroll bars keep in step with it both
// ways. What an item says comes from GetText, which derived lists give.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "tv/views/view.h"

class TDrawBuffer;
class TScrollBar;

class TListViewer : public TView {
 public:
  /// `numCols` columns (at least 1) separated by a divider line. The
  /// vertical bar follows the focused item; the horizontal one, if any,
  /// scrolls the texts sideways. Either may be nullptr. Both are links to
  /// siblings in the same group, not owned.
  TListViewer(const TRect& bounds, uint16_t numCols, TScrollBar* hScrollBar,
              TScrollBar* vScrollBar);
  /// Load: the view, the links to its scroll bars, then NumCols, TopItem,
  /// Focused and Range (brought back into range).
  explicit TListViewer(TStream& stream);
  void Store(TStream& stream) const override;

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void ChangeBounds(const TRect& bounds) override;

  /// The text of `item`, at most `maxLen` characters; "" by default.
  virtual std::string GetText(int item, int maxLen);
  /// The text that typed letters find `item` by: its whole GetText by
  /// default, for a list that shortens what a column shows.
  virtual std::string SearchText(int item);
  /// The text that typed letters find `item` by when no item's SearchText
  /// starts with them, such as a second name; "" (none) by default.
  virtual std::string FallbackSearchText(int item);
  /// Whether `item` is shown as selected; the focused item is.
  virtual bool IsSelected(int item);
  /// Focuses `item` and scrolls it into view. The item may lie beyond
  /// Range when it has just been added to the list and SetRange follows.
  virtual void FocusItem(int item);
  /// The user chose `item` (double click, Space): broadcasts
  /// cmListItemSelected to the owner with this list as info.
  virtual void SelectItem(int item);

  /// FocusItem with `item` brought into 0 .. Range - 1; nothing on an
  /// empty list.
  void FocusItemNum(int item);
  /// Sets the number of items. A focus beyond the new last item moves back
  /// to the last item (to 0 on an empty list); the scroll bar follows.
  void SetRange(int range);

  /// The item at a point of the view (own coordinates); may be >= Range.
  int ItemAt(TPoint local) const;
  /// The width of a column, its divider included.
  int ColumnWidth() const;
  /// The cells in which `item` shows its text where the list stands now:
  /// a column's width less its blank and divider, and for the last column
  /// no more than the view has left, since the columns need not divide the
  /// width evenly. An item out of view counts as one of the first column.
  int ItemTextWidth(int item) const;
  /// How many items the view shows at once.
  int PageSize() const;

  /// Whether typed letters find an item (see HandleSearchKey); list boxes
  /// do, other lists keep the letters for themselves.
  bool FindsByTyping = false;

  TScrollBar* HScrollBar = nullptr;
  TScrollBar* VScrollBar = nullptr;
  uint16_t NumCols = 1;
  int TopItem = 0;
  int Focused = 0;
  int Range = 0;

  /// The clock that tells a pause between typed letters; tests set their own.
  using TClock = std::function<std::chrono::steady_clock::time_point()>;
  static TClock Clock;

  /// A stored column count above this is not one we wrote.
  static constexpr uint16_t kMaxColumns = 64;

 private:
  /// Moves TopItem so that the focused item is in view, and keeps it within
  /// the list.
  void ScrollToFocus();
  void SetSteps();
  void TrackMouse(TEvent& event);
  /// The text cells of the column that starts at `at`.
  int TextWidthAt(int at) const;
  /// The text of `item` in its column at `at`, shifted by `indent`.
  void DrawItemText(TDrawBuffer& line, int at, int item, int colWidth, int indent);
  /// Where the focus goes while the button is held outside the list.
  int AutoScrollTarget(TPoint local) const;
  bool HandleKey(const TEvent& event);
  void HandleBroadcast(const TEvent& event);
  /// The item a movement key focuses, or kNoTarget for another key.
  int KeyTarget(uint16_t keyCode) const;
  static constexpr int kNoTarget = -0x7FFFFFFF;
  /// Letters typed one after the other focus the first item whose text
  /// starts with them, in any letter case; Backspace takes the last one
  /// back, a pause starts a new search.
  bool HandleSearchKey(const TEvent& event);
  /// The first item whose text starts with `prefix` (any letter case), else
  /// the first whose fallback text does, or -1.
  int FindPrefix(std::string_view prefix);
  /// One notch of the wheel: up (-1) or down (1).
  void ScrollByWheel(int direction);
  /// The highest first item shown that still fills the view.
  int LastTopItem() const;

  bool movingBar_ = false;  // FocusItem is setting the bar's value
  std::string search_;      // the letters typed so far to find an item
  std::chrono::steady_clock::time_point lastSearchKey_;
};
