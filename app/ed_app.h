// TEdApp: the editor's application object. It owns the path of CLUB.DTA and
// the three lists; its start-up (Start, apart from making the object, so
// that a test can make one without starting it) registers the stream kinds,
// opens ED.REZ, brings up the screen with the bars of ED.REZ, greets the
// user, locates CLUB.DTA and reads it. Its commands show the help boxes and lead, through
// the list chooser, into the list editor.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "data/club_file.h"
#include "data/ion_list.h"
#include "edit/list_status_hint.h"
#include "edit/undo_history.h"
#include "tv/app/application.h"
#include "tv/objects/string_collection.h"

class TDialog;

/// The list chooser's choice: 0 the first comment list, 1 the second, 2 the
/// ion list. 0 at program start, 1 once CLUB.DTA is read, then the last
/// confirmed choice.
extern uint16_t ListChoice;

/// Opens the screen for the application: the terminal, or a headless screen
/// in tests. Returns null, with a message for the user in `error`, when it
/// cannot.
using TDriverFactory = std::function<std::unique_ptr<TDriver>(std::string& error)>;

/// What tells, without reading its items, that a list is still the one
/// marked and unchanged: its address, its change count and the fields of its
/// head that a save writes.
struct TListMark {
  const void* List = nullptr;
  uint64_t Changes = 0;
  int16_t Limit = 0;
  int16_t Delta = 0;
  uint8_t Duplicates = 0;

  template <class List>
  static TListMark Of(const List* list) {
    if (list == nullptr) return {};
    return {list, list->Changes(), list->Limit, list->Delta, list->Duplicates};
  }
  bool operator==(const TListMark&) const = default;
};

/// How start-up ended: Ok, or the reason it could not go on (each line with
/// its control characters shown as escapes, ready for standard error).
struct TStartup {
  bool Ok = false;
  std::string Error;
};

class TEdApp : public TApplication {
 public:
  /// Keeps what start-up needs and does nothing else: nothing is registered,
  /// read or shown until Start. `openDriver` opens the screen; `dataPath` is
  /// the folder or CLUB.DTA given on the command line (see LocateDataFile),
  /// empty for the current directory.
  explicit TEdApp(TDriverFactory openDriver, std::string dataPath = {});
  /// Start-up, in this order: registers every stream kind; opens the first
  /// trusted ED.REZ (OpenResFile), read-only, into ResFile; opens the screen
  /// with the driver factory and sets up the desktop, the status line and the
  /// menu bar; shows the greeting, with a note on the status line when an
  /// untrusted ED.REZ was passed over; locates CLUB.DTA and reads it. The menu
  /// bar shows the full path of the file read, at its right end.
  /// When no trusted ED.REZ can be opened, it holds neither bar, or the
  /// screen cannot be opened, nothing is drawn, ResFile is closed again and
  /// the result holds the reason; the caller tells it and ends the program.
  /// Starts once: a second call changes nothing and says so. The stream kinds can be registered
  /// once per process, so a second start needs an emptied registry (ResetStreamRegistry), as the
  /// tests do.
  [[nodiscard]] TStartup Start();
  /// Shut-down, in this order: closes ED.REZ, disposes Ions,
  /// FirstComments and SecondComments, then the framework puts the screen
  /// back. Nothing is written.
  ~TEdApp() override;

  /// The framework's commands first; then cmChooseList, cmHelpPlay and
  /// cmHelpInst.
  void HandleEvent(TEvent& event) override;
  /// The framework's next event; the help commands that come while a
  /// dialog runs open their help box right there. While one help box is
  /// open, the command of the other (its button, or F1 in How to play)
  /// closes it and opens the other in its place.
  /// Before each wait, the menu bar's mark of unsaved changes is brought up
  /// to date.
  void GetEvent(TEvent& event) override;
  /// Leaving (cmQuit, however it was given) with lists that differ from
  /// what was last read or saved asks whether to save them first: Yes saves
  /// and leaves only when the save succeeded (LeavingLine then tells the
  /// save), No leaves without writing, Cancel stays.
  bool Valid(uint16_t command) override;
  /// What the program says on the terminal once it has put it back: the
  /// save made on leaving ("clubed: CLUB.DTA saved: 28 ions, 9 and 8
  /// comments."), or "" when leaving saved nothing.
  const std::string& LeavingLine() const { return leavingLine_; }
  /// The status line of ED.REZ on the last screen row, full width.
  std::unique_ptr<TStatusLine> InitStatusLine() override;
  /// The menu bar of ED.REZ on the first screen row, full width.
  std::unique_ptr<TMenuBar> InitMenuBar() override;
  /// Shows the greeting box (help box 3).
  virtual void ShowGreeting();

