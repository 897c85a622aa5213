// Signal handling and the terminal's restore.
#include "tv/platform/terminal_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

// Nonzero while a restore is due. MarkTerminalTaken sets it and RestoreNow clears it, so the
// restore bytes and the original modes must be filled in before it is set.
volatile sig_atomic_t gActive = 0;
char gRestoreBytes[1024];
size_t gRestoreLength = 0;
struct termios gOriginalModes;
// Read end, then write end; -1 while no pipe is open, which OnNoticeSignal checks before it
// writes.
int gSignalPipe[2] = {-1, -1};

constexpr int kDeadlySignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                  SIGBUS, SIGILL,  SIGFPE, SIGABRT};
constexpr int kNoticeSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};
struct sigaction gPreviousActions[NSIG];
alignas(16) char gSignalStack[64 * 1024];

// The handler is installed with SA_RESETHAND | SA_NODEFER, so raising the
// signal again ends the program the way the signal would have.
void OnDeadlySignal(int signal) {
  RestoreNow();
  raise(signal);
}

void OnNoticeSignal(int signal) {
  int savedErrno = errno;
  auto byte = static_cast<unsigned char>(signal);
  // The pipe does not block, so when it is full the byte is dropped and the handler still returns
  // at once.
  if (gSignalPipe[1] >= 0) (void)!write(gSignalPipe[1], &byte, 1);
  // The handler can run between a failed call and the check of its errno, so the value is put
  // back.
  errno = savedErrno;
}

void InstallDeadlyHandler(int signal) {
  struct sigaction action {};
  action.sa_handler = OnDeadlySignal;
  action.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  // This call only asks for the present action. It is saved even for an ignored signal, so
  // UninstallSignalHandlers has a valid entry for each one.
  sigaction(signal, nullptr, &gPreviousActions[signal]);
  // A program started to ignore hang-ups or interrupts keeps ignoring them.
  if (gPreviousActions[signal].sa_handler == SIG_IGN) return;
  sigaction(signal, &action, nullptr);
}

void InstallNoticeHandler(int signal) {
  struct sigaction action {};
  action.sa_handler = OnNoticeSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, &gPreviousActions[signal]);
}

}  // namespace

void WriteToTerminal(const char* data, size_t length) {
  while (length > 0) {
    ssize_t written = write(STDOUT_FILENO, data, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += written;
    length -= static_cast<size_t>(written);
  }
}

bool SaveTerminalModes(termios& modes) {
  if (tcgetattr(STDOUT_FILENO, &gOriginalModes) != 0) return false;
  modes = gOriginalModes;
  return true;
}

void SetRestoreBytes(const std::string& bytes) {
  gRestoreLength = std::min(bytes.size(), sizeof gRestoreBytes);
  std::memcpy(gRestoreBytes, bytes.data(), gRestoreLength);
}

void MarkTerminalTaken() {
  gActive = 1;
}

void RestoreNow() {
  if (!gActive) return;
  // Cleared before the work starts, so a second signal that arrives during the restore does not
  // start it again.
  gActive = 0;
  int savedErrno = errno;
  WriteToTerminal(gRestoreBytes, gRestoreLength);
  tcsetattr(STDOUT_FILENO, TCSANOW, &gOriginalModes);
  errno = savedErrno;
}

bool InstallSignalHandlers() {
  // The pipe exists before any handler that writes to it. O_NONBLOCK also lets the loops that
  // empty it end instead of waiting.
  if (pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  stack_t stack{};
  stack.ss_sp = gSignalStack;
  stack.ss_size = sizeof gSignalStack;
  sigaltstack(&stack, nullptr);  // a stack overflow must still restore the terminal
  for (int signal : kDeadlySignals) InstallDeadlyHandler(signal);
  for (int signal : kNoticeSignals) InstallNoticeHandler(signal);
  return true;
}

void UninstallSignalHandlers() {
  // The old actions return before the pipe closes, so OnNoticeSignal cannot write to a closed
  // descriptor.
  for (int signal : kDeadlySignals) sigaction(signal, &gPreviousActions[signal], nullptr);
  for (int signal : kNoticeSignals) sigaction(signal, &gPreviousActions[signal], nullptr);
  close(gSignalPipe[0]);
  close(gSignalPipe[1]);
  gSignalPipe[0] = gSignalPipe[1] = -1;
}

int SignalNoticeFd() {
  return gSignalPipe[0];
}

TSignalNotices TakeSignalNotices() {
  unsigned char signals[64];
  TSignalNotices notices;
  ssize_t got = 0;
  while ((got = read(gSignalPipe[0], signals, sizeof signals)) > 0) {
    for (ssize_t i = 0; i < got; ++i) {
      // Repeated signals merge: three SIGWINCH bytes in the pipe give a single resized notice.
      notices.resized |= signals[i] == SIGWINCH;
      notices.stopped |= signals[i] == SIGTSTP;
      notices.continued |= signals[i] == SIGCONT;
    }
  }
  return notices;
}

// On return the terminal still counts as restored: RestoreNow does nothing until MarkTerminalTaken
// is called again.
void StopForShell() {
  RestoreNow();  // the shell gets its screen and modes back
  struct sigaction ours {
  }, standard{};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  // With OnNoticeSignal in place the raise would only put a byte in the pipe, so the default
  // action, which stops the process, takes its place for now.
  sigaction(SIGTSTP, &standard, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  // A blocked SIGTSTP would stay pending and the raise would return without stopping.
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);  // the program stops here until `fg`
  sigaction(SIGTSTP, &ours, nullptr);
  // The continue signal is answered by the caller, right away.
  unsigned char drained[64];
  while (read(gSignalPipe[0], drained, sizeof drained) > 0) {
  }
}

void DieOfHangUp() {
  RestoreNow();
  signal(SIGHUP, SIG_DFL);
  raise(SIGHUP);
  // Reached only if the raise did not end the process, for instance with SIGHUP blocked; the
  // status is then 128 + 1 = 129.
  _exit(128 + SIGHUP);
}
