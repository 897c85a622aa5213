// The known ions beside the ion dialog's name: what typing offers, choosing
// by keyboard and by mouse, what is never filled in without a choice, and
// the stream record with its four links.
#include "edit/ion_suggestions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "edit/int_input_line.h"
#include "edit/ion_name_line.h"
#include "edit/register_editor_types.h"
#include "tests/tv/controls/controls_fixture.h"
#include "tv/controls/button.h"
#include "tv/controls/cluster.h"
#include "tv/objects/memory_stream.h"
#include "tv/views/scroll_bar.h"

namespace {

using controls_test::ControlsTest;
using controls_test::TRecordingDialog;

// Input is queued on the test screen by PushText, PushKey or PushMouseClick and takes effect at
// Pump, so checks of the list, the fields and the focus come after a Pump. The fixture builds its
// dialog through InsertIonControls and keeps bare pointers to the controls, which the dialog owns.
// The stream test uses the same builder on a dialog of its own, without the fixture. Offered turns
// the matches into plain names, so that one comparison checks both which ions are offered and in
// what order.
std::vector<std::string> Offered(const TIonSuggestions& list) {
  std::vector<std::string> names;
  names.reserve(list.Matches().size());
  for (const TReferenceMatch& match : list.Matches()) names.emplace_back(match.Name);
  return names;
}

// The ion dialog's controls, in a dialog that fits the test screen.
struct TIonControls {
  TIonNameLine* name = nullptr;
  TInputLine* symbol = nullptr;
  TIntInputLine* valence = nullptr;
  TCheckBoxes* sign = nullptr;
  TIonSuggestions* known = nullptr;
};

// The order of the inserts matters. The list is handed the bar and the four inputs, so they must
// exist first. Tab from the sign box is expected to pass an empty list and reach the button, and
// the stream test expects name, symbol, valence and sign in this order.
TIonControls InsertIonControls(TDialog& dialog) {
  TIonControls controls;
  controls.name = dialog.Insert(std::make_unique<TIonNameLine>(TRect(2, 2, 16, 3), 12));
  controls.symbol = dialog.Insert(std::make_unique<TInputLine>(TRect(2, 4, 11, 5), 7));
  controls.valence = dialog.Insert(std::make_unique<TIntInputLine>(TRect(2, 6, 10, 7), 6));
  controls.sign = dialog.Insert(std::make_unique<TCheckBoxes>(
      TRect(2, 8, 19, 9), std::initializer_list<std::string_view>{"~P~ositive ion"}));
  auto* bar = dialog.Insert(std::make_unique<TScrollBar>(TRect(45, 2, 46, 8)));
  controls.known = dialog.Insert(std::make_unique<TIonSuggestions>(
      TRect(20, 2, 45, 8), bar, controls.name, controls.symbol, controls.valence, controls.sign));
  // As the default button it turns an Enter that the list did not use into cmOK, which the tests
  // look for in the recorded commands.
  dialog.Insert(std::make_unique<TButton>(TRect(20, 9, 30, 11), "O~K~", cmOK, bfDefault));
  return controls;
}

struct IonSuggestionsTest : ControlsTest {
  void SetUp() override {
    ControlsTest::SetUp();
    dialog = OpenDialog(TRect(0, 0, 50, 12));
    const TIonControls controls = InsertIonControls(*dialog);
    name = controls.name;
    symbol = controls.symbol;
    valence = controls.valence;
    sign = controls.sign;
    known = controls.known;
    // Pushed keys go to the current view, so each test starts out typing into the name.
    dialog->SetCurrent(name);
  }

  // What the teacher had typed before going back to the name.
  void TypeTheRestFirst() {
    // None of these values fits Sulfide (S, 2, negative), so a field filled too early, or missed
    // by a choice, shows up.
    symbol->SetText("X");
    valence->SetText("3");
    sign->Value = 1;
  }

  // The list's rows on the screen.
  std::string ListPicture() {
    const TPoint at = At(known, 0, 0);
    // 25 columns are the list's full width (20 to 45); three of its six rows are enough here.
    return app->screen->Picture(TRect(at.x, at.y, at.x + 25, at.y + 3));
  }

