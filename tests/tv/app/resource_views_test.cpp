// A menu bar, a status line and a dialog kept in a resource file work, read
// back by key, exactly as the views that were stored.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "tv/app/application.h"
#include "tv/controls/button.h"
#include "tv/controls/cluster.h"
#include "tv/controls/input_line.h"
#include "tv/controls/label.h"
#include "tv/controls/register_dialogs.h"
#include "tv/menus/menu_bar.h"
#include "tv/menus/register_menus.h"
#include "tv/menus/status_line.h"
#include "tv/objects/memory_stream.h"
#include "tv/objects/register_objects.h"
#include "tv/objects/resource_file.h"
#include "tv/platform/headless_driver.h"
#include "tv/views/dialog.h"
#include "tv/views/register_views.h"

namespace {

constexpr uint16_t cmOpenDialog = 300;

std::unique_ptr<TMenuBar> MakeMenuBar() {
  return std::make_unique<TMenuBar>(
      TRect(0, 0, 40, 1),
      NewMenu(NewSubMenu("~F~ile", NewMenu(NewItem("~D~ialog...", "F2", kbF2, cmOpenDialog),
                                           NewLine(), NewItem("E~x~it", "Alt-X", kbAltX, cmQuit))),
              NewSubMenu("~H~elp", NewMenu(NewItem("~A~bout", 301)))));
}

std::unique_ptr<TStatusLine> MakeStatusLine() {
  // The range 0 to 0xFFFF takes in every 16-bit help context, so this one definition applies
  // whichever view has the focus.
  return std::make_unique<TStatusLine>(
      TRect(0, 0, 40, 1),
      std::vector<TStatusDef>{
          {0, 0xFFFF, {{"~F2~ Dialog", kbF2, cmOpenDialog}, {"~Alt-X~ Exit", kbAltX, cmQuit}}}});
}

// Name (12), flags as check boxes, OK and Cancel: the transfer record is the
// input line's 13 bytes and the check boxes' word.
std::unique_ptr<TDialog> MakeDialog() {
  auto dialog = std::make_unique<TDialog>(TRect(0, 0, 36, 9), "Entry");
  dialog->Options |= ofCentered;
  // The order of insertion matters: the label needs a pointer to the finished input line, and the
  // transfer record holds the controls' data in this order, the name before the check boxes.
  auto* name = dialog->Insert(std::make_unique<TInputLine>(TRect(12, 2, 27, 3), 12));
  dialog->Insert(std::make_unique<TLabel>(TRect(2, 2, 11, 3), "~N~ame", name));
  dialog->Insert(
      std::make_unique<TCheckBoxes>(TRect(12, 4, 30, 5), std::vector<std::string>{"~P~ositive"}));
  dialog->Insert(std::make_unique<TButton>(TRect(6, 6, 16, 8), "~O~K", cmOK, bfDefault));
  dialog->Insert(std::make_unique<TButton>(TRect(18, 6, 28, 8), "Cancel", cmCancel, bfNormal));
  dialog->SelectNext(false);  // the name line
  return dialog;
}

// An application whose bars and dialog come from `source`: from the resource
// file, or built in code.
class TestApp : public TApplication {
 public:
  // InitProgram is called from this constructor, and not from a base one, so that the overrides
  // below can be reached; they read rez_, which is already set by then. The screen pointer has to
  // be taken before the driver is moved away. A null `rez` means that the views are built in code;
  // otherwise the file is borrowed and must outlive the application.
  TestApp(TResourceFile* rez) : rez_(rez) {
    auto driver = std::make_unique<THeadlessDriver>(TPoint{60, 16});
    screen = driver.get();
    InitProgram(std::move(driver));
  }
  std::unique_ptr<TStatusLine> InitStatusLine() override {
    if (rez_ == nullptr) return MakeStatusLine();
    return Take<TStatusLine>(rez_->Get("MyStatLine"));
  }
  std::unique_ptr<TMenuBar> InitMenuBar() override {
    if (rez_ == nullptr) return MakeMenuBar();
    return Take<TMenuBar>(rez_->Get("MyMenuBar"));
  }
  void HandleEvent(TEvent& event) override {
    // The base goes first, and the command is looked at only if the base has left it in the event.
    TApplication::HandleEvent(event);
    if (event.what == evCommand && event.message.command == cmOpenDialog) {
      ClearEvent(event);
      std::unique_ptr<TDialog> dialog =
          rez_ == nullptr ? MakeDialog() : Take<TDialog>(rez_->Get("EntryDialog"));
      // The run borrows the dialog, so it is still there afterwards and its data can be read out,
      // whichever command ended it.
      ended = Desktop->ExecView(dialog.get());
      // GetData writes into a plain buffer, so the string is first given the full DataSize, here
      // 13 + 2 = 15 bytes.
      record.assign(dialog->DataSize(), '\0');
      dialog->GetData(record.data());
    }
  }
  template <class T>
  static std::unique_ptr<T> Take(std::unique_ptr<TObject> object) {
    return DowncastOwned<T>(std::move(object));
  }

