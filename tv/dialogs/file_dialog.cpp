// Building the file dialog and acting on what the user opens.
#include "tv/dialogs/file_dialog.h"

#include <memory>

#include "tv/controls/button.h"
#include "tv/controls/history.h"
#include "tv/controls/label.h"
#include "tv/dialogs/file_entries.h"
#include "tv/dialogs/file_info_pane.h"
#include "tv/dialogs/file_input_line.h"
#include "tv/dialogs/file_list.h"
#include "tv/dialogs/message_box.h"
#include "tv/platform/cp437.h"
#include "tv/platform/translation.h"
#include "tv/views/scroll_bar.h"

namespace {
constexpr int kNameMax = 255;  // the longest text an input line takes
}  // namespace

TFileDialog::TFileDialog(std::string_view wildCard, std::string_view title,
                         std::string_view inputName, uint16_t options, uint16_t histId,
                         TFileSystem& files)
    : TDialog(TRect(0, 0, 49, 19), title), files_(files) {
  Options |= ofCentered;

  FileName = Insert(std::make_unique<TFileInputLine>(TRect(3, 3, 31, 4), kNameMax));
  Insert(std::make_unique<TLabel>(TRect(2, 2, 3 + CStrLen(inputName), 3), inputName, FileName));
  Insert(std::make_unique<THistory>(TRect(31, 3, 34, 4), FileName, histId));

  TScrollBar* bar = Insert(std::make_unique<TScrollBar>(TRect(3, 14, 34, 15)));
  // The bar stands under the list, not on the frame: it keeps with the list
  // when a small screen shrinks the dialog.
  bar->GrowMode = 0;
  FileList = Insert(std::make_unique<TFileList>(TRect(3, 6, 34, 14), bar));
  const std::string filesLabel = Tr("~F~iles");
  Insert(std::make_unique<TLabel>(TRect(2, 5, 3 + CStrLen(filesLabel), 6), filesLabel, FileList));

  int y = 3;
  auto addButton = [&](std::string_view text, uint16_t command, uint8_t flags) {
    Insert(std::make_unique<TButton>(TRect(35, y, 46, y + 2), text, command, flags));
    y += 3;
  };
  const bool open = (options & fdOpenButton) != 0;
  const bool ok = (options & fdOKButton) != 0 || !open;
  if (open) addButton(Tr("~O~pen"), cmFileOpen, bfDefault);
  if (ok) addButton(Tr("O~K~"), cmFileOpen, open ? bfNormal : bfDefault);
  addButton(Tr("Cancel"), cmCancel, bfNormal);

  InfoPane = Insert(std::make_unique<TFileInfoPane>(TRect(1, 16, 48, 18), FileList));

  // A wildcard may come with a directory of its own.
  TTypedPath start = ResolveTypedPath(files_, CurrentDirectory(files_), wildCard);
  directory_ = start.Directory;
  wildCard_ = start.Name.empty() ? "*" : start.Name;
  if (!(options & fdNoLoadDir)) {
    TDirectoryListing listing = ReadDirectoryEntries(files_, directory_, wildCard_);
    if (listing.Ok) {
      FileList->NewEntries(std::move(listing.Entries), directory_, wildCard_);
    } else {
      FileList->NewEntries({}, directory_, wildCard_);
      pendingError_ = listing.Message;
    }
  } else {
    FileList->NewEntries({}, directory_, wildCard_);
  }
  FileName->SetText(Utf8ToCp437(wildCard_));
  // The focus starts in the name line, the first control.
  SelectNext(false);
}

uint16_t TFileDialog::Execute() {
  if (!pendingError_.empty()) {
    const std::string message = std::move(pendingError_);
    pendingError_.clear();
    MessageBox(message, mfError | mfOKButton);
  }
  return TDialog::Execute();
}

void TFileDialog::HandleEvent(TEvent& event) {
  TDialog::HandleEvent(event);
  if (event.what == evCommand && event.message.command == cmFileOpen) {
    EndModal(event.message.command);
    ClearEvent(event);
  } else if (event.what == evBroadcast && event.message.command == cmFileDoubleClicked) {
    // A double click opens as the Open button does: what the name line
    // holds (the entry clicked) is remembered, then opened.
    ClearEvent(event);
    Message(this, evBroadcast, cmRecordHistory, nullptr);
    PutEvent(TEvent::Command(cmFileOpen, this));
  }
}

bool TFileDialog::Valid(uint16_t command) {
  if (!TDialog::Valid(command)) return false;
  if (command != cmFileOpen && command != cmOK) return true;

  const std::string& typed = FileName->Data;
  if (typed.empty()) {
    ChangeDirectory(directory_, wildCard_);
    return false;
  }
  const TTypedPath path = ResolveTypedPath(files_, directory_, typed);
  if (IsWildCard(path.Name)) {
    ChangeDirectory(path.Directory, path.Name);
    return false;
  }
  if (path.Name.empty()) {
    ChangeDirectory(path.Directory, wildCard_);
    return false;
  }
  if (IsDirectoryPath(files_, path.Directory + path.Name)) {
    ChangeDirectory(path.Directory + path.Name + "/", wildCard_);
    return false;
  }
  return true;
}

bool TFileDialog::ChangeDirectory(const std::string& directory, const std::string& wildCard) {
  TDirectoryListing listing = ReadDirectoryEntries(files_, directory, wildCard);
  if (!listing.Ok) {
    MessageBox(listing.Message, mfError | mfOKButton);
    return false;
  }
  directory_ = directory;
  wildCard_ = wildCard;
  // The list takes the focus first, so that the name line follows its
  // first entry.
  FileList->Select();
  FileList->NewEntries(std::move(listing.Entries), directory_, wildCard_);
  if (FileList->Range == 0) FileName->SetText(Utf8ToCp437(wildCard_));
  return true;
}

std::string TFileDialog::GetFileName() const {
  const TTypedPath path = ResolveTypedPath(files_, directory_, FileName->Data);
  return path.Directory + path.Name;
}
