// Links between subviews read from a stream reach only views the group
// kept: a view that a damaged stream made and threw away, or a group whose
// load failed, gets no write through a link.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/stream_round_trip.h"
#include "tv/objects/memory_stream.h"
#include "tv/views/group.h"
#include "tv/views/register_views.h"

namespace {

constexpr uint16_t kLinkingViewType = 901;
constexpr uint16_t kStrayType = 902;

// A view with a link to a sibling, as a label has. On destruction it tells
// whether its link was ever filled in.
struct TLinkingView : TView {
  inline static int linkedAtDestruction = 0;
  explicit TLinkingView(const TRect& bounds) : TView(bounds) {}
  explicit TLinkingView(TStream& stream) : TView(stream) {
    TGroup::GetSubViewPtr(stream, *this, Link);
  }
  ~TLinkingView() override {
    if (Link != nullptr) ++linkedAtDestruction;
  }
  void Store(TStream& stream) const override {
    TView::Store(stream);
    Owner->PutSubViewPtr(stream, Link);
  }
  TView* Link = nullptr;
};

// Stored as a view that carries a linking view inside it; read back, under
// the same type number, as a non-view that reads that view and discards
// it, as a collection does with an item of the wrong kind.
struct TCarrier : TView {
  explicit TCarrier(const TRect& bounds) : TView(bounds), inner(TRect(0, 0, 1, 1)) {}
  explicit TCarrier(TStream& stream) : TView(stream), inner(TRect(0, 0, 1, 1)) {}
  void Store(TStream& stream) const {
    TView::Store(stream);
    stream.Put(&inner);
  }
  TLinkingView inner;
};
struct TStray : TObject {
  explicit TStray(TStream& stream) {
    TView carrierFields(stream);
    stream.Get().reset();
  }
  void Store(TStream&) const {}
};

struct GroupStreamTest : ::testing::Test {
  void SetUp() override {
    TLinkingView::linkedAtDestruction = 0;
    RegisterForStoring();
  }
  void TearDown() override { ResetStreamRegistry(); }

  static void RegisterForStoring() {
    ResetStreamRegistry();
    RegisterViews();
    RegisterType(StreamRecOf<TLinkingView>(kLinkingViewType));
    RegisterType(StreamRecOf<TCarrier>(kStrayType));
  }
  static void RegisterForLoading() {
    ResetStreamRegistry();
    RegisterViews();
    RegisterType(StreamRecOf<TLinkingView>(kLinkingViewType));
    RegisterType(StreamRecOf<TStray>(kStrayType));
  }
  static std::string Stored(const TGroup& group) {
    TMemoryStream stream;
    stream.Put(&group);
    EXPECT_EQ(stream.Status, stOk);
    return stream.TakeBytes();
  }
};

TEST_F(GroupStreamTest, ALinkNamesTheSiblingItWasStoredWith) {
  TGroup group(TRect(0, 0, 20, 5));
  TView* target = group.Insert(std::make_unique<TView>(TRect(0, 0, 5, 1)));
  auto* linking = group.Insert(std::make_unique<TLinkingView>(TRect(0, 1, 5, 2)));
  linking->Link = target;

  auto back = RoundTrip(group);
  ASSERT_NE(back, nullptr);
  auto* backLinking = dynamic_cast<TLinkingView*>(back->SubViews()[1].get());
  ASSERT_NE(backLinking, nullptr);
  EXPECT_EQ(backLinking->Link, back->SubViews()[0].get());
}

TEST_F(GroupStreamTest, AViewMadeAndDiscardedWhileReadingASubviewIsNeverWrittenThrough) {
  // The carrier's inner view links to the group's first subview; read back,
  // the stray object frees that inner view before the group resolves links.
  TGroup group(TRect(0, 0, 20, 5));
  TView* target = group.Insert(std::make_unique<TView>(TRect(0, 0, 5, 1)));
  auto* carrier = group.Insert(std::make_unique<TCarrier>(TRect(0, 1, 5, 2)));
  carrier->inner.Owner = &group;
  carrier->inner.Link = target;
  const std::string bytes = Stored(group);
  carrier->inner.Owner = nullptr;
  carrier->inner.Link = nullptr;
  TLinkingView::linkedAtDestruction = 0;

  RegisterForLoading();
  TMemoryStream stream(bytes);
  std::unique_ptr<TObject> back = stream.Get();
  back.reset();
  EXPECT_NE(stream.Status, stOk) << "a non-view among the subviews refuses the group";
  EXPECT_EQ(TLinkingView::linkedAtDestruction, 0);
}

TEST_F(GroupStreamTest, AGroupThatEndsEarlyFillsInNoLink) {
  TGroup group(TRect(0, 0, 20, 5));
  auto* linking = group.Insert(std::make_unique<TLinkingView>(TRect(0, 1, 5, 2)));
  group.Insert(std::make_unique<TView>(TRect(0, 0, 5, 1)));
  linking->Link = group.SubViews()[1].get();
  const std::string bytes = Stored(group);
  TLinkingView::linkedAtDestruction = 0;

  // Cut inside the second subview: the linking view was read whole.
  for (size_t cut : {bytes.size() - 4, bytes.size() - 2}) {
    SCOPED_TRACE(cut);
    TMemoryStream stream(bytes.substr(0, cut));
    std::unique_ptr<TObject> back = stream.Get();
    back.reset();
    EXPECT_NE(stream.Status, stOk);
    EXPECT_EQ(TLinkingView::linkedAtDestruction, 0);
  }
}

}  // namespace
