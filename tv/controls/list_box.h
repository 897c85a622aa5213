// TListBox: a list viewer over a list of heap strings that belongs to
// someone else. Its transfer record is TListBoxRec: the list to show and the
// focused item.
#pragma once

#include <cstdint>
#include <string>

#include "tv/controls/list_viewer.h"
#include "tv/objects/string_collection.h"

/// The list box's transfer record (DataSize is its size). `List` is not
/// owned by the record nor by the box.
struct TListBoxRec {
  TStringCollection* List = nullptr;
  int16_t Selection = 0;
};

class TListBox : public TListViewer {
 public:
  /// An empty box of `numCols` columns following `vScrollBar` (may be nullptr).
  TListBox(const TRect& bounds, uint16_t numCols, TScrollBar* vScrollBar);
  /// Load: the list viewer's record. No list is stored: the box comes back
  /// empty, and SetData (or NewList) gives it its list.
  explicit TListBox(TStream& stream);
  void Store(TStream& stream) const override;

  size_t DataSize() override { return sizeof(TListBoxRec); }
  /// Gives the list shown and the focused item.
  void GetData(void* record) override;
  /// Shows the record's list and focuses its Selection (brought into range).
  void SetData(const void* record) override;

  /// The item's string, at most `maxLen` characters ("" for an absent string
  /// or an index the list does not hold).
  std::string GetText(int item, int maxLen) override;
  /// Shows `list` (nullptr for none) from its first item. The box does not
  /// take ownership; call SetRange after the list changes size.
  virtual void NewList(TStringCollection* list);
  TStringCollection* List() const { return list_; }

 private:
  TStringCollection* list_ = nullptr;
};
