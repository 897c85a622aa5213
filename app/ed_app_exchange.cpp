// The editor's exchange of its lists with spreadsheets: File ▸ Import
// lists… and Export lists…, and the undoing of a change of all three lists.
#include <memory>
#include <string>
#include <vector>

#include "app/differences_box.h"
#include "app/ed_app.h"
#include "app/export_file.h"
#include "data/club_versions.h"
#include "data/list_diff.h"
#include "edit/list_change.h"
#include "exchange/lists_import.h"
#include "io/path_parts.h"
#include "io/visible_text.h"
#include "lang/text.h"
#include "tv/dialogs/file_dialog.h"
#include "tv/dialogs/message_box.h"
#include "tv/platform/cp437.h"
#include "tv/platform/translation.h"

namespace {

// One history number serves both the import and the export dialog, so a path entered in one is
// offered again in the other.
constexpr uint16_t kListsFileHistory = 12;

// A message made of UTF-8 texts (paths, a reader's reasons) as the screen
// shows it: escaped, in CP437.
std::string OnScreen(std::string_view utf8) {
  // Escaping comes first, while the text is still UTF-8; the conversion to CP437 then sees only
  // the escaped line.
  return Utf8ToCp437(VisibleLine(utf8));
}

// What the reading said besides the lists: its notice and its warnings, as
// lines above the differences.
std::vector<std::string> ReadingNoteLines(const TClubFromJson& lists) {
  // The notice and the warnings are UTF-8, so each sentence is put together in UTF-8 and converted
  // once, as a whole.
  std::vector<std::string> lines;
  if (!lists.Notice.empty())
    lines.push_back(OnScreen(FormatText(TrUtf8("Note: %s."), {lists.Notice})));
  for (const std::string& warning : lists.Warnings.Kept())
    lines.push_back(OnScreen(FormatText(TrUtf8("Warning: %s; it is kept."), {warning})));
  if (const size_t more = lists.Warnings.More(); more > 0) {
    // Stands for the warnings beyond those listed above. Only a number is put into this text, so
    // it does not go through OnScreen.
    lines.push_back(FormatText(
        TrPlural("And %s more warning like these.", "And %s more warnings like these.", more),
        {std::to_string(more)}));
  }
  // A blank line parts the notes from the differences that the caller appends; without notes there
  // is none, and the differences start at the top.
  if (!lines.empty()) lines.emplace_back();
  return lines;
}

}  // namespace

std::string TEdApp::AskForListsFile(std::string_view wildCard, std::string_view title,
                                    std::string_view label, uint16_t button) {
  std::unique_ptr<TFileDialog> dialog =
      ValidView(std::make_unique<TFileDialog>(wildCard, title, label, button, kListsFileHistory));
  // A dialog that could not be made counts as Cancel. Callers take the empty path as the sign to
  // stop without a message.
  if (!dialog || Desktop->ExecView(dialog.get()) == cmCancel) return {};
  return dialog->GetFileName();
}

// Nothing in memory changes until PutListsInPlace near the end; every earlier return leaves the
// lists and their undo histories as they were.
void TEdApp::ImportLists() {
  if (!Ions || !FirstComments || !SecondComments) {
    MessageBox(Tr("No data file is loaded."), mfInformation | mfOKButton);
    return;
  }
  const std::string path =
      AskForListsFile("*.csv;*.json", Tr("Import lists"), Tr("~I~mport from"), fdOpenButton);
  if (path.empty()) return;
  const TClubLists now(IonCollection(), FirstComments.get(), SecondComments.get());
  TClubFromJson lists;
  {
    // The reader's messages are put on the screen below, from UTF-8.
    const TUtf8Messages utf8;
    lists = ListsToImport(path, now);
  }
  const std::string name = OnScreen(LastPartOfPath(path));
  if (!lists.Data) {
    MessageBox(OnScreen(lists.Error) + " " + Tr("Your lists stay as they are."),
               mfError | mfOKButton);
    return;
  }
  // The head fields of all three lists are compared along with the items, so a difference in a
  // head alone still counts as a change.
  const TClubDifferences differences =
      DiffClubLists(now, *lists.Data, {THeadFields::All(), THeadFields::All(), THeadFields::All()});
  // Stopping here keeps an import that changes nothing out of the undo histories.
  if (differences.Equal()) {
    MessageBox(FormatText(Tr("%s holds the lists as they are in memory; nothing changed."), {name}),
               mfInformation | mfOKButton);
    return;
  }
  std::vector<std::string> lines = ReadingNoteLines(lists);
  for (std::string& line : DifferenceLines(differences)) lines.push_back(std::move(line));
  if (!AskWithDifferences(
          *Desktop, Tr("Import lists"),
          FormatText(
              Tr("Importing %s makes these changes in memory; Ok in a list then saves them:"),
              {name}),
          lines, Tr("~I~mport"))) {
    Tell({Tr("Nothing was imported: your lists are as they were."), Tr("Nothing was imported."),
          Tr("Not imported.")});
    return;
  }
  // The name is worded as the start of a sentence, because UndoGroup puts it into its messages:
  // "The import of lists.csv is undone."
  PutListsInPlace(*lists.Data, FormatText(Tr("The import of %s"), {name}));
  Tell({FormatText(Tr("%s imported: Ok in a list saves it, Alt-Backspace undoes it."), {name}),
        FormatText(Tr("%s imported; Ok saves, Alt-Backspace undoes."), {name}),
        Tr("Imported; Ok saves.")});
}

