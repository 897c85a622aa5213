// OpenResFile: the case-blind lookup of ED.REZ and the reasons it cannot be
// opened, told apart after the fact from what the directory holds.
#include "app/open_res_file.h"

#include <string_view>

#include "dos/attributes.h"
#include "dos/file_io.h"
#include "dos/find_first.h"
#include "edit/res_file.h"
#include "tv/objects/buf_stream.h"

namespace {

constexpr const char* kRequiresEdRez = "This program requires the file ED.REZ to operate.";

constexpr size_t kResourceBufferSize = 1024;

// The entry's own name when the directory holds ED.REZ in some letter case;
// folders and special files are found too, so that they can be named.
std::string ResFileName() {
  TSearchRec found;
  if (DosFindFirst(kResourceFileName, faAnyFile, found).Ok()) return found.Name;
  return kResourceFileName;
}

}  // namespace

std::string ResFileProblem(const std::string& name, int16_t dosCode) {
  switch (DosPathKind(name)) {
    case TPathKind::Missing:
      return name + " is not in the current folder.";
    case TPathKind::Directory:
      return name + " is a folder, not a resource file.";
    case TPathKind::Other:
      return name + " is not a regular file.";
    case TPathKind::BrokenLink:
      return name + " is a link that leads nowhere.";
    case TPathKind::RegularFile:
      break;
  }
  if (dosCode == dosAccessDenied) {
    if (!DosReadable(name))
      return name + " may not be read; the editor opens it for reading and writing.";
    uint8_t attributes = 0;
    if (DosGetAttributes(name, attributes).Ok() && (attributes & faReadOnly) != 0) {
      return name + " is read-only; the editor opens it for reading and writing.";
    }
    // Writable by its owner, but not by this user.
    if (!DosWritable(name))
      return name + " may not be written; the editor opens it for reading and writing.";
  }
  return "Could not open " + name + ": " + DosErrorText(dosCode) + ".";
}

std::string OpenResFile() {
  const std::string name = ResFileName();
  ResFile = std::make_unique<TResourceFile>(
      std::make_unique<TBufStream>(name, stOpen, kResourceBufferSize));
  if (ResFile->Stream().Status == stOk) return {};
  const int16_t dosCode = ResFile->Stream().ErrorInfo;
  ResFile.reset();
  return std::string(kRequiresEdRez) + "\n" + ResFileProblem(name, dosCode);
}

std::string ResFileCutShortText() {
  if (!ResFile) return {};
  TStream& stream = ResFile->Stream();
  stream.Reset();
  const int64_t size = stream.GetSize();
  // The header: four bytes of magic, a 16-bit version, the index's position;
  // the index begins with its 32-bit count.
  constexpr int64_t kHeader = 4 + 2 + 4;
  char magic[4] = {};
  stream.Seek(0);
  stream.Read(magic, sizeof magic);
  // Too short for the magic counts as ours: it is cut short either way.
  const bool ours = stream.Status != stOk || std::string_view(magic, 4) == "CREZ";
  stream.Reset();
  std::string where;
  if (!ours) {
    // Another kind of file altogether: damaged, not cut short.
  } else if (size < kHeader) {
    where = "it ends at byte " + std::to_string(size) + ", inside its " + std::to_string(kHeader) +
            "-byte header.";
  } else {
    stream.Seek(6);
    const int64_t index = stream.ReadU32();
    if (stream.Status == stOk && index >= kHeader && index + 4 > size) {
      where = "it ends at byte " + std::to_string(size) + ", before its index at byte " +
              std::to_string(index) + ".";
    }
  }
  stream.Reset();
  if (where.empty()) return {};
  return std::string(kRequiresEdRez) + "\n" + ResFileName() + " is cut short: " + where;
}
