// Start-up, shut-down and the commands of the editor's application.
#include "app/ed_app.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/differences_box.h"
#include "app/interrupted_save_box.h"
#include "app/locate_data_file.h"
#include "app/open_res_file.h"
#include "app/outside_change_box.h"
#include "app/text_box_fit.h"
#include "data/club_file.h"
#include "data/data_file_name.h"
#include "data/list_diff.h"
#include "edit/commands.h"
#include "edit/list_edit_dialog.h"
#include "edit/list_rec.h"
#include "edit/narrow_form.h"
#include "edit/register_editor_types.h"
#include "edit/res_file.h"
#include "io/path_parts.h"
#include "io/visible_text.h"
#include "tv/controls/button.h"
#include "tv/controls/static_text.h"
#include "tv/dialogs/message_box.h"
#include "tv/menus/menu_bar.h"
#include "tv/menus/status_line.h"
#include "tv/platform/cp437.h"
#include "tv/platform/keys.h"
#include "tv/platform/translation.h"
#include "tv/views/command_set.h"
#include "tv/views/dialog.h"

uint16_t ListChoice = 0;

namespace {

// Each line of `message` as it may reach the terminal: the message's own
// line breaks kept, every control character inside a line shown as an
// escape, whatever part of the system made the message.
std::string VisibleLines(std::string_view message) {
  std::string out;
  for (size_t start = 0;;) {
    const size_t end = message.find('\n', start);
    out += VisibleLine(message.substr(start, end - start));
    if (end == std::string_view::npos) return out;
    out += '\n';
    start = end + 1;
  }
}

}  // namespace

TEdApp::TEdApp(TDriverFactory openDriver, std::string dataPath)
    : openDriver_(std::move(openDriver)), dataPath_(std::move(dataPath)) {}

std::string TEdApp::OpenResources(std::string& note) const {
  // Every kind that ED.REZ or CLUB.DTA holds is registered before either is
  // read.
  RegisterEditorTypes();
  const TResFileOpening rez = OpenResFile(*files_);
  if (!rez.Error.empty()) return rez.Error;
  // Without either bar the user could give no command, not even quit.
  if (!LoadResource<TMenuBar>(kMenuBarKey) && !LoadResource<TStatusLine>(kStatusLineKey)) {
    if (std::string cut = ResFileCutShortText(); !cut.empty()) return cut;
    return TrUtf8("ED.REZ is damaged: it holds neither a menu bar nor a status line.");
  }
  note = rez.Note;
  return {};
}

std::string TEdApp::OpenScreen() {
  std::string error;
  std::unique_ptr<TDriver> driver = openDriver_(error);
  if (!driver) return error.empty() ? std::string(TrUtf8("The screen cannot be opened.")) : error;
  InitProgram(std::move(driver));  // the desktop, InitStatusLine, InitMenuBar
  return {};
}

TStartup TEdApp::Start() {
  if (startCalled_) return {false, TrUtf8("The editor was started already.")};
  startCalled_ = true;
  RefusedCharacterNote = Tr("Refused: CLUB.DTA cannot hold that character.");
  std::string note;
  std::string error = OpenResources(note);
  if (error.empty()) error = OpenScreen();
  if (!error.empty()) {
    // Nothing was drawn: the reason goes where the user sees it on the
    // normal screen.
    ResFile.reset();
    return {false, VisibleLines(error)};
  }

  // Which ED.REZ is used in place of an untrusted one, and why: told while
  // the greeting is up.
  // The note names folders as the system does, in UTF-8; the screen is CP437.
  if (!note.empty()) TellResFileChoice(Utf8ToCp437(note));
  ShowGreeting();
  FileName = LocateDataFile(*files_, dataPath_);
  if (!FileName.empty()) LoadData();
  ShowDataFileName();
  return {true, {}};
}

void TEdApp::TellResFileChoice(const std::string& note) {
  if (StatusLine != nullptr) {
    StatusLine->ShowNote(note);
  } else {
    MessageBox(note, mfInformation | mfOKButton);
  }
}

