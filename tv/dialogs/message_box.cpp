// Building and running the message box.
#include "tv/dialogs/message_box.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tv/app/program.h"
#include "tv/controls/button.h"
#include "tv/controls/static_text.h"
#include "tv/platform/translation.h"
#include "tv/views/dialog.h"

namespace {

constexpr const char* kTitles[] = {N_("Warning"), N_("Error"), N_("Information"), N_("Confirm")};

struct TButtonKind {
  uint16_t flag;
  const char* title;
  uint16_t command;
};
constexpr TButtonKind kButtons[] = {
    {mfYesButton, N_("~Y~es"), cmYes},
    {mfNoButton, N_("~N~o"), cmNo},
    {mfOKButton, N_("O~K~"), cmOK},
    {mfCancelButton, N_("Cancel"), cmCancel},
};

constexpr int kButtonWidth = 10;  // its shadow included
constexpr int kButtonGap = 2;
constexpr int kMargin = 3;  // between the frame and the text, either side
constexpr int kMinWidth = 40;
constexpr int kNarrowMargin = 2;  // on a screen narrower than kMinWidth
constexpr int kNarrowestBox = 20;
constexpr int kLowestBox = 7;
constexpr int kNarrowestButton = 7;  // "Cancel" and its shadow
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

// The buttons' width and gap: as designed, or narrower on a narrow screen
// so that all of them stand in one row.
struct TButtonRow {
  int width = kButtonWidth;
  int gap = kButtonGap;
  int Span(int count) const { return count == 0 ? 0 : count * (width + gap) - gap; }
};

// A button is never narrower than its title, as translated, and its shadow.
TButtonRow ButtonRowWithin(const std::vector<const TButtonKind*>& buttons, int room) {
  const int count = static_cast<int>(buttons.size());
  int narrowest = kNarrowestButton;
  for (const TButtonKind* kind : buttons)
    narrowest = std::max(narrowest, CStrLen(Tr(kind->title)) + 1);
  TButtonRow row;
  row.width = std::max(row.width, narrowest);
  if (row.Span(count) <= room) return row;
  row.gap = 1;
  while (row.width > narrowest && row.Span(count) > room) --row.width;
  return row;
}

// The buttons centred in a row above the bottom frame, the default one
// focused.
void InsertButtons(TDialog& box, const std::vector<const TButtonKind*>& buttons,
                   const TButtonRow& row, uint16_t options) {
  const bool noIsDefault = (options & mfNoIsDefault) != 0 && (options & mfNoButton) != 0;
  const uint16_t defaultFlag = noIsDefault ? uint16_t{mfNoButton} : buttons.front()->flag;
  const int height = box.Size.y;
  int x = (box.Size.x - row.Span(static_cast<int>(buttons.size()))) / 2;
  TButton* focused = nullptr;
  for (const TButtonKind* kind : buttons) {
    const bool isDefault = kind->flag == defaultFlag;
    auto* button = box.Insert(
        std::make_unique<TButton>(TRect(x, height - 3, x + row.width, height - 1), Tr(kind->title),
                                  kind->command, isDefault ? bfDefault : bfNormal));
    button->GrowMode = gfGrowLoY | gfGrowHiY;
    if (isDefault) focused = button;
    x += row.width + row.gap;
  }
  if (focused != nullptr) focused->Select();
}

}  // namespace

std::unique_ptr<TDialog> MakeMessageBox(std::string_view text, uint16_t options, TPoint area) {
  std::vector<const TButtonKind*> buttons;
  for (const TButtonKind& kind : kButtons) {
    if (options & kind.flag) buttons.push_back(&kind);
  }
  const int count = static_cast<int>(buttons.size());

  // As narrow as the classic box unless the buttons or a long text need
  // more; never wider than the desktop leaves room for (with the shadow).
  // A screen narrower than the classic box gets a box of its width, with
  // narrower margins and buttons.
  const int maxWidth = std::max(kNarrowestBox, area.x - 2);
  const int minWidth = std::min(kMinWidth, maxWidth);
  const int margin = minWidth < kMinWidth ? kNarrowMargin : kMargin;
  // The buttons may come closer to the frame than the text does.
  const TButtonRow row = ButtonRowWithin(buttons, maxWidth - 4);
  const int buttonsWidth =
      std::min(row.Span(count) + 2 * margin, std::max(maxWidth, row.Span(count) + 4));
  int width =
      std::max({minWidth, buttonsWidth, std::min(maxWidth, LongestWord(text) + 2 * margin)});
  while (LineCount(text, width - 2 * margin) > kMaxLinesBeforeWidening && width + 4 <= maxWidth)
    width += 4;
  const int lines = LineCount(text, width - 2 * margin);
  // Frame, a blank row, the text, a blank row, the buttons and their
  // shadow, frame; on a low screen without the blank rows.
  const int buttonRows = count == 0 ? 0 : 3;
  const int room = std::max(kLowestBox, area.y);
  const bool compact = lines + 3 + buttonRows > room;
  const int height = std::min(std::max(kLowestBox, lines + (compact ? 2 : 3) + buttonRows), room);

  auto box = std::make_unique<TDialog>(TRect(0, 0, width, height), Tr(kTitles[options & 0x3]));
  box->Options |= ofCentered;
  const int textTop = compact ? 1 : 2;
  const int textBottom =
      std::max(textTop + 1, height - 1 - (compact ? buttonRows - 1 : buttonRows));
  auto* body = box->Insert(
      std::make_unique<TStaticText>(TRect(margin, textTop, width - margin, textBottom), text));
  // A later, smaller screen wraps the text to the new width and scrolls it.
  body->GrowMode = gfGrowHiX | gfGrowHiY;

  if (!buttons.empty()) InsertButtons(*box, buttons, row, options);
  return box;
}

uint16_t MessageBox(std::string_view text, uint16_t options) {
  if (Desktop == nullptr) return cmCancel;
  std::unique_ptr<TDialog> box = MakeMessageBox(text, options, Desktop->Size);
  return Desktop->ExecView(box.get());
}
