// The demo dialog: a text and the OK and Cancel buttons.
#include "tools/tvdemo/demo_dialog.h"

#include "tv/controls/button.h"
#include "tv/controls/static_text.h"

std::unique_ptr<TDialog> MakeDemoDialog() {
  auto dialog = std::make_unique<TDialog>(TRect(0, 0, 46, 11), "Demo dialog");
  dialog->Options |= ofCentered;
  dialog->Insert(std::make_unique<TStaticText>(
      TRect(3, 2, 43, 5),
      "\x03This dialog is modal: the menus wait until it is closed with OK, Cancel or Esc."));
  dialog->Insert(std::make_unique<TButton>(TRect(10, 7, 20, 9), "O~K~", cmOK, bfDefault));
  dialog->Insert(std::make_unique<TButton>(TRect(24, 7, 36, 9), "~C~ancel", cmCancel, bfNormal));
  // Tab order is insertion order; the dialog opens on its first button.
  dialog->SelectNext(false);
  return dialog;
}
