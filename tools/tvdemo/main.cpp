// tvdemo: the framework's demonstration program, for trying the menus,
// status line and dialogs by hand and for the end-to-end tests. Alt-X ends
// it with exit code 0.
#include <cstdio>
#include <memory>
#include <string>

#include "tools/tvdemo/demo_app.h"
#include "tv/platform/terminal_driver.h"

int main() {
  std::string error;
  std::unique_ptr<TDriver> driver = OpenTerminal(error);
  if (!driver) {
    std::fprintf(stderr, "tvdemo: %s\n", error.c_str());
    return 1;
  }
  {
    TDemoApp app(std::move(driver));
    app.Run();
  }
  return 0;
}
