// The greeting and the help boxes of ED.REZ on screens smaller than the
// boxes: each is shrunk to the desktop and shown whole, its text wrapped to
// the new width and scrolled by keys and the wheel; a resize refits it. The
// two help boxes lead to each other by a button.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ed_app.h"
#include "edit/commands.h"
#include "tests/app/app_test_support.h"
#include "tests/data/club_bytes.h"
#include "tv/app/program.h"
#include "tv/controls/button.h"
#include "tv/controls/static_text.h"
#include "tv/platform/keys.h"
#include "tv/views/dialog.h"

namespace {

class HelpBoxTest : public ::testing::Test {
 protected:
  using TStep = std::function<void()>;

  void SetUp() override {
    ResetCommands();
    ResetStreamRegistry();
    std::filesystem::copy_file(app_test::BuiltResourceFile(), folder / "ED.REZ");
    WriteFileBytes(folder / "CLUB.DTA", club_bytes::WorkedExample());
  }
  void TearDown() override {
    app.reset();
    ResetStreamRegistry();
  }
  // Starts the editor on a screen of `size` and runs it: each step runs
  // when the program waits for input, looks at the screen and scripts what
  // the user does next; the first one sees the greeting. Once the steps
  // are used up the editor quits.
  void Run(TPoint size) {
    app = std::make_unique<TEdApp>([this, size](std::string&) {
      auto driver = std::make_unique<THeadlessDriver>(size);
      screen = driver.get();
      driver->OnIdle = [this] {
        if (steps.empty()) {
          screen->PushKey(kbEsc);
          screen->PushCommand(cmQuit);
          return;
        }
        TStep step = std::move(steps.front());
        steps.pop_front();
        step();
      };
      return std::unique_ptr<TDriver>(std::move(driver));
    });
    const TStartup startup = app->Start();
    ASSERT_TRUE(startup.Ok) << startup.Error;
    app->Run();
    EXPECT_TRUE(steps.empty()) << "the editor ended early";
  }
  void Then(TStep step) { steps.push_back(std::move(step)); }
  // The buttons of the box that runs now.
  std::vector<const TButton*> Buttons() const {
    std::vector<const TButton*> buttons;
    for (const auto& view : Box()->SubViews()) {
      if (auto* button = dynamic_cast<const TButton*>(view.get())) buttons.push_back(button);
    }
    return buttons;
  }

  // The box that runs now and its text; null when none runs.
  const TDialog* Box() const { return dynamic_cast<const TDialog*>(Desktop->Current); }
  const TStaticText* Text() const {
    const TDialog* box = Box();
    if (box == nullptr) return nullptr;
    for (const auto& view : box->SubViews()) {
      if (auto* text = dynamic_cast<const TStaticText*>(view.get())) return text;
    }
    return nullptr;
  }
  // The rows of the box's text as wrapped for its width now, and the rows
  // that the screen shows of it, without the blanks around them.
  static std::string Trim(const std::string& row) {
    const size_t first = row.find_first_not_of(' ');
    return first == std::string::npos ? ""
                                      : row.substr(first, row.find_last_not_of(' ') - first + 1);
  }
  // The text's width for words: one column less when it scrolls, for the
  // arrows.
  int TextWidth() const {
    const TStaticText& text = *Text();
    const bool scrolls =
        static_cast<int>(TStaticText::WrapText(text.Text, text.Size.x).size()) > text.Size.y;
    return scrolls ? text.Size.x - 1 : text.Size.x;
  }
  std::vector<std::string> Wrapped() const {
    std::vector<std::string> rows;
    for (const auto& line : TStaticText::WrapText(Text()->Text, TextWidth()))
      rows.push_back(Trim(line.text));
    return rows;
  }
  std::string ShownRow(int y) const {
    const TPoint at = Text()->MakeGlobal({0, y});
    return Trim(
        screen->RowText(at.y).substr(static_cast<size_t>(at.x), static_cast<size_t>(TextWidth())));
  }
  // Whether the text shows its first rows, or its last ones.
  bool ShowsStart() const { return ShownRow(0) == Wrapped().front(); }
  bool ShowsEnd() const {
    const int rows = std::min(static_cast<int>(Wrapped().size()), static_cast<int>(Text()->Size.y));
    return ShownRow(rows - 1) == Wrapped().back();
  }
  bool Shows(std::string_view text) const { return app_test::Shows(*screen, text); }
  // The box is inside the desktop with its frame, its title and its OK
  // button on the screen.
  void ExpectWhole(std::string_view title) const {
    const TDialog* box = Box();
    ASSERT_NE(box, nullptr);
    const TRect bounds = box->GetBounds();
    const TRect desk = Desktop->GetExtent();
    EXPECT_TRUE(bounds.a.x >= desk.a.x && bounds.a.y >= desk.a.y && bounds.b.x <= desk.b.x &&
                bounds.b.y <= desk.b.y);
    const TPoint corner = box->MakeGlobal({0, 0});
    const std::string top = screen->RowUtf8(corner.y);
    const std::string bottom = screen->RowUtf8(corner.y + box->Size.y - 1);
    EXPECT_NE(top.find("╔"), std::string::npos) << top;
    EXPECT_NE(top.find("╗"), std::string::npos) << top;
    EXPECT_NE(top.find(std::string(title)), std::string::npos) << top;
    EXPECT_NE(bottom.find("╚"), std::string::npos) << bottom;
    EXPECT_NE(bottom.find("╝"), std::string::npos) << bottom;
    EXPECT_TRUE(Shows("OK")) << screen->Picture();
  }

