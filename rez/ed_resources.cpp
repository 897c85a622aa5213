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
  auto* ok = box->Insert(
      std::make_unique<TButton>(TRect(x, height - 3, x + 10, height - 1), "O~K~", cmOK, bfDefault));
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
  box
      ->Insert(std::make_unique<TButton>(
          TRect(otherLeft - 11, height - 3, otherLeft - 1, height - 1), "O~K~", cmOK, bfDefault))
      ->GrowMode = kCorner;
  return box;
}

std::unique_ptr<TView> MenuBarResource() {
  return std::make_unique<TMenuBar>(
      TRect(0, 0, 80, 1),
      NewMenu(NewSubMenu("~F~ile", NewMenu(NewItem("~E~dit a list...", "F2", kbF2, cmChooseList),
                                           NewLine(), NewItem("E~x~it", "Alt-X", kbAltX, cmQuit))),
              NewSubMenu("~H~elp", NewMenu(NewItem("How to ~p~lay", cmHelpPlay),
                                           NewItem("~I~nstructions", "F1", kbF1, cmHelpInst)))));
}

std::unique_ptr<TView> StatusLineResource() {
  return std::make_unique<TStatusLine>(
      TRect(0, 24, 80, 25), std::vector<TStatusDef>{{0,
                                                     0xFFFF,
                                                     {{"~F1~ Help", kbF1, cmHelpInst},
                                                      {"~F2~ Edit a list", kbF2, cmChooseList},
                                                      {"~Alt-X~ Exit", kbAltX, cmQuit}}}});
}

std::unique_ptr<TView> GreetBoxResource() {
  const std::string text = std::string(1, kCentre) + "CLUB.DTA Editor\n" +
                           "\n"
                           "This program edits CLUB.DTA, the data file of the Molvane Game: "
                           "its list of ions with their valences, and the two lists of comments "
                           "that the game shows after a right and after a wrong answer.\n"
                           "\n" +
                           kCentre + "Press Enter to begin: then F2 chooses a list,\n" + kCentre +
                           "F1 gives help and Alt-X exits.";
  return TextBox(58, 15, "Welcome", text);
}

std::unique_ptr<TView> HelpPlayBoxResource() {
  const std::string text =
      "The Molvane Game is a chemistry game about ions and their valences. It reads its lists "
      "from CLUB.DTA, which stands in the game's folder.\n"
      "\n"
      "The game draws ions from the ion list, each with its name, its symbol, its valence and "
      "whether it is a positive ion, and the player works with their valences.\n"
      "\n"
      "After a right answer the game shows a comment from the first comment list; after a "
      "wrong answer, a comment from the second comment list.\n"
      "\n"
      "This editor keeps the three lists: add your own ions and comments, correct them or "
      "remove them. Instructions tells how.";
  return HelpBox(64, 21, "How to play", text, "~I~nstructions", cmHelpInst);
}

std::unique_ptr<TView> HelpInstBoxResource() {
  const std::string text =
      "F2 (or Edit a list in the File menu) opens a list: the first comments, the second "
      "comments or the ions, with five buttons:\n"
      "  Add      adds an entry.      Edit   changes the focused entry.\n"
      "  Delete   removes the focused entry at once.\n"
      "  Ok       saves all three lists to CLUB.DTA and closes the editor.\n"
      "  Cancel   closes without saving; the next Ok saves your changes.\n"
      "Alt+Backspace undoes each change, last first, even in a closed list.\n"
      "\n"
      "An ion has a name of up to 12 characters, a symbol of up to 7 and a valence from 1 to "
      "4; tick Positive ion if positive. Known ions (Alt-I) lists common ions (Down, then Enter); "
      "one entered otherwise, or twice, is questioned. A comment has up to 35 characters; at "
      "most 60 ions.\n"
      "\n"
      "Arrows, PgUp, PgDn, Home and End move the marked entry wherever the focus is; typing "
      "a name or symbol finds it. Tab moves on, Enter presses the marked button, Esc cancels. "
      "F1 is this help; How to play tells of the game. Alt-X exits, asking about unsaved "
      "changes.";
  return HelpBox(76, 23, "Instructions", text, "How to ~p~lay", cmHelpPlay);
}

std::unique_ptr<TView> EditWhichBoxResource() {
  auto dialog = NewDialog(50, 10, "Edit a list");
  auto* lists = dialog->Insert(std::make_unique<TRadioButtons>(
      TRect(3, 3, 47, 6), std::initializer_list<std::string_view>{
                              "~F~irst comments (after a right answer)",
                              "~S~econd comments (after a wrong answer)", "~I~ons"}));
  dialog->Insert(std::make_unique<TLabel>(TRect(2, 2, 30, 3), "~L~ist to edit", lists));
  dialog->Insert(std::make_unique<TButton>(TRect(12, 7, 22, 9), "O~K~", cmOK, bfDefault));
  dialog->Insert(std::make_unique<TButton>(TRect(27, 7, 37, 9), "Cancel", cmCancel, bfNormal));
  // The chooser opens on the lists, showing the last choice.
  dialog->SetCurrent(lists);
  return dialog;
}

std::unique_ptr<TView> IonDataDialogResource() {
  auto dialog = NewDialog(66, 14, "Ion");
  // The data controls in the order of the ion record: name (12), symbol
  // (7), valence, flag. Labels, the list of known ions and the buttons
  // carry no data.
  auto* name = dialog->Insert(std::make_unique<TIonNameLine>(TRect(20, 2, 34, 3), 12));
  dialog->Insert(std::make_unique<TLabel>(TRect(2, 2, 19, 3), "~N~ame", name));
  auto* symbol = dialog->Insert(std::make_unique<TInputLine>(TRect(20, 4, 29, 5), 7));
  dialog->Insert(std::make_unique<TLabel>(TRect(2, 4, 19, 5), "~S~ymbol", symbol));
  auto* valence = dialog->Insert(std::make_unique<TIntInputLine>(TRect(20, 6, 28, 7), 6));
  dialog->Insert(std::make_unique<TLabel>(TRect(2, 6, 19, 7), "~V~alence (1-4)", valence));
  auto* sign = dialog->Insert(std::make_unique<TCheckBoxes>(
      TRect(20, 8, 37, 9), std::initializer_list<std::string_view>{"~P~ositive ion"}));
  // Beside the fields: the known ions that the typed name starts, each a
  // name, symbol and charge of 23 columns.
  auto* bar = dialog->Insert(std::make_unique<TScrollBar>(TRect(63, 2, 64, 9)));
  auto* known = dialog->Insert(
      std::make_unique<TIonSuggestions>(TRect(38, 2, 63, 9), bar, name, symbol, valence, sign));
  dialog->Insert(std::make_unique<TLabel>(TRect(38, 1, 52, 2), "Known ~i~ons", known));
  dialog->Insert(std::make_unique<TButton>(TRect(20, 10, 30, 12), "O~K~", cmOK, bfDefault));
  // The last control inserted is current, so one Tab step, as ion entry
  // takes, goes round to the name.
  dialog->Insert(std::make_unique<TButton>(TRect(35, 10, 45, 12), "Cancel", cmCancel, bfNormal));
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
