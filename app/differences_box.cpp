// The differences box: a question, the lines in a list box, two buttons.
#include "app/differences_box.h"

#include <algorithm>
#include <memory>

#include "tv/controls/button.h"
#include "tv/controls/list_box.h"
#include "tv/controls/static_text.h"
#include "tv/objects/string_collection.h"
#include "tv/platform/translation.h"
#include "tv/views/commands.h"
#include "tv/views/dialog.h"
#include "tv/views/scroll_bar.h"

namespace {

constexpr int kDifferencesWidth = 76, kDifferencesHeight = 20;
constexpr int kButton = 14, kGap = 4;

// The controls of the box, laid out again for each size it takes: the
// question wrapped to the width, the lines below it and the buttons
// centred under them, so that a narrow screen shows whole words and the
// list marks the lines it cuts.
struct TLinesBoxLayout {
  TStaticText* Question = nullptr;
  TListBox* Lines = nullptr;
  TButton* Go = nullptr;
  TButton* Cancel = nullptr;

  void operator()(TDialog& box) const {
    const int width = std::max(1, box.Size.x - 4);
    const bool roomy = box.Size.y >= kDifferencesHeight;
    const int top = roomy ? 2 : 1;
    const int buttonTop = std::max(top + 2, box.Size.y - 3);
    const int listBottom = roomy ? buttonTop - 1 : buttonTop;
    // The question takes the rows its words need, leaving the lines two.
    const int wanted = static_cast<int>(TStaticText::WrapText(Question->Text, width).size());
    const int questionRows = std::clamp(wanted, 1, std::max(1, listBottom - top - 2));
    Question->Locate(TRect(2, top, 2 + width, top + questionRows));
    Lines->Locate(
        TRect(2, top + questionRows, 2 + width, std::max(top + questionRows + 1, listBottom)));
    const int gap = std::clamp(box.Size.x - 2 - 2 * kButton, 0, kGap);
    const int left = std::max(1, (box.Size.x - 2 * kButton - gap) / 2);
    Go->Locate(TRect(left, buttonTop, left + kButton, buttonTop + 2));
    Cancel->Locate(TRect(left + kButton + gap, buttonTop, left + 2 * kButton + gap, buttonTop + 2));
  }
};

// Runs the box; the focused line on `goTitle`, else -1.
int RunLinesBox(TGroup& desktop, const std::string& title, const std::string& question,
                const std::vector<std::string>& lines, const std::string& goTitle) {
  // The lines in the order given: inserted at the end, never sorted. A list
  // holds so many lines only; the last tells how many more there are.
  const size_t shown = std::min<size_t>(lines.size(), MaxCollectionSize - 1);
  auto list = std::make_unique<TStringCollection>(static_cast<int16_t>(shown + 1), 16);
  for (size_t i = 0; i < shown; ++i) (void)list->AtInsert(list->Count(), NewStr(lines[i]));
  if (shown < lines.size()) {
    (void)list->AtInsert(list->Count(), NewStr(FormatText(Tr("... and %s more lines"),
                                                          {std::to_string(lines.size() - shown)})));
  }

  auto box = std::make_unique<TDialog>(TRect(0, 0, kDifferencesWidth, kDifferencesHeight), title);
  box->Options |= ofCentered;
  TLinesBoxLayout layout;
  layout.Question =
      box->Insert(std::make_unique<TStaticText>(TRect(2, 2, kDifferencesWidth - 2, 4), question));
  TScrollBar* scrollBar = box->StandardScrollBar(sbVertical | sbHandleKeyboard);
  layout.Lines = box->Insert(std::make_unique<TListBox>(
      TRect(2, 4, kDifferencesWidth - 2, kDifferencesHeight - 4), 1, scrollBar));
  layout.Lines->NewList(list.get());
  constexpr int kLeft = (kDifferencesWidth - 2 * kButton - kGap) / 2;
  layout.Go = box->Insert(std::make_unique<TButton>(
      TRect(kLeft, kDifferencesHeight - 3, kLeft + kButton, kDifferencesHeight - 1), goTitle, cmOK,
      bfNormal));
  layout.Cancel = box->Insert(
      std::make_unique<TButton>(TRect(kLeft + kButton + kGap, kDifferencesHeight - 3,
                                      kLeft + 2 * kButton + kGap, kDifferencesHeight - 1),
                                Tr("Cancel"), cmCancel, bfDefault));
  box->Arrange = layout;
  layout.Lines->Select();
  if (desktop.ExecView(box.get()) != cmOK) return -1;
  return layout.Lines->Focused;
}

}  // namespace

bool AskWithDifferences(TGroup& desktop, const std::string& title, const std::string& question,
                        const std::vector<std::string>& lines, const std::string& goTitle) {
  return RunLinesBox(desktop, title, question, lines, goTitle) >= 0;
}

int ChooseLine(TGroup& desktop, const std::string& title, const std::string& question,
               const std::vector<std::string>& lines, const std::string& goTitle) {
  const int chosen = RunLinesBox(desktop, title, question, lines, goTitle);
  return chosen < static_cast<int>(lines.size()) ? chosen : -1;
}
