// The one-column layout of a stored dialog on a narrow screen.
#include "edit/narrow_form.h"

#include <algorithm>

#include "tv/controls/button.h"
#include "tv/controls/cluster.h"
#include "tv/controls/label.h"
#include "tv/controls/list_viewer.h"
#include "tv/views/dialog.h"
#include "tv/views/draw_buffer.h"
#include "tv/views/frame.h"
#include "tv/views/scroll_bar.h"

namespace {

constexpr int kIconWidth = 5;           // " ( ) " before a cluster's item
constexpr int kNarrowestField = 6;      // an input line beside its label
constexpr int kLowestList = 3;          // rows a list keeps on a low screen
constexpr int kRowButtonGap = 2;        // between two buttons of the row
constexpr int kNarrowestRowButton = 7;  // "Cancel" and its shadow

// One control of the column, with its label and its scroll bar.
struct TBlock {
  TView* view = nullptr;
  TLabel* label = nullptr;
  TScrollBar* bar = nullptr;
  int width = 0;   // as designed, the bar included
  int height = 0;  // rows of the control itself
  bool beside = false;
};

int LabelWidth(const TLabel& label) {
  return CStrLen(label.Text) + 2;  // its marker column and a blank after
}

// The controls of `dialog` in Tab order, each with its label and bar, and
// the buttons apart.
std::vector<TBlock> BlocksOf(TDialog& dialog, std::vector<TButton*>& buttons) {
  std::vector<TLabel*> labels;
  std::vector<TScrollBar*> bars;
  for (const auto& view : dialog.SubViews()) {
    if (auto* label = dynamic_cast<TLabel*>(view.get())) labels.push_back(label);
    if (auto* list = dynamic_cast<TListViewer*>(view.get()); list && list->VScrollBar)
      bars.push_back(list->VScrollBar);
  }
  std::vector<TBlock> blocks;
  for (const auto& view : dialog.SubViews()) {
    TView* control = view.get();
    if (control == dialog.Frame || dynamic_cast<TLabel*>(control) != nullptr ||
        std::find(bars.begin(), bars.end(), control) != bars.end())
      continue;
    if (auto* button = dynamic_cast<TButton*>(control)) {
      buttons.push_back(button);
      continue;
    }
    TBlock block{control, nullptr, nullptr, control->Size.x, control->Size.y, false};
    for (TLabel* label : labels)
      if (label->Link == control) block.label = label;
    if (auto* list = dynamic_cast<TListViewer*>(control);
        list && list->VScrollBar && dialog.IndexOf(list->VScrollBar) >= 0) {
      block.bar = list->VScrollBar;
      block.width += 1;
    }
    blocks.push_back(block);
  }
  return blocks;
}

bool DesignFits(const TDialog& dialog) {
  for (const auto& view : dialog.SubViews()) {
    if (view.get() == dialog.Frame) continue;
    if (view->GetBounds().b.x > dialog.Size.x - 1) return false;
  }
  return true;
}

// The rows a block takes in the column.
int RowsOf(const TBlock& block) {
  return block.beside ? 1 : block.height + (block.label != nullptr ? 1 : 0);
}

// Lists give up rows, down to a few, where the column is longer than `rows`.
void FitListsInto(std::vector<TBlock>& blocks, int rows) {
  int total = 0;
  for (const TBlock& block : blocks) total += RowsOf(block);
  for (TBlock& block : blocks) {
    if (total <= rows || dynamic_cast<TListViewer*>(block.view) == nullptr) continue;
    const int spare = std::max(0, block.height - kLowestList);
    const int taken = std::min(spare, total - rows);
    block.height -= taken;
    total -= taken;
  }
}

// Leaves out an item's closing explanation in parentheses where the item
// does not fit `room` columns.
std::string ShortItem(const std::string& item, int room) {
  if (CStrLen(item) <= room || item.empty() || item.back() != ')') return item;
  const size_t open = item.rfind(" (");
  return open == std::string::npos ? item : item.substr(0, open);
}

// The buttons in one row from row `top`, centred, closer together and then
// narrower where the width needs it; pinned there, so that they stay in
// view while a column too long for the dialog scrolls above them.
void PlaceButtons(TDialog& dialog, const std::vector<TButton*>& buttons, int top, int width) {
  if (buttons.empty()) return;
  const int count = static_cast<int>(buttons.size());
  int gap = kRowButtonGap;
  int buttonWidth = buttons.front()->Size.x;
  while (count * buttonWidth + (count - 1) * gap > width &&
         (gap > 1 || buttonWidth > kNarrowestRowButton)) {
    if (gap > 1) {
      --gap;
    } else {
      --buttonWidth;
    }
  }
  int x = 1 + std::max(0, (width - (count * buttonWidth + (count - 1) * gap)) / 2);
  for (TButton* button : buttons) {
    button->Locate(TRect(x, top, x + buttonWidth, top + button->Size.y));
    dialog.PinInView(button);
    x += buttonWidth + gap;
  }
}

// The label column of the one-row fields that stand beside their labels,
// and which of them do.
int SetBesideLabels(std::vector<TBlock>& blocks, int width) {
  int labelColumn = 0;
  for (const TBlock& block : blocks) {
    if (block.label != nullptr && block.height == 1)
      labelColumn = std::max(labelColumn, LabelWidth(*block.label));
  }
  for (TBlock& block : blocks) {
    block.beside = block.label != nullptr && block.height == 1 &&
                   labelColumn + std::min(block.width, kNarrowestField) <= width;
  }
  return labelColumn;
}

// Places `block` from row `y` on; gives the row after it.
int PlaceBlock(const TBlock& block, int y, int width, int labelColumn) {
  int x = 1;
  if (block.label != nullptr) {
    const int labelWidth = block.beside ? labelColumn : std::min(width, LabelWidth(*block.label));
    block.label->Locate(TRect(1, y, 1 + labelWidth, y + 1));
    if (block.beside) {
      x += labelColumn;
    } else {
      ++y;
    }
  } else if (block.height == 1 && labelColumn > 0 && labelColumn + block.width <= width) {
    x += labelColumn;  // in line with the fields above it
  }
  const int shown = std::min(block.width, width - (x - 1));
  const int controlWidth = block.bar != nullptr ? shown - 1 : shown;
  block.view->Locate(TRect(x, y, x + controlWidth, y + block.height));
  if (block.bar != nullptr)
    block.bar->Locate(TRect(x + controlWidth, y, x + controlWidth + 1, y + block.height));
  if (auto* cluster = dynamic_cast<TCluster*>(block.view)) {
    for (std::string& item : cluster->Strings) item = ShortItem(item, controlWidth - kIconWidth);
  }
  return y + block.height;
}

}  // namespace

void TNarrowForm::RestoreItems(const TDialog& dialog) {
  for (const auto& view : dialog.SubViews()) {
    if (auto* cluster = dynamic_cast<TCluster*>(view.get())) {
      auto [at, added] = designedItems_.try_emplace(cluster, cluster->Strings);
      if (!added) cluster->Strings = at->second;
    }
  }
}

void TNarrowForm::operator()(TDialog& dialog) {
  RestoreItems(dialog);
  if (DesignFits(dialog)) return;

  const int width = std::max(1, dialog.Size.x - 2);
  const int rows = std::max(1, dialog.Size.y - 2);
  std::vector<TButton*> buttons;
  std::vector<TBlock> blocks = BlocksOf(dialog, buttons);
  const int labelColumn = SetBesideLabels(blocks, width);
  const int buttonRows = buttons.empty() ? 0 : buttons.front()->Size.y;
  FitListsInto(blocks, rows - buttonRows);
  int y = 1;
  for (const TBlock& block : blocks) y = PlaceBlock(block, y, width, labelColumn);
  // The buttons at the bottom, below the column or over the end of it,
  // which then scrolls above them.
  PlaceButtons(dialog, buttons, std::max(1, 1 + rows - buttonRows), width);
}
