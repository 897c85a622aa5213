// The file dialog's information lines.
#include "tv/dialogs/file_info_pane.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "tv/dialogs/file_list.h"
#include "tv/platform/cp437.h"
#include "tv/platform/translation.h"

namespace {

// TRANSLATORS: the months' names, shortened to three letters.
constexpr const char* kMonths[] = {N_("Jan"), N_("Feb"), N_("Mar"), N_("Apr"),
                                   N_("May"), N_("Jun"), N_("Jul"), N_("Aug"),
                                   N_("Sep"), N_("Oct"), N_("Nov"), N_("Dec")};

// A text cut to `width` from the left, so that a long path shows its end.
std::string TailOf(const std::string& text, int width) {
  if (width <= 0) return "";
  if (static_cast<int>(text.size()) <= width) return text;
  // Too narrow for the dots and any text, so only the last characters are shown.
  if (width <= 3) return text.substr(text.size() - static_cast<size_t>(width));
  // The dots count towards the width: "/home/user/" in 10 columns becomes "...e/user/".
  return "..." + text.substr(text.size() - static_cast<size_t>(width - 3));
}

}  // namespace

TFileInfoPane::TFileInfoPane(const TRect& bounds, const TFileList* list)
    : TView(bounds), list_(list) {}

std::string TFileInfoPane::DirectoryLine(int width) const {
  if (list_ == nullptr) return "";
  // Converted before it is cut, so that one byte is one column and no UTF-8 sequence is split. The
  // 2 columns taken off are the leading blank and one left free at the right.
  return " " + TailOf(Utf8ToCp437(list_->Directory() + list_->WildCard()), width - 2);
}

std::string TFileInfoPane::EntryLine(int width) const {
  const TFileEntry* entry = list_ != nullptr ? list_->FocusedEntry() : nullptr;
  if (entry == nullptr) return "";
  // " name   size  Mon dd, yyyy  hh:mm": the name takes what the rest leaves.
  char details[64];
  const std::time_t when = static_cast<std::time_t>(entry->Time);
  std::tm local{};
  // localtime_r gives null for a time whose year does not fit; the line then shows the size
  // without a date.
  const bool haveTime = ::localtime_r(&when, &local) != nullptr;
  char size[16];
  if (entry->Directory) {
    std::snprintf(size, sizeof size, "%s", Tr("Directory").c_str());
  } else {
    std::snprintf(size, sizeof size, "%lld", static_cast<long long>(entry->Size));
  }
  if (haveTime) {
    // With a three-letter month and a size of up to 10 characters this makes 31 characters.
    std::snprintf(details, sizeof details, "%10s  %s %2d, %4d  %2d:%02d", size,
                  Tr(kMonths[local.tm_mon % 12]).c_str(), local.tm_mday, local.tm_year + 1900,
                  local.tm_hour, local.tm_min);
  } else {
    std::snprintf(details, sizeof details, "%10s", size);
  }
  const std::string right = details;
  // The 3 are the blanks before and after the name and one free column at the right. A pane of 60
  // columns with 31 characters of details leaves 26 for the name, and a narrow pane leaves 0.
  const int nameWidth = std::max(0, width - 3 - static_cast<int>(right.size()));
  std::string name = entry->Directory ? entry->Shown + "/" : entry->Shown;
  if (static_cast<int>(name.size()) > nameWidth) name.resize(static_cast<size_t>(nameWidth));
  // Padding to the full width keeps the details in the same columns whatever the name's length.
  name.resize(static_cast<size_t>(nameWidth), ' ');
  return " " + name + " " + right;
}

void TFileInfoPane::Draw() {
  const int width = std::min(Size.x, TDrawBuffer::kMaxWidth);
  if (width <= 0) return;
  const uint8_t attr = GetColor(TColor::InfoPane);
  for (int row = 0; row < Size.y; ++row) {
    TDrawBuffer line;
    // Blanks the whole row first, so that short texts leave no remains and rows from the third on
    // are empty.
    line.MoveChar(0, ' ', attr, width);
    if (row == 0) line.MoveStr(0, DirectoryLine(width).substr(0, static_cast<size_t>(width)), attr);
    // The cut is needed because EntryLine keeps its details whole: at width 20 it still returns 33
    // characters when they take 31.
    if (row == 1) line.MoveStr(0, EntryLine(width).substr(0, static_cast<size_t>(width)), attr);
    WriteLine(0, row, width, 1, line);
  }
}
