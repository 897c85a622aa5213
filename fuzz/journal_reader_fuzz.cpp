// Fuzz target: the journal reader on arbitrary bytes in the journal of a
// held file. Besides finding crashes, leaks and undefined behaviour, it
// checks that a journal is taken as complete only when its parts add up to
// its size, and that a journal that the save itself wrote, cut or changed
// anywhere, is never taken for complete unless it is whole.
//
// The first byte chooses the journal: even, the rest of the bytes as they
// are (with the held file's identity written over theirs, so that the
// parsing beyond it is reached); odd, a journal written by a save with the
// rest as its content, then one byte of it flipped or its end cut, as the
// second byte says.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "io/file_handle.h"
#include "saving/held_file.h"
#include "saving/save_journal.h"
#include "saving/state_folder.h"

namespace {

constexpr uint64_t kMaxContent = 1 << 20;

struct TFixture {
  std::string folder, file, journal;
  THeldFile held;
  TFileHandle state;
};

TFixture& Fixture() {
  static TFixture fixture;
  return fixture;
}

void Put(const std::string& path, const std::string& bytes) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
    std::abort();
  std::fclose(out);
}

std::string Get(const std::string& path) {
  std::string bytes;
  FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return bytes;
  char block[4096];
  for (size_t got; (got = std::fread(block, 1, sizeof block, in)) > 0;) bytes.append(block, got);
  std::fclose(in);
  return bytes;
}

// The journal a save writes for the held file with `content`.
std::string SavedJournal(const std::string& content) {
  TFixture& f = Fixture();
  ::unlink(f.journal.c_str());
  TSaveJournal journal;
  if (!journal.Begin(RealFileSystem(), f.state.Fd(), f.held).Ok() ||
      !journal.Append(content.data(), content.size()).Ok() || !journal.Finish().Ok())
    std::abort();
  journal.Keep();
  return Get(f.journal);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  TFixture& f = Fixture();
  char pattern[] = "/dev/shm/journal-fuzz-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) std::abort();
  f.folder = pattern;
  ::setenv("XDG_STATE_HOME", f.folder.c_str(), 1);
  f.file = f.folder + "/CLUB.DTA";
  Put(f.file, "0123456789");
  TFileSystem& files = RealFileSystem();
  if (!THeldFile::Open(files, f.file, f.held).Ok() || !OpenStateFolder(files, true, f.state).Ok())
    std::abort();
  // The journal's name, from the one a save makes.
  TSaveJournal journal;
  if (!journal.Begin(files, f.state.Fd(), f.held).Ok() || !journal.Finish().Ok()) std::abort();
  journal.Keep();
  std::vector<std::string> names;
  if (files.ListFolder(f.state.Fd(), names) != 0 || names.size() != 1) std::abort();
  f.journal = f.folder + "/clubed/" + names[0];
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size == 0) return 0;
  TFixture& f = Fixture();
  const std::string rest(reinterpret_cast<const char*>(bytes) + 1, size - 1);
  std::string journal;
  bool whole = false;
  if ((bytes[0] & 1) == 0) {
    journal = rest;
    const std::string saved = SavedJournal("");
    if (journal.size() >= 48) journal.replace(8, 40, saved, 8, 40);
  } else {
    const uint8_t how = size > 1 ? bytes[1] : 0;
    journal = SavedJournal(rest);
    if ((how & 0x80) != 0) {
      journal.resize(journal.size() - 1 - how % journal.size() % 64);
    } else if (how != 0) {
      journal[how * 131u % journal.size()] ^= static_cast<char>(how);
    } else {
      whole = true;
    }
  }
  Put(f.journal, journal);
  TFoundJournal found;
  if (!FindJournal(RealFileSystem(), f.state.Fd(), f.held, kMaxContent, found).Ok()) return 0;
  if (found.State == TJournalState::Complete) {
    struct stat info;
    if (::stat(f.journal.c_str(), &info) != 0) std::abort();
    if (found.ContentStart + found.ContentSize + found.OldSize + 16 !=
        static_cast<uint64_t>(info.st_size))
      std::abort();
    if ((bytes[0] & 1) != 0 && !whole) std::abort();  // a cut or changed journal taken for whole
  }
  if (whole && rest.size() <= kMaxContent && found.State != TJournalState::Complete) std::abort();
  return 0;
}
