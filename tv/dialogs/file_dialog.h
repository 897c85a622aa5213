// TFileDialog: the standard dialog for choosing a file. A name line with
// its history, the list of the directory's matching files and its
// sub-directories, and a pane showing the directory and the focused entry.
// Opening a directory (Enter, Open, a double click, or its name or path
// typed) lists it; a wildcard typed lists the directory with it; opening a
// file name ends the dialog. The dialog keeps its directory and name line
// from one run to the next.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "io/file_system.h"
#include "tv/views/dialog.h"

class TFileInputLine;
class TFileList;
class TFileInfoPane;

/// Options of the file dialog.
enum : uint16_t {
  fdOKButton = 0x0001,    // an OK button (ends with cmFileOpen)
  fdOpenButton = 0x0002,  // an Open button (ends with cmFileOpen)
  fdNoLoadDir = 0x0100,   // list no directory until the user asks
};

/// The commands that end a file dialog on a file name.
enum : uint16_t {
  cmFileOpen = 1001,
};

class TFileDialog : public TDialog {
 public:
  /// `wildCard` ("*.DTA", or a path with a wildcard) chooses the files
  /// listed; `title` is the dialog's, `inputName` the name line's caption
  /// ("~N~ame"); `options` the buttons (OK when neither fdOKButton nor
  /// fdOpenButton is given), `histId` the name line's history number. The
  /// current directory is listed, and the name line shows the wildcard.
  /// Every folder is looked at through `files`, which outlives the dialog.
  TFileDialog(std::string_view wildCard, std::string_view title, std::string_view inputName,
              uint16_t options, uint16_t histId, TFileSystem& files = RealFileSystem());

  void HandleEvent(TEvent& event) override;
  /// For cmFileOpen and cmOK: a directory or wildcard in the name line is
  /// listed and the dialog stays open; a file name lets it end.
  bool Valid(uint16_t command) override;
  /// Shows first why the directory could not be listed when the dialog was
  /// made, if it could not.
  uint16_t Execute() override;

  /// The full path of the name in the name line, resolved against
  /// Directory(); parts that exist with other letter case are given as on
  /// disk.
  std::string GetFileName() const;
  /// The directory being listed, a full path ending in "/".
  std::string Directory() const { return directory_; }
  /// The wildcard in use, as matched against names on disk.
  const std::string& WildCard() const { return wildCard_; }

  /// Lists `directory` (ending in "/") with `wildCard`, moves the focus to
  /// the list and shows its first entry in the name line. When the
  /// directory cannot be read the user is told why, and the listing stays
  /// as it was. Returns whether the directory was listed.
  bool ChangeDirectory(const std::string& directory, const std::string& wildCard);

  TFileInputLine* FileName = nullptr;
  TFileList* FileList = nullptr;
  TFileInfoPane* InfoPane = nullptr;

 private:
  TFileSystem& files_;
  std::string directory_;
  std::string wildCard_;
  std::string pendingError_;  // from the first listing, shown when the dialog runs
};
