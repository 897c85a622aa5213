// Buttons: their look (colours, shadow, pressed, disabled), the ways to press
// them, the default button, and disabled commands.
#include "tv/controls/button.h"

#include <gtest/gtest.h>

#include "tests/tv/controls/controls_fixture.h"
#include "tv/controls/input_line.h"

namespace controls_test {
namespace {

constexpr uint16_t cmAdd = 203;

// One dialog with an input line and three buttons, of which Ok is the default. Insert takes
// ownership of a control and hands back a plain pointer, which is good as long as the dialog is.
// The order of insertion is also the Tab order, and a test below relies on Add coming right after
// the input line.
struct ButtonTest : ControlsTest {
  void SetUp() override {
    ControlsTest::SetUp();
    dialog = OpenDialog();
    input = dialog->Insert(std::make_unique<TInputLine>(TRect(2, 2, 20, 3), 20));
    add = dialog->Insert(std::make_unique<TButton>(TRect(2, 4, 12, 6), "~A~dd", cmAdd, bfNormal));
    cancel = dialog->Insert(
        std::make_unique<TButton>(TRect(14, 4, 24, 6), "~C~ancel", cmCancel, bfNormal));
    ok = dialog->Insert(std::make_unique<TButton>(TRect(26, 4, 36, 6), "~O~k", cmOK, bfDefault));
  }
  // Reads one row of a button off the painted screen, shadow included, so the caller must have
  // painted since the last change. `y` counts from the button's top: 0 is the face and 1 the
  // shadow below it.
  std::string Row(const TButton* button, int y) {
    const TPoint at = At(button, 0, y);
    return app->screen->Picture(TRect(at.x, at.y, at.x + button->Size.x, at.y + 1));
  }
  uint8_t Attr(const TButton* button, int x, int y) {
    const TPoint at = At(button, x, y);
    return app->screen->AttrAt(at.x, at.y);
  }

