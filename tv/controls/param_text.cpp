// Filling in the parameters of a parameter text.
#include "tv/controls/param_text.h"

#include <algorithm>
#include <cstring>

// Keeps a raw copy of the transfer record in slots_ and the finished text in shown_. SetData
// replaces the slots and calls Format, which walks the Text inherited from TStaticText and
// rebuilds shown_; GetText then hands that to the base class's wrapping and drawing. Both
// constructors start with zeroed slots, so until SetData runs a "%d" shows 0 and a "%s" nothing.
TParamText::TParamText(const TRect& bounds, std::string_view format, int paramCount)
    : TStaticText(bounds, format), ParamCount(std::clamp(paramCount, 0, kMaxParams)) {
  slots_.assign(static_cast<size_t>(ParamCount) * kSlotSize, 0);
  Format();
}

TParamText::TParamText(TStream& stream) : TStaticText(stream) {
  // The stored count is brought into 0 .. kMaxParams before it sizes the slots, as a negative one
  // would turn into a huge size_t.
  ParamCount = std::clamp(static_cast<int>(stream.ReadI16()), 0, kMaxParams);
  slots_.assign(static_cast<size_t>(ParamCount) * kSlotSize, 0);
  Format();
}

void TParamText::Store(TStream& stream) const {
  TStaticText::Store(stream);
  stream.WriteI16(static_cast<int16_t>(ParamCount));
}

std::string TParamText::GetText() const {
  return shown_;
}

size_t TParamText::DataSize() {
  return slots_.size();
}

void TParamText::GetData(void* record) {
  if (!slots_.empty()) std::memcpy(record, slots_.data(), slots_.size());
}

void TParamText::SetData(const void* record) {
  if (!slots_.empty()) std::memcpy(slots_.data(), record, slots_.size());
  Format();
}

void TParamText::Format() {
  // The parameters are read in the order of the directives, each from the
  // next slot; a directive beyond the last slot shows nothing.
  shown_.clear();
  size_t slot = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c != '%' || i + 1 >= Text.size()) {
      shown_ += c;
      continue;
    }
    const char directive = Text[++i];
    if (directive == '%') {
      shown_ += '%';
    } else if (directive == 'd' || directive == 's') {
      if (slot < static_cast<size_t>(ParamCount)) {
        const uint8_t* at = slots_.data() + slot * kSlotSize;
        if (directive == 'd') {
          int64_t value = 0;
          std::memcpy(&value, at, sizeof value);
          shown_ += std::to_string(value);
        } else {
          const char* text = nullptr;
          std::memcpy(&text, at, sizeof text);
          if (text != nullptr) shown_ += text;
        }
      }
      // Counts on past the last slot too: "%d of %d" with ParamCount 1 and the value 3 gives "3 of
      // ".
      ++slot;
    } else {
      shown_ += '%';
      shown_ += directive;
    }
  }
}
