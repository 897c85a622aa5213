// The outside-change question: a text and three buttons.
#include "app/outside_change_box.h"

#include <memory>

#include "tv/controls/button.h"
#include "tv/controls/static_text.h"
#include "tv/platform/translation.h"
#include "tv/views/commands.h"
#include "tv/views/dialog.h"

namespace {

// The dialog ends on Ok, Cancel, Yes and No alone: Reload is its Ok.
constexpr uint16_t cmReloadAnswer = cmOK;
constexpr int kQuestionWidth = 50, kQuestionHeight = 9;

}  // namespace

// Builds the question with its three buttons, focuses No, runs the box modally and maps the ending
// command to an answer. Reload travels as cmOK, under the alias above.
TOutsideChangeAnswer AskAboutOutsideChange(TGroup& desktop, const std::string& shownName) {
  auto box = std::make_unique<TDialog>(TRect(0, 0, kQuestionWidth, kQuestionHeight), "Confirm");
  box->Options |= ofCentered;
  box->Insert(std::make_unique<TStaticText>(
      TRect(3, 2, kQuestionWidth - 3, kQuestionHeight - 4),
      FormatText(
          Tr("%s was changed by another program since it was read. Save your lists over it?"),
          {shownName})));
  constexpr int kAnswerWidth = 12, kAnswerGap = 2;
  // Centres the row: (50 - 36 - 4) / 2 = 5, so the buttons start at columns 5, 19 and 33 and leave
  // 5 columns free at the right.
  constexpr int kLeft = (kQuestionWidth - 3 * kAnswerWidth - 2 * kAnswerGap) / 2;
  const struct {
    const char* title;
    uint16_t command;
    uint16_t flags;
  } buttons[] = {{"~Y~es", cmYes, bfNormal},
                 {"~R~eload", cmReloadAnswer, bfNormal},
                 {"~N~o", cmNo, bfDefault}};
  int x = kLeft;
  TButton* noButton = nullptr;
  for (const auto& button : buttons) {
    // Each pass overwrites the pointer, so after the loop it holds the last button; No must
    // therefore stay last in the table.
    noButton = box->Insert(std::make_unique<TButton>(
        TRect(x, kQuestionHeight - 3, x + kAnswerWidth, kQuestionHeight - 1), button.title,
        button.command, button.flags));
    x += kAnswerWidth + kAnswerGap;
  }
  noButton->Select();
  switch (desktop.ExecView(box.get())) {
    case cmYes:
      return TOutsideChangeAnswer::SaveOver;
    case cmReloadAnswer:
      return TOutsideChangeAnswer::Reload;
    // Both cmNo and any unlisted command mean Keep, so writing needs an explicit Yes.
    default:
      return TOutsideChangeAnswer::Keep;
  }
}