  TRecordingDialog* dialog;
  TInputLine* input;
  TButton* add;
  TButton* cancel;
  TButton* ok;
};

TEST_F(ButtonTest, DrawsTitleCentredWithHalfBlockShadowAndHotKey) {
  dialog->SetCurrent(input);
  app->Paint();
  // Of the 10 columns the face has 9 and the shadow the last one. The title starts at (9 - 2) / 2
  // = 3, so column 3 holds the hot key letter and column 9 the shadow that is checked below.
  EXPECT_EQ(Row(ok, 0), "   Ok    ▄");
  EXPECT_EQ(Row(ok, 1), " ▀▀▀▀▀▀▀▀▀");
  EXPECT_EQ(Attr(ok, 0, 0), GetColor(TColor::ButtonDefault)) << "the default button is marked";
  EXPECT_EQ(Attr(ok, 3, 0), GetColor(TColor::ButtonHotKey));
  EXPECT_EQ(Attr(ok, 9, 0), GetColor(TColor::ButtonShadow));
  EXPECT_EQ(Attr(add, 0, 0), GetColor(TColor::ButtonNormal));

  // A focused button shows the focus, and the default one is no longer marked.
  dialog->SetCurrent(cancel);
  app->Paint();
  EXPECT_EQ(Attr(cancel, 0, 0), GetColor(TColor::ButtonSelected));
  EXPECT_EQ(Attr(ok, 0, 0), GetColor(TColor::ButtonNormal));
}

TEST_F(ButtonTest, MonochromeMarksFocusAndDefaultWithArrows) {
  // The palette is a global setting, so it is put back at the end for the tests that follow.
  UseColorPalette(false);
  dialog->SetCurrent(input);
  app->Paint();
  // The marks stand in the first and last column of the face, 0 and 8, and the title keeps its
  // place. Without colours they are what tells a default button from a focused one.
  EXPECT_EQ(Row(ok, 0), "»  Ok   «▄");
  dialog->SetCurrent(ok);
  app->Paint();
  EXPECT_EQ(Row(ok, 0), "►  Ok   ◄▄");
  UseColorPalette(true);
}

TEST_F(ButtonTest, MouseActsOnReleaseOverTheButtonAndShowsItHeldDown) {
  std::string held;
  // The release is not queued yet, so the script runs out while the button is down and the idle
  // handler can look at it.
  app->screen->Push(TEvent::Mouse(evMouseDown, At(add, 3, 0)));
  app->screen->OnIdle = [&] {
    // The screen as painted while the button is held.
    held = Row(add, 0) + "|" + Row(add, 1);
    app->screen->Push(TEvent::Mouse(evMouseUp, At(add, 3, 0)));
  };
  Pump();
  // The title starts at column 4 instead of 3, and both the shadow column and the shadow row are
  // gone.
  EXPECT_EQ(held, "    Add   |          ") << "moved onto its shadow";
  EXPECT_EQ(commands, (std::vector<uint16_t>{cmAdd}));
  EXPECT_EQ(dialog->Current, add) << "the click also focuses the button";

  commands.clear();
  // The handler above would push another release; this time the whole gesture is queued at once.
  app->screen->OnIdle = nullptr;
  app->screen->Push(TEvent::Mouse(evMouseDown, At(add, 3, 0)));
  // Column 30 lies well outside a button 10 columns wide.
  app->screen->Push(TEvent::Mouse(evMouseMove, At(add, 30, 0)));
  app->screen->Push(TEvent::Mouse(evMouseUp, At(add, 30, 0)));
  Pump();
  EXPECT_TRUE(commands.empty()) << "released away from the button";
  app->Paint();
  EXPECT_EQ(Row(add, 1), " ▀▀▀▀▀▀▀▀▀") << "back up again";
}

TEST_F(ButtonTest, KeysThatPressAButton) {
  struct TCase {
    const char* name;
    TView* focus;
    TEvent key;
    std::vector<uint16_t> expected;
  };
  const TCase cases[] = {
      {"Space on the focused button", add, TEvent::Char(' '), {cmAdd}},
      {"Enter on the focused button", add, TEvent::Key(kbEnter), {cmAdd}},
      {"Enter on a focused non-default button", cancel, TEvent::Key(kbEnter), {cmCancel}},
      {"Enter in an input line presses the default", input, TEvent::Key(kbEnter), {cmOK}},
      {"Alt+hot key from the input line", input, TEvent::Key(kbAltA), {cmAdd}},
      {"plain hot letter while a button has the focus", ok, TEvent::Char('a'), {cmAdd}},
      {"plain hot letter in upper case", ok, TEvent::Char('C'), {cmCancel}},
      {"plain letter in an input line is typed", input, TEvent::Char('a'), {}},
      {"Space in an input line is typed", input, TEvent::Char(' '), {}},
  };
  // The cases share one dialog, which stays open even after cmOK and cmCancel, since it is not run
  // modally. The commands are cleared for each case, but the text in the input line builds up.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    commands.clear();
    dialog->SetCurrent(c.focus);
    app->screen->Push(c.key);
    Pump();
    EXPECT_EQ(commands, c.expected);
  }
  // Just the last two cases type anything, first the letter and then the space; Enter and Alt+A
  // have left no text behind.
  EXPECT_EQ(input->Data, "a ") << "the letters went into the input line";
}

TEST_F(ButtonTest, EnterPressesTheFocusedButtonOrElseTheDefaultOneInAModalRun) {
  TRecordingDialog modal(TRect(0, 0, 40, 12), &commands);
  auto* line = modal.Insert(std::make_unique<TInputLine>(TRect(2, 2, 20, 3), 20));
  auto* no =
      modal.Insert(std::make_unique<TButton>(TRect(2, 4, 12, 6), "~N~o", cmCancel, bfNormal));
  modal.Insert(std::make_unique<TButton>(TRect(14, 4, 24, 6), "~O~k", cmOK, bfDefault));
  modal.SetCurrent(line);
  app->screen->PushKey(kbEnter);
  EXPECT_EQ(Desktop->ExecView(&modal), cmOK);

  // The same dialog is run a second time, now with the focus on No. Enter must follow the focus,
  // although Ok is still the default button.
  modal.SetCurrent(no);
  app->screen->PushKey(kbEnter);
  EXPECT_EQ(Desktop->ExecView(&modal), cmCancel);
}

TEST_F(ButtonTest, DisabledCommandIsShownDisabledCannotBePressedAndComesBackAtOnce) {
  DisableCommand(cmAdd);
  dialog->SetCurrent(input);
  app->Paint();  // the program tells the views of the change before it paints
  EXPECT_EQ(Attr(add, 0, 0), GetColor(TColor::ButtonDisabled));
  EXPECT_EQ(Attr(add, 4, 0), GetColor(TColor::ButtonDisabled)) << "no hot key colour";
  EXPECT_TRUE(add->GetState(sfDisabled));

  // Mouse and hot key are both tried, as they reach the button in different ways.
  app->screen->PushMouseClick(At(add, 3, 0));
  app->screen->PushKey(kbAltA);
  Pump();
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(dialog->Current, input) << "a disabled button does not take the focus";

  // Tab passes over it.
  dialog->SetCurrent(input);
  // Add is next in Tab order after the input line, so landing on Cancel shows that the disabled
  // button was skipped.
  dialog->SelectNext(false);
  EXPECT_EQ(dialog->Current, cancel);

  EnableCommand(cmAdd);
  app->Paint();
  EXPECT_EQ(Attr(add, 0, 0), GetColor(TColor::ButtonNormal));
  app->screen->PushKey(kbAltA);
  Pump();
  EXPECT_EQ(commands, (std::vector<uint16_t>{cmAdd}));
}

TEST_F(ButtonTest, ButtonMadeWhileItsCommandIsOffStartsDisabled) {
  DisableCommand(cmAdd);
  // The button is never inserted or painted, so its state can come only from the constructor
  // looking up the command.
  TButton late(TRect(0, 0, 10, 2), "~A~dd", cmAdd, bfNormal);
  EXPECT_TRUE(late.GetState(sfDisabled));
  EXPECT_FALSE(late.Pressable());
}

TEST_F(ButtonTest, DialogRunAfterItsCommandCameBackHasTheButtonEnabled) {
  DisableCommand(cmAdd);
  TRecordingDialog modal(TRect(0, 0, 40, 12), &commands);
  auto* late =
      modal.Insert(std::make_unique<TButton>(TRect(2, 4, 12, 6), "~A~dd", cmAdd, bfNormal));
  app->Paint();
  // The dialog is not on the desktop yet, so its button misses this change and is still disabled
  // when the run begins.
  EnableCommand(cmAdd);
  app->Paint();  // the program's broadcast cannot reach a dialog that is not shown
  EXPECT_TRUE(late->GetState(sfDisabled));
  app->screen->PushKey(kbAltA);
  app->screen->PushKey(kbEsc);
  EXPECT_EQ(Desktop->ExecView(&modal), cmCancel);
  // cmAdd in the list proves that the run brought the button up to date before it handled Alt+A;
  // Esc then adds cmCancel.
  EXPECT_EQ(commands, (std::vector<uint16_t>{cmAdd, cmCancel}));
}

TEST_F(ButtonTest, EnterOnAFocusedDisabledButtonPressesNothing) {
  // The focus is set while the command is still enabled, because a disabled button would not take
  // it. The button is then switched off with the focus on it.
  dialog->SetCurrent(add);
  DisableCommand(cmAdd);
  app->screen->PushKey(kbEnter);
  Pump();
  EXPECT_TRUE(commands.empty()) << "the default button stays unmarked while another has the focus";
}

TEST_F(ButtonTest, DefaultButtonCannotBePressedWhileItsCommandIsOff) {
  DisableCommand(cmOK);
  dialog->SetCurrent(input);
  // Enter reaches the default button through the dialog and Alt+O through its hot key; neither may
  // get past the disabled command.
  app->screen->PushKey(kbEnter);
  app->screen->PushKey(kbAltO);
  Pump();
  EXPECT_TRUE(commands.empty());
}

TEST_F(ButtonTest, BroadcastButtonSendsItsCommandToItsOwner) {
  auto* bell =
      dialog->Insert(std::make_unique<TButton>(TRect(2, 7, 12, 9), "~B~ell", 300, bfBroadcast));
  struct TListener : TView {
    explicit TListener(uint16_t* heard) : TView(TRect(0, 0, 0, 0)), heard_(heard) {
      // A view gets broadcasts only if its event mask asks for them.
      EventMask |= evBroadcast;
    }
    void HandleEvent(TEvent& event) override {
      if (event.what == evBroadcast && event.message.command == 300) *heard_ = 300;
    }
    uint16_t* heard_;
  };
  uint16_t heard = 0;
  dialog->Insert(std::make_unique<TListener>(&heard));
  // Press is called directly, so what is tested is how the command is sent and not how a key or
  // click is recognised. It goes out as a broadcast, which the listener hears and the dialog's
  // list of commands does not show.
  bell->Press();
  Pump();
  EXPECT_EQ(heard, 300);
  EXPECT_TRUE(commands.empty());
}

// A control that refuses to let its dialog end until it has been asked
// `refusals` times, and counts the questions.
class TRefusingControl : public TView {
 public:
  explicit TRefusingControl(int refusals) : TView(TRect(1, 1, 2, 2)), refusals_(refusals) {}
  bool Valid(uint16_t command) override {
    // These two questions are not about ending the dialog, so they are granted without being
    // counted.
    if (command == cmValid || command == cmReleasedFocus) return true;
    ++asked;
    // With refusals_ = 2 the first and second question get false, and the third, 3 > 2, gets true.
    return asked > refusals_;
  }
  int asked = 0;

