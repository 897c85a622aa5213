// The ion list as the editor changes it: name order kept by every change,
// twins of a stored list left in their places, names given to one ion only,
// and the order check that every build makes.
#include "data/ion_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Stored collections are built row by row and handed over to a TIonList, which is then changed by
// name or by index. Most checks turn the whole list into "name/valence" texts, so one comparison
// covers both order and content. Since twins share a name, their valence is what shows which of
// them was moved, kept or replaced.
struct TRow {
  const char* name;
  int16_t valence;
};

// A stored list (in the given order) that does not admit equal names.
std::unique_ptr<TIonCollection> Stored(const std::vector<TRow>& rows, uint8_t duplicates = 0) {
  auto ions = std::make_unique<TIonCollection>(10, 5);
  ions->Duplicates = duplicates;
  // Inserting at the end keeps the rows as given, even out of name order or with equal names; an
  // insert by key could not build such lists.
  for (const TRow& row : rows) {
    (void)ions->AtInsert(ions->Count(), std::make_unique<TIon>(row.name, "X", row.valence, true));
  }
  return ions;
}

std::vector<std::string> Rows(const TIonList& list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list.Count(); ++i)
    rows.push_back(std::string(list.NameAt(i)) + "/" + std::to_string(list.At(i)->Valence));
  return rows;
}

std::unique_ptr<TIon> Ion(const char* name, int16_t valence) {
  return std::make_unique<TIon>(name, "X", valence, true);
}

const std::vector<TRow> kTwins = {{"Iron", 2}, {"Iron", 3}, {"Zinc", 2}};

TEST(IonListTest, TakesTheStoredIonsInNameOrderKeepingTwinsInStoredOrder) {
  // Iron/2 is stored ahead of Iron/3, so it must still come first once Argon has moved to the
  // front and Zinc to the end.
  TIonList list(Stored({{"Zinc", 2}, {"Iron", 2}, {"Argon", 1}, {"Iron", 3}}));
  EXPECT_TRUE(list.Sorted);
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"Argon/1", "Iron/2", "Iron/3", "Zinc/2"}));
  EXPECT_EQ(list.Find("Iron"), 1) << "the first of equal names";
  EXPECT_EQ(list.Find("Copper"), -1);
  // Sorted tells whether taking the list changed its order: the twins are already in order, so it
  // stays false.
  EXPECT_FALSE(TIonList(Stored(kTwins)).Sorted);
}

TEST(IonListTest, AnIonThatKeepsItsNameStaysInItsPlaceBesideItsTwin) {
  for (const uint8_t duplicates : {uint8_t{0}, uint8_t{1}}) {
    SCOPED_TRACE(duplicates);
    TIonList list(Stored(kTwins, duplicates));
    // The first Iron is at 0, so a place found by name would be wrong here; the ion must stay at
    // index 1.
    TIonReplaceResult result = list.Replace(1, Ion("Iron", 4));
    ASSERT_TRUE(result.Place.Added());
    EXPECT_EQ(result.Place.Index, 1);
    ASSERT_NE(result.Replaced, nullptr);
    EXPECT_EQ(result.Replaced->Valence, 3);
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"Iron/2", "Iron/4", "Zinc/2"}));
  }
}

TEST(IonListTest, ANameThatAnotherIonHoldsIsRefusedAndChangesNothing) {
  for (const uint8_t duplicates : {uint8_t{0}, uint8_t{1}}) {
    SCOPED_TRACE(duplicates);
    TIonList list(Stored(kTwins, duplicates));
    const TInsertResult added = list.Add(Ion("Iron", 1));
    EXPECT_EQ(added.Outcome, TInsertOutcome::KeyPresent);
    // The index names the ion that holds the name already, the first one among twins.
    EXPECT_EQ(added.Index, 0);
    TIonReplaceResult renamed = list.Replace(2, Ion("Iron", 1));
    EXPECT_EQ(renamed.Place.Outcome, TInsertOutcome::KeyPresent);
    EXPECT_EQ(renamed.Replaced, nullptr);
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"Iron/2", "Iron/3", "Zinc/2"}));
  }
}

TEST(IonListTest, AddsAndRenamesGoToTheNamesPlace) {
  TIonList list(Stored(kTwins));
  EXPECT_EQ(list.Add(Ion("Copper", 2)).Index, 0);
  // The new place counts without the ion that leaves: once Copper is gone, Tin goes after the two
  // Irons, at 2.
  TIonReplaceResult renamed = list.Replace(0, Ion("Tin", 4));
  EXPECT_EQ(renamed.Place.Index, 2);
  EXPECT_EQ(renamed.Replaced->Valence, 2);
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"Iron/2", "Iron/3", "Tin/4", "Zinc/2"}));

  // Limit 1 and delta 0: one ion fills the list and it cannot grow.
  auto one = std::make_unique<TIonCollection>(1, 0);
  (void)one->Insert(Ion("Argon", 1));
  TIonList cannotGrow(std::move(one));
  EXPECT_FALSE(cannotGrow.CanTakeOne());
  EXPECT_EQ(cannotGrow.Add(Ion("Zinc", 2)).Outcome, TInsertOutcome::ListFull);
  EXPECT_TRUE(cannotGrow.Replace(0, Ion("Zinc", 2)).Place.Added()) << "an edit makes room";
}

TEST(IonListTest, AnIonPutBackWhereItWasTakesThatPlaceAndOrderIsCheckedInEveryBuild) {
  TIonList list(Stored(kTwins));
  std::unique_ptr<TIon> taken = list.AtDelete(1);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(list.AtInsert(1, std::move(taken)).Index, 1);
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"Iron/2", "Iron/3", "Zinc/2"}));

  // Put at a place out of order, the ion moves to where the order wants
  // it, and the list stays whole.
  const TInsertResult misplaced = list.AtInsert(0, Ion("Tin", 1));
  ASSERT_TRUE(misplaced.Added());
  EXPECT_EQ(misplaced.Index, 2);
  EXPECT_EQ(Rows(list), (std::vector<std::string>{"Iron/2", "Iron/3", "Tin/1", "Zinc/2"}));
  // With four ions, index 9 is outside the list: deletion gives null, and insertion answers
  // ListFull although the limit of ten is not reached.
  EXPECT_EQ(list.AtDelete(9), nullptr);
  EXPECT_EQ(list.AtInsert(9, Ion("Zinc", 1)).Outcome, TInsertOutcome::ListFull);
  EXPECT_EQ(list.Count(), 4);
}

}  // namespace