void TEdApp::ShowDataFileName() {
  // The file read, with no link left: a CLUB.DTA that is a link to another
  // class's file shows that file. The path is the system's (UTF-8); the
  // screen shows CP437, and the bar cuts a long path from the left.
  const std::string& shown = dataFile_.IsOpen() ? dataFile_.RealPath() : FileName;
  pathNote_ = Utf8ToCp437(shown);
  markDecided_ = false;
  ShowModifiedMark();
}

std::string TEdApp::DataFileShownName() const {
  return dataFile_.IsOpen() ? dataFile_.ShownName() : std::string(kDataFileName);
}

void TEdApp::ShowModifiedMark() {
  // Shown after the path, which the bar cuts from its left: the mark stays
  // in view on a narrow screen.
  const std::string modifiedMark = "  " + Tr("Modified");
  const std::array<TListMark, 3> now = {TListMark::Of(IonCollection()),
                                        TListMark::Of(FirstComments.get()),
                                        TListMark::Of(SecondComments.get())};
  if (!markDecided_ || now != markedAt_) {
    modifiedShown_ = HasUnsavedChanges();
    markedAt_ = now;
    markDecided_ = true;
  }
  if (MenuBar == nullptr) return;
  std::string note = pathNote_;
  if (modifiedShown_) note += modifiedMark;
  if (note != MenuBar->Note()) MenuBar->SetNote(std::move(note));
}

TEdApp::~TEdApp() {
  ResFile.reset();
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
  const bool wasShowing = showingHelp_;
  showingHelp_ = true;
  // The two help boxes lead to each other: the one asked for from the other
  // takes its place.
  for (int16_t next = n; next != 0;) next = RunHelpBox(next);
  showingHelp_ = wasShowing;
}

int16_t TEdApp::RunHelpBox(int16_t n) {
  std::string_view key = kGreetBoxKey;
  if (n == 1) key = kHelpPlayBoxKey;
  if (n == 2) key = kHelpInstBoxKey;
  // Running no box ends at once with cmCancel.
  std::unique_ptr<TDialog> box = LoadResource<TDialog>(key);
  // On a small screen the box shrinks to the desktop and its text scrolls.
  if (box) {
    // At least the room of an 80x25 screen, so that the box is laid out
    // alike on every screen before it fits the one it is on.
    GrowToItsText(*box, {std::max(Desktop->Size.x, 80), std::max(Desktop->Size.y, 23)});
    box->FitsOwner = true;
  }
  helpBox_ = n != 3 ? box.get() : nullptr;
  helpShown_ = n;
  const uint16_t ending = Desktop->ExecView(box.get());
  helpBox_ = nullptr;
  helpShown_ = 0;
  if (n == 3) return 0;
  if (ending == cmHelpPlay) return 1;
  if (ending == cmHelpInst) return 2;
  return 0;
}

