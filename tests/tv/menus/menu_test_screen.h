// TTestScreen: a root group on a headless driver that treats the menus the
// way the program does: it paints the screen before each wait for an event,
// delivers put events first, gives the status line every key and the clicks
// on it first, and lays the bars out again when the screen changes size.
// The commands that reach it unhandled are recorded, in order.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "tv/menus/menu_bar.h"
#include "tv/menus/status_line.h"
#include "tv/platform/headless_driver.h"
#include "tv/views/desktop.h"
#include "tv/views/group.h"
#include "tv/views/screen_buffer.h"

class TTestScreen : public TGroup {
 public:
  explicit TTestScreen(TPoint size = {80, 25}) : TGroup(TRect(0, 0, size.x, size.y)), driver(size) {
    State = sfVisible | sfSelected | sfFocused | sfActive;
    Options = 0;
    ScreenBuffer().Resize(size);
    savedTop_ = TopViewSlot();
    TopViewSlot() = this;
    background = Insert(
        std::make_unique<TBackground>(TRect(0, 1, size.x, size.y - 1), TDeskTop::kDefaultPattern));
  }
  ~TTestScreen() override { TopViewSlot() = savedTop_; }

  /// Inserts the bars as the program does: status line, then the menu bar on top.
  void AddBars(std::unique_ptr<TStatusLine> statusLine, std::unique_ptr<TMenuBar> menuBar) {
    if (statusLine) status = Insert(std::move(statusLine));
    if (menuBar) bar = Insert(std::move(menuBar));
    Relayout();
  }

  void GetEvent(TEvent& event) override {
    if (!pending_.empty()) {
      event = pending_.front();
      pending_.pop_front();
    } else {
      Paint();
      if (!driver.NextEvent(event, 0)) event = TEvent();
      if (event.what == evCommand && event.message.command == cmScreenResized) {
        Relayout();
        event = TEvent();
      }
    }
    if (status != nullptr &&
        (event.what == evKeyDown || (event.what == evMouseDown && status->ContainsMouse(event)))) {
      status->HandleEvent(event);
    }
  }
  void PutEvent(const TEvent& event) override { pending_.push_back(event); }
  bool EventAvail() override { return !pending_.empty(); }

  void Paint() {
    ScreenBuffer().Clear();
    Draw();
    for (int y = 0; y < Size.y; ++y) driver.WriteRow(0, y, ScreenBuffer().Row(y), Size.x);
  }

  void Relayout() {
    const TPoint size = driver.Size();
    ScreenBuffer().Resize(size);
    SetBounds(TRect(0, 0, size.x, size.y));
    background->SetBounds(TRect(0, 1, size.x, size.y - 1));
    if (bar != nullptr) bar->ChangeBounds(TRect(0, 0, size.x, 1));
    if (status != nullptr) status->ChangeBounds(TRect(0, size.y - 1, size.x, size.y));
  }

  /// Handles events until the script and the queue are both empty.
  void RunScript() {
    int guard = 0;
    while ((driver.Pending() > 0 || !pending_.empty()) && ++guard < 10000) {
      TEvent event;
      GetEvent(event);
      HandleEvent(event);
      if (event.what == evCommand) commands.push_back(event.message.command);
    }
  }

  /// The number of subviews beyond the background and the bars: the open boxes.
  int OpenBoxes() const {
    int count = 0;
    for (const auto& view : SubViews()) {
      if (view.get() != background && view.get() != bar && view.get() != status) ++count;
    }
    return count;
  }

  THeadlessDriver driver;
  TView* background = nullptr;
  TMenuBar* bar = nullptr;
  TStatusLine* status = nullptr;
  std::vector<uint16_t> commands;

 private:
  std::deque<TEvent> pending_;
  TView* savedTop_ = nullptr;
};