  TRecordingDialog* dialog = nullptr;
  TIonNameLine* name = nullptr;
  TInputLine* symbol = nullptr;
  TIntInputLine* valence = nullptr;
  TCheckBoxes* sign = nullptr;
  TIonSuggestions* known = nullptr;
};

TEST_F(IonSuggestionsTest, TypingOffersTheKnownIonsButFillsInNothing) {
  TypeTheRestFirst();
  app->screen->PushText("sulf");
  Pump();
  EXPECT_EQ(Offered(*known), (std::vector<std::string>{"Sulfate", "Sulfide", "Sulfite"}));
  EXPECT_EQ(ListPicture(),
            " Sulfate      SO4     2- \n"
            " Sulfide      S       2- \n"
            " Sulfite      SO3     2- ");
  EXPECT_EQ(name->Data, "sulf");
  EXPECT_EQ(symbol->Data, "X");
  EXPECT_EQ(valence->Data, "3");
  EXPECT_EQ(sign->Value, 1);
  EXPECT_EQ(dialog->Current, name);

  // Another spelling offers its own names; backspacing follows too.
  app->screen->PushKey(kbBack);
  app->screen->PushKey(kbBack);
  // The two backspaces leave "su", so these letters make "sulph".
  app->screen->PushText("lph");
  Pump();
  EXPECT_EQ(name->Data, "sulph");
  EXPECT_EQ(Offered(*known), (std::vector<std::string>{"Sulphate", "Sulphide", "Sulphite"}));

  // The list can take the focus only while it has matches; the empty list below loses this flag.
  EXPECT_TRUE(known->Options & ofSelectable);

  // A name nobody knows offers nothing, and neither Down nor Tab stops at
  // the empty list.
  name->SetText("");
  // SetText alone does not refresh the list; the typed letters do.
  app->screen->PushText("Zq");
  Pump();
  EXPECT_TRUE(known->Matches().empty());
  EXPECT_EQ(ListPicture().substr(0, 12), " None known ");
  EXPECT_FALSE(known->Options & ofSelectable);
  app->screen->PushKey(kbDown);
  Pump();
  EXPECT_EQ(dialog->Current, name);
  dialog->SetCurrent(sign);
  app->screen->PushKey(kbTab);
  Pump();
  EXPECT_NE(dynamic_cast<TButton*>(dialog->Current), nullptr);
}

// The spaces around a name, which storing it drops, hide nothing.
TEST_F(IonSuggestionsTest, TheSpacesAroundANameDoNotHideItsIons) {
  app->screen->PushText(" sulfate ");
  Pump();
  EXPECT_EQ(Offered(*known), (std::vector<std::string>{"Sulfate"}));
  name->SetText("  ");
  // Without a typed key the lookup has to be asked for. A name of blanks counts as empty, so the
  // prompt appears and not "None known".
  known->FollowNameLine();
  Pump();
  EXPECT_EQ(ListPicture().substr(0, 13), " Type a name ");
}

TEST_F(IonSuggestionsTest, DownEntersTheListAndEnterChoosesAnIon) {
  TypeTheRestFirst();
  app->screen->PushText("sulf");
  // Queued together with the letters, Down finds the list filled only because each key updates it
  // at once.
  app->screen->PushKey(kbDown);
  Pump();
  EXPECT_EQ(dialog->Current, known);
  // Up from the first row goes back to the name, where typing goes on.
  app->screen->PushKey(kbUp);
  app->screen->PushText("a");
  Pump();
  EXPECT_EQ(dialog->Current, name);
  EXPECT_EQ(name->Data, "sulfa");
  EXPECT_EQ(Offered(*known), (std::vector<std::string>{"Sulfate"}));

  app->screen->PushKey(kbBack);
  // Backspace has restored "sulf" and its three rows. The first Down enters the list at Sulfate,
  // the second moves to the next row.
  app->screen->PushKey(kbDown);
  app->screen->PushKey(kbDown);  // Sulfide
  app->screen->PushKey(kbEnter);
  Pump();
  EXPECT_EQ(name->Data, "Sulfide");
  EXPECT_EQ(symbol->Data, "S");
  EXPECT_EQ(valence->Data, "2");
  // The box was ticked beforehand, so 0 shows that choosing a negative ion clears it.
  EXPECT_EQ(sign->Value, 0);
  EXPECT_EQ(dialog->Current, name) << "the focus is back on the name";
  EXPECT_TRUE(commands.empty()) << "Enter in the list chose, it did not press Ok";

  // Now Enter is the dialog's: Ok.
  app->screen->PushKey(kbEnter);
  Pump();
  EXPECT_EQ(commands, std::vector<uint16_t>{cmOK});
}

TEST_F(IonSuggestionsTest, ADoubleClickChoosesAndAMetalGetsItsSign) {
  app->screen->PushText("iron");
  Pump();
  ASSERT_EQ(Offered(*known), (std::vector<std::string>{"Iron(II)", "Iron(III)"}));
  // Row 1 counts from 0, so this is Iron(III).
  const TPoint second = At(known, 3, 1);
  // A double click arrives as a plain click followed by one marked as double.
  app->screen->PushMouseClick(second);
  app->screen->PushMouseClick(second, mbLeftButton, true);
  Pump();
  EXPECT_EQ(name->Data, "Iron(III)");
  EXPECT_EQ(symbol->Data, "Fe");
  EXPECT_EQ(valence->Data, "3");
  EXPECT_EQ(sign->Value, 1);
  EXPECT_EQ(dialog->Current, name);
}

TEST_F(IonSuggestionsTest, KeysOfOtherFieldsLeaveTheListAlone) {
  app->screen->PushText("s");
  Pump();
  // With several rows, a Down or PgDn that reached the list would move its focused row; a shorter
  // list could hide that.
  ASSERT_GT(known->Matches().size(), 3u);
  dialog->SetCurrent(symbol);
  app->screen->PushKey(kbDown);
  app->screen->PushKey(kbPgDn);
  Pump();
  EXPECT_EQ(known->Focused, 0);
  EXPECT_EQ(dialog->Current, symbol);
  // A name set by the program, as when an ion is edited, is not looked up.
  name->SetText("Sodium");
  Pump();
  // Selenate heads the answer to the typed "s", so the old matches still stand.
  EXPECT_EQ(Offered(*known)[0], "Selenate");
}

TEST(IonSuggestionsStreamTest, StoreAndLoadKeepTheFourLinks) {
  ResetStreamRegistry();
  // The types must stay registered until GetAs has rebuilt the dialog, hence the second reset only
  // after it.
  RegisterEditorTypes();
  TDialog dialog(TRect(0, 0, 50, 12), "Ion");
  InsertIonControls(dialog);
  TMemoryStream stream;
  stream.Put(&dialog);
  stream.Seek(0);
  std::unique_ptr<TDialog> back = stream.GetAs<TDialog>();
  ResetStreamRegistry();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(stream.Status, stOk);
  TIonSuggestions* loaded = nullptr;
  std::vector<TView*> data;
  for (const auto& view : back->SubViews()) {
    if (auto* list = dynamic_cast<TIonSuggestions*>(view.get())) loaded = list;
    // Gathers the controls that take part in the dialog's data, in the order of its subviews.
    if (view->DataSize() > 0) data.push_back(view.get());
  }
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(data.size(), 4u) << "the list carries no data";
  EXPECT_NE(dynamic_cast<TIonNameLine*>(data[0]), nullptr);
  // Comparing addresses shows that the links lead to the loaded dialog's own controls, not to
  // copies or to the first dialog's.
  EXPECT_EQ(loaded->NameLine, data[0]);
  EXPECT_EQ(loaded->SymbolLine, data[1]);
  EXPECT_EQ(loaded->ValenceLine, data[2]);
  EXPECT_EQ(loaded->SignBox, data[3]);
  EXPECT_NE(loaded->VScrollBar, nullptr);
  EXPECT_FALSE(loaded->Options & ofSelectable) << "it comes back empty, out of Tab order";
}

}  // namespace
