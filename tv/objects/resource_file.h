// TResourceFile: streamable objects (views) stored under string keys in one
// file. The layout is ours: a header with a magic and the position of the
// index, the objects one after the other as Put writes them, then the index
// of keys and positions.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "tv/objects/stream.h"

/// A keyed store of objects on a stream that it owns. A stream that holds no
/// resource file of ours (empty, foreign or damaged bytes) gives an empty
/// index: every Get then yields nothing, and the stream's Status stays as the
/// opening left it, so that Status tells only whether the file opened.
class TResourceFile : public TObject {
 public:
  /// Reads the index of `stream`, which the resource file owns from now on.
  explicit TResourceFile(std::unique_ptr<TStream> stream);
  /// Writes the index if Put was used, then releases the index and disposes
  /// of the stream (which closes its file).
  ~TResourceFile() override;

  /// A newly read object stored under exactly `key` (letter case counts),
  /// owned by the caller; nullptr when there is no such key or the object
  /// cannot be read.
  std::unique_ptr<TObject> Get(std::string_view key);
  /// Stores `object` under `key` (1 to 255 characters), replacing an earlier
  /// entry of that key. False when the key is unfit or the object's kind is
  /// not registered; the file is then as before.
  [[nodiscard]] bool Put(const TObject* object, std::string_view key);
  /// Writes the header and index after Puts, and flushes the stream.
  void Flush();

  /// The number of keys, and the key at `index` (0 <= index < Count()) in
  /// ascending order.
  int Count() const { return static_cast<int>(index_.size()); }
  std::string KeyAt(int index) const;

  /// The stream; its Status says whether the file could be opened.
  TStream& Stream() { return *stream_; }

 private:
  void ReadIndex();

  std::unique_ptr<TStream> stream_;
  std::map<std::string, int64_t, std::less<>> index_;
  int64_t indexPosition_ = 0;  // where the index starts: the end of the objects
  bool modified_ = false;
};
