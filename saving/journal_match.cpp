// What a file is against its journal, read block by block: the longest run
// from the first byte that equals the new content is taken as rewritten;
// every byte after it must be the old one (the bytes the journal keeps, and
// beyond them the original's hash), and bytes past the original's end can
// only be new content.
#include "saving/journal_match.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "io/file_handle.h"
#include "lang/text.h"
#include "saving/block_hash.h"

namespace {

constexpr uint64_t kMatchBlock = 64 * 1024;

class TJournalMatcher {
 public:
  TJournalMatcher(TFileSystem& files, int fd, const TFoundJournal& journal)
      : files_(files),
        fd_(fd),
        journal_(journal),
        covered_(std::min(journal.Original.Size, journal.ContentSize)) {}

  TIoStatus Run(uint64_t size, TFileMatch& match) {
    match = TFileMatch::ChangedElsewhere;
    // A rewrite never makes the file shorter.
    if (size < journal_.Original.Size) return TIoStatus::Done();
    bool fits = true;
    for (uint64_t at = 0; at < size && fits; at += kMatchBlock) {
      if (TIoStatus read = MatchBlock(at, std::min(kMatchBlock, size - at), fits); !read.Ok())
        return read;
    }
    if (!fits || original_.Value() != journal_.Original.Hash) return TIoStatus::Done();
    const bool asBefore = size == journal_.Original.Size && file_.Value() == journal_.Original.Hash;
    match = asBefore ? TFileMatch::AsBefore : TFileMatch::PartlyRewritten;
    return TIoStatus::Done();
  }

 private:
  // Reads `count` bytes at `from` of the journal's part that starts at
  // `partStart` and holds `partSize` bytes, as far as the part goes.
  TIoStatus ReadPart(uint64_t partStart, uint64_t partSize, uint64_t from, uint64_t count,
                     std::vector<char>& bytes) {
    bytes.clear();
    if (from >= partSize) return TIoStatus::Done();
    bytes.resize(static_cast<size_t>(std::min(count, partSize - from)));
    size_t got = 0;
    if (TIoStatus read = PReadFull(files_, journal_.Handle.Fd(), bytes.data(), bytes.size(),
                                   static_cast<int64_t>(partStart + from), got);
        !read.Ok())
      return read;
    if (got < bytes.size())
      return TIoStatus::Failed(TrMessage("The journal ended earlier than it did"));
    return TIoStatus::Done();
  }

  TIoStatus MatchBlock(uint64_t at, uint64_t count, bool& fits) {
    std::vector<char> file(static_cast<size_t>(count));
    size_t got = 0;
    if (TIoStatus read =
            PReadFull(files_, fd_, file.data(), file.size(), static_cast<int64_t>(at), got);
        !read.Ok())
      return read;
    if (got < file.size()) return TIoStatus::Failed(TrMessage("The file became shorter meanwhile"));
    if (TIoStatus read = ReadPart(journal_.ContentStart, journal_.ContentSize, at, count, content_);
        !read.Ok())
      return read;
    if (TIoStatus read =
            ReadPart(journal_.ContentStart + journal_.ContentSize, covered_, at, count, old_);
        !read.Ok())
      return read;
    file_.Add(file.data(), file.size());
    original_.Add(old_.data(), old_.size());
    for (size_t i = 0; i < file.size() && fits; ++i) fits = ByteFits(at + i, i, file[i]);
    return TIoStatus::Done();
  }

  // Whether byte `position` of the file, `value`, fits a rewrite from the
  // journal; `i` is its place in the block.
  bool ByteFits(uint64_t position, size_t i, char value) {
    const bool isNew = i < content_.size() && content_[i] == value;
    if (position >= journal_.Original.Size) return isNew;
    if (rewritten_ && isNew) return true;
    rewritten_ = false;
    if (i < old_.size()) return old_[i] == value;
    original_.Add(&value, 1);  // beyond what the content covers: the original's own
    return true;
  }

  TFileSystem& files_;
  int fd_;
  const TFoundJournal& journal_;
  uint64_t covered_;
  bool rewritten_ = true;  // every byte so far is new content
  std::vector<char> content_, old_;
  TBlockHash file_, original_;
};

}  // namespace

TIoStatus MatchFileToJournal(TFileSystem& files, int fd, const TFoundJournal& journal,
                             TFileMatch& match) {
  match = TFileMatch::Unknown;
  if (!journal.HasOriginal) return TIoStatus::Done();
  struct stat info;
  if (TIoStatus status = StatOf(files, fd, info); !status.Ok()) return status;
  return TJournalMatcher(files, fd, journal).Run(static_cast<uint64_t>(info.st_size), match);
}
