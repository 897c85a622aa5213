// Running a piece of a test in a forked child, optionally as the user nobody,
// for what only a process of another user shows (the tests run as root in
// CI, and root may write anywhere).
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

/// Whether this process can run a child as nobody.
inline bool CanRunAsNobody() {
  return ::geteuid() == 0;
}

/// Forks, turns the child into nobody:nogroup when `asNobody`, runs `body`
/// there and gives its result as the exit code (127 when the change of user
/// failed, -1 when the child did not end normally).
inline pid_t StartChild(bool asNobody, const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (asNobody &&
      (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0)) {
    ::_exit(127);
  }
  ::_exit(body());
}

inline int WaitForChild(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline int RunInChild(bool asNobody, const std::function<int()>& body) {
  const pid_t pid = StartChild(asNobody, body);
  return pid < 0 ? -1 : WaitForChild(pid);
}
