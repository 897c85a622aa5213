// clubed: the editor of CLUB.DTA, the data file of the Molvane Game. Its one
// argument is the game's folder or its CLUB.DTA; --help and --version answer
// without a terminal.
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/ed_app.h"
#include "clubed_config.h"
#include "data/ion_reference.h"
#include "tv/platform/terminal_driver.h"
#include "tv/platform/translation.h"

namespace {

// The heap keeps the memory that the lists give back, for the next lists,
// instead of handing the top of it back to the system (or unmapping a
// large block) at once: the program ends soon after its lists go, and the
// system takes back all of it at once then. Without this, leaving after a
// large file waits for the system to unmap the lists' memory piece by
// piece.
void KeepTheHeap() {
#ifdef M_TRIM_THRESHOLD
  constexpr int kKept = 64 << 20;
  (void)mallopt(M_TRIM_THRESHOLD, kKept);
  (void)mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

}  // namespace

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
    app.Run();
    leavingLine = app.LeavingLine();
  }  // Done: ED.REZ closed, the lists disposed, the terminal put back
  // Said on the terminal as it was before, where it stays in view.
  if (!leavingLine.empty()) std::printf("%s\n", leavingLine.c_str());
  return 0;
}