// The three lists must exist, as they are dereferenced unchecked; both callers test this first.
// ReplaceWhole changes the list and returns the record of that change, which goes onto the list's
// own history.
void TEdApp::PutListsInPlace(TClubData& data, const std::string& what) {
  // The lists as read or saved are known before their first change, so
  // that a change back to them is seen as none.
  if (!savedDigestKnown_ && !ListsChangedSinceMark()) {
    // Taken only while the marks show no change since the last read or save. After a change, the
    // digest would describe the changed lists and pass them off as the saved ones.
    savedDigest_ = DigestOfLists();
    savedDigestKnown_ = true;
  }
  // Counting up before use makes the first group 1 and leaves 0 to mean "no group". The number
  // never goes back, so after group 3 is undone the next is 4.
  const uint32_t group = ++lastGroup_;
  groupNames_[group] = what;
  // All three histories get a change even when only one list differs: LastGroupOfAll finds the
  // group only when it is on top of each.
  ionHistory_.Push(ReplaceWhole<TIon>(*Ions, *data.Ions, group));
  firstHistory_.Push(ReplaceWhole<TStr>(*FirstComments, *data.FirstComments, group));
  secondHistory_.Push(ReplaceWhole<TStr>(*SecondComments, *data.SecondComments, group));
}

uint32_t TEdApp::LastGroupOfAll() {
  if (ionHistory_.Empty() || firstHistory_.Empty() || secondHistory_.Empty()) return 0;
  const uint32_t group = ionHistory_.Last().Group;
  // Groups 2, 2 and 2 give 2; 2, 2 and 0 give 0. A later change to a single list thus hides the
  // group until that change is undone.
  if (group == 0 || firstHistory_.Last().Group != group || secondHistory_.Last().Group != group)
    return 0;
  return group;
}

// True means the request was dealt with, which includes merely telling the user to undo other
// changes first. False means that nothing was reverted and nothing was said.
bool TEdApp::UndoGroup(uint32_t group) {
  const auto found = groupNames_.find(group);
  const std::string what = found != groupNames_.end() ? found->second : Tr("The change");
  if (LastGroupOfAll() != group) {
    // Another list was changed since: its later changes go first.
    Tell({FormatText(
              Tr("%s changed all three lists: undo the later changes of the other lists first."),
              {what}),
          Tr("Undo the other lists' later changes first.")});
    return true;
  }
  // All three lists are checked before the first is reverted, so a refusal cannot leave some
  // undone and others not.
  if (!StandsAsLeft(*Ions, ionHistory_.Last()) ||
      !StandsAsLeft(*FirstComments, firstHistory_.Last()) ||
      !StandsAsLeft(*SecondComments, secondHistory_.Last())) {
    return false;
  }
  (void)Revert(*Ions, ionHistory_.Last());
  (void)Revert(*FirstComments, firstHistory_.Last());
  (void)Revert(*SecondComments, secondHistory_.Last());
  // The changes are dropped only now, since the reverts above read them from the histories.
  ionHistory_.DropLast();
  firstHistory_.DropLast();
  secondHistory_.DropLast();
  groupNames_.erase(group);
  Tell({FormatText(Tr("%s is undone: the three lists are as before it."), {what}),
        FormatText(Tr("%s is undone."), {what}), Tr("Undone.")});
  return true;
}

