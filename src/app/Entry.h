// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The program's entry: makes the application, runs it, and turns every error that nothing
// else handles into one message box and exit code 1.

#include "app/GLApplication.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

using ApplicationFactory = std::function<std::unique_ptr<GLApplication>()>;

// Runs the application that factory makes and returns the process exit code.
int RunApplication(const ApplicationFactory& factory);

// The box text for an error that ended the game: its text and, where it has one, its code.
std::string DescribeFatalError(const std::exception_ptr& error);
