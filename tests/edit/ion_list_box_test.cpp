// The text of an ion in the ion list editor: name, symbol, valence and sign
// in columns, what a list box of each screen width shows of it, and finding
// an ion by typing its name or its symbol.
#include "edit/ion_list_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tv/platform/event.h"
#include "tv/platform/keys.h"
#include "tv/views/dialog.h"
#include "tv/views/screen_buffer.h"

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
  TIonListBox box(TRect(0, 0, 14, 6), 3, nullptr, &list);
  EXPECT_EQ(box.NumCols, 1) << "too narrow for more";
  EXPECT_EQ(box.GetText(0, 15), "Bica\x10 HCO3 1-") << "a column of thirteen";
  EXPECT_EQ(box.GetText(1, 15), "Bic\x10 Cr2O7 2-");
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

TIonList IonsOf(std::initializer_list<TIon> ions) {
  auto collection = std::make_unique<TIonCollection>(60, 10);
  for (const TIon& ion : ions)
    (void)collection->Insert(std::make_unique<TIon>(StrOf(ion.Name.get()), StrOf(ion.Symbol.get()),
                                                    ion.Valence, ion.Flag != 0));
  return TIonList(std::move(collection));
}

TEST(IonListBoxTest, LettersNoNameStartsWithFindAnIonByItsSymbol) {
  const TIonList list = IonsOf({{"Calcium", "Ca", 2, true},
                                {"Chloride", "Cl", 1, false},
                                {"Potassium", "K", 1, true},
                                {"Sodium", "Na", 1, true}});
  TIonListBox box(TRect(0, 0, 76, 19), 3, nullptr, &list);
  TListViewer::TClock saved = TListViewer::Clock;
  auto now = std::chrono::steady_clock::now();
  TListViewer::Clock = [&now] { return now; };
  struct {
    const char* typed;  // after a pause
    int found;
  } const cases[] = {
      {"k", 2},   // no name starts with it: the symbol K
      {"c", 0},   // a name does: Calcium, not the symbol Cl after it
      {"cl", 1},  // no name starts "cl": Chloride by its symbol
      {"n", 3},   // Sodium's symbol
      {"so", 3},  // the name first
      {"kx", 2},  // a letter that finds nothing leaves the focus
  };
  for (const auto& c : cases) {
    box.FocusItem(3 - c.found);  // somewhere else
    now += std::chrono::seconds(5);
    for (const char* letter = c.typed; *letter != 0; ++letter) {
      TEvent event = TEvent::Char(static_cast<uint8_t>(*letter));
      box.HandleEvent(event);
    }
    EXPECT_EQ(box.Focused, c.found) << c.typed;
  }
  TListViewer::Clock = saved;
}

// 43 ions, with the widest formulas an ion can have and a stored valence
// of three digits, in a list box as wide as the list editor gives it.
TIonList FortyThreeIons() {
  auto collection = std::make_unique<TIonCollection>(60, 10);
  const char* symbols[] = {"Cr2O7ab", "K", "SO4", "XeO4"};
  const int16_t valences[] = {1, 4, 300, 2};
  for (int i = 0; i < 43; ++i) {
    std::string name = std::string(1, static_cast<char>('A' + i / 2)) + std::to_string(i);
    if (i % 3 == 0) name.resize(12, 'x');
    (void)collection->Insert(std::make_unique<TIon>(name, symbols[i % 4], valences[i % 4], i % 2));
  }
  return TIonList(std::move(collection));
}

TEST(IonListBoxTest, EveryColumnShowsTheValenceAndSignWholeAtEveryWidth) {
  const TIonList list = FortyThreeIons();
  // The list editor's list box on screens of 80, 79, 78, 70, 60, 40 and 30
  // columns.
  for (const int width : {76, 75, 74, 66, 56, 36, 26}) {
    TDialog dialog(TRect(0, 0, width + 2, 21), "Ions");
    auto* box =
        dialog.Insert(std::make_unique<TIonListBox>(TRect(1, 1, width + 1, 20), 3, nullptr, &list));
    box->ChangeBounds(box->GetBounds());
    ScreenBuffer().Resize({width + 2, 21});
    ScreenBuffer().Clear();
    box->Draw();
    const int shown = std::min(box->Range, box->PageSize());
    ASSERT_GT(shown, 0);
    for (int item = 0; item < shown; ++item) {
      const TIon& ion = *list.At(item);
      const int column = item / box->Size.y;
      const std::string row = ScreenBuffer().RowText(1 + item % box->Size.y);
      const int at = 1 + column * box->ColumnWidth() + 1;  // after the frame and the blank
      const std::string text =
          row.substr(static_cast<size_t>(at), static_cast<size_t>(box->ItemTextWidth(item)));
      // The symbol, blanks, the valence and its sign, then at most blanks.
      const std::string valence = std::to_string(ion.Valence) + (ion.Flag != 0 ? "+" : "-");
      const std::string symbol(StrOf(ion.Symbol.get()));
      const size_t end = text.find_last_not_of(' ') + 1;
      const size_t symbolEnd = text.find_last_not_of(' ', end - valence.size() - 1) + 1;
      EXPECT_TRUE(end >= valence.size() + symbol.size() + 2 &&
                  text.compare(end - valence.size(), valence.size(), valence) == 0 &&
                  symbolEnd >= symbol.size() + 1 &&
                  text.compare(symbolEnd - symbol.size() - 1, symbol.size() + 1, " " + symbol) == 0)
          << "width " << width << ", item " << item << ": " << text;
      const std::string name(StrOf(ion.Name.get()));
      EXPECT_TRUE(text.rfind(name, 0) == 0 || text.find('\x10') != std::string::npos)
          << "a cut name is marked: " << text;
    }
  }
}

}  // namespace
