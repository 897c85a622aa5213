// Storing an object on a stream and reading it back, for the tests of
// stream records.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include "tv/objects/memory_stream.h"

/// Puts `object` on a memory stream and gets it back as a T (by default, as
/// the object's own type), expecting no stream error and the record read
/// exactly as far as it was written.
template <class T = void, class U>
auto RoundTrip(const U& object) {
  using Result = std::conditional_t<std::is_void_v<T>, U, T>;
  TMemoryStream stream;
  stream.Put(&object);
  EXPECT_EQ(stream.Status, stOk);
  stream.Seek(0);
  std::unique_ptr<Result> back = stream.GetAs<Result>();
  EXPECT_EQ(stream.Status, stOk);
  EXPECT_EQ(stream.GetPos(), stream.GetSize()) << "the record is read as far as it was written";
  EXPECT_NE(back, nullptr);
  return back;
}
