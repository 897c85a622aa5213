// A program on the headless driver, for the tests that run views in it.
#pragma once

#include <memory>

#include "tv/app/application.h"
#include "tv/platform/headless_driver.h"

class THeadlessApp : public TApplication {
 public:
  explicit THeadlessApp(TPoint size = {80, 25}, bool colors = true) {
    auto driver = std::make_unique<THeadlessDriver>(size, colors);
    screen = driver.get();
    InitProgram(std::move(driver));
  }
  /// The program's screen and event script.
  THeadlessDriver* screen;
};
