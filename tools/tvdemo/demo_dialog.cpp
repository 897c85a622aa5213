// The demo dialog: one of each control, with a list of forty names in
// three columns, and the OK and Cancel buttons.
#include "tools/tvdemo/demo_dialog.h"

#include "tv/controls/button.h"
#include "tv/controls/cluster.h"
#include "tv/controls/history.h"
#include "tv/controls/input_line.h"
#include "tv/controls/label.h"
#include "tv/controls/list_box.h"
#include "tv/controls/static_text.h"
#include "tv/objects/string_collection.h"
#include "tv/views/scroll_bar.h"

namespace {

// The names the list box shows; the list box does not own its list, so it
// lives as long as the program.
TStringCollection& DemoNames() {
  // Room for forty names at first, growing by ten; the list below fills it exactly.
  static TStringCollection names(40, 10);
  // A static's initializer runs once, so opening the dialog again does not insert the names a
  // second time.
  static const bool filled = [] {
    const char* const elements[] = {
        "Aluminium", "Argon",     "Barium",  "Beryllium",  "Boron",     "Bromine", "Cadmium",
        "Caesium",   "Calcium",   "Carbon",  "Chlorine",   "Chromium",  "Cobalt",  "Copper",
        "Fluorine",  "Gallium",   "Gold",    "Helium",     "Hydrogen",  "Iodine",  "Iron",
        "Krypton",   "Lead",      "Lithium", "Magnesium",  "Manganese", "Mercury", "Neon",
        "Nickel",    "Nitrogen",  "Oxygen",  "Phosphorus", "Potassium", "Silicon", "Silver",
        "Sodium",    "Strontium", "Sulfur",  "Tin",        "Zinc"};
    // The collection keeps pointers and frees them itself, so it gets a heap copy from NewStr, not
    // the literal.
    for (const char* element : elements) (void)names.Insert(NewStr(element));
    return true;
  }();
  (void)filled;
  return names;
}

}  // namespace

// Builds the dialog control by control. The dialog owns what is inserted; the raw pointers kept
// here only link controls to each other. A label, history button or list box takes such a pointer,
// so the control it refers to must be inserted first.
std::unique_ptr<TDialog> MakeDemoDialog() {
  auto dialog = std::make_unique<TDialog>(TRect(0, 0, 60, 21), "Demo dialog");
  // Centring makes the position 0, 0 above irrelevant; only the size of 60 by 21 counts.
  dialog->Options |= ofCentered;
  // The leading \x03 is not shown: it tells the static text to centre the line.
  dialog->Insert(std::make_unique<TStaticText>(TRect(2, 1, 58, 2),
                                               "\x03Modal: menus wait for OK, Cancel or Esc."));
  // Fourteen columns for twelve characters: the field keeps one column free at each side.
  auto* name = dialog->Insert(std::make_unique<TInputLine>(TRect(11, 3, 25, 4), 12));
  dialog->Insert(std::make_unique<TLabel>(TRect(2, 3, 10, 4), "~N~ame", name));
  dialog->Insert(std::make_unique<THistory>(TRect(25, 3, 28, 4), name, 1));
  auto* symbol = dialog->Insert(std::make_unique<TInputLine>(TRect(11, 4, 21, 5), 7));
  dialog->Insert(std::make_unique<TLabel>(TRect(2, 4, 10, 5), "~S~ymbol", symbol));
  auto* kind = dialog->Insert(std::make_unique<TCheckBoxes>(
      TRect(2, 6, 17, 8), std::vector<std::string>{"~P~ositive", "~M~etal"}));
  dialog->Insert(std::make_unique<TLabel>(TRect(2, 5, 10, 6), "Kind", kind));
  // Four buttons in two rows: they fill downwards first, so One and Two stand on the left, Three
  // and Four on the right.
  auto* valence = dialog->Insert(std::make_unique<TRadioButtons>(
      TRect(19, 6, 44, 8), std::vector<std::string>{"~O~ne", "~T~wo", "T~h~ree", "~F~our"}));
  dialog->Insert(std::make_unique<TLabel>(TRect(19, 5, 29, 6), "~V~alence", valence));
  // Stands in column 56, just right of the list box and over the same rows, 10 to 16.
  auto* bar = dialog->Insert(std::make_unique<TScrollBar>(TRect(56, 10, 57, 17)));
  // Three columns of seven rows show 21 of the forty names at once; the bar scrolls to the others.
  auto* elements = dialog->Insert(std::make_unique<TListBox>(TRect(2, 10, 56, 17), 3, bar));
  dialog->Insert(std::make_unique<TLabel>(TRect(2, 9, 12, 10), "~E~lements", elements));
  dialog->Insert(std::make_unique<TButton>(TRect(17, 18, 27, 20), "O~K~", cmOK, bfDefault));
  dialog->Insert(std::make_unique<TButton>(TRect(31, 18, 43, 20), "~C~ancel", cmCancel, bfNormal));
  // The list and the index of the focused item, here the first. The dialog may be destroyed while
  // the names live on for the next one.
  TListBoxRec list{&DemoNames(), 0};
  elements->SetData(&list);
  // Tab order is insertion order; the dialog opens on its first control.
  dialog->SelectNext(false);
  return dialog;
}
