// TCluster: a group of items with hot keys laid out in columns (as many rows
// as the view is high), one of them focused; TCheckBoxes ("[X]", a bit per
// box) and TRadioButtons ("(•)", the index of the chosen one) build on it.
// The value is a 16-bit word on the transfer record.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tv/views/view.h"

class TCluster : public TView {
 public:
  TCluster(const TRect& bounds, std::vector<std::string> strings);
  TCluster(const TRect& bounds, std::initializer_list<std::string_view> strings);
  /// Reads at most kMaxItems items; a longer list marks the stream damaged.
  explicit TCluster(TStream& stream);
  /// Writes Value, Sel, the number of items and their texts.
  void Store(TStream& stream) const override;

  void Draw() override;
  void HandleEvent(TEvent& event) override;

  /// 2: the 16-bit value, low byte first.
  size_t DataSize() override;
  void GetData(void* record) override;
  void SetData(const void* record) override;

  /// Whether item `item` is shown marked.
  virtual bool Mark(int item) const;
  /// What Space, a click or the hot key does to item `item`.
  virtual void Press(int item);
  /// Called when the focus moves to item `item` by the arrows.
  virtual void MovedTo(int item);

  /// The item at a point in the view's own coordinates, or -1.
  int FindItem(TPoint local) const;
  int ItemCount() const { return static_cast<int>(Strings.size()); }

  static constexpr int kMaxItems = 256;

  uint16_t Value = 0;
  int Sel = 0;  // the focused item
  std::vector<std::string> Strings;

 protected:
  /// Draws every item as `icon` (five cells, e.g. " [ ] ") with the
  /// character `marker` at icon position 2 for a marked item.
  void DrawItems(std::string_view icon, uint8_t marker);
  /// Puts the cursor on the mark of the focused item.
  void PlaceCursor();

 private:
  int Column(int item) const;  // the item's first column
  int Row(int item) const;
  void MoveSel(int item);
  void HandleMouseDown(TEvent& event);
  /// Moves the focus by an arrow key, or presses by Space; false for
  /// another key.
  bool HandleMoveKey(TEvent& event);
  void HandleHotKey(TEvent& event);
  int ItemRightOf(int item) const;
  int ItemLeftOf(int item) const;
};

class TCheckBoxes : public TCluster {
 public:
  using TCluster::TCluster;
  void Draw() override;
  /// Box `item` is ticked when bit `item` of Value is set (16 boxes at most
  /// carry a value).
  bool Mark(int item) const override;
  void Press(int item) override;
};

class TRadioButtons : public TCluster {
 public:
  using TCluster::TCluster;
  void Draw() override;
  bool Mark(int item) const override;
  void Press(int item) override;
  /// Moving to a button chooses it.
  void MovedTo(int item) override;
  /// The chosen button also gets the focus.
  void SetData(const void* record) override;
};
