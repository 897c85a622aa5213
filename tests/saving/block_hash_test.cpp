// The two hashes: the pieces bytes come in do not change the value, the
// stored one keeps its values from version to version, and the change hash
// tells apart the edits a list undergoes (one byte, a record moved, bytes
// added at the end, even zeros).
#include "saving/block_hash.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Bytes unlike each other at every place, over several of the change
// hash's 1 KiB blocks and with a tail that fills no stripe.
std::string Sample(size_t size) {
  std::string bytes(size, '\0');
  uint64_t state = 12345;
  for (char& byte : bytes) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    byte = static_cast<char>(state >> 56);
  }
  return bytes;
}

template <class Hash>
uint64_t InPieces(const std::string& bytes, size_t piece) {
  Hash hash;
  for (size_t at = 0; at < bytes.size(); at += piece)
    hash.Add(bytes.data() + at, std::min(piece, bytes.size() - at));
  EXPECT_EQ(hash.Size(), bytes.size());
  return hash.Value();
}

template <class Hash>
void ExpectPiecesDoNotCount() {
  for (size_t size : {0u, 1u, 31u, 64u, 65u, 1024u, 5000u}) {
    const std::string bytes = Sample(size);
    const uint64_t whole = InPieces<Hash>(bytes, bytes.size() + 1);
    for (size_t piece : {1u, 7u, 32u, 63u, 64u, 100u, 1025u})
      EXPECT_EQ(InPieces<Hash>(bytes, piece), whole) << "size " << size << ", piece " << piece;
  }
}

uint64_t ChangeHashOf(const std::string& bytes) {
  return InPieces<TChangeHash>(bytes, bytes.size() + 1);
}

TEST(BlockHashTest, ThePiecesDoNotChangeTheValue) {
  ExpectPiecesDoNotCount<TBlockHash>();
  ExpectPiecesDoNotCount<TChangeHash>();
  // A value read in the middle leaves the rest of the hashing as it was.
  const std::string bytes = Sample(3000);
  TChangeHash hash;
  hash.Add(bytes.data(), 1500);
  (void)hash.Value();
  hash.Add(bytes.data() + 1500, 1500);
  EXPECT_EQ(hash.Value(), ChangeHashOf(bytes));
}

// Journals and temporary names of earlier versions hold these values.
TEST(BlockHashTest, TheStoredHashKeepsItsValues) {
  EXPECT_EQ(HashOfBytes("", 0), 0xef46db3751d8e999ULL);
  EXPECT_EQ(HashOfBytes("CLUB.DTA", 8), 0x9c7374b560031eadULL);
  const std::string hundred(100, 'x');
  EXPECT_EQ(HashOfBytes(hundred.data(), hundred.size()), 0xb38dbd609d29154cULL);
}

TEST(BlockHashTest, TheChangeHashTellsEveryEditApart) {
  const std::string original = Sample(4 * 1024 + 100);
  std::set<uint64_t> seen{ChangeHashOf(original)};
  size_t edits = 1;
  auto expectNew = [&](const std::string& edited, const std::string& what) {
    ++edits;
    EXPECT_TRUE(seen.insert(ChangeHashOf(edited)).second) << what;
  };
  for (size_t at = 0; at < original.size(); ++at) {
    std::string edited = original;
    edited[at] = static_cast<char>(edited[at] ^ 1);
    expectNew(edited, "one bit flipped at " + std::to_string(at));
  }
  // Records of 256 bytes swapped, on stripe boundaries within a block and
  // across blocks, where the lanes see the same words in another order.
  for (size_t second : {256u, 1024u, 2048u, 3072u}) {
    std::string edited = original;
    std::swap_ranges(edited.begin(), edited.begin() + 256, edited.begin() + second);
    expectNew(edited, "records 0 and " + std::to_string(second / 256) + " swapped");
  }
  // Zeros at the end are bytes like any other.
  std::string longer = original;
  for (int zeros = 1; zeros <= 70; ++zeros) {
    longer.push_back('\0');
    expectNew(longer, std::to_string(zeros) + " zeros added");
  }
  EXPECT_EQ(seen.size(), edits);
  EXPECT_NE(ChangeHashOf(""), ChangeHashOf(std::string(1, '\0')));
}

}  // namespace
