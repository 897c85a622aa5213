// The demo dialog: a text and the OK and Cancel buttons.
#include "tools/tvdemo/demo_dialog.h"

#include "tv/controls/button.h"
#include "tv/controls/cluster.h"
#include "tv/controls/history.h"
#include "tv/controls/input_line.h"
#include "tv/controls/label.h"
#include "tv/controls/static_text.h"

std::unique_ptr<TDialog> MakeDemoDialog() {
  auto dialog = std::make_unique<TDialog>(TRect(0, 0, 46, 11), "Demo dialog");
  dialog->Options |= ofCentered;
  dialog->Insert(std::make_unique<TStaticText>(
      TRect(2, 1, 44, 2), "\x03Modal: menus wait for OK, Cancel or Esc."));
  auto* name = dialog->Insert(std::make_unique<TInputLine>(TRect(11, 3, 25, 4), 12));
  dialog->Insert(std::make_unique<TLabel>(TRect(2, 3, 10, 4), "~N~ame", name));
  dialog->Insert(std::make_unique<THistory>(TRect(25, 3, 28, 4), name, 1));
  auto* symbol = dialog->Insert(std::make_unique<TInputLine>(TRect(11, 4, 21, 5), 7));
  dialog->Insert(std::make_unique<TLabel>(TRect(2, 4, 10, 5), "~S~ymbol", symbol));
  auto* kind = dialog->Insert(std::make_unique<TCheckBoxes>(
      TRect(2, 6, 17, 8), std::vector<std::string>{"~P~ositive", "~M~etal"}));
  dialog->Insert(std::make_unique<TLabel>(TRect(2, 5, 10, 6), "Kind", kind));
  auto* valence = dialog->Insert(std::make_unique<TRadioButtons>(
      TRect(19, 6, 44, 8), std::vector<std::string>{"~O~ne", "~T~wo", "T~h~ree", "~F~our"}));
  dialog->Insert(std::make_unique<TLabel>(TRect(19, 5, 29, 6), "~V~alence", valence));
  dialog->Insert(std::make_unique<TButton>(TRect(10, 8, 20, 10), "O~K~", cmOK, bfDefault));
  dialog->Insert(std::make_unique<TButton>(TRect(24, 8, 36, 10), "~C~ancel", cmCancel, bfNormal));
  // Tab order is insertion order; the dialog opens on its first control.
  dialog->SelectNext(false);
  return dialog;
}
