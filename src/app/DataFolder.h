// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Which data folder the game plays. The game reads every file relative to its working folder;
// a folder that holds a game.config is played where it is (so modders start the game inside
// their own copy of the data folder), and anywhere else the game moves into the data folder
// installed with it: found first from the program's own place, so an installed tree works
// under any prefix it is moved to, then where the build installs it (/usr/share/games/guppex
// for Debian's package).

#include <filesystem>
#include <string>

// The folder to play: workingFolder when it holds a game.config, else programFolder /
// dataFromProgram when that holds one, else installedFolder when that does, else workingFolder
// (whose missing game.config is then reported as usual). An empty programFolder or
// installedFolder is not looked at. An empty workingFolder stands for one that cannot be read:
// it holds nothing, and an empty path comes back when no other folder has a game.config either.
std::filesystem::path ChooseDataFolder(const std::filesystem::path& workingFolder,
                                       const std::filesystem::path& programFolder,
                                       const std::string& dataFromProgram,
                                       const std::filesystem::path& installedFolder);

// Makes the chosen folder the working folder; dataFromProgram is the installed data folder's
// path relative to the folder of the running program, installedFolder its absolute path as
// installed. Changes nothing when it cannot tell; a working folder that cannot be read, with no
// installed data to go to, is said on standard error (the missing game.config is then reported
// as usual).
void EnterDataFolder(const std::string& dataFromProgram, const std::string& installedFolder);
