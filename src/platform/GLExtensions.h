// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The driver's extension names. The renderer's defaults, the key commands and the swap-interval
// switch all ask the same question of the same string, so it is read once, from the context
// current at the first question, and kept for the rest of the process.

#include <string>

// The kept extension string: the OpenGL extensions followed by the window system's own (the
// swap-control extension lives there), separated by blanks. Empty, and not kept, while no
// context is current.
const std::string& GetExtensionString();

// True when name appears in the kept extension string as a whole word.
bool HasExtension(const std::string& name);

// Replaces the kept string (tests that play a driver without some extension).
void SetExtensionStringForTesting(const std::string& extensions);

// Forgets the kept string, so the next question reads the current context again.
void ResetExtensionString();
