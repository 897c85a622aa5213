// The outside-change question: a text and three buttons.
#include "app/outside_change_box.h"

#include <memory>

#include "tv/controls/button.h"
#include "tv/controls/static_text.h"
#include "tv/views/commands.h"
#include "tv/views/dialog.h"

namespace {

// The dialog ends on Ok, Cancel, Yes and No alone: Reload is its Ok.
constexpr uint16_t cmReloadAnswer = cmOK;
constexpr int kWidth = 50, kHeight = 9;

}  // namespace

TOutsideChangeAnswer AskAboutOutsideChange(TGroup& desktop) {
  auto box = std::make_unique<TDialog>(TRect(0, 0, kWidth, kHeight), "Confirm");
  box->Options |= ofCentered;
  box->Insert(std::make_unique<TStaticText>(
      TRect(3, 2, kWidth - 3, kHeight - 4),
      "CLUB.DTA was changed by another program since it was read. Save your lists over it?"));
  constexpr int kButton = 12, kGap = 2, kLeft = (kWidth - 3 * kButton - 2 * kGap) / 2;
  const struct {
    const char* title;
    uint16_t command;
    uint16_t flags;
  } buttons[] = {{"~Y~es", cmYes, bfDefault},
                 {"~R~eload", cmReloadAnswer, bfNormal},
                 {"~N~o", cmNo, bfNormal}};
  int x = kLeft;
  for (const auto& button : buttons) {
    box->Insert(std::make_unique<TButton>(TRect(x, kHeight - 3, x + kButton, kHeight - 1),
                                          button.title, button.command, button.flags));
    x += kButton + kGap;
  }
  box->SelectNext(false);
  switch (desktop.ExecView(box.get())) {
    case cmYes:
      return TOutsideChangeAnswer::SaveOver;
    case cmReloadAnswer:
      return TOutsideChangeAnswer::Reload;
    default:
      return TOutsideChangeAnswer::Keep;
  }
}
