// The file dialog's name line.
#include "tv/dialogs/file_input_line.h"

#include "tv/dialogs/file_list.h"

TFileInputLine::TFileInputLine(const TRect& bounds, int maxLen) : TInputLine(bounds, maxLen) {
  EventMask |= evBroadcast;
}

void TFileInputLine::HandleEvent(TEvent& event) {
  TInputLine::HandleEvent(event);
  if (event.what != evBroadcast || event.message.command != cmFileFocused) return;
  // What the user is typing is never replaced.
  if (GetState(sfSelected)) return;
  const auto* list = dynamic_cast<const TFileList*>(static_cast<TView*>(event.message.infoPtr));
  if (list == nullptr) return;
  if (const TFileEntry* entry = list->FocusedEntry()) SetText(list->InputTextOf(*entry));
}
