// TFileList: the file dialog's list of a directory's entries in two
// columns: matching files, then sub-directories marked with a "/", then
// "../" for the parent. Moving the focus tells the dialog (cmFileFocused),
// so the name line shows the focused entry; a double click or Space chooses
// it (cmFileDoubleClicked); typing a letter jumps to the next entry that
// starts with it.
#pragma once

#include <string>
#include <vector>

#include "tv/controls/list_viewer.h"
#include "tv/dialogs/file_entries.h"

class TFileList : public TListViewer {
 public:
  /// Two columns that follow `scrollBar` (a horizontal bar below the list).
  TFileList(const TRect& bounds, TScrollBar* scrollBar);

  void HandleEvent(TEvent& event) override;
  /// Gaining the selection tells the dialog of the focused entry.
  void SetState(uint16_t state, bool enable) override;
  std::string GetText(int item, int maxLen) override;
  void FocusItem(int item) override;
  void SelectItem(int item) override;

  /// Shows `entries`, the listing of `directory` with `wildCard`, from the
  /// first entry.
  void NewEntries(std::vector<TFileEntry> entries, std::string directory, std::string wildCard);

  /// The focused entry, or nullptr on an empty list.
  const TFileEntry* FocusedEntry() const;
  /// What the name line shows for `entry`: a file's name; a directory's
  /// name with "/" and the wildcard, so that opening it enters it.
  std::string InputTextOf(const TFileEntry& entry) const;

  const std::vector<TFileEntry>& Entries() const { return entries_; }
  /// The directory listed (ending in "/") and the wildcard, as on disk.
  const std::string& Directory() const { return directory_; }
  const std::string& WildCard() const { return wildCard_; }

 private:
  void FocusByLetter(char letter);

  std::vector<TFileEntry> entries_;
  std::string directory_;
  std::string wildCard_;
};
