// The text of an ion in the ion list editor: name, symbol, valence and sign
// in columns, and what a list box of an 80-column screen shows of it.
#include "edit/ion_list_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tv/platform/event.h"
#include "tv/platform/keys.h"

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
      {TIon("Hydrogencarb", "Cr2O7ab", -32768, true), "Hydroge\x10 Cr2O7ab -32768+"},
  };
  for (const auto& c : cases) EXPECT_EQ(IonItemText(c.ion, 24), c.text);
}

TEST(IonItemTextTest, ANarrowColumnCutsTheNameFirstAndNeverTheSymbol) {
  const TIon sulfate("Sulfate", "SO4", 2, false);
  const TIon bicarbonate("Bicarbonate", "HCO3", 1, false);
  const TIon unnamed("Hydrogencarbonate", "", -3, false);
  struct {
    const TIon& ion;
    size_t width;
    const char* text;
  } const cases[] = {
      {sulfate, 23, "Sulfate      SO4     2-"},  // as designed
      {sulfate, 22, "Sulfate      SO4    2-"},   // the blanks give way first
      {sulfate, 19, "Sulfate      SO4 2-"},
      {sulfate, 18, "Sulfate     SO4 2-"},  // then the formula closes up
      {sulfate, 16, "Sulfate   SO4 2-"},    // a column at 60 columns
      {sulfate, 14, "Sulfate SO4 2-"},
      {sulfate, 13, "Sulfa\x10 SO4 2-"},
      {sulfate, 10, "Su\x10 SO4 2-"},  // a column at 40 columns
      {sulfate, 9, "S\x10 SO4 2-"},
      {sulfate, 8, "Sulfate\x10"},  // no room for a letter beside the formula
      {sulfate, 4, "Sul\x10"},
      {sulfate, 1, "\x10"},
      {sulfate, 0, ""},
      {bicarbonate, 16, "Bicarbo\x10 HCO3 1-"},
      {bicarbonate, 10, "B\x10 HCO3 1-"},  // a letter and the mark at least
      {bicarbonate, 9, "Bicarbon\x10"},
      {unnamed, 12, "Hydroge\x10 -3-"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IonItemText(c.ion, c.width), c.text) << "width " << c.width;
  }
  // At any width: within it, and the symbol whole before the valence, a
  // blank apart, or not shown at all.
  for (size_t width = 0; width <= 30; ++width) {
    const std::string text = IonItemText(bicarbonate, width);
    EXPECT_LE(text.size(), width);
    const size_t symbol = text.find(" HCO3 ");
    const std::string after = symbol != std::string::npos ? text.substr(symbol + 5) : "";
    const bool formulaWhole = after.size() >= 3 &&
                              after.find_first_not_of(' ') == after.size() - 2 &&
                              after.back() == '-';
    EXPECT_TRUE(formulaWhole || text.find('1') == std::string::npos) << width << ": " << text;
  }
}

TEST(IonItemTextTest, LettersFindAnIonByItsWholeNameInANarrowColumn) {
  auto ions = std::make_unique<TIonCollection>(10, 5);
  (void)ions->Insert(std::make_unique<TIon>("Bicarbonate", "HCO3", 1, false));
  (void)ions->Insert(std::make_unique<TIon>("Bichromate", "Cr2O7", 2, false));
  const TIonList list(std::move(ions));
  TIonListBox box(TRect(0, 0, 36, 6), 3, nullptr, &list);
  EXPECT_EQ(box.GetText(0, 12), "Bi\x10 HCO3 1-") << "a column of eleven";
  EXPECT_EQ(box.GetText(1, 12), "B\x10 Cr2O7 2-");
  auto type = [&box](uint16_t key) {
    TEvent event = key < 0x100 ? TEvent::Char(static_cast<uint8_t>(key)) : TEvent::Key(key);
    box.HandleEvent(event);
  };
  for (const char letter : std::string("bicarbonate")) type(static_cast<uint8_t>(letter));
  EXPECT_EQ(box.Focused, 0);
  for (int i = 0; i < 9; ++i) type(kbBack);
  for (const char letter : std::string("chr")) type(static_cast<uint8_t>(letter));
  EXPECT_EQ(box.Focused, 1) << "found by letters the column does not show";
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
  EXPECT_EQ(box.GetText(0, 10), "Sod\x10 Na 1+") << "the valence is never cut";
  EXPECT_EQ(box.GetText(2, 26), "");
}

}  // namespace
