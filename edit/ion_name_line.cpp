// The ion dialog's name field.
#include "edit/ion_name_line.h"

#include <string>

#include "edit/commands.h"
#include "tv/objects/stream.h"
#include "tv/views/group.h"

// Compares the text before and after the input line's own handling, so a key that only moves the
// cursor broadcasts no change.
void TIonNameLine::HandleEvent(TEvent& event) {
  const std::string before = Data;
  TInputLine::HandleEvent(event);
  if (Data != before && Owner != nullptr) Message(Owner, evBroadcast, cmIonNameChanged, this);
}

void RegisterIonNameLine() {
  RegisterType(StreamRecOf<TIonNameLine>(kIonNameLineType));
}
