// clubed: the editor of CLUB.DTA, the data file of the Molvane Game. Its one
// argument is the game's folder or its CLUB.DTA; --help and --version answer
// without a terminal.
#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/ed_app.h"
#include "app/heap_tuning.h"
#include "clubed_config.h"
#include "data/ion_reference.h"
#include "tv/platform/terminal_driver.h"
#include "tv/platform/translation.h"

int main(int argc, char** argv) {
  StartTranslation({kBuiltLocaleDir, kLocaleDirFromPrograms}, kInstalledLocaleDir);
  // TRANSLATORS: the code of this language (de, nl, fr...): the known ions
  // are offered by the names that its school books give them too.
  UseSchoolNamesOf(TrUtf8("en"));
  const TCommandLine commandLine = ReadCommandLine(argc, argv);
  if (commandLine.Action != TCommandLineAction::Run)
    return AnswerCommandLine(commandLine, stdout, stderr);
  KeepTheHeap();
  std::string leavingLine;
  {
    TEdApp app([](std::string& error) { return OpenTerminal(error); }, commandLine.DataPath);
    const TStartup startup = app.Start();
    if (!startup.Ok) {
      // Nothing was drawn: the reason stands on the normal screen.
      // stdio rather than iostream: the streams' set-up would cost every start.
      std::fprintf(stderr, "%s\n", startup.Error.c_str());
      return 1;
    }
    app.Run();
    leavingLine = app.LeavingLine();
  }  // Done: ED.REZ closed, the lists disposed, the terminal put back
  // Said on the terminal as it was before, where it stays in view.
  if (!leavingLine.empty()) std::printf("%s\n", leavingLine.c_str());
  return 0;
}