// Exports the lists in memory, unsaved changes included. It does not touch the marks or the saved
// digest, so those changes still count as unsaved.
void TEdApp::ExportLists() {
  if (!Ions || !FirstComments || !SecondComments) {
    MessageBox(Tr("No data file is loaded."), mfInformation | mfOKButton);
    return;
  }
  const std::string path =
      AskForListsFile("*.csv", Tr("Export lists"), Tr("~E~xport to"), fdOKButton);
  if (path.empty()) return;
  const std::string shown = OnScreen(path);
  // Also decides how the file is put in place: when false, WriteExportFile refuses to replace a
  // file that has appeared at the path since this look.
  const bool replace = SomethingAt(*files_, path);
  // Any answer but Yes, closing the box included, exports nothing.
  if (replace && MessageBox(FormatText(Tr("%s exists. Put the lists in its place?"), {shown}),
                            mfConfirmation | mfYesButton | mfNoButton | mfNoIsDefault) != cmYes) {
    Tell({Tr("Nothing was exported.")});
    return;
  }
  const std::string csv = ListsAsCsv({IonCollection(), FirstComments.get(), SecondComments.get()});
  std::string error;
  {
    const TUtf8Messages utf8;  // shown below, from UTF-8
    // The raw path names the file; its escaped form is used only in the error text.
    error = WriteExportFile(*files_, path, csv, replace, VisibleText(path));
  }
  if (!error.empty()) {
    MessageBox(OnScreen(error), mfError | mfOKButton);
    return;
  }
  Tell({FormatText(Tr("The lists were exported to %s."), {shown}),
        FormatText(Tr("Exported to %s."), {shown}), Tr("Exported.")});
}

void TEdApp::ShowEarlierVersions() {
  if (!Ions || !FirstComments || !SecondComments || !dataFile_.IsOpen()) {
    MessageBox(Tr("No data file is loaded."), mfInformation | mfOKButton);
    return;
  }
  const std::string name = OnScreen(DataFileShownName());
  // The versions' messages are put on the screen below, from UTF-8.
  const TUtf8Messages utf8;
  std::vector<TSavedVersion> versions;
  if (std::string error = ClubVersionsOf(dataFile_.RealPath(), versions); !error.empty()) {
    MessageBox(OnScreen(error), mfError | mfOKButton);
    return;
  }
  if (versions.empty()) {
    MessageBox(
        FormatText(Tr("%s has no earlier versions yet: each save keeps the one it replaces."),
                   {name}),
        mfInformation | mfOKButton);
    return;
  }
  const TClubLists now(IonCollection(), FirstComments.get(), SecondComments.get());
  // Reads and lines run parallel to versions, one entry each, so the index of the chosen line also
  // finds its reading.
  std::vector<TClubReadResult> reads;
  std::vector<std::string> lines;
  for (size_t i = 0; i < versions.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    // Every version is read before the box opens, because its line shows its counts and
    // differences. One that cannot be read keeps its line, and its error is told only if it is
    // chosen.
    reads.push_back(ReadClubVersion(dataFile_.RealPath(), versions[i], number));
    lines.push_back(OnScreen(VersionLine(number, versions[i], reads.back(), now)));
  }
  const int chosen = ChooseLine(
      *Desktop, Tr("Earlier versions"),
      FormatText(Tr("What saves of %s replaced, newest first. Restore puts one in memory:"),
                 {name}),
      lines, Tr("~R~estore"));
  if (chosen < 0) {
    Tell({Tr("Nothing was restored: your lists are as they were."), Tr("Nothing was restored."),
          Tr("Not restored.")});
    return;
  }
  TClubReadResult& read = reads[static_cast<size_t>(chosen)];
  // Lines count from 0 and versions from 1: choosing the third line gives 2, uses reads[2] and is
  // called version 3.
  const std::string number = std::to_string(chosen + 1);
  if (!read.Ok()) {
    MessageBox(OnScreen(read.Error) + " " + Tr("Your lists stay as they are."),
               mfError | mfOKButton);
    return;
  }
  // Unlike an import, a restore is not first compared with memory, so restoring an identical
  // version still adds a change to undo.
  PutListsInPlace(*read.Data, FormatText(Tr("The restore of version %s"), {number}));
  Tell({FormatText(Tr("Version %s restored: Ok in a list saves it, Alt-Backspace undoes it."),
                   {number}),
        FormatText(Tr("Version %s restored; Ok saves."), {number}), Tr("Restored; Ok saves.")});
}
