// OpenResFile: the places ED.REZ is looked for, the trust check made on the
// open file, and the reasons one cannot be used, told apart after the fact
// from what the directory holds.
#include "app/open_res_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string_view>

#include "clubed_config.h"
#include "dos/attributes.h"
#include "dos/directory.h"
#include "dos/file_io.h"
#include "dos/find_first.h"
#include "edit/res_file.h"
#include "io/file_system.h"
#include "io/path_parts.h"
#include "io/visible_text.h"
#include "tv/objects/buf_stream.h"
#include "tv/platform/translation.h"

namespace {

constexpr size_t kResourceBufferSize = 1024;
constexpr const char* kRequires = N_("This program requires the file ED.REZ to operate.\n");
constexpr const char* kIsALink = N_("is a link");
// The file ResFile was opened from, to name it in later reasons.
std::string openedName;

// The current directory's entry named ED.REZ in some letter case, as the
// directory holds it; folders and special files are found too, so that they
// can be named. Empty when there is none.
std::string LocalResFileName(TFileSystem& files) {
  TSearchRec found;
  if (DosFindFirst(files, kResourceFileName, faAnyFile, found).Ok()) return found.Name;
  return {};
}

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// The folder of the running program, ending in "/"; empty when the system
// does not say.
std::string ProgramFolder(TFileSystem& files) {
  std::string program;
  if (files.ReadLink("/proc/self/exe", program) != 0 || program.empty()) return {};
  return program.substr(0, program.rfind('/') + 1);
}

std::string CurrentFolder(TFileSystem& files) {
  std::string folder;
  if (!DosCurrentDirectory(files, folder).Ok()) return {};
  return WithSlash(folder);
}

// What trying one ED.REZ came to.
enum class TTried : uint8_t { Missing, Used, PassedOver, Refused };
struct TTryResult {
  TTried Outcome;
  // PassedOver: why (ResFileDistrust); Refused: the message for the user.
  std::string Text;
};

TTryResult Refusal(TFileSystem& files, const std::string& name, int error) {
  return {TTried::Refused,
          TrUtf8(kRequires) + ResFileProblem(name, DosErrorFromErrno(error), files)};
}

TTryResult KindRefusal(const std::string& name, const struct stat& info) {
  const TPathKind kind = S_ISDIR(info.st_mode) ? TPathKind::Directory : TPathKind::Other;
  return {TTried::Refused,
          TrUtf8(kRequires) +
              PathKindRefusal(kind, VisibleText(name), N_("%s is a folder, not a resource file."))};
}

// Checks the open `stream` on `name`: a file that is trusted and regular
// becomes ResFile.
TTryResult UseChecked(TFileSystem& files, const std::string& name, int fd,
                      std::unique_ptr<TBufStream> stream) {
  struct stat info;
  if (files.Stat(fd, info) != 0) return Refusal(files, name, errno);
  if (std::string why = ResFileDistrust(info, ::geteuid()); !why.empty())
    return {TTried::PassedOver, why};
  if (!S_ISREG(info.st_mode)) return KindRefusal(name, info);
  if (files.MakeBlocking(fd) != 0) return Refusal(files, name, errno);
  ResFile = std::make_unique<TResourceFile>(std::move(stream));
  if (ResFile->Stream().Status != stOk) {
    const int16_t dosCode = ResFile->Stream().ErrorInfo;
    ResFile.reset();
    return {TTried::Refused, TrUtf8(kRequires) + ResFileProblem(name, dosCode, files)};
  }
  openedName = name;
  return {TTried::Used, {}};
}

// Opens `name` into ResFile when it is a trusted regular file. The entry
// is looked at first, so that another user's is not even opened (a FIFO,
// a device); then the file is opened without following a link and without
// waiting, and what counts is the file now open, since the entry may have
// been swapped in between.
TTryResult TryResFile(TFileSystem& files, const std::string& name) {
  struct stat info;
  if (files.StatAt(AT_FDCWD, name.c_str(), info, false) != 0)
    return errno == ENOENT ? TTryResult{TTried::Missing, {}} : Refusal(files, name, errno);
  if (std::string why = ResFileDistrust(info, ::geteuid()); !why.empty())
    return {TTried::PassedOver, why};
  if (!S_ISREG(info.st_mode)) return KindRefusal(name, info);
  const int fd =
      files.OpenAt(AT_FDCWD, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0);
  if (fd < 0) {
    if (errno == ELOOP) return {TTried::PassedOver, TrUtf8(kIsALink)};
    return errno == ENOENT ? TTryResult{TTried::Missing, {}} : Refusal(files, name, errno);
  }
  // The stream closes the file on every way out.
  return UseChecked(files, name, fd, std::make_unique<TBufStream>(files, fd, kResourceBufferSize));
}

std::string Joined(const std::vector<std::string>& parts, std::string_view between) {
  std::string joined;
  for (const std::string& part : parts) {
    if (!joined.empty()) joined += between;
    joined += part;
  }
  return joined;
}

// The second line when no ED.REZ can be used: the untrusted ones found and
// why, then the places that have none.
std::string NoneTrustedText(const std::vector<std::string>& passedOver,
                            const std::vector<std::string>& missing) {
  if (passedOver.empty())
    return FormatText(TrUtf8("ED.REZ is not %s."), {Joined(missing, TrUtf8(", nor "))});
  const std::string text = Joined(passedOver, "; ");
  if (missing.empty()) return text + ".";
  return FormatText(TrUtf8("%s; there is none %s."), {text, Joined(missing, TrUtf8(", nor "))});
}

}  // namespace

