// The contents of ED.REZ. Dialogs are centred on the desktop when they are
// shown, so each is built at the origin with ofCentered. The texts describe
// what the editor does; each must fit its box on an 80x25 screen (a test of
// the application checks the stored file).
#include "rez/ed_resources.h"

#include "edit/commands.h"
#include "edit/int_input_line.h"
#include "edit/ion_name_line.h"
#include "edit/ion_suggestions.h"
#include "edit/res_file.h"
#include "tv/controls/button.h"
#include "tv/controls/cluster.h"
#include "tv/controls/input_line.h"
#include "tv/controls/label.h"
#include "tv/controls/static_text.h"
#include "tv/menus/menu_bar.h"
#include "tv/menus/status_line.h"
#include "tv/platform/keys.h"
#include "tv/platform/translation.h"
#include "tv/views/dialog.h"
#include "tv/views/scroll_bar.h"

namespace {

constexpr char kCentre = 3;  // a line that opens with it is centred

std::unique_ptr<TDialog> NewDialog(int width, int height, std::string_view title) {
  auto dialog = std::make_unique<TDialog>(TRect(0, 0, width, height), title);
  dialog->Options |= ofCentered;
  return dialog;
}

// A box of text with an OK button centred under it; the text starts two
// columns inside the frame, one row below it. On a screen too small for the
// box, the editor shrinks it: the text then takes what room is left and the
// button stays centred at the bottom.
std::unique_ptr<TView> TextBox(int width, int height, std::string_view title,
                               std::string_view text) {
  auto box = NewDialog(width, height, title);
  auto* body = box->Insert(std::make_unique<TStaticText>(TRect(3, 2, width - 3, height - 4), text));
  body->GrowMode = gfGrowHiX | gfGrowHiY;
  const int x = (width - 10) / 2;
  auto* ok = box->Insert(std::make_unique<TButton>(TRect(x, height - 3, x + 10, height - 1),
                                                   N_("O~K~"), cmOK, bfDefault));
  ok->GrowMode = gfGrowLoY | gfGrowHiY;
  ok->Options |= ofCenterX;
  return box;
}

// A help box: a box of text whose buttons, OK and one that leads to the
// other help box, stand together at its lower right corner and stay there
// as the box shrinks, down to a box of 30 columns.
std::unique_ptr<TView> HelpBox(int width, int height, std::string_view title, std::string_view text,
                               std::string_view other, uint16_t otherCommand) {
  auto box = NewDialog(width, height, title);
  auto* body = box->Insert(std::make_unique<TStaticText>(TRect(3, 2, width - 3, height - 4), text));
  body->GrowMode = gfGrowHiX | gfGrowHiY;
  constexpr uint8_t kCorner = gfGrowLoX | gfGrowHiX | gfGrowLoY | gfGrowHiY;
  const int otherWidth = static_cast<int>(other.size()) + 2;  // the tildes give way to a shadow
  const int otherLeft = width - 2 - otherWidth;
  // OK goes in last, so that it has the focus and Enter closes the box.
  box->Insert(std::make_unique<TButton>(TRect(otherLeft, height - 3, width - 2, height - 1), other,
                                        otherCommand, bfNormal))
      ->GrowMode = kCorner;
  box->Insert(
         std::make_unique<TButton>(TRect(otherLeft - 11, height - 3, otherLeft - 1, height - 1),
                                   N_("O~K~"), cmOK, bfDefault))
      ->GrowMode = kCorner;
  return box;
}

std::unique_ptr<TView> MenuBarResource() {
  return std::make_unique<TMenuBar>(
      TRect(0, 0, 80, 1),
      NewMenu(NewSubMenu(N_("~F~ile"),
                         NewMenu(NewItem(N_("~E~dit a list..."), "F2", kbF2, cmChooseList),
                                 NewItem(N_("~R~eload from disk"), cmReloadData),
                                 NewItem(N_("~I~mport lists..."), cmImportLists),
                                 NewItem(N_("Ex~p~ort lists..."), cmExportLists),
                                 NewItem(N_("Earlier ~v~ersions..."), cmEarlierVersions), NewLine(),
                                 NewItem(N_("E~x~it"), "Alt-X", kbAltX, cmQuit))),
              NewSubMenu(N_("~H~elp"),
                         NewMenu(NewItem(N_("How to ~p~lay"), cmHelpPlay),
                                 NewItem(N_("~I~nstructions"), "F1", kbF1, cmHelpInst)))));
}

std::unique_ptr<TView> StatusLineResource() {
  return std::make_unique<TStatusLine>(
      TRect(0, 24, 80, 25), std::vector<TStatusDef>{{0,
                                                     0xFFFF,
                                                     {{N_("~F1~ Help"), kbF1, cmHelpInst},
                                                      {N_("~F2~ Edit a list"), kbF2, cmChooseList},
                                                      {N_("~Alt-X~ Exit"), kbAltX, cmQuit}}}});
}

// A text of lines: the editor translates each line on its own as it loads
// the text, so each is a whole sentence or paragraph.
std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

std::string Centred(std::string_view line) {
  return std::string(1, kCentre) + std::string(line);
}

// The help texts are lists of paragraphs, each one literal split over lines
// for reading; the check takes such a split for a missing comma.
// NOLINTBEGIN(bugprone-suspicious-missing-comma)
std::unique_ptr<TView> GreetBoxResource() {
  const std::string text =
      Lines({Centred(N_("CLUB.DTA Editor")), "",
             N_("This program edits CLUB.DTA, the data file of the Molvane Game: "
                "its list of ions with their valences, and the two lists of comments "
                "that the game shows after a right and after a wrong answer."),
             "",
             // TRANSLATORS: this line and the next are one sentence, centred on two lines.
             Centred(N_("Press Enter to begin: then F2 chooses a list,")),
             Centred(N_("F1 gives help and Alt-X exits."))});
  return TextBox(58, 15, N_("Welcome"), text);
}

std::unique_ptr<TView> HelpPlayBoxResource() {
  const std::string text = Lines(
      {N_("The Molvane Game is a chemistry game about ions and their valences. It reads its lists "
          "from CLUB.DTA, which stands in the game's folder."),
       "",
       N_("The game draws ions from the ion list, each with its name, its symbol, its valence and "
          "whether it is a positive ion, and the player works with their valences."),
       "",
       N_("After a right answer the game shows a comment from the first comment list; after a "
          "wrong answer, a comment from the second comment list."),
       "",
       N_("This editor keeps the three lists: add your own ions and comments, correct them or "
          "remove them. Instructions tells how.")});
  return HelpBox(64, 21, N_("How to play"), text, N_("~I~nstructions"), cmHelpInst);
}

std::unique_ptr<TView> HelpInstBoxResource() {
  const std::string text = Lines(
      {N_("F2 (or Edit a list in the File menu) opens a list: the first comments, the second "
          "comments or the ions, with five buttons:"),
       // TRANSLATORS: the next four lines are a table: keep the button names in
       // the first column and the columns aligned with spaces.
       N_("  Add      adds an entry.      Edit   changes the focused entry."),
       N_("  Delete   removes the focused entry at once."),
       N_("  Ok       saves all three lists to CLUB.DTA and closes the editor."),
       N_("  Cancel   closes without saving; the next Ok saves your changes."),
       N_("Alt-Backspace undoes each change, last first, even in a closed list."), "",
       N_("An ion has a name of up to 12 characters, a symbol of up to 7 and a valence from 1 to "
          "4; tick Positive ion if positive. Known ions (Alt-I) lists common ions (Down, then "
          "Enter); one entered otherwise, or twice, is questioned. A comment has up to 35 "
          "characters; at most 60 ions."),
       "",
       N_("Arrows, PgUp, PgDn, Home and End move the marked entry wherever the focus is; typing "
          "a name or symbol finds it. Tab moves on, Enter presses the marked button, Esc cancels. "
          "F1 is this help; How to play tells of the game. Alt-X exits, asking about unsaved "
          "changes.")});
  return HelpBox(76, 23, N_("Instructions"), text, N_("How to ~p~lay"), cmHelpPlay);
}
// NOLINTEND(bugprone-suspicious-missing-comma)

std::unique_ptr<TView> EditWhichBoxResource() {
  auto dialog = NewDialog(50, 10, N_("Edit a list"));
  auto* lists = dialog->Insert(std::make_unique<TRadioButtons>(
      TRect(3, 3, 47, 6), std::initializer_list<std::string_view>{
                              N_("~F~irst comments (after a right answer)"),
                              N_("~S~econd comments (after a wrong answer)"), N_("~I~ons")}));
  dialog->Insert(std::make_unique<TLabel>(TRect(2, 2, 30, 3), N_("~L~ist to edit"), lists));
  dialog->Insert(std::make_unique<TButton>(TRect(12, 7, 22, 9), N_("O~K~"), cmOK, bfDefault));
  dialog->Insert(std::make_unique<TButton>(TRect(27, 7, 37, 9), N_("Cancel"), cmCancel, bfNormal));
  // The chooser opens on the lists, showing the last choice.
  dialog->SetCurrent(lists);
  return dialog;
}

std::unique_ptr<TView> IonDataDialogResource() {
  auto dialog = NewDialog(66, 14, N_("Ion"));
  // The data controls in the order of the ion record: name (12), symbol
  // (7), valence, flag. Labels, the list of known ions and the buttons
  // carry no data.
  auto* name = dialog->Insert(std::make_unique<TIonNameLine>(TRect(20, 2, 34, 3), 12));
  dialog->Insert(std::make_unique<TLabel>(TRect(2, 2, 19, 3), N_("~N~ame"), name));
  auto* symbol = dialog->Insert(std::make_unique<TInputLine>(TRect(20, 4, 29, 5), 7));
  dialog->Insert(std::make_unique<TLabel>(TRect(2, 4, 19, 5), N_("~S~ymbol"), symbol));
  auto* valence = dialog->Insert(std::make_unique<TIntInputLine>(TRect(20, 6, 28, 7), 6));
  dialog->Insert(std::make_unique<TLabel>(TRect(2, 6, 19, 7), N_("~V~alence (1-4)"), valence));
  auto* sign = dialog->Insert(std::make_unique<TCheckBoxes>(
      TRect(20, 8, 37, 9), std::initializer_list<std::string_view>{N_("~P~ositive ion")}));
  // Beside the fields: the known ions that the typed name starts, each a
  // name, symbol and charge of 23 columns.
  auto* bar = dialog->Insert(std::make_unique<TScrollBar>(TRect(63, 2, 64, 9)));
  auto* known = dialog->Insert(
      std::make_unique<TIonSuggestions>(TRect(38, 2, 63, 9), bar, name, symbol, valence, sign));
  dialog->Insert(std::make_unique<TLabel>(TRect(38, 1, 52, 2), N_("Known ~i~ons"), known));
  dialog->Insert(std::make_unique<TButton>(TRect(20, 10, 30, 12), N_("O~K~"), cmOK, bfDefault));
  // The last control inserted is current, so one Tab step, as ion entry
  // takes, goes round to the name.
  dialog->Insert(
      std::make_unique<TButton>(TRect(35, 10, 45, 12), N_("Cancel"), cmCancel, bfNormal));
  return dialog;
}

}  // namespace

std::vector<TEdResource> MakeEdResources() {
  std::vector<TEdResource> resources;
  resources.push_back({kMenuBarKey, MenuBarResource()});
  resources.push_back({kStatusLineKey, StatusLineResource()});
  resources.push_back({kGreetBoxKey, GreetBoxResource()});
  resources.push_back({kHelpPlayBoxKey, HelpPlayBoxResource()});
  resources.push_back({kHelpInstBoxKey, HelpInstBoxResource()});
  resources.push_back({kEditWhichBoxKey, EditWhichBoxResource()});
  resources.push_back({kIonDataDialogKey, IonDataDialogResource()});
  return resources;
}
