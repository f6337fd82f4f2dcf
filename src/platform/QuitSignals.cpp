// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "platform/QuitSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <new>

#include <pthread.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace platform {
namespace {

// Kept in a page shared by the game and the box's process, which writes its own id there as it
// starts: the game cannot learn it otherwise, as the fork happens inside SDL.
struct SharedBoxState {
  std::atomic<pid_t> boxProcess{0};  // the box's process while it may run; 0 otherwise
  std::atomic<int> quitSignalled{0};
};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the handler and the other process need lock-free atomics");

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};

SharedBoxState* g_shared = nullptr;  // set once, before any box or handler uses it
pid_t g_gameProcess = 0;
volatile std::sig_atomic_t g_inBoxScope = 0;
volatile std::sig_atomic_t g_quitSignalled = 0;
struct sigaction g_passOn[3];  // what SIGINT, SIGTERM and SIGHUP did before

int Slot(int signal) { return signal == SIGINT ? 0 : signal == SIGTERM ? 1 : 2; }

// Runs in every child the game forks, before fork returns there. Only a box's process, forked
// while a BoxProcessScope lives, is tied to the game.
void TieBoxProcessToTheGame() {
  if (!g_inBoxScope || !g_shared) return;
  // A signal sent to the game's whole process group ends the box at once.
  for (const int signal : kQuitSignals) std::signal(signal, SIG_DFL);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The game may have ended before the line above took effect.
  if (getppid() != g_gameProcess) _exit(1);
  // Stored before the flag is read, as the handler sets the flag before it reads the id:
  // either the handler sees this process or this process sees the flag.
  g_shared->boxProcess.store(getpid());
  if (g_shared->quitSignalled.load()) _exit(1);
}

void Prepare() {
  static std::once_flag once;
  std::call_once(once, [] {
    void* page = mmap(nullptr, sizeof(SharedBoxState), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page != MAP_FAILED) g_shared = new (page) SharedBoxState;
    g_gameProcess = getpid();
    pthread_atfork(nullptr, nullptr, TieBoxProcessToTheGame);
  });
}

void OnQuitSignal(int signal);

struct sigaction OurAction() {
  struct sigaction ours = {};
  ours.sa_handler = OnQuitSignal;
  sigemptyset(&ours.sa_mask);
  for (const int blocked : kQuitSignals) sigaddset(&ours.sa_mask, blocked);
  ours.sa_flags = SA_RESTART;
  return ours;
}

void OnQuitSignal(int signal) {
  const int savedErrno = errno;
  g_quitSignalled = 1;
  if (g_shared) {
    g_shared->quitSignalled.store(1);
    const pid_t box = g_shared->boxProcess.exchange(0);
    if (box > 0) kill(box, SIGKILL);
  }
  const int asked = signal == SIGHUP ? SIGTERM : signal;
  const struct sigaction& next = g_passOn[Slot(asked)];
  if (next.sa_handler == SIG_DFL) {
    // Nobody turns the signal into a quit request: it ends the game, as it would have.
    std::signal(signal, SIG_DFL);
    raise(signal);
  } else if (next.sa_handler != SIG_IGN && !(next.sa_flags & SA_SIGINFO)) {
    next.sa_handler(asked);
    // SDL's handler puts itself back on its signal: ours goes back in its place.
    const struct sigaction ours = OurAction();
    sigaction(asked, &ours, nullptr);
  }
  errno = savedErrno;
}

}  // namespace

void InstallQuitSignals() {
  Prepare();
  const struct sigaction ours = OurAction();
  for (const int signal : kQuitSignals) {
    struct sigaction previous = {};
    sigaction(signal, nullptr, &previous);
    // An ignored signal stays ignored: a game started with nohup plays on when its terminal
    // closes.
    if (previous.sa_handler == SIG_IGN) {
      g_passOn[Slot(signal)] = previous;
      continue;
    }
    if (previous.sa_handler != OnQuitSignal) g_passOn[Slot(signal)] = previous;
    sigaction(signal, &ours, nullptr);
  }
}

bool QuitSignalled() { return g_quitSignalled != 0; }

BoxProcessScope::BoxProcessScope() {
  Prepare();
  g_inBoxScope = 1;
}

BoxProcessScope::~BoxProcessScope() {
  g_inBoxScope = 0;
  if (g_shared) g_shared->boxProcess.store(0);
}

}  // namespace platform
