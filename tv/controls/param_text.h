// TParamText: a static text whose "%s" and "%d" are filled in from its
// transfer record, for lines that show a changing value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tv/controls/static_text.h"

class TParamText : public TStaticText {
 public:
  /// The transfer record holds `paramCount` slots of kSlotSize bytes, one per
  /// "%d" or "%s" of `format` in order: an int64_t for "%d", a `const char*`
  /// (a NUL-terminated text, nullptr for none) for "%s". "%%" shows "%".
  TParamText(const TRect& bounds, std::string_view format, int paramCount);
  explicit TParamText(TStream& stream);
  void Store(TStream& stream) const override;

  std::string GetText() const override;
  size_t DataSize() override;
  void GetData(void* record) override;
  /// Fills the parameters in at once, so the texts the record points to
  /// need not outlive the call.
  void SetData(const void* record) override;

  static constexpr size_t kSlotSize = 8;
  static_assert(sizeof(int64_t) <= kSlotSize && sizeof(const char*) <= kSlotSize);
  static constexpr int kMaxParams = 16;

  int ParamCount;

 private:
  void Format();

  std::vector<uint8_t> slots_;
  std::string shown_;
};