  app_test::TWorkingFolder folder;
  std::unique_ptr<TEdApp> app;
  THeadlessDriver* screen = nullptr;
  std::deque<TStep> steps;
};

TEST_F(HelpBoxTest, TheGreetingShrunkToASmallScreen) {
  Then([&] {
    EXPECT_EQ(screen->Picture(),
              "  File  Help                            \n"
              "╔═[■]══════════ Welcome ═══════════════╗\n"
              "║                                      ║\n"
              "║           CLUB.DTA Editor            ║\n"
              "║                                      ║\n"
              "║  This program edits CLUB.DTA, the    ║\n"
              "║  data file of the Molvane Game:   ↓  ║\n"
              "║                                      ║\n"
              "║                 OK    ▄              ║\n"
              "║               ▀▀▀▀▀▀▀▀▀              ║\n"
              "╚══════════════════════════════════════╝\n"
              " F1 Help  F2 Edit a list  Alt-X Exit    ");
    screen->PushKey(kbEnd);
  });
  Then([&] {
    EXPECT_EQ(screen->Picture(TRect(0, 1, 40, 7)),
              "╔═[■]══════════ Welcome ═══════════════╗\n"
              "║                                      ║\n"
              "║                                   ↑  ║\n"
              "║    Press Enter to begin: then F2     ║\n"
              "║           chooses a list,            ║\n"
              "║   F1 gives help and Alt-X exits.     ║");
    screen->PushKey(kbEnter);
  });
  Run({40, 12});
}

TEST_F(HelpBoxTest, EveryBoxIsWholeAndScrollsOnSmallScreens) {
  struct TBox {
    const char* title;
    std::function<void()> open;  // null: the greeting, open at start-up
  };
  const TBox boxes[] = {
      {"Welcome", nullptr},
      {"How to play", [&] { screen->PushCommand(cmHelpPlay); }},
      {"Instructions", [&] { screen->PushKey(kbF1); }},
  };
  for (TPoint size : {TPoint{60, 20}, TPoint{40, 12}}) {
    for (const TBox& box : boxes) {
      SCOPED_TRACE(std::string(box.title) + " at " + std::to_string(size.x) + "x" +
                   std::to_string(size.y));
      app.reset();
      ResetStreamRegistry();
      ResetCommands();
      if (box.open) {
        Then([&] { screen->PushKey(kbEnter); });  // the greeting
        Then(box.open);
      }
      // Where the text is longer than the box, it scrolls: always so on
      // the smallest screen.
      bool scrolls = false;
      Then([&] {
        ExpectWhole(box.title);
        EXPECT_TRUE(ShowsStart()) << screen->Picture();
        scrolls = !ShowsEnd();
        EXPECT_TRUE(scrolls || size.y > 12) << screen->Picture();
        screen->PushKey(kbPgDn);
        screen->PushKey(kbEnd);
      });
      Then([&] {
        EXPECT_TRUE(ShowsEnd()) << screen->Picture();
        EXPECT_TRUE(!scrolls || !ShowsStart());
        // The wheel over the text, then Home, go back up.
        screen->PushWheel(Text()->MakeGlobal({1, 1}), mwUp);
      });
      Then([&] {
        EXPECT_TRUE(!scrolls || !ShowsEnd()) << "the wheel scrolled up";
        screen->PushKey(kbHome);
      });
      Then([&] {
        EXPECT_TRUE(ShowsStart());
        ExpectWhole(box.title);
        screen->PushKey(kbEnter);
      });
      if (box.open) Then([&] { EXPECT_EQ(Box(), nullptr) << "Enter closed the box"; });
      Run(size);
    }
  }
}

TEST_F(HelpBoxTest, AResizeWhileABoxIsOpenRefitsIt) {
  TPoint fullSize;
  Then([&] { screen->PushKey(kbEnter); });
  Then([&] { screen->PushKey(kbF1); });
  Then([&] {
    fullSize = Box()->Size;
    EXPECT_TRUE(ShowsStart() && ShowsEnd()) << "the whole text\n" << screen->Picture();
    screen->PushResize({40, 12});
  });
  Then([&] {
    ExpectWhole("Instructions");
    EXPECT_EQ(Box()->Size, (TPoint{40, 10}));
    screen->PushKey(kbEnd);
    screen->PushResize({60, 20});
  });
  Then([&] {
    ExpectWhole("Instructions");
    EXPECT_TRUE(ShowsEnd()) << "still at the end of the text";
    screen->PushResize({80, 25});
  });
  Then([&] {
    ExpectWhole("Instructions");
    EXPECT_EQ(Box()->Size, fullSize) << "back to the size it was made with";
    EXPECT_TRUE(ShowsStart() && ShowsEnd()) << "the whole text again";
    screen->PushKey(kbEsc);
  });
  Run({80, 25});
}

TEST_F(HelpBoxTest, EachHelpBoxLeadsToTheOtherByAButton) {
  for (TPoint size : {TPoint{80, 25}, TPoint{40, 12}, TPoint{30, 10}}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    app.reset();
    ResetStreamRegistry();
    ResetCommands();
    // Both buttons inside the frame and apart, the one to the other box
    // labelled whole, OK focused so that Enter closes the box.
    auto expectButtons = [&](const char* title, const char* other) {
      ExpectWhole(title);
      const std::vector<const TButton*> buttons = Buttons();
      ASSERT_EQ(buttons.size(), 2U);
      const TRect interior(1, 1, Box()->Size.x - 1, Box()->Size.y - 1);
      for (const TButton* button : buttons) {
        TRect within = button->GetBounds();
        within.Intersect(interior);
        EXPECT_EQ(within, button->GetBounds()) << button->Title;
      }
      TRect both = buttons[0]->GetBounds();
      both.Intersect(buttons[1]->GetBounds());
      EXPECT_TRUE(both.Empty());
      EXPECT_TRUE(Shows(other)) << screen->Picture();
      auto* focused = dynamic_cast<const TButton*>(Box()->Current);
      ASSERT_NE(focused, nullptr);
      EXPECT_EQ(focused->Command, cmOK);
    };
    Then([&] { screen->PushKey(kbEnter); });  // the greeting
    Then([&] { screen->PushKey(kbF1); });
    Then([&] {
      expectButtons("Instructions", "How to play");
      screen->PushKey(kbAltP);
    });
    Then([&] {
      expectButtons("How to play", "Instructions");
      screen->PushKey(kbF1);  // the help key leads back to the instructions
    });
    Then([&] {
      ExpectWhole("Instructions");
      screen->PushKey(kbAltP);
    });
    Then([&] { screen->PushKey(kbAltI); });
    Then([&] {
      ExpectWhole("Instructions");
      screen->PushKey(kbEnter);
    });
    Then([&] {
      EXPECT_EQ(Box(), nullptr) << "one box at a time, and Enter closed it\n" << screen->Picture();
      screen->PushCommand(cmHelpPlay);  // from the menu
    });
    Then([&] {
      ExpectWhole("How to play");
      screen->PushKey(kbEsc);
    });
    Then([&] { EXPECT_EQ(Box(), nullptr); });
    Run(size);
  }
}

}  // namespace