 private:
  int refusals_;
};

TEST_F(ButtonTest, ControlRefusingValidKeepsTheDialogOpenExceptForCancel) {
  TRecordingDialog modal(TRect(0, 0, 40, 12), &commands);
  auto* refusing = modal.Insert(std::make_unique<TRefusingControl>(2));
  auto* button =
      modal.Insert(std::make_unique<TButton>(TRect(14, 4, 24, 6), "~O~k", cmOK, bfDefault));
  app->screen->PushKey(kbEnter);  // refused
  // Each time the script runs out, `asked` tells how far the test has come: after 1 a click is
  // tried, after 2 Enter, and the third question is granted. If the dialog is still open then, the
  // test fails and cmCancel ends the run, so that it cannot hang.
  app->screen->OnIdle = [&] {
    // Still open after a refusal: a click is refused once more, then Enter ends it.
    if (refusing->asked == 1) {
      app->screen->PushMouseClick(At(button, 2, 0));
    } else if (refusing->asked == 2) {
      app->screen->PushKey(kbEnter);
    } else {
      ADD_FAILURE() << "the dialog should have ended";
      app->screen->PushCommand(cmCancel);
    }
  };
  EXPECT_EQ(Desktop->ExecView(&modal), cmOK);
  EXPECT_EQ(refusing->asked, 3);

  TRefusingControl* stubborn = modal.Insert(std::make_unique<TRefusingControl>(1000));
  // `refusing` has been asked three times by now, so the old handler would report a failure if it
  // were called again.
  app->screen->OnIdle = nullptr;
  app->screen->PushKey(kbEsc);
  EXPECT_EQ(Desktop->ExecView(&modal), cmCancel) << "Cancel needs nobody's consent";
  // No question at all was counted, so Cancel ends the run without asking the controls, rather
  // than by overruling their answer.
  EXPECT_EQ(stubborn->asked, 0);
}

}  // namespace
}  // namespace controls_test
