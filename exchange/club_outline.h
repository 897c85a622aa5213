// What clubtool learns of a data file in a first walk, to print it in a
// second: a printer must know some things before the items that the file
// holds only after them (a list's Duplicates byte, the widest name).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string_view>

#include "data/club_walker.h"
#include "exchange/utf8_out.h"

struct TClubOutline {
  std::array<TListHead, 3> Heads{};
  std::array<uint8_t, 3> Duplicates{};
  size_t LongestName = 0;    // characters of the longest ion name
  size_t LongestSymbol = 0;  // and of the longest symbol
  bool IonsOutOfOrder = false;
  int64_t TrailingBytes = 0;
  bool operator==(const TClubOutline&) const = default;
};

/// Gathers the outline of the lists it walks.
class TOutlineWalker : public TClubWalker {
 public:
  const TClubOutline& Outline() const { return outline_; }

  void ListBegins(TClubList list, const TListHead& head) override;
  void IonRead(int index, const TIonRecord& ion) override;
  void CommentRead(TClubList, int, std::string_view) override {}
  void ListEnds(TClubList list, uint8_t duplicates, bool inOrder) override;
  void FileEnds(int64_t trailingBytes) override { outline_.TrailingBytes = trailingBytes; }

 private:
  TClubOutline outline_;
};

/// A walker that prints the lists as they are walked, from an outline of
/// them, through its buffer. Only Finish completes the output: a printer
/// left unfinished drops what it still holds, so that a walk cut short
/// never ends in a complete document.
class TClubPrinter : public TClubWalker {
 public:
  explicit TClubPrinter(std::ostream& out) : out_(out) {}
  ~TClubPrinter() override {
    if (!finished_) out_.Discard();
  }
  /// Ends the document and hands all of it to the stream.
  void Finish() {
    out_ << Closing();
    out_.Flush();
    finished_ = true;
  }

 protected:
  /// What ends a complete document, written by Finish alone.
  virtual std::string_view Closing() const { return {}; }

  TUtf8Out out_;

 private:
  bool finished_ = false;
};

/// Tells both walkers of every part, the first one first.
class TWalkerPair : public TClubWalker {
 public:
  TWalkerPair(TClubWalker& first, TClubWalker& second) : first_(first), second_(second) {}

  void ListBegins(TClubList list, const TListHead& head) override {
    first_.ListBegins(list, head);
    second_.ListBegins(list, head);
  }
  void IonRead(int index, const TIonRecord& ion) override {
    first_.IonRead(index, ion);
    second_.IonRead(index, ion);
  }
  void CommentRead(TClubList list, int index, std::string_view text) override {
    first_.CommentRead(list, index, text);
    second_.CommentRead(list, index, text);
  }
  void ListEnds(TClubList list, uint8_t duplicates, bool inOrder) override {
    first_.ListEnds(list, duplicates, inOrder);
    second_.ListEnds(list, duplicates, inOrder);
  }
  void FileEnds(int64_t trailingBytes) override {
    first_.FileEnds(trailingBytes);
    second_.FileEnds(trailingBytes);
  }

 private:
  TClubWalker& first_;
  TClubWalker& second_;
};
