// OpenResFile: the case-blind lookup of ED.REZ, then the installed folders,
// and the reasons it cannot be opened, told apart after the fact from what
// the directory holds.
#include "app/open_res_file.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string_view>

#include "clubed_config.h"
#include "dos/attributes.h"
#include "dos/file_io.h"
#include "dos/find_first.h"
#include "dos/io/path_parts.h"
#include "dos/io/visible_text.h"
#include "edit/res_file.h"
#include "tv/objects/buf_stream.h"

namespace {

constexpr size_t kResourceBufferSize = 1024;
constexpr const char* kRequires = "This program requires the file ED.REZ to operate.\n";
// The file ResFile was opened from, to name it in later reasons.
std::string openedName;

// The current directory's entry named ED.REZ in some letter case, as the
// directory holds it; folders and special files are found too, so that they
// can be named. Empty when there is none.
std::string LocalResFileName() {
  TSearchRec found;
  if (DosFindFirst(kResourceFileName, faAnyFile, found).Ok()) return found.Name;
  return {};
}

// The folder of the running program, ending in "/"; empty when the system
// does not say.
std::string ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  const std::string program(path, static_cast<size_t>(length));
  return program.substr(0, program.rfind('/') + 1);
}

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// Opens `name` into ResFile; the message when it cannot.
std::string OpenNamed(const std::string& name) {
  ResFile = std::make_unique<TResourceFile>(
      std::make_unique<TBufStream>(name, stOpenRead, kResourceBufferSize));
  if (ResFile->Stream().Status == stOk) {
    openedName = name;
    return {};
  }
  const int16_t dosCode = ResFile->Stream().ErrorInfo;
  ResFile.reset();
  return kRequires + ResFileProblem(name, dosCode);
}

std::string NotFoundMessage(const std::vector<std::string>& folders) {
  std::string message =
      std::string(kRequires) + kResourceFileName + " is not in the current folder";
  for (const std::string& folder : folders) message += ", nor in " + VisibleText(folder);
  return message + ".";
}

}  // namespace

std::vector<std::string> InstalledResFolders() {
  std::vector<std::string> folders;
  if (const std::string program = ProgramFolder(); !program.empty()) {
    char resolved[PATH_MAX];
    const std::string beside = program + kDataDirFromPrograms;
    // Named without "..", when the folder exists, so the user can find it.
    if (::realpath(beside.c_str(), resolved) != nullptr) folders.push_back(WithSlash(resolved));
  }
  const std::string configured = WithSlash(kInstalledDataDir);
  if (std::find(folders.begin(), folders.end(), configured) == folders.end())
    folders.push_back(configured);
  return folders;
}

std::string ResFileProblem(const std::string& name, int16_t dosCode) {
  const TPathKind kind = DosPathKind(name);
  const std::string shown = VisibleText(name);
  if (kind == TPathKind::Missing) return shown + " is not in the current folder.";
  if (std::string refusal = PathKindRefusal(kind, shown, "a resource file"); !refusal.empty())
    return refusal;
  if (dosCode == dosAccessDenied && !DosReadable(name)) return shown + " may not be read.";
  return "Could not open " + shown + ": " + DosErrorText(dosCode) + ".";
}

std::string OpenResFile() {
  // One in the current folder is the user's choice: it is used, or its
  // fault is told, but never passed over for the installed one.
  if (const std::string local = LocalResFileName(); !local.empty()) return OpenNamed(local);
  const std::vector<std::string> folders = InstalledResFolders();
  for (const std::string& folder : folders) {
    const std::string installed = folder + kResourceFileName;
    if (DosPathKind(installed) != TPathKind::Missing) return OpenNamed(installed);
  }
  return NotFoundMessage(folders);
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
  return kRequires + LastPartOfPath(openedName) + " is cut short: " + where;
}