  /// Shows help box `n` of ED.REZ modally until the user closes it: 1 how
  /// to play, 2 the instructions, 3 the greeting. The box is read afresh
  /// each time; a box that ED.REZ lacks shows nothing. Help boxes 1 and 2
  /// lead to each other (their buttons): the one asked for takes the
  /// other's place, and the call returns when the last one is closed.
  void ShowHelpBox(int16_t n);
  /// The ion list editor on Ions; its Ok saves. Its Cancel after changes
  /// says on the status line that they stay in memory.
  void EditIons();
  /// The comment list editor on ListData.List (a comment list); its Ok
  /// saves, as for the ions.
  void EditComments();
  /// Writes the three lists to FileName. A failure is shown with its reason
  /// and gives false; the lists stay as they are, so a later save can try
  /// again. No to writing over an outside change writes nothing, and the
  /// status line says so.
  bool SaveData();
  /// Whether the lists differ from what was last read from or saved to
  /// FileName.
  bool HasUnsavedChanges() const;
  /// The file system that opening and saving go through (tests put a
  /// faulty one in place before a save).
  void UseFileSystem(TFileSystem& files);

  /// The full path of CLUB.DTA (never cut); empty when none was located.
  std::string FileName;
  std::unique_ptr<TStringCollection> FirstComments;
  std::unique_ptr<TStringCollection> SecondComments;
  /// The ion list; the list editor shows the names from the ions.
  std::unique_ptr<TIonList> Ions;

 private:
  /// Reads FileName into the three lists and sets ListChoice to 1. A file
  /// that cannot be read is shown with its reason and the user is asked for
  /// another one, until a file is read or the user gives up.
  void LoadData();
  /// Opens FileName as `file`, completes an interrupted save of it and
  /// reads it; `readOnly` tells whether the user chose to read it as it is
  /// when its interrupted save could not be completed.
  TClubReadResult OpenAndRead(TClubFile& file, bool& readOnly);
  /// Opens FileName as `file` and reads it as it is on disk.
  TClubReadResult ReadAsItIs(TClubFile& file);
  /// Tells which ED.REZ is used in place of an untrusted one: on the status
  /// line, or in a box when there is none.
  void TellResFileChoice(const std::string& note);
  /// Puts FileName at the right end of the menu bar.
  void ShowDataFileName();
  /// The menu bar's note: the path, then the mark of unsaved changes while
  /// there are any. The lists are compared only when one has changed, or
  /// been read or saved, since the last look.
  void ShowModifiedMark();
  /// Shows on the status line, until the next key, the first of `forms`
  /// (the fullest first) that the line holds, else the last.
  void Tell(std::initializer_list<std::string> forms);
  /// The undo history of the list that ListData.List (the ions with `ions`)
  /// names; nullptr for a list that is none of the three.
  TUndoHistory<TIon>* IonHistoryFor(const TIonList* ions);
  TUndoHistory<TStr>* CommentHistoryFor(const TStringCollection* list);
  /// The list chooser, then the editor of the chosen list.
  void ChooseList();
  /// Reads FileName again, opened anew (a save by rename puts another file
  /// under the name) and recovered as at start-up; with changes in memory
  /// that no Ok saved, shows what the reading would replace and asks first.
  /// A file that cannot be read is shown with its reason, and the lists in
  /// memory stay.
  void ReloadData();
  /// File ▸ Import lists…: a CSV table or a JSON object chosen in the file
  /// dialog is read by clubtool's rules; its differences from the lists in
  /// memory are shown, and on Import it takes their place as one change
  /// (PutListsInPlace). Nothing is written: the next Ok saves it.
  void ImportLists();
  /// File ▸ Export lists…: the lists in memory written, as `clubtool csv`
  /// writes a file's, to a file chosen in the file dialog; an existing one
  /// is replaced only when the user says so.
  void ExportLists();
  /// File ▸ Earlier versions…: the versions that saves of the file kept,
  /// newest first, each with its date and time, its counts and what differs
  /// from the lists in memory; the one chosen takes their place as one
  /// change (PutListsInPlace), which the next Ok saves.
  void ShowEarlierVersions();
  /// The file dialog for the lists' exchange: the full path chosen, or ""
  /// on Cancel.
  std::string AskForListsFile(std::string_view wildCard, std::string_view title,
                              std::string_view label, uint16_t button);
  /// Puts the lists of `data` in place of those in memory as one change of
  /// all three lists, which Alt-Backspace takes back in any of them; `what`
  /// names it for the note of its undoing ("the import of lists.csv").
  void PutListsInPlace(TClubData& data, const std::string& what);
  /// Takes back the change of all three lists numbered `group`, when it is
  /// the last change of each, and tells it; false when a list does not
  /// stand as the change left it.
  bool UndoGroup(uint32_t group);
  /// The group that the last change of all three lists belongs to, or 0.
  uint32_t LastGroupOfAll();
  /// Puts the lists `read` in place of those in memory, from `file`, which
  /// is held from now on (read-only when `readOnly`); the undo histories
  /// start anew.
  void TakeReadLists(TClubFile file, bool readOnly, TClubData& read);
  /// Runs the list editor of ListData.List (the ion list with `ions`) and
  /// saves on its Ok.
  void RunListEditor(TIonList* ions);
  /// The ion list as it is saved, or none.
  const TIonCollection* IonCollection() const;
  /// The help box of ShowHelpBox, run once: the number of the help box it
  /// asked for in its place, or 0.
  int16_t RunHelpBox(int16_t n);
  /// The status line's name of the list of a ListChoice.
  static TListTitle ListTitleOf(uint16_t choice);
  /// How the messages name the data file: its own name, or the full path
  /// of the file it leads to when that name is a link.
  std::string DataFileShownName() const;
  /// "CLUB.DTA saved: 28 ions, 9 and 8 comments." with the file's own name,
  /// for the screen, or in UTF-8 for the terminal once the screen is gone.
  std::string SavedNote(bool forTerminal = false) const;
  /// The digest of the three lists as a save would write them.
  TClubDigest DigestOfLists() const;
  /// Takes the marks of the three lists as they are now.
  void MarkLists();
  /// Whether any of the three lists has changed since MarkLists.
  bool ListsChangedSinceMark() const;
  /// The steps of Start before the screen, then the screen: the reason
  /// start-up cannot go on, or "".
  std::string OpenResources(std::string& note) const;
  std::string OpenScreen();

