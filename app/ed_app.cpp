// Start-up, shut-down and the commands of the editor's application.
#include "app/ed_app.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/locate_data_file.h"
#include "app/open_res_file.h"
#include "data/club_file.h"
#include "dos/exit.h"
#include "edit/commands.h"
#include "edit/list_edit_dialog.h"
#include "edit/list_rec.h"
#include "edit/register_editor_types.h"
#include "edit/res_file.h"
#include "tv/dialogs/message_box.h"
#include "tv/menus/menu_bar.h"
#include "tv/menus/status_line.h"
#include "tv/platform/cp437.h"
#include "tv/views/dialog.h"

uint16_t ListChoice = 0;

namespace {

// Ends the program before the screen is set up: the reason goes to
// standard error, where the user sees it on the normal screen.
[[noreturn]] void FailStartup(const std::string& message) {
  ResFile.reset();
  // stdio rather than iostream: the streams' set-up would cost every start.
  std::fprintf(stderr, "%s\n", message.c_str());
  DosExit(1);
}

}  // namespace

TEdApp::TEdApp(const TDriverFactory& openDriver, const std::string& dataPath) {
  // Every kind that ED.REZ or CLUB.DTA holds is registered before either is
  // read.
  RegisterEditorTypes();

  if (std::string error = OpenResFile(); !error.empty()) FailStartup(error);
  // Without either bar the user could give no command, not even quit.
  if (!LoadResource<TMenuBar>(kMenuBarKey) && !LoadResource<TStatusLine>(kStatusLineKey))
    FailStartup("ED.REZ is damaged: it holds neither a menu bar nor a status line.");

  std::string error;
  std::unique_ptr<TDriver> driver = openDriver(error);
  if (!driver) FailStartup(error);
  InitProgram(std::move(driver));  // the desktop, InitStatusLine, InitMenuBar

  IonNames = NewIonNames();
  ShowGreeting();
  FileName = LocateDataFile(dataPath);
  if (!FileName.empty()) LoadData();
  ShowDataFileName();
}

void TEdApp::ShowDataFileName() {
  // The path is the system's (UTF-8); the screen shows CP437.
  if (MenuBar != nullptr) MenuBar->SetNote(Utf8ToCp437(FileName));
}

TEdApp::~TEdApp() {
  ResFile.reset();
  IonNames.reset();
  Ions.reset();
  FirstComments.reset();
  SecondComments.reset();
}

std::unique_ptr<TStatusLine> TEdApp::InitStatusLine() {
  TRect bounds = GetExtent();
  bounds.a.y = bounds.b.y - 1;
  std::unique_ptr<TStatusLine> line = LoadResource<TStatusLine>(kStatusLineKey);
  if (line) line->Locate(bounds);
  return line;
}

std::unique_ptr<TMenuBar> TEdApp::InitMenuBar() {
  TRect bounds = GetExtent();
  bounds.b.y = bounds.a.y + 1;
  std::unique_ptr<TMenuBar> bar = LoadResource<TMenuBar>(kMenuBarKey);
  if (bar) bar->Locate(bounds);
  return bar;
}

void TEdApp::ShowGreeting() {
  ShowHelpBox(3);
}

void TEdApp::ShowHelpBox(int16_t n) {
  std::string_view key = kGreetBoxKey;
  if (n == 1) key = kHelpPlayBoxKey;
  if (n == 2) key = kHelpInstBoxKey;
  // Running no box ends at once with cmCancel; how the box ended is not used.
  std::unique_ptr<TDialog> box = LoadResource<TDialog>(key);
  // On a small screen the box shrinks to the desktop and its text scrolls.
  if (box) box->FitsOwner = true;
  Desktop->ExecView(box.get());
}

void TEdApp::HandleEvent(TEvent& event) {
  TApplication::HandleEvent(event);
  if (event.what != evCommand) return;
  switch (event.message.command) {
    case cmChooseList:
      ClearEvent(event);
      ChooseList();
      break;
    case cmHelpPlay:
      ClearEvent(event);
      ShowHelpBox(1);
      break;
    case cmHelpInst:
      ClearEvent(event);
      ShowHelpBox(2);
      break;
    default:
      break;
  }
}

