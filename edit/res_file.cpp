// The resource file of the program and the message for a resource it lacks.
#include "edit/res_file.h"

#include <string>

#include "tv/dialogs/message_box.h"

std::unique_ptr<TResourceFile> ResFile;

void ReportMissingResource(std::string_view key) {
  MessageBox("ED.REZ lacks the resource \"" + std::string(key) + "\".", mfError | mfOKButton);
}
