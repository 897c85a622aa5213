// The demo application: its menus, status line and commands.
#include "tools/tvdemo/demo_app.h"

#include <string>

#include "tools/tvdemo/demo_commands.h"
#include "tools/tvdemo/demo_dialog.h"
#include "tv/controls/static_text.h"
#include "tv/dialogs/file_dialog.h"
#include "tv/dialogs/input_box.h"
#include "tv/dialogs/message_box.h"
#include "tv/menus/menu_bar.h"
#include "tv/menus/status_line.h"
#include "tv/platform/cp437.h"

// Wires a menu bar and a status line to a small set of commands, and answers each command with a
// modal dialog or a line of text on the desktop. InitProgram is called from this constructor
// because its virtual calls reach the overrides of InitStatusLine and InitMenuBar only once the
// base is built. A key and a menu item send the same command, so one case in HandleEvent serves
// both. Echo keeps a single text view and rewrites it.
TDemoApp::TDemoApp(std::unique_ptr<TDriver> driver) {
  InitProgram(std::move(driver));
  // Nothing here enables the command again, so HandleEvent needs no case for it.
  DisableCommand(cmLocked);
}

std::unique_ptr<TMenuBar> TDemoApp::InitMenuBar() {
  TRect r = GetExtent();
  r.b.y = r.a.y + 1;
  // The last item's text holds the bytes 0x1B (Esc) and 0x9B (CSI): they
  // must show as their glyphs and never reach the terminal as controls.
  return std::make_unique<TMenuBar>(
      r,
      NewMenu(
          NewSubMenu("~F~ile", NewMenu(NewItem("~D~ialog...", "F2", kbF2, cmDemoDialog), NewLine(),
                                       NewItem("E~x~it", "Alt-X", kbAltX, cmQuit))),
          NewSubMenu("~O~ptions",
                     NewMenu(NewSubMenu("~S~ize", NewMenu(NewItem("~S~mall", cmSizeSmall),
                                                          NewItem("~L~arge", cmSizeLarge))),
                             NewItem("Loc~k~ed", cmLocked), NewLine(),
                             NewItem("~G~lyphs \x1B and \x9B", cmGlyphs))),
          // The framework's standard dialogs.
          NewSubMenu("~D~ialogs", NewMenu(NewItem("~F~ile dialog...", "F3", kbF3, cmDemoOpen),
                                          NewItem("~I~nput box...", "F4", kbF4, cmDemoComment)))));
}

std::unique_ptr<TStatusLine> TDemoApp::InitStatusLine() {
  TRect r = GetExtent();
  // The bottom row alone: on a screen of 25 rows, r runs from y 24 to 25.
  r.a.y = r.b.y - 1;
  return std::make_unique<TStatusLine>(
      r, std::vector<TStatusDef>{{0,
                                  0xFFFF,
                                  {{"~F2~ Dialog", kbF2, cmDemoDialog},
                                   {"~Alt-X~ Exit", kbAltX, cmQuit},
                                   {"~F3~ Open", kbF3, cmDemoOpen},
                                   {"~F4~ Comment", kbF4, cmDemoComment}}}});
}

void TDemoApp::HandleEvent(TEvent& event) {
  TApplication::HandleEvent(event);
  // The base class goes first: it ends the program on cmQuit, and an event that a view has used up
  // is no longer a command here.
  if (event.what != evCommand) return;
  switch (event.message.command) {
    case cmDemoDialog: {
      ClearEvent(event);
      std::unique_ptr<TDialog> dialog = MakeDemoDialog();
      // Returns only when the dialog closes, with the command that closed it. The dialog stays
      // owned by the local pointer, which frees it at the end of the case.
      const uint16_t result = Desktop->ExecView(dialog.get());
      Echo(result == cmOK ? "Dialog closed with OK" : "Dialog cancelled");
      break;
    }
    case cmDemoOpen: {
      ClearEvent(event);
      TFileDialog dialog("*.DTA", "Open a file", "~N~ame", fdOpenButton, 1);
      // Every ending but cmCancel counts as a choice, not just cmOK.
      if (Desktop->ExecView(&dialog) != cmCancel) {
        // The name as the screen shows it.
        MessageBox(Utf8ToCp437(dialog.GetFileName()), mfInformation | mfOKButton);
      }
      break;
    }
    case cmDemoComment: {
      ClearEvent(event);
      std::string comment;
      const uint16_t result = InputBox("", "New Comment", comment, 35);
      Echo(result == cmOK ? "Comment: " + comment : "Comment cancelled");
      break;
    }
    case cmSizeSmall:
      ClearEvent(event);
      Echo("Chosen: Size > Small");
      break;
    case cmSizeLarge:
      ClearEvent(event);
      Echo("Chosen: Size > Large");
      break;
    case cmGlyphs:
      ClearEvent(event);
      Echo("Chosen: Glyphs");
      break;
    default:
      break;
  }
}

void TDemoApp::Echo(std::string_view text) {
  // Made at the first message, when Desktop exists. The desktop owns the view; echo_ only points
  // to it.
  if (echo_ == nullptr) {
    TRect r = Desktop->GetExtent();
    r.a.y = r.b.y - 1;
    r.b.x = r.a.x + 40;
    echo_ = Desktop->Insert(std::make_unique<TStaticText>(r, ""));
    // Both the top and the bottom edge follow the desktop's lower edge, so after a resize the line
    // is still one row high and at the bottom.
    echo_->GrowMode = gfGrowLoY | gfGrowHiY;
  }
  // No redraw is asked for: the main loop paints the whole screen before it waits for the next
  // event.
  echo_->Text = " " + std::string(text);
}
