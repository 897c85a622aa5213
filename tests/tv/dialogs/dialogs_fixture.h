// What the standard dialogs' tests share: a program on the headless driver
// and a modal run driven step by step. Each time the program has handled
// every scripted event and is about to wait, the next step runs: it looks at
// the screen or the dialog as they are then and scripts what the user does
// next. Once the steps are used up, the runs still open are cancelled, so a
// failing test ends instead of hanging.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "tests/support/headless_app.h"
#include "tv/app/application.h"
#include "tv/controls/history_list.h"
#include "tv/platform/headless_driver.h"

namespace dialogs_test {

using TestApp = THeadlessApp;

struct DialogsTest : ::testing::Test {
  using TStep = std::function<void()>;

  void SetUp() override {
    ResetCommands();
    ClearHistory();
    app = std::make_unique<TestApp>(TPoint{80, 25});
    screen = app->screen;
    screen->OnIdle = [this] {
      if (!steps.empty()) {
        TStep step = std::move(steps.front());
        steps.pop_front();
        step();
        return;
      }
      if (++cancels > 20) {
        ADD_FAILURE() << "the dialog did not end";
        screen->OnIdle = nullptr;
        return;
      }
      screen->PushCommand(cmCancel);
    };
  }
  void TearDown() override {
    app.reset();
    ResetCommands();
    ClearHistory();
  }

  /// Queues steps for the next run.
  void Then(TStep step) { steps.push_back(std::move(step)); }

  /// The screen as text, rows joined by '\n' (UTF-8 glyphs).
  std::string Screen() const { return screen->Picture(); }
  bool OnScreen(const std::string& text) const { return Screen().find(text) != std::string::npos; }

  /// Whether the steps were all taken and nothing had to be cancelled.
  bool RanAsScripted() const { return steps.empty() && cancels == 0; }

  std::unique_ptr<TestApp> app;
  THeadlessDriver* screen = nullptr;
  std::deque<TStep> steps;
  int cancels = 0;
};

}  // namespace dialogs_test
