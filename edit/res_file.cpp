// The resource file of the program and the message for a resource it lacks.
#include "edit/res_file.h"

#include <string>

#include "tv/dialogs/message_box.h"
#include "tv/platform/translation.h"

std::unique_ptr<TResourceFile> ResFile;

void ReportMissingResource(std::string_view key) {
  MessageBox(FormatText(Tr("ED.REZ lacks the resource \"%s\"."), {key}), mfError | mfOKButton);
}