void TEdApp::HandleEvent(TEvent& event) {
  TApplication::HandleEvent(event);
  // With no list open, Alt-Backspace takes back a change of all three
  // lists (an import) that is the last of each.
  if (event.what == evKeyDown && event.keyDown.keyCode == kbAltBack) {
    ClearEvent(event);
    const uint32_t group = LastGroupOfAll();
    if (group == 0 || !UndoGroup(group))
      Tell({"Alt-Backspace undoes the changes of a list while it is open (F2).",
            "Open a list (F2) to undo."});
    return;
  }
  if (event.what != evCommand) return;
  switch (event.message.command) {
    case cmChooseList:
      ClearEvent(event);
      ChooseList();
      break;
    case cmReloadData:
      ClearEvent(event);
      ReloadData();
      break;
    case cmImportLists:
      ClearEvent(event);
      ImportLists();
      break;
    case cmExportLists:
      ClearEvent(event);
      ExportLists();
      break;
    case cmEarlierVersions:
      ClearEvent(event);
      ShowEarlierVersions();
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
    MessageBox(Tr("No data file is loaded."), mfInformation | mfOKButton);
    return;
  }
  std::unique_ptr<TDialog> chooser = LoadResource<TDialog>(kEditWhichBoxKey);
  if (!chooser) {
    ReportMissingResource(kEditWhichBoxKey);
    return;
  }
  chooser->Arrange = TNarrowForm();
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
      // The ion list box reads the names from the ions themselves.
      ListData.List = nullptr;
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

void TEdApp::RunListEditor(TIonList* ions) {
  // The dialog is placed in the desktop by the application's extent, one
  // cell in from every side, so its bottom frame row lies under the status
  // line.
  TRect bounds = GetExtent();
  bounds.Grow(-1, -1);
  std::unique_ptr<TListEditDialog> dialog = NewListEditDialog(bounds, ions);
  dialog->ListTitle = ListTitleOf(ListChoice);
  // What was done to the list before, in this run, can still be undone.
  if (TUndoHistory<TIon>* history = IonHistoryFor(ions)) dialog->KeepHistoryIn(*history);
  if (TUndoHistory<TStr>* history = CommentHistoryFor(ions == nullptr ? ListData.List : nullptr))
    dialog->KeepHistoryIn(*history);
  // Choosing another list or leaving does nothing while a list is open: the
  // status line leaves those keys out instead of offering them.
  const bool couldChoose = CommandEnabled(cmChooseList);
  const bool couldQuit = CommandEnabled(cmQuit);
  const bool couldReload = CommandEnabled(cmReloadData);
  DisableCommand(cmChooseList);
  DisableCommand(cmQuit);
  // Nor may the lists the editor shows be read anew or replaced under it.
  DisableCommand(cmReloadData);
  DisableCommand(cmImportLists);
  DisableCommand(cmExportLists);
  DisableCommand(cmEarlierVersions);
  dialog->TakeGroupsBackWith([this](uint32_t group) { return UndoGroup(group); });
  // Edits change the lists in place, even those of an editor that is
  // cancelled: what they were is remembered before the first of them.
  if (!savedDigestKnown_ && !ListsChangedSinceMark()) {
    savedDigest_ = DigestOfLists();
    savedDigestKnown_ = true;
  }
  const uint16_t ended = Desktop->ExecView(dialog.get());
  dialog.reset();
  if (couldChoose) EnableCommand(cmChooseList);
  if (couldQuit) EnableCommand(cmQuit);
  if (couldReload) {
    EnableCommand(cmReloadData);
    EnableCommand(cmImportLists);
    EnableCommand(cmExportLists);
    EnableCommand(cmEarlierVersions);
  }
  if (ended == cmOK) {
    (void)SaveData();
  } else if (HasUnsavedChanges()) {
    Tell({Tr("The changes stay in memory: Ok in a list saves them, Alt-Backspace undoes them."),
          Tr("The changes stay in memory: Ok saves them, Alt-Backspace undoes them."),
          Tr("Changes kept in memory; Ok saves them."), Tr("Changes kept; Ok saves.")});
  }
}

void TEdApp::Tell(std::initializer_list<std::string> forms) {
  if (StatusLine == nullptr || forms.size() == 0) return;
  // A note may take the whole line but its first blank.
  const size_t room = static_cast<size_t>(std::max(0, StatusLine->Size.x - 1));
  std::string_view chosen = *(forms.end() - 1);
  for (const std::string& form : forms) {
    if (form.size() <= room) {
      chosen = form;
      break;
    }
  }
  StatusLine->ShowNote(chosen);
}

TUndoHistory<TIon>* TEdApp::IonHistoryFor(const TIonList* ions) {
  return ions != nullptr && ions == Ions.get() ? &ionHistory_ : nullptr;
}

TUndoHistory<TStr>* TEdApp::CommentHistoryFor(const TStringCollection* list) {
  if (list == nullptr) return nullptr;
  if (list == FirstComments.get()) return &firstHistory_;
  if (list == SecondComments.get()) return &secondHistory_;
  return nullptr;
}

TListTitle TEdApp::ListTitleOf(uint16_t choice) {
  switch (choice) {
    case 0:
      return {Tr("First comments"), Tr("after a right answer")};
    case 1:
      return {Tr("Second comments"), Tr("after a wrong answer")};
    default:
      return {Tr("Ions"), Tr("drawn by the game")};
  }
}

std::string TEdApp::SavedNote(bool forTerminal) const {
  const auto count = [](const auto* list) { return list != nullptr ? list->Count() : 0; };
  const int ions = count(Ions.get());
  const auto number = static_cast<unsigned long>(ions);
  const std::string pattern =
      forTerminal ? std::string(TrPluralUtf8("%s saved: %d ion, %d and %d comments.",
                                             "%s saved: %d ions, %d and %d comments.", number))
                  : TrPlural("%s saved: %d ion, %d and %d comments.",
                             "%s saved: %d ions, %d and %d comments.", number);
  return FormatText(pattern, {DataFileShownName(), std::to_string(ions),
                              std::to_string(count(FirstComments.get())),
                              std::to_string(count(SecondComments.get()))});
}

void TEdApp::GetEvent(TEvent& event) {
  ShowModifiedMark();
  TApplication::GetEvent(event);
  // The help keys work inside every dialog too: the modal run that gets
  // them would only drop them. A help box does not open another.
  if (event.what != evCommand || TopViewSlot() == this) return;
  const uint16_t command = event.message.command;
  if (command != cmHelpInst && command != cmHelpPlay) return;
  if (!showingHelp_) {
    event = TEvent();
    ShowHelpBox(command == cmHelpPlay ? 1 : 2);
  } else if (helpBox_ != nullptr && helpBox_->GetState(sfModal) &&
             helpShown_ != (command == cmHelpPlay ? 1 : 2)) {
    // The other help box, asked for from one: it takes the open one's place.
    event = TEvent();
    helpBox_->EndModal(command);
  }
}

void TEdApp::UseFileSystem(TFileSystem& files) {
  files_ = &files;
  dataFile_.UseFileSystem(files);
}

bool TEdApp::MayWriteOverOutsideChange() {
  if (!dataFile_.ChangedOnDisk()) return true;
  switch (AskAboutOutsideChange(*Desktop, DataFileShownName())) {
    case TOutsideChangeAnswer::SaveOver:
      return true;
    case TOutsideChangeAnswer::Reload:
      ReloadData();  // which shows what the reading replaces, and asks
      return false;
    case TOutsideChangeAnswer::Keep:
      break;
  }
  Tell({Tr("Nothing was written; your lists are still here."), Tr("Nothing written; lists kept.")});
  return false;
}

bool TEdApp::ContinueBesideAnotherEditor(TLockState lock) {
  const std::string text = FormatText(
      lock == TLockState::HeldByAnotherProgram
          ? Tr("%s is locked by another program. Changes saved there and here may overwrite "
               "each other.")
          : Tr("%s is open in another clubed. Changes saved there and here may overwrite each "
               "other."),
      {DataFileShownName()});
  constexpr int kWidth = 52, kHeight = 9;
  auto box = std::make_unique<TDialog>(TRect(0, 0, kWidth, kHeight), Tr("Warning"));
  box->Options |= ofCentered;
  box->Insert(std::make_unique<TStaticText>(TRect(3, 2, kWidth - 3, kHeight - 4), text))->GrowMode =
      gfGrowHiX | gfGrowHiY;
  box->Insert(std::make_unique<TButton>(TRect(12, kHeight - 3, 24, kHeight - 1), Tr("~C~ontinue"),
                                        cmOK, bfDefault))
      ->GrowMode = gfGrowLoY | gfGrowHiY;
  // Quit ends the box as Esc does; the program ends afterwards.
  box->Insert(std::make_unique<TButton>(TRect(28, kHeight - 3, 40, kHeight - 1), Tr("~Q~uit"),
                                        cmCancel, bfNormal))
      ->GrowMode = gfGrowLoY | gfGrowHiY;
  box->SelectNext(false);
  // A long path or a longer translation makes the box taller.
  GrowToItsText(*box, {std::max(Desktop->Size.x, 80), std::max(Desktop->Size.y, 23)});
  return Desktop->ExecView(box.get()) == cmOK;
}

bool TEdApp::SaveData() {
  if (!dataFile_.IsOpen()) {
    MessageBox(Tr("Could not save CLUB.DTA: no data file is open."), mfError | mfOKButton);
    return false;
  }
  if (readOnly_) {
    MessageBox(FormatText(Tr("Could not save %s: it was opened as it is, read-only, because its "
                             "interrupted save could not be completed. Open it again to "
                             "complete or give up that save."),
                          {DataFileShownName()}),
               mfError | mfOKButton);
    return false;
  }
  // No: the lists stay in memory and nothing is written.
  if (!MayWriteOverOutsideChange()) return false;
  const TClubSaveResult result =
      dataFile_.Save(IonCollection(), FirstComments.get(), SecondComments.get());
  if (!result.Ok()) {
    MessageBox(result.Error, mfError | mfOKButton);
    return false;
  }
  savedDigest_ = result.Written;
  savedDigestKnown_ = true;
  MarkLists();
  // The new lists are on disk; what could not be finished around them (the
  // folder's flush, the read-only bit) is told, not called a failure.
  if (!result.Warning.empty()) MessageBox(result.Warning, mfInformation | mfOKButton);
  // Told where it needs no key, until the next one.
  if (StatusLine != nullptr) StatusLine->ShowNote(SavedNote());
  return true;
}

const TIonCollection* TEdApp::IonCollection() const {
  return Ions != nullptr ? &Ions->Collection() : nullptr;
}

TClubDigest TEdApp::DigestOfLists() const {
  return DigestClubFile(IonCollection(), FirstComments.get(), SecondComments.get());
}

void TEdApp::MarkLists() {
  // Read or saved: the mark of unsaved changes is decided afresh.
  markDecided_ = false;
  savedMarks_ = {TListMark::Of(IonCollection()), TListMark::Of(FirstComments.get()),
                 TListMark::Of(SecondComments.get())};
}

bool TEdApp::ListsChangedSinceMark() const {
  const std::array<TListMark, 3> now = {TListMark::Of(IonCollection()),
                                        TListMark::Of(FirstComments.get()),
                                        TListMark::Of(SecondComments.get())};
  return now != savedMarks_;
}

bool TEdApp::HasUnsavedChanges() const {
  if (!Ions && !FirstComments && !SecondComments) return false;
  // Unchanged since the last reading or saving: nothing to encode.
  if (!ListsChangedSinceMark()) return false;
  // Changed with no digest of before (not through a list editor): only a
  // save can make sure.
  if (!savedDigestKnown_) return true;
  // Changed, perhaps back to what was saved: the bytes decide.
  const TClubDigest now = DigestOfLists();
  return !now.Ok || now != savedDigest_;
}

bool TEdApp::Valid(uint16_t command) {
  bool saved = false;
  if (command == cmQuit && HasUnsavedChanges()) {
    switch (MessageBox(FormatText(Tr("The lists have changes that are not saved in %s. Save them "
                                     "before leaving?"),
                                  {DataFileShownName()}),
                       mfConfirmation | mfYesNoCancel)) {
      case cmYes:
        if (!SaveData()) return false;
        saved = true;
        break;
      case cmNo:
        break;
      default:
        return false;
    }
  }
  if (!TApplication::Valid(command)) return false;
  // The status line that told the save goes with the screen.
  if (command == cmQuit) leavingLine_ = saved ? "clubed: " + SavedNote(true) : std::string();
  return true;
}

void TEdApp::LoadData() {
  for (;;) {
    TClubFile file(*files_);
    bool readOnly = false;
    TClubReadResult result = OpenAndRead(file, readOnly);
    if (result.Ok()) {
      ListChoice = 1;
      TakeReadLists(std::move(file), readOnly, *result.Data);
      return;
    }
    // A file that cannot be read is as good as none: the user may pick
    // another one, or give up, which ends the program.
    if (!result.Error.empty()) MessageBox(result.Error, mfError | mfOKButton);
    // The dialog starts in the folder of the file that failed.
    FileName = AskForDataFile(*files_, FileName.substr(0, FileName.rfind('/') + 1));
    if (FileName.empty()) return;
  }
}

void TEdApp::ReloadData() {
  if (FileName.empty() || !Ions || !FirstComments || !SecondComments) {
    MessageBox("No data file is loaded.", mfInformation | mfOKButton);
    return;
  }
  TClubFile file(*files_);
  // A file opened as it is, read-only, is read so again: its interrupted
  // save is completed or given up only by opening it anew.
  bool readOnly = readOnly_;
  TClubReadResult read = readOnly ? ReadAsItIs(file) : OpenAndRead(file, readOnly);
  if (!read.Ok()) {
    if (!read.Error.empty())
      MessageBox(read.Error + " Your lists stay as they are.", mfError | mfOKButton);
    return;
  }
  if (HasUnsavedChanges()) {
    TClubDifferences differences =
        DiffClubLists({IonCollection(), FirstComments.get(), SecondComments.get()}, *read.Data,
                      {THeadFields::All(), THeadFields::All(), THeadFields::All()});
    ForgetSpreadsheetLooks(differences);
    if (!differences.Equal() &&
        !AskWithDifferences(*Desktop, "Reload from disk",
                            "Your lists have changes that no Ok saved. Reloading puts what " +
                                file.ShownName() + " holds in their place:",
                            DifferenceLines(differences), "~R~eload")) {
      Tell({"Nothing was reloaded: your lists are as they were.", "Nothing was reloaded.",
            "Not reloaded."});
      return;
    }
  }
  TakeReadLists(std::move(file), readOnly, *read.Data);
  if (StatusLine != nullptr) {
    const int ions = Ions->Count();
    StatusLine->ShowNote(DataFileShownName() + " read again: " + std::to_string(ions) +
                         (ions == 1 ? " ion, " : " ions, ") +
                         std::to_string(FirstComments->Count()) + " and " +
                         std::to_string(SecondComments->Count()) + " comments.");
  }
}

void TEdApp::TakeReadLists(TClubFile file, bool readOnly, TClubData& read) {
  // The old file goes first, and its lock with it: the new one may be the
  // very same file.
  dataFile_ = std::move(file);
  readOnly_ = readOnly;
  Ions = std::make_unique<TIonList>(std::move(read.Ions));
  FirstComments = std::move(read.FirstComments);
  SecondComments = std::move(read.SecondComments);
  savedDigestKnown_ = false;
  // Undo takes back changes of these lists only.
  ionHistory_.Clear();
  firstHistory_.Clear();
  secondHistory_.Clear();
  MarkLists();
  ShowDataFileName();
  if (!read.Notice.empty()) MessageBox(read.Notice, mfInformation | mfOKButton);
  const TLockState lock = dataFile_.Lock();
  if ((lock == TLockState::HeldByAnother || lock == TLockState::HeldByAnotherProgram) &&
      !ContinueBesideAnotherEditor(lock)) {
    PutEvent(TEvent::Command(cmQuit));
  }
}

TClubReadResult TEdApp::ReadAsItIs(TClubFile& file) {
  if (TDataStatus opened = file.Open(FileName); !opened.Ok()) return {nullptr, opened.Message()};
  return file.Read();
}

TClubReadResult TEdApp::OpenAndRead(TClubFile& file, bool& readOnly) {
  if (TDataStatus opened = file.Open(FileName); !opened.Ok()) return {nullptr, opened.Message()};
  // A save cut short in place is finished first, or the file is read only
  // when the user asks for it as it is.
  readOnly = false;
  const TClubRecoveryResult recovery = file.CompleteInterruptedSave();
  if (!recovery.Notice.empty()) MessageBox(recovery.Notice, mfInformation | mfOKButton);
  if (!recovery.Ok()) {
    if (!recovery.AsFound) return {nullptr, recovery.Status.Message()};
    switch (AskAboutInterruptedSave(*Desktop, recovery.Status.Message())) {
      case TInterruptedSaveChoice::ReadAsItIs:
        readOnly = true;
        break;
      case TInterruptedSaveChoice::GiveUp:
        if (TDataStatus dropped = file.DropInterruptedSave(); !dropped.Ok())
          return {nullptr, dropped.Message()};
        break;
      case TInterruptedSaveChoice::Cancel:
        return {nullptr, {}};  // told already: on to the choice of another file
    }
  }
  return file.Read();
}
