// clubed: the editor of CLUB.DTA, the data file of the Molvane Game. It
// takes no arguments; ED.REZ and CLUB.DTA are looked for in the current
// directory.
#include "app/ed_app.h"
#include "tv/platform/terminal_driver.h"

int main() {
  {
    TEdApp app([](std::string& error) { return OpenTerminal(error); });
    app.Run();
  }  // Done: ED.REZ closed, the lists disposed, the terminal put back
  return 0;
}
