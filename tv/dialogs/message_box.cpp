// Building and running the message box.
#include "tv/dialogs/message_box.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tv/app/program.h"
#include "tv/controls/button.h"
#include "tv/controls/static_text.h"
#include "tv/views/dialog.h"

namespace {

constexpr const char* kTitles[] = {"Warning", "Error", "Information", "Confirm"};

struct TButtonKind {
  uint16_t flag;
  const char* title;
  uint16_t command;
};
constexpr TButtonKind kButtons[] = {
    {mfYesButton, "~Y~es", cmYes},
    {mfNoButton, "~N~o", cmNo},
    {mfOKButton, "O~K~", cmOK},
    {mfCancelButton, "Cancel", cmCancel},
};

constexpr int kButtonWidth = 10;  // its shadow included
constexpr int kButtonGap = 2;
constexpr int kMargin = 3;  // between the frame and the text, either side
constexpr int kMinWidth = 40;
// A text that wraps into more lines than this makes the box wider first.
constexpr int kMaxLinesBeforeWidening = 6;

// The longest run of characters without a blank or line break: a path, say,
// which reads best on one line.
int LongestWord(std::string_view text) {
  int longest = 0, run = 0;
  for (char c : text) {
    run = (c == ' ' || c == '\n') ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest;
}

int LineCount(std::string_view text, int width) {
  return std::max<int>(1, static_cast<int>(TStaticText::WrapText(text, width).size()));
}

}  // namespace

std::unique_ptr<TDialog> MakeMessageBox(std::string_view text, uint16_t options, TPoint area) {
  std::vector<const TButtonKind*> buttons;
  for (const TButtonKind& kind : kButtons) {
    if (options & kind.flag) buttons.push_back(&kind);
  }
  const int count = static_cast<int>(buttons.size());
  const int buttonsWidth = count == 0 ? 0 : count * (kButtonWidth + kButtonGap) - kButtonGap;

  // As narrow as the classic box unless the buttons or a long text need
  // more; never wider than the desktop leaves room for (with the shadow).
  const int maxWidth = std::max(kMinWidth, area.x - 2);
  int width = std::max(
      {kMinWidth, buttonsWidth + 2 * kMargin, std::min(maxWidth, LongestWord(text) + 2 * kMargin)});
  while (LineCount(text, width - 2 * kMargin) > kMaxLinesBeforeWidening && width + 4 <= maxWidth)
    width += 4;
  const int lines = LineCount(text, width - 2 * kMargin);
  // Frame, a blank row, the text, a blank row, the buttons and their
  // shadow, frame.
  const int buttonRows = count == 0 ? 0 : 3;
  const int height = std::min(std::max(7, lines + 3 + buttonRows), std::max(7, area.y));

  auto box = std::make_unique<TDialog>(TRect(0, 0, width, height), kTitles[options & 0x3]);
  box->Options |= ofCentered;
  const int textBottom = std::max(3, height - 1 - buttonRows);
  box->Insert(std::make_unique<TStaticText>(TRect(kMargin, 2, width - kMargin, textBottom), text));

  int x = (width - buttonsWidth) / 2;
  bool first = true;
  for (const TButtonKind* kind : buttons) {
    box->Insert(std::make_unique<TButton>(TRect(x, height - 3, x + kButtonWidth, height - 1),
                                          kind->title, kind->command,
                                          first ? bfDefault : bfNormal));
    first = false;
    x += kButtonWidth + kButtonGap;
  }
  // The last button inserted is current; the focus goes round to the first.
  box->SelectNext(false);
  return box;
}

uint16_t MessageBox(std::string_view text, uint16_t options) {
  if (Desktop == nullptr) return cmCancel;
  std::unique_ptr<TDialog> box = MakeMessageBox(text, options, Desktop->Size);
  return Desktop->ExecView(box.get());
}
