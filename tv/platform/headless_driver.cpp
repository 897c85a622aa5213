// The in-memory screen and the event script.
#include "tv/platform/headless_driver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tv/platform/cp437.h"

THeadlessDriver::THeadlessDriver(TPoint size, bool colors) : colors_(colors) {
  ApplySize(size);
}

// Cells are copied by row and column, not as one block, because the row stride changes with the
// width: going from 80 to 40 columns, cell (5, 2) moves from index 165 to 85. Negative sizes count
// as 0.
void THeadlessDriver::ApplySize(TPoint size) {
  size.x = std::max(size.x, 0);
  size.y = std::max(size.y, 0);
  std::vector<TCell> cells(static_cast<size_t>(size.x) * size.y);
  for (int y = 0; y < std::min(size.y, size_.y); ++y) {
    for (int x = 0; x < std::min(size.x, size_.x); ++x) {
      cells[static_cast<size_t>(y) * size.x + x] = cells_[static_cast<size_t>(y) * size_.x + x];
    }
  }
  // The loop above reads the old cells with the old width, so both members are replaced only once
  // it is done.
  cells_ = std::move(cells);
  size_ = size;
}

// Clips to the screen while keeping source and target in step: x = -2 with count 5 on a wide
// enough screen fills columns 0 to 2 from cells[2] to cells[4]. A row wholly to the left or right
// gives an empty range.
void THeadlessDriver::WriteRow(int x, int y, const TCell* cells, int count) {
  if (y < 0 || y >= size_.y || count <= 0) return;
  int first = std::max(x, 0);
  int last = std::min(x + count, size_.x);  // exclusive
  for (int column = first; column < last; ++column) {
    cells_[static_cast<size_t>(y) * size_.x + column] = cells[column - x];
  }
}

void THeadlessDriver::SetCursor(TPoint where, TCursorShape shape) {
  cursor_ = where;
  cursorShape_ = shape;
}

bool THeadlessDriver::NextEvent(TEvent& event, int timeoutMs) {
  if (script_.empty() && OnIdle) OnIdle();
  if (script_.empty()) {
    event = TEvent{};
    // Only waits without a time limit count; a timed wait that finds nothing neither adds to the
    // count nor resets it. With a limit of 100, the 101st such wait aborts.
    if (timeoutMs < 0 && ++dryWaits_ > MaxDryWaits) ReportDryScript();
    return false;
  }
  dryWaits_ = 0;
  // Copied out, since pop_front destroys the element that front refers to.
  TStep step = script_.front();
  script_.pop_front();
  // Resized before the event is handed over, so whoever handles cmScreenResized already sees the
  // new Size.
  if (step.resize) ApplySize(*step.resize);
  event = step.event;
  return true;
}

void THeadlessDriver::ReportDryScript() const {
  // No exception and no test framework here: the driver is part of the
  // product's framework. An abort fails the one test that runs in this
  // process, and the picture shows where the program was left waiting.
  std::fprintf(stderr,
               "headless driver: the event script ran out while the program still waits "
               "for input (%d waits found nothing); the screen:\n%s\n",
               MaxDryWaits, Picture().c_str());
  std::fflush(stderr);
  std::abort();
}

TCell THeadlessDriver::At(int x, int y) const {
  // Attribute 0 tells a place off the screen from a blank cell, which has 0x07.
  if (x < 0 || y < 0 || x >= size_.x || y >= size_.y) return TCell{' ', 0};
  return cells_[static_cast<size_t>(y) * size_.x + x];
}

std::string THeadlessDriver::RowText(int y) const {
  std::string text;
  if (y < 0 || y >= size_.y) return text;
  for (int x = 0; x < size_.x; ++x) text += static_cast<char>(At(x, y).ch);
  return text;
}

std::string THeadlessDriver::RowUtf8(int y) const {
  return Cp437ToUtf8(RowText(y));
}

std::vector<uint8_t> THeadlessDriver::RowAttrs(int y) const {
  std::vector<uint8_t> attrs;
  if (y < 0 || y >= size_.y) return attrs;
  for (int x = 0; x < size_.x; ++x) attrs.push_back(At(x, y).attr);
  return attrs;
}

std::string THeadlessDriver::Picture() const {
  return Picture(TRect({0, 0}, size_));
}

std::string THeadlessDriver::Picture(TRect area) const {
  area.Intersect(TRect({0, 0}, size_));
  std::string picture;
  for (int y = area.a.y; y < area.b.y; ++y) {
    if (y > area.a.y) picture += '\n';
    // Cut while one byte is still one column; in UTF-8 a glyph may take several bytes, and column
    // offsets would no longer fit.
    picture += Cp437ToUtf8(RowText(y).substr(area.a.x, area.Width()));
  }
  return picture;
}

void THeadlessDriver::Push(const TEvent& event) {
  script_.push_back({event, std::nullopt});
}

void THeadlessDriver::PushKey(uint16_t keyCode, uint8_t shiftState) {
  uint8_t charCode = keyCode < 0x100 ? static_cast<uint8_t>(keyCode) : 0;
  Push(TEvent::Key(keyCode, charCode, shiftState));
}

void THeadlessDriver::PushText(std::string_view text) {
  for (char c : text) Push(TEvent::Char(static_cast<uint8_t>(c)));
}

void THeadlessDriver::PushCommand(uint16_t command) {
  Push(TEvent::Command(command));
}

void THeadlessDriver::PushMouseClick(TPoint where, uint8_t buttons, bool doubleClick) {
  Push(TEvent::Mouse(evMouseDown, where, buttons, doubleClick));
  Push(TEvent::Mouse(evMouseUp, where, buttons));
}

void THeadlessDriver::PushWheel(TPoint where, int8_t direction) {
  // The buttons are given as 0 because the default would report the left one as held.
  TEvent event = TEvent::Mouse(evMouseWheel, where, 0);
  event.mouse.wheel = direction;
  Push(event);
}

void THeadlessDriver::PushResize(TPoint size) {
  script_.push_back({TEvent::Command(cmScreenResized), size});
}

// The command queues behind events already in the script, so those are delivered with the new size
// in force.
void THeadlessDriver::Resize(TPoint size) {
  ApplySize(size);
  PushCommand(cmScreenResized);
}
