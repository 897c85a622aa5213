// What the control tests share: a program on the headless driver, a dialog
// that records the commands reaching it, and a pump that feeds the script
// to the program as its main loop would.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/headless_app.h"
#include "tv/app/application.h"
#include "tv/controls/history_list.h"
#include "tv/platform/headless_driver.h"
#include "tv/views/dialog.h"

namespace controls_test {

/// The controls' tests use a smaller screen than the program's default.
class TestApp : public THeadlessApp {
 public:
  explicit TestApp(TPoint size = {60, 20}, bool colors = true) : THeadlessApp(size, colors) {}
};

/// A dialog that logs every command that reaches it.
class TRecordingDialog : public TDialog {
 public:
  TRecordingDialog(const TRect& bounds, std::vector<uint16_t>* log)
      : TDialog(bounds, "Test"), log_(log) {}
  void HandleEvent(TEvent& event) override {
    if (event.what == evCommand) log_->push_back(event.message.command);
    TDialog::HandleEvent(event);
  }

 private:
  std::vector<uint16_t>* log_;
};

/// A program with an empty desktop, a fresh command set and no histories.
/// When the script runs dry inside a nested loop (a drag, a modal run) the
/// test has failed; the loop is ended so the test does not hang.
struct ControlsTest : ::testing::Test {
  void SetUp() override {
    ResetCommands();
    ClearHistory();
    app = std::make_unique<TestApp>();
    app->screen->OnIdle = [this] {
      if (!ranDry) ADD_FAILURE() << "the script ran dry inside a nested loop";
      ranDry = true;
      app->screen->Push(TEvent::Mouse(evMouseUp, {0, 0}));
      app->screen->PushCommand(cmCancel);
    };
  }
  void TearDown() override {
    app.reset();
    ResetCommands();
    ClearHistory();
  }

  /// A recording dialog on the desktop (owned by it), active and focused.
  TRecordingDialog* OpenDialog(const TRect& bounds = TRect(0, 0, 40, 12)) {
    return Desktop->Insert(std::make_unique<TRecordingDialog>(bounds, &commands));
  }

  /// Hands the scripted events to the program until none is left, then
  /// paints the screen as the program would before waiting again.
  void Pump() {
    while (app->screen->Pending() > 0 || app->EventAvail()) {
      TEvent event;
      app->GetEvent(event);
      app->HandleEvent(event);
    }
    app->Paint();
  }

  /// The screen position of a point of `view`.
  static TPoint At(const TView* view, int x, int y) { return view->MakeGlobal({x, y}); }

  std::unique_ptr<TestApp> app;
  std::vector<uint16_t> commands;
  bool ranDry = false;
};

}  // namespace controls_test
