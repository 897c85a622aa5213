// Modal runs and ownership: a view run by ExecView has one owner at all
// times, also when its group goes away or it is taken out during the run;
// a run left waiting on an empty script fails at once with the screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/support/headless_app.h"
#include "tv/app/program.h"
#include "tv/controls/button.h"
#include "tv/views/command_set.h"
#include "tv/views/dialog.h"

namespace {

constexpr uint16_t cmAct = 900;

// A dialog that runs `act` on cmAct, refuses every ending but cmCancel when
// asked to, and tells when it is destroyed.
class TActingDialog : public TDialog {
 public:
  explicit TActingDialog(bool* destroyed = nullptr)
      : TDialog(TRect(5, 2, 35, 10), "Acting"), destroyed_(destroyed) {}
  ~TActingDialog() override {
    if (destroyed_ != nullptr) *destroyed_ = true;
  }
  void HandleEvent(TEvent& event) override {
    if (event.what == evCommand && event.message.command == cmAct) {
      ClearEvent(event);
      act();
      return;
    }
    TDialog::HandleEvent(event);
  }
  bool Valid(uint16_t command) override { return !refuse && TDialog::Valid(command); }

  std::function<void()> act;
  bool refuse = false;

 private:
  bool* destroyed_;
};

struct ModalRunTest : ::testing::Test {
  void SetUp() override {
    ResetCommands();
    // Ends a run that a fault left open, so such a test fails instead of
    // reaching the driver's own stop.
    app.screen->OnIdle = [this] {
      if (++idle < 5) app.screen->PushCommand(cmCancel);
    };
  }
  THeadlessApp app{{40, 12}};
  int idle = 0;
};

TEST_F(ModalRunTest, AGroupDestroyedDuringTheRunEndsItAndFreesOnlyWhatItOwns) {
  // A borrowed dialog stays with its caller; a group's own subview is freed
  // once, when the run that it was in is over.
  for (bool owned : {false, true}) {
    SCOPED_TRACE(owned ? "owned subview" : "borrowed view");
    auto* holder = Desktop->Insert(std::make_unique<TGroup>(TRect(0, 0, 40, 10)));
    bool destroyed = false;
    auto mine = std::make_unique<TActingDialog>(&destroyed);
    TActingDialog* dialog = owned ? holder->Insert(std::move(mine)) : mine.get();
    dialog->refuse = true;  // a refusal must not keep an orphaned run going
    dialog->act = [&] { Desktop->Delete(holder); };
    app.screen->PushCommand(cmAct);
    EXPECT_EQ(holder->ExecView(dialog), cmCancel);
    EXPECT_EQ(destroyed, owned);
    if (!owned) {
      EXPECT_EQ(dialog->Owner, nullptr);
      EXPECT_FALSE(dialog->GetState(sfModal));
    }
    EXPECT_EQ(idle, 0) << "the run ended by itself";
  }
}

TEST_F(ModalRunTest, ABorrowedViewRemovedDuringItsRunStopsShowingAndStaysTheCallers) {
  TActingDialog dialog;
  dialog.refuse = true;
  dialog.act = [&] {
    EXPECT_EQ(Desktop->Remove(&dialog), nullptr) << "the group never held it";
    EXPECT_EQ(Desktop->Current, nullptr);
    app.Paint();
    EXPECT_EQ(app.screen->Picture().find("Acting"), std::string::npos);
  };
  app.screen->PushCommand(cmAct);
  EXPECT_EQ(Desktop->ExecView(&dialog), cmCancel);
  EXPECT_EQ(dialog.Owner, nullptr);
  EXPECT_EQ(idle, 0) << "the run ended by itself";
  EXPECT_EQ(Desktop->SubViews().size(), 1u) << "only the background";
}

TEST_F(ModalRunTest, ABorrowedViewIsShownButNeverAmongTheSubviews) {
  TActingDialog outer, inner;
  size_t subViewsDuringRun = 0;
  std::string picture;
  outer.act = [&] { Desktop->ExecView(&inner); };
  inner.act = [&] {
    subViewsDuringRun = Desktop->SubViews().size();
    picture = app.screen->Picture();
    app.screen->PushKey(kbEsc);
  };
  app.screen->PushCommand(cmAct);
  app.screen->PushCommand(cmAct);
  app.screen->PushKey(kbEsc);
  EXPECT_EQ(Desktop->ExecView(&outer), cmCancel);
  EXPECT_EQ(subViewsDuringRun, 1u);
  EXPECT_NE(picture.find("Acting"), std::string::npos);
  EXPECT_EQ(idle, 0);
  EXPECT_EQ(Desktop->Current, nullptr);
}

TEST_F(ModalRunTest, ABorrowedViewHearsBroadcastsSuchAsAChangeOfTheEnabledCommands) {
  constexpr uint16_t cmLater = 901;
  DisableCommand(cmLater);
  TActingDialog dialog;
  auto* button =
      dialog.Insert(std::make_unique<TButton>(TRect(2, 2, 12, 4), "~L~ater", cmLater, bfNormal));
  ASSERT_TRUE(button->GetState(sfDisabled));
  bool enabledDuringRun = false;
  int acts = 0;
  dialog.act = [&] {
    if (++acts == 1) {
      EnableCommand(cmLater);
      return;
    }
    enabledDuringRun = !button->GetState(sfDisabled);
    app.screen->PushKey(kbEsc);
  };
  app.screen->PushCommand(cmAct);
  app.screen->PushCommand(cmAct);
  EXPECT_EQ(Desktop->ExecView(&dialog), cmCancel);
  EXPECT_TRUE(enabledDuringRun);
  EXPECT_EQ(idle, 0);
}

TEST_F(ModalRunTest, ADialogRunModallyIsPlacedAgainAfterAResize) {
  TDialog centred(TRect(0, 0, 20, 6), "Centred");
  centred.Options |= ofCentered;
  TDialog placed(TRect(60, 10, 80, 16), "Placed");
  TPoint centredAt, placedAt;
  app.screen->PushResize({132, 50});
  app.screen->PushCommand(999);  // a turn of the loop after the resize
  app.screen->OnIdle = [&] {
    centredAt = centred.Origin;
    app.screen->PushKey(kbEsc);
  };
  EXPECT_EQ(Desktop->ExecView(&centred), cmCancel);
  EXPECT_EQ(centredAt, (TPoint{56, 21}));

  app.screen->PushResize({40, 12});
  app.screen->PushCommand(999);
  app.screen->OnIdle = [&] {
    placedAt = placed.Origin;
    app.screen->PushKey(kbEsc);
  };
  EXPECT_EQ(Desktop->ExecView(&placed), cmCancel);
  EXPECT_EQ(placedAt, (TPoint{20, 4})) << "moved inside, whole";

  // A dialog that is not to fit is only kept where it can be grabbed.
  TDialog free(TRect(60, 10, 80, 16), "Free");
  free.FitsOwner = false;
  TPoint freeAt;
  app.screen->PushResize({132, 50});
  app.screen->PushCommand(999);
  app.screen->PushResize({40, 12});
  app.screen->PushCommand(999);
  app.screen->OnIdle = [&] {
    freeAt = free.Origin;
    app.screen->PushKey(kbEsc);
  };
  EXPECT_EQ(Desktop->ExecView(&free), cmCancel);
  EXPECT_EQ(freeAt, (TPoint{36, 9})) << "back where it can be grabbed";
}

using ModalRunDeathTest = ModalRunTest;

TEST_F(ModalRunDeathTest, ARunLeftWaitingOnAnEmptyScriptFailsWithTheScreen) {
  EXPECT_DEATH(
      {
        app.screen->OnIdle = nullptr;
        TDialog dialog(TRect(2, 2, 30, 8), "Still waiting");
        Desktop->ExecView(&dialog);
      },
      "script ran out(.|\n)*Still waiting");
}

}  // namespace
