// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The signals that ask the game to end, and the message boxes that must end with it.
//
// SDL turns SIGTERM and SIGINT into the quit request that the main loop reads; a closed
// terminal's SIGHUP is taken the same way. SDL shows a box from a forked child process and waits
// for it, so while a box is up nothing reads the request: the box's process is therefore killed
// when such a signal comes, and it dies with the game however the game ends (SIGKILL included),
// so that no box, and no copy of the game's display connection, outlives the game.

namespace platform {

// Takes over SIGTERM, SIGINT and SIGHUP from the handlers installed so far (SDL's, once its
// event part has started), which still receive each request: SIGHUP as a SIGTERM. Call again
// after SDL's event part restarts; later calls only refresh what they pass the signals on to.
void InstallQuitSignals();

// True once one of those signals has come: from then on no box is shown.
bool QuitSignalled();

// Marks the moments a box's process may be forked: the process forked while one lives is
// killed by the system when the game ends, and by the game when a quit signal comes.
class BoxProcessScope {
 public:
  BoxProcessScope();
  ~BoxProcessScope();
  BoxProcessScope(const BoxProcessScope&) = delete;
  BoxProcessScope& operator=(const BoxProcessScope&) = delete;
};

}  // namespace platform
