// TResourceFile: a defensive reader of the header and index, and the writer
// used by the resource builder.
#include "tv/objects/resource_file.h"

#include <iterator>

namespace {

constexpr char kMagic[4] = {'C', 'R', 'E', 'Z'};
constexpr uint16_t kVersion = 1;
constexpr int64_t kHeaderSize = 4 + 2 + 4;     // magic, version, index position
constexpr int64_t kSmallestEntry = 1 + 1 + 4;  // a one-character key and a position

}  // namespace

TResourceFile::TResourceFile(std::unique_ptr<TStream> stream) : stream_(std::move(stream)) {
  if (stream_->Status == stOk) ReadIndex();
}

TResourceFile::~TResourceFile() {
  if (modified_) Flush();
}

void TResourceFile::ReadIndex() {
  TStream& s = *stream_;
  index_.clear();
  indexPosition_ = kHeaderSize;
  // Anything that does not add up is no resource file of ours: an empty
  // index, and the stream as the opening left it.
  auto giveUp = [&] {
    index_.clear();
    indexPosition_ = kHeaderSize;
    s.Reset();
  };
  const int64_t size = s.GetSize();
  if (size < kHeaderSize + 4) return giveUp();
  s.Seek(0);
  char magic[4];
  s.Read(magic, sizeof magic);
  const uint16_t version = s.ReadU16();
  const int64_t position = s.ReadU32();
  if (s.Status != stOk || !std::equal(std::begin(magic), std::end(magic), kMagic) ||
      version != kVersion || position < kHeaderSize || position > size - 4) {
    return giveUp();
  }
  s.Seek(position);
  const uint32_t count = s.ReadU32();
  if (s.Status != stOk || count > static_cast<uint64_t>(size - position - 4) / kSmallestEntry)
    return giveUp();
  for (uint32_t i = 0; i < count; ++i) {
    PString key = s.ReadStr();
    const int64_t objectPosition = s.ReadU32();
    if (s.Status != stOk || key == nullptr || objectPosition < kHeaderSize ||
        objectPosition >= position) {
      return giveUp();
    }
    index_[std::string(key->View())] = objectPosition;
  }
  indexPosition_ = position;
}

std::unique_ptr<TObject> TResourceFile::Get(std::string_view key) {
  auto entry = index_.find(key);
  if (entry == index_.end() || stream_->Status != stOk) return nullptr;
  stream_->Seek(entry->second);
  std::unique_ptr<TObject> object = stream_->Get();
  if (stream_->Status != stOk) {
    // A damaged object yields nothing, and does not spoil the next Get.
    stream_->Reset();
    return nullptr;
  }
  return object;
}

bool TResourceFile::Put(const TObject* object, std::string_view key) {
  TStream& s = *stream_;
  if (key.empty() || key.size() > 255 || object == nullptr || s.Status != stOk) return false;
  if (FindStreamRec(typeid(*object)) == nullptr) return false;
  s.Seek(indexPosition_);
  s.Put(object);
  if (s.Status != stOk) return false;
  index_[std::string(key)] = indexPosition_;
  indexPosition_ = s.GetPos();
  modified_ = true;
  return true;
}

void TResourceFile::Flush() {
  TStream& s = *stream_;
  if (modified_) {
    s.Seek(indexPosition_);
    s.WriteU32(static_cast<uint32_t>(index_.size()));
    for (const auto& [key, position] : index_) {
      s.WriteStr(key);
      s.WriteU32(static_cast<uint32_t>(position));
    }
    s.Seek(0);
    s.Write(kMagic, sizeof kMagic);
    s.WriteU16(kVersion);
    s.WriteU32(static_cast<uint32_t>(indexPosition_));
    modified_ = false;
  }
  s.Flush();
}

std::string TResourceFile::KeyAt(int index) const {
  if (index < 0 || index >= Count()) return {};
  return std::next(index_.begin(), index)->first;
}
