// The store of heap texts: blocks keep their bytes whatever is made and
// given back around them, across chunks, at every size up to the largest.
#include "tv/objects/text_arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "tv/objects/object.h"

namespace {

// Fills heap blocks with known bytes and checks them later, so that two live blocks sharing memory
// show up as a changed byte. Make allocates and fills, and Intact has to run before Free, after
// which the bytes belong to the arena again. The later tests do the same for texts left standing
// in a read space that is renewed around them, and for the packed text types built on such
// storage.
struct TBlock {
  char* bytes;
  size_t size;
  char fill;
};

bool Intact(const TBlock& block) {
  return std::all_of(block.bytes, block.bytes + block.size,
                     [&](char c) { return c == block.fill; });
}

TBlock Make(size_t size, char fill) {
  auto* bytes = static_cast<char*>(text_arena::Allocate(size));
  std::memset(bytes, fill, size);
  return {bytes, size, fill};
}

TEST(TextArenaTest, BlocksKeepTheirBytesWhileOthersComeAndGo) {
  // The fixed seed repeats the same sequence in every run, so a failing round number can be
  // reproduced.
  std::mt19937 random(18);
  std::vector<TBlock> live;
  // Enough for many chunks, with the largest blocks among them.
  for (int round = 0; round < 20000; ++round) {
    // About one round in three frees a block and the others allocate, so some 6,700 blocks are
    // live at the end.
    if (!live.empty() && random() % 3 == 0) {
      const size_t at = random() % live.size();
      ASSERT_TRUE(Intact(live[at])) << "round " << round;
      text_arena::Free(live[at].bytes);
      // The last block fills the gap, which removes an entry without shifting the rest; the order
      // does not matter.
      live[at] = live.back();
      live.pop_back();
      continue;
    }
    const size_t size = round % 997 == 0 ? text_arena::kMaxBlock : 1 + random() % 257;
    live.push_back(Make(size, static_cast<char>('a' + round % 26)));
  }
  for (const TBlock& block : live) {
    EXPECT_TRUE(Intact(block));
    text_arena::Free(block.bytes);
  }
}

TEST(TextArenaTest, AChunkWhoseBlocksAreAllBackIsCutAgain) {
  // All given back, over and over: the same space serves every round.
  for (int round = 0; round < 1000; ++round) {
    std::vector<TBlock> blocks;
    // 300 blocks of 255 bytes are 76,500 bytes a round. The fill wraps after 256 blocks, so block
    // 256 has the same fill as block 0.
    for (int i = 0; i < 300; ++i) blocks.push_back(Make(255, static_cast<char>(i)));
    for (const TBlock& block : blocks) {
      ASSERT_TRUE(Intact(block));
      text_arena::Free(block.bytes);
    }
  }
}

TEST(TextArenaTest, TextsKeptInAReadSpaceOutliveTheSpace) {
  text_arena::TReadSpace space;
  char* data = space.Renew(nullptr, 0);
  std::vector<PString> kept;
  for (int round = 0; round < 40; ++round) {
    // A space of texts "<length>AAA...", the last one cut short at its end.
    size_t at = 0;
    const char fill = static_cast<char>('A' + round % 26);
    // The longest record is a length byte and 255 characters, so 256 free bytes are enough for any
    // length chosen below.
    while (at + 256 <= text_arena::TReadSpace::kSize) {
      // Stays within 1 to 255, never 0: in round 39 at offset 512 it is 1 + (2 + 39) % 255 = 42.
      const auto length = static_cast<uint8_t>(1 + (at / 256 + static_cast<size_t>(round)) % 255);
      data[at] = static_cast<char>(length);
      std::memset(data + at + 1, fill, length);
      if (text_arena::TReadSpace::kKeeps && at % 3 == 0)
        kept.push_back(TStr::StandingAt(space.Keep(data + at)));
      at += 1 + length;
    }
    // Copied out first, because Renew may hand back the same memory.
    const std::string tail(data + at, data + at + 100);
    data = space.Renew(data + at, 100);
    ASSERT_EQ(std::string(data, data + 100), tail) << "the carried bytes begin the next space";
  }
  // Releasing every second text checks that its neighbours survive.
  for (size_t i = 0; i < kept.size(); i += 2) kept[i].reset();
  for (const PString& text : kept) {
    if (text == nullptr) continue;
    // Each text repeats one letter, so its own first character is enough to rebuild it; lengths
    // start at 1, so there is one.
    ASSERT_EQ(text->View(), std::string(text->size(), text->Chars()[0]));
  }
}

TEST(TextArenaTest, PackedTextsHoldTheirLengthAndCharacters) {
  const std::string longest(TLongStr::kMaxLength, 'L');
  std::unique_ptr<TLongStr> text = TLongStr::Make(longest);
  PString empty = TStr::Make("");
  PString full = NewStr(std::string(300, 'x'));
  EXPECT_EQ(text->View(), longest);
  EXPECT_EQ(empty->size(), 0U);
  EXPECT_EQ(full->View(), std::string(255, 'x')) << "cut to 255";
  EXPECT_EQ(NewStr(""), nullptr);
}

#ifdef CLUBED_TEXT_ARENA_POISONS
// Under AddressSanitizer the bytes of a chunk that are not handed out are
// poisoned: a block overrun into the next one, a read beyond the last block
// cut, a use after Free and a second Free are each caught, with the heap's
// own words for the first three.
char Touch(const char* at) {
  return *static_cast<const volatile char*>(at);
}

TEST(TextArenaDeathTest, AnOverrunInsideAChunkIsCaught) {
  char* first = static_cast<char*>(text_arena::Allocate(13));
  char* second = static_cast<char*>(text_arena::Allocate(13));
  std::memset(first, 'a', 13);
  std::memset(second, 'b', 13);
  EXPECT_DEATH(first[13] = 'x', "use-after-poison");
  EXPECT_DEATH(Touch(second + 13), "use-after-poison");
  EXPECT_DEATH(Touch(first - 1), "use-after-poison");
  auto* record = static_cast<char*>(text_arena::AllocateAligned(24));
  EXPECT_DEATH(Touch(record + 24), "use-after-poison");
  text_arena::Free(record);
  text_arena::Free(second);
  text_arena::Free(first);
}

TEST(TextArenaDeathTest, ABlockGivenBackIsPoisoned) {
  char* block = static_cast<char*>(text_arena::Allocate(40));
  char* after = static_cast<char*>(text_arena::Allocate(40));
  std::memset(block, 'a', 40);
  text_arena::Free(block);
  EXPECT_DEATH(Touch(block), "use-after-poison");
  EXPECT_DEATH(text_arena::Free(block), "given back twice");
  // The block beside it is untouched.
  std::memset(after, 'b', 40);
  text_arena::Free(after);
}
#endif

}  // namespace
