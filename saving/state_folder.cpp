// Finding, making and checking the private state folder.
#include "saving/state_folder.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "lang/text.h"

namespace {

// The folder under which the state folder lies, and the part below it.
void StateBase(std::string& base, std::string& below) {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') {
    base = state;
    below = "clubed";
    return;
  }
  const char* home = std::getenv("HOME");
  base = home != nullptr ? home : "";
  if (base.empty()) {
    const struct passwd* user = ::getpwuid(::geteuid());
    if (user != nullptr && user->pw_dir != nullptr) base = user->pw_dir;
  }
  below = ".local/state/clubed";
}

TIoStatus NotOurs(const std::string& what) {
  return TIoStatus::Failed(FormatText(TrMessage("%s does not belong to you alone"), {what}));
}

// Whether a user other than `user` has `gid` as their own group: they are
// in it though the group names no member.
bool IsAnotherUsersOwnGroup(gid_t gid, uid_t user) {
  bool shared = false;
  ::setpwent();
  for (const struct passwd* other = ::getpwent(); other != nullptr && !shared; other = ::getpwent())
    shared = other->pw_gid == gid && other->pw_uid != user;
  ::endpwent();
  return shared;
}

// Whether `gid` is the user's own private group (named after the user,
// with nobody else in it), as many systems give every user: its write bit
// lets nobody else in.
bool IsPrivateGroupOfUser(gid_t gid) {
  const struct passwd* user = ::getpwuid(::geteuid());
  if (user == nullptr || user->pw_gid != gid || user->pw_name == nullptr) return false;
  const std::string name = user->pw_name;
  const struct group* group = ::getgrgid(gid);
  if (group == nullptr || group->gr_name == nullptr || name != group->gr_name) return false;
  for (char** member = group->gr_mem; member != nullptr && *member != nullptr; ++member) {
    if (name != *member) return false;
  }
  return !IsAnotherUsersOwnGroup(gid, ::geteuid());
}

// Whether a user other than this one may write the folder.
bool OthersMayWrite(const struct stat& info) {
  if ((info.st_mode & S_IWOTH) != 0) return true;
  return (info.st_mode & S_IWGRP) != 0 && !IsPrivateGroupOfUser(info.st_gid);
}

// A folder of the effective user that nobody else may write: another
// member of a shared group could otherwise rename a pending journal away,
// or, in a sticky folder that keeps them to their own entries, make the
// folders below before the user does and so keep every journal out.
TIoStatus CheckOwnFolder(TFileSystem& files, int fd, const std::string& path) {
  struct stat info;
  if (TIoStatus status = StatOf(files, fd, info); !status.Ok()) return status;
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || OthersMayWrite(info))
    return NotOurs(path);
  return TIoStatus::Done();
}

// Opens `part` in `folder` without following a link, making it first when
// asked; the result must be our own folder.
TIoStatus OpenPart(TFileSystem& files, TFileHandle& folder, const std::string& part, bool create,
                   const std::string& path) {
  if (create && files.MkdirAt(folder.Fd(), part.c_str(), 0700) != 0 && errno != EEXIST)
    return TIoStatus::FromErrno(errno);
  TFileHandle next;
  if (TIoStatus opened =
          OpenAt(files, folder.Fd(), part, O_RDONLY | O_DIRECTORY | O_NOFOLLOW, 0, next);
      !opened.Ok()) {
    if (opened.Errno() == ELOOP || opened.Errno() == ENOTDIR) return NotOurs(path);
    return opened;
  }
  if (TIoStatus checked = CheckOwnFolder(files, next.Fd(), path); !checked.Ok()) return checked;
  folder = std::move(next);
  return TIoStatus::Done();
}

}  // namespace

std::string StateFolderPath() {
  std::string base, below;
  StateBase(base, below);
  return base + "/" + below;
}

TIoStatus OpenStateFolder(TFileSystem& files, bool create, TFileHandle& folder) {
  std::string base, below;
  StateBase(base, below);
  const std::string path = base + "/" + below;
  if (base.empty() || base[0] != '/')
    return TIoStatus::Failed(TrMessage("There is no home folder"));
  // The base may be reached through links (a home on another disk), but it
  // must be ours: else the folders below belong to its owner.
  TFileHandle at;
  TIoStatus opened = OpenAt(files, AT_FDCWD, base, O_RDONLY | O_DIRECTORY, 0, at);
  // A state home that is named but missing is made, private, as the
  // folders below it are.
  if (!opened.Ok() && opened.Errno() == ENOENT && create &&
      (files.MkdirAt(AT_FDCWD, base.c_str(), 0700) == 0 || errno == EEXIST))
    opened = OpenAt(files, AT_FDCWD, base, O_RDONLY | O_DIRECTORY, 0, at);
  if (!opened.Ok()) return opened;
  if (TIoStatus checked = CheckOwnFolder(files, at.Fd(), path); !checked.Ok()) return checked;
  for (size_t start = 0; start < below.size();) {
    const size_t slash = below.find('/', start);
    const size_t end = slash == std::string::npos ? below.size() : slash;
    if (TIoStatus step = OpenPart(files, at, below.substr(start, end - start), create, path);
        !step.Ok())
      return step;
    start = end + 1;
  }
  folder = std::move(at);
  return TIoStatus::Done();
}