  /// Asks what to do about another editor, or another program, holding
  /// the file (`lock` says which): true to go on.
  bool ContinueBesideAnotherEditor(TLockState lock);
  /// At Ok: whether to write over a file that another program changed
  /// since it was read; true when it is unchanged. No is the default
  /// answer, so a reflexive Enter writes nothing; the user may instead
  /// reload it (ReloadData), and nothing is written then either.
  bool MayWriteOverOutsideChange();

  /// The lists as last read or saved: their marks, and, once known, the
  /// digest of the bytes a save writes. The digest is taken only when it
  /// may be needed (a list editor opens), so that loading and leaving an
  /// unchanged file encode nothing.
  std::array<TListMark, 3> savedMarks_{};
  bool savedDigestKnown_ = false;
  TClubDigest savedDigest_;
  /// CLUB.DTA, held from its reading to the last save.
  TFileSystem* files_ = &RealFileSystem();
  TDriverFactory openDriver_;
  std::string dataPath_;
  bool startCalled_ = false;
  TClubFile dataFile_;
  /// The file was read as it is although its interrupted save could not be
  /// completed: saving over it is refused until it is opened again.
  bool readOnly_ = false;
  bool showingHelp_ = false;    // a help box is open
  TDialog* helpBox_ = nullptr;  // the help box open (not the greeting), if any
  int16_t helpShown_ = 0;       // its number
  /// The changes of each list since it was read, for the list editor's
  /// undo: kept while the program runs, whichever editors come and go.
  TUndoHistory<TIon> ionHistory_;
  TUndoHistory<TStr> firstHistory_;
  TUndoHistory<TStr> secondHistory_;
  /// The number of the last change made to all three lists at once, and
  /// what each such change was.
  uint32_t lastGroup_ = 0;
  std::map<uint32_t, std::string> groupNames_;
  /// The path part of the menu bar's note, and the lists as they were when
  /// the mark was last decided (their marks, and whether they were read or
  /// saved since).
  std::string pathNote_;
  std::array<TListMark, 3> markedAt_{};
  bool markDecided_ = false;
  bool modifiedShown_ = false;
  std::string leavingLine_;
};
