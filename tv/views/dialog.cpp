// TDialog: the modal grey window of the framework.
#include "tv/views/dialog.h"

TDialog::TDialog(const TRect& bounds, std::string_view title) : TWindow(bounds, title, 0) {
  GrowMode = 0;
  Flags = wfMove | wfClose;
  Palette = wpGrayDialog;
}

TDialog::TDialog(TStream& stream) : TWindow(stream) {}

void TDialog::Store(TStream& stream) const { TWindow::Store(stream); }

void TDialog::HandleEvent(TEvent& event) {
  TWindow::HandleEvent(event);
  if (event.what == evKeyDown) {
    if (event.keyDown.keyCode == kbEsc) {
      ClearEvent(event);
      PutEvent(TEvent::Command(cmCancel, this));
    } else if (event.keyDown.keyCode == kbEnter) {
      // Nobody took Enter (a focused button would have): the default button
      // answers the broadcast and presses itself.
      ClearEvent(event);
      Message(this, evBroadcast, cmDefault, nullptr);
    }
  } else if (event.what == evCommand) {
    switch (event.message.command) {
      case cmOK:
      case cmCancel:
      case cmYes:
      case cmNo:
        if (GetState(sfModal)) {
          EndModal(event.message.command);
          ClearEvent(event);
        }
        break;
      default:
        break;
    }
  }
}

bool TDialog::Valid(uint16_t command) {
  if (command == cmCancel) return true;
  return TWindow::Valid(command);
}