  THeadlessDriver* screen;
  uint16_t ended = 0;
  std::string record;
  std::string pictureInDialog;

 private:
  TResourceFile* rez_;
};

struct ResourceViewsTest : ::testing::Test {
  void SetUp() override {
    // The stream registry is global. It is emptied before the types are registered, and the types
    // must be known before the first Put or Get.
    ResetStreamRegistry();
    ResetCommands();
    RegisterObjects();
    RegisterViews();
    RegisterMenus();
    RegisterDialogs();

    auto stream = std::make_unique<TMemoryStream>();
    // The writer takes over the stream, so this pointer is good only while the writer lives; the
    // bytes are copied out inside the block for that reason.
    TMemoryStream* raw = stream.get();
    {
      TResourceFile writer(std::move(stream));
      auto bar = MakeMenuBar();
      auto status = MakeStatusLine();
      auto dialog = MakeDialog();
      ASSERT_TRUE(writer.Put(bar.get(), "MyMenuBar"));
      ASSERT_TRUE(writer.Put(status.get(), "MyStatLine"));
      ASSERT_TRUE(writer.Put(dialog.get(), "EntryDialog"));
      // The flush must come before the copy, so that the bytes hold the finished file.
      writer.Flush();
      bytes = raw->Bytes();
    }
    // Reading starts from a second stream over the copied bytes, after the writer and the stored
    // views are gone, so what is read back can come only from the file.
    rez = std::make_unique<TResourceFile>(std::make_unique<TMemoryStream>(bytes));
  }
  void TearDown() override { ResetStreamRegistry(); }

  // The same script for both applications: open the menu with F10, choose
  // the dialog, type a name, tick the box, look at the screen, confirm.
  static void Script(TestApp& app) {
    THeadlessDriver& s = *app.screen;
    s.PushKey(kbF10);
    s.PushKey(kbDown);
    s.PushKey(kbEnter);
    s.PushText("Sodium");
    s.PushKey(kbAltP);
    s.PushKey(kbF9);  // nobody's: one more turn so the ticked box is painted
    // The script runs dry twice. The first time the dialog is still open: its picture is kept and
    // Enter presses the default OK. The second time the picture is there already, the dialog has
    // ended, and cmQuit ends the application's own run.
    s.OnIdle = [&app, &s] {
      if (app.pictureInDialog.empty()) {
        app.pictureInDialog = s.Picture();
        s.PushKey(kbEnter);
      } else {
        s.PushCommand(cmQuit);
      }
    };
  }

  std::string bytes;
  std::unique_ptr<TResourceFile> rez;
};

TEST_F(ResourceViewsTest, KeysAreFoundExactly) {
  EXPECT_EQ(rez->Count(), 3);
  EXPECT_NE(rez->Get("MyMenuBar"), nullptr);
  // Keys must match in case and in full length: neither another spelling nor the mere beginning of
  // a key finds an entry.
  EXPECT_EQ(rez->Get("mymenubar"), nullptr);
  EXPECT_EQ(rez->Get("MyMenu"), nullptr);
  auto first = rez->Get("EntryDialog");
  auto second = rez->Get("EntryDialog");
  ASSERT_NE(first, nullptr);
  // Both objects are alive at this point, so different addresses do mean different objects.
  EXPECT_NE(first.get(), second.get()) << "each Get reads a new object";
}

TEST_F(ResourceViewsTest, ViewsReadBackLookAndWorkLikeTheOriginals) {
  std::string pictures[2], records[2];
  uint16_t endings[2] = {};
  // Round 0 builds the views in code and round 1 reads them from the file. Everything else is the
  // same, so a difference in picture, ending or record comes from storing and reading.
  for (int round = 0; round < 2; ++round) {
    TestApp app(round == 0 ? nullptr : rez.get());
    app.Paint();
    pictures[round] = app.screen->Picture();
    Script(app);
    app.Run();
    endings[round] = app.ended;
    records[round] = app.record;
    pictures[round] += "\n--\n" + app.pictureInDialog;
  }
  EXPECT_EQ(pictures[1], pictures[0]);
  EXPECT_EQ(endings[0], cmOK);
  EXPECT_EQ(endings[1], cmOK);
  ASSERT_EQ(records[0].size(), 15u);
  EXPECT_EQ(records[1], records[0]);
  // The name is stored with its length first: byte 0 is 6, and the letters follow. The field takes
  // bytes 0 to 12, so byte 13 is the low byte of the check boxes' word, where bit 0 is the first
  // box.
  EXPECT_EQ(records[0].substr(0, 7), std::string("\x06Sodium"));
  EXPECT_EQ(records[0][13], '\x01') << "the box was ticked";
  EXPECT_NE(pictures[0].find("Entry"), std::string::npos);
}

}  // namespace
