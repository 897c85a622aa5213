// TFileInfoPane: the two lines under the file dialog's list: the directory
// and wildcard being listed, and the focused entry's name, size and time.
#pragma once

#include <string>

#include "tv/views/view.h"

class TFileList;

class TFileInfoPane : public TView {
 public:
  TFileInfoPane(const TRect& bounds, const TFileList* list);
  void Draw() override;

  /// The text of row 0 and row 1 for a pane `width` columns wide.
  std::string DirectoryLine(int width) const;
  std::string EntryLine(int width) const;

 private:
  const TFileList* list_;
};