void TEdApp::ChooseList() {
  // Only reachable when the file dialog could not be made at start-up.
  if (!Ions || !FirstComments || !SecondComments) {
    MessageBox("No data file is loaded.", mfInformation | mfOKButton);
    return;
  }
  std::unique_ptr<TDialog> chooser = LoadResource<TDialog>(kEditWhichBoxKey);
  if (!chooser) {
    ReportMissingResource(kEditWhichBoxKey);
    return;
  }
  // The chooser's record is ListChoice, one 16-bit word; the buffer is never
  // smaller than what the stored dialog transfers.
  std::vector<uint8_t> record(std::max<size_t>(chooser->DataSize(), 2), 0);
  record[0] = static_cast<uint8_t>(ListChoice & 0xFF);
  record[1] = static_cast<uint8_t>(ListChoice >> 8);
  chooser->SetData(record.data());
  if (Desktop->ExecView(chooser.get()) == cmCancel) return;
  chooser->GetData(record.data());
  const auto choice = static_cast<uint16_t>(record[0] | (record[1] << 8));
  // Only a chooser that is not ours gives another value; it opens nothing.
  if (choice > 2) return;
  ListChoice = choice;
  switch (ListChoice) {
    case 0:
      ListData.List = FirstComments.get();
      break;
    case 1:
      ListData.List = SecondComments.get();
      break;
    default:
      ListData.List = IonNames.get();
      break;
  }
  if (ListChoice == 2) {
    EditIons();
  } else {
    EditComments();
  }
}

void TEdApp::EditIons() {
  RunListEditor(Ions.get());
}

void TEdApp::EditComments() {
  RunListEditor(nullptr);
}

void TEdApp::RunListEditor(TIonCollection* ions) {
  // The dialog is placed in the desktop by the application's extent, one
  // cell in from every side, so its bottom frame row lies under the status
  // line.
  TRect bounds = GetExtent();
  bounds.Grow(-1, -1);
  std::unique_ptr<TListEditDialog> dialog = NewListEditDialog(bounds, ions);
  if (Desktop->ExecView(dialog.get()) == cmOK) (void)SaveData();
}

bool TEdApp::SaveData() {
  const TClubSaveResult result =
      WriteClubFile(FileName, Ions.get(), FirstComments.get(), SecondComments.get());
  if (!result.Ok) {
    MessageBox(result.Error, mfError | mfOKButton);
    return false;
  }
  savedDigest_ = result.Written;
  // The new lists are on disk; what could not be finished around them (the
  // folder's flush, the read-only bit) is told, not called a failure.
  if (!result.Warning.empty()) MessageBox(result.Warning, mfInformation | mfOKButton);
  return true;
}

TClubDigest TEdApp::DigestOfLists() const {
  return DigestClubFile(Ions.get(), FirstComments.get(), SecondComments.get());
}

bool TEdApp::HasUnsavedChanges() const {
  if (!Ions && !FirstComments && !SecondComments) return false;
  const TClubDigest now = DigestOfLists();
  return !now.Ok || now != savedDigest_;
}

bool TEdApp::Valid(uint16_t command) {
  if (command == cmQuit && HasUnsavedChanges()) {
    switch (MessageBox(
        "The lists have changes that are not saved in CLUB.DTA. Save them before leaving?",
        mfConfirmation | mfYesNoCancel)) {
      case cmYes:
        if (!SaveData()) return false;
        break;
      case cmNo:
        break;
      default:
        return false;
    }
  }
  return TApplication::Valid(command);
}

void TEdApp::LoadData() {
  for (;;) {
    // A save cut short in place is finished first, or the file is not read.
    const TClubRecoveryResult recovery = CompleteInterruptedClubSave(FileName);
    if (!recovery.Notice.empty()) MessageBox(recovery.Notice, mfInformation | mfOKButton);
    TClubReadResult result =
        recovery.Error.empty() ? ReadClubFile(FileName) : TClubReadResult{nullptr, recovery.Error};
    if (result.Ok()) {
      Ions = std::move(result.Data->Ions);
      IonNames = std::move(result.Data->IonNames);  // derived by the reading, not twice
      FirstComments = std::move(result.Data->FirstComments);
      SecondComments = std::move(result.Data->SecondComments);
      ListChoice = 1;
      savedDigest_ = DigestOfLists();
      if (!result.Data->Notice.empty()) MessageBox(result.Data->Notice, mfInformation | mfOKButton);
      return;
    }
    // A file that cannot be read is as good as none: the user may pick
    // another one, or give up, which ends the program.
    MessageBox(result.Error, mfError | mfOKButton);
    // The dialog starts in the folder of the file that failed.
    FileName = AskForDataFile(FileName.substr(0, FileName.rfind('/') + 1));
    if (FileName.empty()) return;
  }
}
