// The program: modal runs nested three deep, Valid before a run ends,
// PutEvent order, the status line's first look at keys, and the layout.
#include "tv/app/program.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/headless_app.h"
#include "tests/support/languages.h"
#include "tv/app/application.h"
#include "tv/platform/cp437.h"
#include "tv/platform/headless_driver.h"
#include "tv/views/dialog.h"

namespace {

using TestApp = THeadlessApp;

// A dialog that records the commands it sees and refuses to end while
// `refuse` is set.
class TRecordingDialog : public TDialog {
 public:
  // The base is initialised before name_, so TDialog gets `name` while it is still whole and the
  // move comes after. The log is borrowed; dialogs that share one log write their commands to it
  // in the order in which they saw them, which is how the tests check nesting.
  TRecordingDialog(std::string name, std::vector<std::string>* log)
      : TDialog(TRect(10, 5, 50, 15), name), name_(std::move(name)), log_(log) {}
  // A command is logged before it is acted on, so one that is later refused by Valid still leaves
  // an entry.
  void HandleEvent(TEvent& event) override {
    if (event.what == evCommand)
      log_->push_back(name_ + ":" + std::to_string(event.message.command));
    // The inner run is started inside this handler, so runs nest on the call stack: the outer loop
    // goes on only after the inner dialog has ended and innerResult is set. Without an inner
    // dialog, 900 goes on to TDialog like other commands.
    if (event.what == evCommand && event.message.command == 900 && inner != nullptr) {
      ClearEvent(event);
      innerResult = Desktop->ExecView(inner);
      return;
    }
    TDialog::HandleEvent(event);
  }
  bool Valid(uint16_t command) override {
    // The counter falls by one for each refusal. With refuse = 1 the first cmOK is turned down and
    // the second reaches TDialog::Valid. cmCancel passes by without using up a refusal.
    if (command != cmCancel && refuse > 0) {
      --refuse;
      return false;
    }
    return TDialog::Valid(command);
  }
  TView* inner = nullptr;
  uint16_t innerResult = 0;
  int refuse = 0;

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

struct ProgramTest : ::testing::Test {
  // The command set is shared between tests, so each starts from a fresh one.
  void SetUp() override { ResetCommands(); }
  std::vector<std::string> log;
};

TEST_F(ProgramTest, ModalRunsNestThreeDeep) {
  TestApp app;
  TRecordingDialog outer("outer", &log), middle("middle", &log), inner("inner", &log);
  outer.inner = &middle;
  middle.inner = &inner;
  app.screen->PushCommand(900);    // outer opens middle
  app.screen->PushCommand(900);    // middle opens inner
  app.screen->PushKey(kbEsc);      // inner ends with cmCancel
  app.screen->PushCommand(cmYes);  // middle ends with cmYes
  app.screen->PushCommand(cmOK);   // outer ends with cmOK
  // A run that fails to end gets cmCancel once the script is empty, so a fault shows as a wrong
  // result and not as an endless wait.
  app.screen->OnIdle = [&] { app.screen->PushCommand(cmCancel); };

  // The whole script is queued beforehand, and the innermost run takes the next event. The results
  // therefore come back from the inside out: cmCancel (11), cmYes (12), cmOK (10).
  EXPECT_EQ(Desktop->ExecView(&outer), cmOK);
  EXPECT_EQ(outer.innerResult, cmYes);
  EXPECT_EQ(middle.innerResult, cmCancel);
  EXPECT_EQ(log, (std::vector<std::string>{"outer:900", "middle:900", "inner:11", "middle:12",
                                           "outer:10"}));
  EXPECT_EQ(outer.Owner, nullptr) << "a run view leaves the desktop again";
  EXPECT_EQ(Desktop->Current, nullptr);
}

TEST_F(ProgramTest, RefusingValidKeepsTheDialogOpenButCancelEndsIt) {
  TestApp app;
  TRecordingDialog dialog("d", &log);
  dialog.refuse = 1;
  app.screen->PushCommand(cmOK);  // refused
  app.screen->PushCommand(cmOK);  // granted
  EXPECT_EQ(Desktop->ExecView(&dialog), cmOK);
  EXPECT_EQ(log.size(), 2u);

  log.clear();
  // One hundred refusals are far more than the script can use up, so it must be Esc that ends this
  // run.
  dialog.refuse = 100;
  app.screen->PushCommand(cmOK);
  app.screen->PushKey(kbEsc);
  app.screen->OnIdle = [&] { app.screen->PushCommand(cmCancel); };
  EXPECT_EQ(Desktop->ExecView(&dialog), cmCancel);
  EXPECT_EQ(log, (std::vector<std::string>{"d:10", "d:11"}));
}

TEST_F(ProgramTest, ExecViewOfNothingCancelsAtOnce) {
  TestApp app;
  EXPECT_EQ(Desktop->ExecView(nullptr), cmCancel);
}

TEST_F(ProgramTest, PutEventComesBeforeTheDriversEvents) {
  TestApp app;
  app.screen->PushCommand(301);
  app.PutEvent(TEvent::Command(302));
  // Put events keep their own order, 302 before 303, and both overtake 301 although that was
  // queued first.
  app.PutEvent(TEvent::Command(303));
  std::vector<uint16_t> seen;
  for (int i = 0; i < 3; ++i) {
    TEvent event;
    app.GetEvent(event);
    seen.push_back(event.message.command);
  }
  EXPECT_EQ(seen, (std::vector<uint16_t>{302, 303, 301}));
}

// A message of the lower layers is for the terminal (UTF-8) until the
// program has its screen, CP437 while it has, and for the terminal again
// when it ends: a start-up's message goes to the terminal in its own form.
TEST_F(ProgramTest, TheLowerLayersMessagesAreForTheScreenWhileItIsUp) {
  UseLanguage("de");
  const std::string terminal = TrUtf8("Disk is write-protected");
  ASSERT_EQ(terminal, "Datentr\xC3\xA4ger ist schreibgesch\xC3\xBCtzt");
  {
    TApplication bare;
    EXPECT_EQ(TrMessage("Disk is write-protected"), terminal) << "no screen yet";
    bare.InitProgram(std::make_unique<THeadlessDriver>(TPoint{80, 25}));
    EXPECT_EQ(TrMessage("Disk is write-protected"), Utf8ToCp437(terminal));
  }
  EXPECT_EQ(TrMessage("Disk is write-protected"), terminal);
  UseLanguage("");
}

TEST_F(ProgramTest, QuitEndsRun) {
  TestApp app;
  app.screen->PushKey(kbF2);
  app.screen->PushCommand(cmQuit);
  app.screen->OnIdle = [&] { FAIL() << "cmQuit did not end the run"; };
  app.Run();
  EXPECT_EQ(app.screen->Pending(), 0u);
}

TEST_F(ProgramTest, DesktopFillsTheScreenBetweenTheBarsAtEverySize) {
  TestApp app;
  for (TPoint size :
       {TPoint{80, 25}, TPoint{80, 43}, TPoint{80, 50}, TPoint{132, 50}, TPoint{40, 10}}) {
    app.screen->PushResize(size);
    TEvent event;
    // Fetching the event is enough to apply the resize; no modal run is needed.
    app.GetEvent(event);
    app.Paint();
    // For 80 by 25 the desktop is rows 1 to 23, as the menu bar has row 0 and the status line row
    // 24. The next two checks look at its first and last row.
    EXPECT_EQ(Desktop->GetBounds(), TRect(0, 1, size.x, size.y - 1));
    EXPECT_EQ(app.screen->RowText(1), std::string(static_cast<size_t>(size.x), '\xB0'));
    EXPECT_EQ(app.screen->RowText(size.y - 2), std::string(static_cast<size_t>(size.x), '\xB0'));
  }
}

TEST_F(ProgramTest, ACentredDialogStaysCentredAfterAResize) {
  TestApp app;
  TDialog dialog(TRect(0, 0, 20, 6), "Centred");
  dialog.Options |= ofCentered;
  Desktop->Insert(std::unique_ptr<TView>(&dialog));
  EXPECT_EQ(dialog.Origin, (TPoint{30, 8}));
  app.screen->PushResize({132, 50});
  TEvent event;
  app.GetEvent(event);
  // The desktop is now 132 by 48, which gives (132 - 20) / 2 = 56 and (48 - 6) / 2 = 21.
  EXPECT_EQ(dialog.Origin, (TPoint{56, 21}));
  // The dialog lives on the stack, so the pointer that Remove hands back must be released and not
  // left to delete it.
  Desktop->Remove(&dialog).release();
}

TEST_F(ProgramTest, CursorFollowsTheFocusedView) {
  TestApp app;
  TDialog dialog(TRect(10, 5, 40, 12), "d");
  auto made = std::make_unique<TView>(TRect(2, 2, 12, 3));
  made->Options |= ofSelectable;
  TView* field = dialog.Insert(std::move(made));
  field->SetCursor(3, 0);
  field->ShowCursor();
  app.screen->OnIdle = [&] { app.screen->PushKey(kbEsc); };
  app.screen->PushCommand(999);  // one turn of the loop, so the screen is painted
  Desktop->ExecView(&dialog);
  // The 1 is the desktop's top row below the menu bar; the dialog's origin, the field's origin and
  // the cursor inside the field are added to it, giving (15, 8).
  EXPECT_EQ(app.screen->CursorPos(), (TPoint{10 + 2 + 3, 1 + 5 + 2}));
  EXPECT_EQ(app.screen->CursorShape(), TCursorShape::Underline);
}

}  // namespace
