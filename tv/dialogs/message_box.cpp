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

// A button is never narrower than the longest title, as translated, and its
// shadow, so that every box's buttons are alike.
int NarrowestButton() {
  int narrowest = kNarrowestButton;
  for (const TButtonKind& kind : kButtons)
    narrowest = std::max(narrowest, CStrLen(Tr(kind.title)) + 1);
  return narrowest;
}

TButtonRow ButtonRowWithin(int count, int room) {
  const int narrowest = NarrowestButton();
  TButtonRow row;
  row.width = std::max(row.width, narrowest);
  if (row.Span(count) <= room) return row;
  row.gap = 1;
  while (row.width > narrowest && row.Span(count) > room) --row.width;
  return row;
}

// The size of a box for `text` and `count` buttons on a desktop of `area`,
// and where its text and buttons go.
struct TMessageLayout {
  int width = 0, height = 0, margin = kMargin;
  bool compact = false;  // without the blank rows around the text
  TButtonRow row;
};

TMessageLayout LayOut(std::string_view text, int count, TPoint area) {
  TMessageLayout layout;
  // As narrow as the classic box unless the buttons or a long text need
  // more; never wider than the desktop leaves room for (with the shadow).
  // A screen narrower than the classic box gets a box of its width, with
  // narrower margins and buttons.
  const int maxWidth = std::max(kNarrowestBox, area.x - 2);
  const int minWidth = std::min(kMinWidth, maxWidth);
  layout.margin = minWidth < kMinWidth ? kNarrowMargin : kMargin;
  const int margin = layout.margin;
  // The buttons may come closer to the frame than the text does.
  layout.row = ButtonRowWithin(count, maxWidth - 4);
  const int span = layout.row.Span(count);
  const int buttonsWidth = std::min(span + 2 * margin, std::max(maxWidth, span + 4));
  int width =
      std::max({minWidth, buttonsWidth, std::min(maxWidth, LongestWord(text) + 2 * margin)});
  while (LineCount(text, width - 2 * margin) > kMaxLinesBeforeWidening && width + 4 <= maxWidth)
    width += 4;
  const int lines = LineCount(text, width - 2 * margin);
  // Frame, a blank row, the text, a blank row, the buttons and their
  // shadow, frame; on a low screen without the blank rows.
  const int buttonRows = count == 0 ? 0 : 3;
  const int room = std::max(kLowestBox, area.y);
  layout.compact = lines + 3 + buttonRows > room;
  layout.width = width;
  layout.height =
      std::min(std::max(kLowestBox, lines + (layout.compact ? 2 : 3) + buttonRows), room);
  return layout;
}

// A message box that lays itself out again for a new size of the screen,
// as it would have been made for that size.
class TMessageBox : public TDialog {
 public:
  TMessageBox(std::string_view text, uint16_t options, TPoint area)
      : TDialog(TRect(0, 0, 1, 1), Tr(kTitles[options & 0x3])), text_(text) {
    Options |= ofCentered;
    for (const TButtonKind& kind : kButtons) {
      if (options & kind.flag) kinds_.push_back(&kind);
    }
    const TMessageLayout layout = LayOut(text_, ButtonCount(), area);
    Locate(TRect(0, 0, layout.width, layout.height));
    body_ = Insert(std::make_unique<TStaticText>(TRect(1, 1, 2, 2), text_));
    InsertButtons(options);
    Place(layout);
  }

  TRect FittedBounds(TPoint room) const override {
    const TMessageLayout layout = LayOut(text_, ButtonCount(), room);
    const TPoint size{std::min(layout.width, room.x), std::min(layout.height, room.y)};
    const TPoint origin{std::max(0, (room.x - size.x) / 2), std::max(0, (room.y - size.y) / 2)};
    return TRect(origin.x, origin.y, origin.x + size.x, origin.y + size.y);
  }

 protected:
  void ArrangeControls() override {
    if (Owner != nullptr) Place(LayOut(text_, ButtonCount(), Owner->Size));
  }

 private:
  int ButtonCount() const { return static_cast<int>(kinds_.size()); }

  // The buttons, the default one focused.
  void InsertButtons(uint16_t options) {
    if (kinds_.empty()) return;
    const bool noIsDefault = (options & mfNoIsDefault) != 0 && (options & mfNoButton) != 0;
    const uint16_t defaultFlag = noIsDefault ? uint16_t{mfNoButton} : kinds_.front()->flag;
    TButton* focused = nullptr;
    for (const TButtonKind* kind : kinds_) {
      const bool isDefault = kind->flag == defaultFlag;
      auto* button =
          Insert(std::make_unique<TButton>(TRect(0, 0, kButtonWidth, 2), Tr(kind->title),
                                           kind->command, isDefault ? bfDefault : bfNormal));
      buttons_.push_back(button);
      if (isDefault) focused = button;
    }
    if (focused != nullptr) focused->Select();
  }

  // The text from the top, the buttons centred in a row above the bottom
  // frame, within the present size.
  void Place(const TMessageLayout& layout) {
    const int buttonRows = buttons_.empty() ? 0 : 3;
    const int textTop = layout.compact ? 1 : 2;
    const int textBottom =
        std::max(textTop + 1, Size.y - 1 - (layout.compact ? buttonRows - 1 : buttonRows));
    body_->Locate(TRect(layout.margin, textTop, std::max(layout.margin + 1, Size.x - layout.margin),
                        textBottom));
    int x = (Size.x - layout.row.Span(ButtonCount())) / 2;
    for (TButton* button : buttons_) {
      button->Locate(TRect(x, Size.y - 3, x + layout.row.width, Size.y - 1));
      x += layout.row.width + layout.row.gap;
    }
  }

  std::string text_;
  std::vector<const TButtonKind*> kinds_;
  TStaticText* body_ = nullptr;
  std::vector<TButton*> buttons_;
};

}  // namespace

std::unique_ptr<TDialog> MakeMessageBox(std::string_view text, uint16_t options, TPoint area) {
  return std::make_unique<TMessageBox>(text, options, area);
}

uint16_t MessageBox(std::string_view text, uint16_t options) {
  if (Desktop == nullptr) return cmCancel;
  std::unique_ptr<TDialog> box = MakeMessageBox(text, options, Desktop->Size);
  return Desktop->ExecView(box.get());
}
