// Building and running the input box.
#include "tv/dialogs/input_box.h"

#include <algorithm>

#include "tv/app/program.h"
#include "tv/controls/button.h"
#include "tv/controls/input_line.h"
#include "tv/controls/label.h"
#include "tv/platform/translation.h"
#include "tv/views/dialog.h"

namespace {
constexpr int kWidth = 60;
constexpr int kHeight = 8;
constexpr int kMinField = 12;  // columns of the input line at least
}  // namespace

std::unique_ptr<TDialog> MakeInputBox(std::string_view title, std::string_view label, int limit,
                                      TInputLine*& input) {
  limit = std::clamp(limit, 0, 255);
  const int labelWidth = CStrLen(label);
  const int fieldX = 4 + labelWidth;
  const int width = std::max(kWidth, fieldX + kMinField + 4);

  auto box = std::make_unique<TDialog>(TRect(0, 0, width, kHeight), title);
  box->Options |= ofCentered;
  input = box->Insert(std::make_unique<TInputLine>(TRect(fieldX, 2, width - 4, 3), limit));
  box->Insert(std::make_unique<TLabel>(TRect(2, 2, 3 + labelWidth, 3), label, input));
  // On a narrower screen the field gives up columns (its text scrolls) and
  // the buttons keep to the right edge.
  input->GrowMode = gfGrowHiX;
  TButton* ok = box->Insert(
      std::make_unique<TButton>(TRect(width - 28, 5, width - 18, 7), Tr("O~K~"), cmOK, bfDefault));
  TButton* cancel = box->Insert(std::make_unique<TButton>(TRect(width - 16, 5, width - 6, 7),
                                                          Tr("Cancel"), cmCancel, bfNormal));
  ok->GrowMode = cancel->GrowMode = gfGrowLoX | gfGrowHiX;
  // The focus starts in the input line, the first control.
  box->SelectNext(false);
  return box;
}

uint16_t InputBox(std::string_view title, std::string_view label, std::string& text, int limit) {
  if (Desktop == nullptr) return cmCancel;
  TInputLine* input = nullptr;
  std::unique_ptr<TDialog> box = MakeInputBox(title, label, limit, input);
  input->SetText(text);
  const uint16_t command = Desktop->ExecView(box.get());
  if (command != cmCancel) text = input->Data;
  return command;
}
