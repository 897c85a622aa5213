// The box that offers a file with an interrupted save as it is.
#include "app/interrupted_save_box.h"

#include <memory>

#include "tv/controls/button.h"
#include "tv/controls/static_text.h"
#include "tv/platform/translation.h"
#include "tv/views/commands.h"
#include "tv/views/dialog.h"
#include "tv/views/group.h"

// Joins the reason and a fixed question into one text, runs a centred dialog on the desktop and
// maps the command that ends it to a choice. The box belongs to this function and is freed on
// return, since ExecView gets only a raw pointer.
TInterruptedSaveChoice AskAboutInterruptedSave(TGroup& desktop, const std::string& reason) {
  const std::string text = reason + "\n\n" +
                           Tr("Read it as it is on disk, without saving, or give the interrupted "
                              "save up (its new lists are lost)?");
  constexpr int kWidth = 66, kHeight = 15;
  auto box = std::make_unique<TDialog>(TRect(0, 0, kWidth, kHeight), Tr("Interrupted save"));
  box->Options |= ofCentered;
  // The text gets 60 columns and 9 rows (2 to 10); row 11 stays blank above the buttons.
  box->Insert(std::make_unique<TStaticText>(TRect(3, 2, kWidth - 3, kHeight - 4), text));
  box->Insert(std::make_unique<TButton>(TRect(4, kHeight - 3, 22, kHeight - 1),
                                        Tr("~R~ead as it is"), cmYes, bfDefault));
  box->Insert(std::make_unique<TButton>(TRect(23, kHeight - 3, 46, kHeight - 1),
                                        Tr("~G~ive up the save"), cmNo, bfNormal));
  box->Insert(std::make_unique<TButton>(TRect(47, kHeight - 3, 61, kHeight - 1), Tr("Cancel"),
                                        cmCancel, bfNormal));
  box->SelectNext(false);
  switch (desktop.ExecView(box.get())) {
    case cmYes:
      return TInterruptedSaveChoice::ReadAsItIs;
    case cmNo:
      return TInterruptedSaveChoice::GiveUp;
    // Whatever is neither cmYes nor cmNo ends here, so only an explicit cmNo gives the save up.
    default:
      return TInterruptedSaveChoice::Cancel;
  }
}