std::vector<std::string> InstalledResFolders(TFileSystem& files) {
  std::vector<std::string> folders;
  if (const std::string program = ProgramFolder(files); !program.empty()) {
    std::string resolved;
    const std::string beside = program + kDataDirFromPrograms;
    // Named without "..", when the folder exists, so the user can find it.
    if (files.ResolvePath(beside, resolved) == 0) folders.push_back(WithSlash(resolved));
  }
  const std::string configured = WithSlash(kInstalledDataDir);
  if (std::find(folders.begin(), folders.end(), configured) == folders.end())
    folders.push_back(configured);
  return folders;
}

std::vector<TResPlace> ResFilePlaces(TFileSystem& files) {
  std::vector<TResPlace> places = {{"", TrUtf8("in this folder"), TrUtf8("in the current folder"),
                                    TrUtf8("the one in this folder")}};
  // A folder already searched is not searched again under another name.
  std::vector<std::string> seen = {CurrentFolder(files)};
  auto unseen = [&seen](const std::string& folder) {
    if (folder.empty() || std::find(seen.begin(), seen.end(), folder) != seen.end()) return false;
    seen.push_back(folder);
    return true;
  };
  // Folders are named with their control characters shown as escapes.
  if (const std::string program = ProgramFolder(files); unseen(program)) {
    places.push_back({program, TrUtf8("beside the program"),
                      FormatText(TrUtf8("in the program's folder %s"), {VisibleText(program)}),
                      TrUtf8("the program's own")});
  }
  for (const std::string& folder : InstalledResFolders(files)) {
    if (!unseen(folder)) continue;
    const std::string shown = FormatText(TrUtf8("in %s"), {VisibleText(folder)});
    places.push_back({folder, shown, shown, TrUtf8("the installed one")});
  }
  return places;
}

std::string ResFileDistrust(const struct stat& info, uid_t user) {
  if (S_ISLNK(info.st_mode)) return TrUtf8(kIsALink);
  if (info.st_uid != user && info.st_uid != 0) return TrUtf8("belongs to another user");
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return TrUtf8("may be written by others");
  return {};
}

std::string ResFileProblem(const std::string& name, int16_t dosCode, TFileSystem& files) {
  const TPathKind kind = DosPathKind(files, name);
  const std::string shown = VisibleText(name);
  if (kind == TPathKind::Missing)
    return FormatText(TrUtf8("%s is not in the current folder."), {shown});
  if (std::string refusal =
          PathKindRefusal(kind, shown, N_("%s is a folder, not a resource file."));
      !refusal.empty())
    return refusal;
  if (dosCode == dosAccessDenied && !DosReadable(files, name))
    return FormatText(TrUtf8("%s may not be read."), {shown});
  return FormatText(TrUtf8("Could not open %s: %s."), {shown, DosErrorText(dosCode)});
}

TResFileOpening OpenResFile(const std::vector<TResPlace>& places, TFileSystem& files) {
  ResFile.reset();
  std::vector<std::string> passedOver;
  std::vector<std::string> missing;
  for (const TResPlace& place : places) {
    const std::string name =
        place.Folder.empty() ? LocalResFileName(files) : place.Folder + kResourceFileName;
    const TTryResult tried =
        name.empty() ? TTryResult{TTried::Missing, {}} : TryResFile(files, name);
    switch (tried.Outcome) {
      case TTried::Used:
        if (passedOver.empty()) return {};
        return {{}, FormatText(TrUtf8("%s; %s is used."), {passedOver.front(), place.UsedAs})};
      case TTried::Refused:
        // One of the user's own that cannot be used is the user's to mend:
        // it is told, not passed over.
        return {tried.Text, {}};
      case TTried::PassedOver:
        // TRANSLATORS: where ED.REZ was found ("in this folder"), and why it
        // was passed over ("belongs to another user").
        passedOver.push_back(FormatText(TrUtf8("ED.REZ %s %s"), {place.Where, tried.Text}));
        break;
      case TTried::Missing:
        missing.push_back(place.WhereNamed);
        break;
    }
  }
  return {kRequires + NoneTrustedText(passedOver, missing), {}};
}

TResFileOpening OpenResFile(TFileSystem& files) {
  return OpenResFile(ResFilePlaces(files), files);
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
    where = FormatText(TrUtf8("it ends at byte %d, inside its %d-byte header."),
                       {std::to_string(size), std::to_string(kHeader)});
  } else {
    stream.Seek(6);
    const int64_t index = stream.ReadU32();
    if (stream.Status == stOk && index >= kHeader && index + 4 > size) {
      where = FormatText(TrUtf8("it ends at byte %d, before its index at byte %d."),
                         {std::to_string(size), std::to_string(index)});
    }
  }
  stream.Reset();
  if (where.empty()) return {};
  return TrUtf8(kRequires) +
         FormatText(TrUtf8("%s is cut short: %s"), {LastPartOfPath(openedName), where});
}
