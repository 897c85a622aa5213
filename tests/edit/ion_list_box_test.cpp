// The text of an ion in the ion list editor: name, symbol, valence and sign
// in columns, and what a list box of an 80-column screen shows of it.
#include "edit/ion_list_box.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(IonItemTextTest, ShowsNameSymbolValenceAndSignInColumns) {
  struct {
    TIon ion;
    const char* text;
  } const cases[] = {
      {TIon("Sodium", "Na", 1, true), "Sodium       Na      1+"},
      {TIon("Sulfate", "SO4", 2, false), "Sulfate      SO4     2-"},
      {TIon("Hydrogencarb", "Cr2O7ab", 4, true), "Hydrogencarb Cr2O7ab 4+"},
      // What a file holds beyond what the dialog takes is shown whole.
      {TIon("Hydrogencarbonate", "", -3, false), "Hydrogencarbonate         -3-"},
  };
  for (const auto& c : cases) EXPECT_EQ(IonItemText(c.ion), c.text);
}

TEST(IonItemTextTest, TheListBoxCutsToItsColumnAndFallsBackToTheName) {
  TIonCollection ions(10, 5);
  (void)ions.Insert(std::make_unique<TIon>("Sodium", "Na", 1, true));
  TStringCollection names(10, 5);
  (void)names.Insert(NewStr("Sodium"));
  (void)names.Insert(NewStr("Zinc"));  // no ion of its own
  TIonListBox box(TRect(0, 0, 76, 19), 3, nullptr, &ions);
  box.NewList(&names);
  EXPECT_EQ(box.GetText(0, 23), "Sodium       Na      1+");
  EXPECT_EQ(box.GetText(0, 10), "Sodium    ");
  EXPECT_EQ(box.GetText(1, 23), "Zinc");
}

}  // namespace
