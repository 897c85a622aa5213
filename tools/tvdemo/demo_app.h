// TDemoApp: the application of tvdemo: a menu bar, a status line, the demo
// dialog on F2, and a line on the desktop that names the last command chosen.
#pragma once

#include <memory>
#include <string_view>

#include "tv/app/application.h"

class TStaticText;

class TDemoApp : public TApplication {
 public:
  explicit TDemoApp(std::unique_ptr<TDriver> driver);

  std::unique_ptr<TMenuBar> InitMenuBar() override;
  std::unique_ptr<TStatusLine> InitStatusLine() override;
  void HandleEvent(TEvent& event) override;

 private:
  /// Shows `text` on the desktop's bottom line.
  void Echo(std::string_view text);

  TStaticText* echo_ = nullptr;
};
