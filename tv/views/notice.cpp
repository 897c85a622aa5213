// The one place that views hand their notes to.
#include "tv/views/notice.h"

#include <utility>

namespace {

TNoticeHandler& Handler() {
  static TNoticeHandler handler;
  return handler;
}

}  // namespace

void SetNoticeHandler(TNoticeHandler handler) {
  Handler() = std::move(handler);
}

void ShowNotice(std::string_view text) {
  if (Handler()) Handler()(text);
}
