// Byte fixtures of data files, written field by field as the game lays them
// out, independent of the classes under test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace club_bytes {

// Builds expected file images as strings, without calling the code under test. Numbers go out as
// two bytes, low byte first, and texts as one length byte followed by their characters. The object
// and list builders put a type number in front, so their results can be joined with + into a whole
// file. A list is type, count, limit, delta, the items and one duplicates byte.
inline std::string U16(int value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

inline std::string Zero() {
  return std::string(1, '\0');
}

// The length byte holds at most 255, so a longer text would get a wrong length.
inline std::string Str(const std::string& text) {
  return std::string(1, static_cast<char>(text.size())) + text;
}

struct Ion {
  std::string name, symbol;
  int valence = 1;
  int flag = 1;
};

inline std::string IonObject(const Ion& ion) {
  return U16(100) + Str(ion.name) + Str(ion.symbol) + U16(ion.valence) +
         std::string(1, static_cast<char>(ion.flag));
}

inline std::string IonList(const std::vector<Ion>& ions, int limit = 10, int delta = 5,
                           int duplicates = 0) {
  // The count comes from the items and is not checked against limit, so an invalid list can be
  // built too.
  std::string bytes = U16(101) + U16(static_cast<int>(ions.size())) + U16(limit) + U16(delta);
  for (const Ion& ion : ions) bytes += IonObject(ion);
  return bytes + std::string(1, static_cast<char>(duplicates));
}

inline std::string StringList(const std::vector<std::string>& items, int limit = 10, int delta = 5,
                              int duplicates = 0) {
  // Items carry no type number of their own, unlike the ions of an ion list.
  std::string bytes = U16(51) + U16(static_cast<int>(items.size())) + U16(limit) + U16(delta);
  for (const std::string& item : items) bytes += Str(item);
  return bytes + std::string(1, static_cast<char>(duplicates));
}

/// The 64-byte example file: Sodium, "Well done!", "Try again.".
inline std::string WorkedExample() {
  static const unsigned char bytes[] = {
      0x65, 0x00, 0x01, 0x00, 0x0A, 0x00, 0x05, 0x00, 0x64, 0x00, 0x06, 0x53, 0x6F,
      0x64, 0x69, 0x75, 0x6D, 0x02, 0x4E, 0x61, 0x01, 0x00, 0x01, 0x00, 0x33, 0x00,
      0x01, 0x00, 0x0A, 0x00, 0x05, 0x00, 0x0A, 0x57, 0x65, 0x6C, 0x6C, 0x20, 0x64,
      0x6F, 0x6E, 0x65, 0x21, 0x00, 0x33, 0x00, 0x01, 0x00, 0x0A, 0x00, 0x05, 0x00,
      0x0A, 0x54, 0x72, 0x79, 0x20, 0x61, 0x67, 0x61, 0x69, 0x6E, 0x2E, 0x00};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

}  // namespace club_bytes
