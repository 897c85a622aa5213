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

TEST(IonItemTextTest, AStoredValenceIsShownWholeWithinTheColumn) {
  struct {
    TIon ion;
    const char* text;
  } const cases[] = {
      {TIon("Sodium", "Na", 32767, true), "Sodium       Na   32767+"},
      {TIon("Sodium", "Na", -32768, false), "Sodium       Na  -32768-"},
      {TIon("Sodium", "Na", 300, true), "Sodium       Na     300+"},
      {TIon("Hydrogencarb", "Cr2O7ab", -32768, true), "Hydrogencarb Cr2O-32768+"},
  };
  for (const auto& c : cases) EXPECT_EQ(IonItemText(c.ion, 24), c.text);
}

TEST(IonItemTextTest, TheListBoxShowsTheIonsOfItsListWithinAColumn) {
  auto ions = std::make_unique<TIonCollection>(10, 5);
  (void)ions->Insert(std::make_unique<TIon>("Sodium", "Na", 1, true));
  (void)ions->Insert(std::make_unique<TIon>("Zinc", "Zn", 300, true));
  const TIonList list(std::move(ions));
  TIonListBox box(TRect(0, 0, 76, 19), 3, nullptr, &list);
  EXPECT_EQ(box.Range, 2) << "the range is the number of ions";
  EXPECT_EQ(box.GetText(0, 26), "Sodium       Na      1+");
  EXPECT_EQ(box.GetText(1, 26), "Zinc         Zn     300+") << "a column shows 24 characters";
  EXPECT_EQ(box.GetText(0, 10), "Sodium  1+") << "the valence is never cut";
  EXPECT_EQ(box.GetText(2, 26), "");
}

}  // namespace
