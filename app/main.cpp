// clubed: the editor of CLUB.DTA, the data file of the Molvane Game. Its one
// argument is the game's folder or its CLUB.DTA; --help and --version answer
// without a terminal.
#include "app/command_line.h"
#include "app/ed_app.h"
#include "tv/platform/terminal_driver.h"

int main(int argc, char** argv) {
  const TCommandLine commandLine = ParseCommandLine(argc, argv);
  if (commandLine.Action != TCommandLineAction::Run)
    return AnswerCommandLine(commandLine, stdout, stderr);
  {
    TEdApp app([](std::string& error) { return OpenTerminal(error); }, commandLine.DataPath);
    app.Run();
  }  // Done: ED.REZ closed, the lists disposed, the terminal put back
  return 0;
}
