// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The C library's heap, set up for a program that draws frames: memory freed in one frame is
// wanted again in the next. By default glibc hands the free top of its heap back to the system
// as soon as 128 KB of it lies unused, and asks for it again a moment later; a software
// renderer's per-frame buffers made it do so every frame, and each returned page cost a fault
// and a zeroed page when it came back (about a tenth of the game's thread with llvmpipe).

namespace platform {

// Keeps up to HeapKeptFreeBytes of freed heap for reuse and serves blocks below
// HeapMappedBlockBytes from the heap rather than from mappings of their own. Does nothing where
// the C library is not glibc. To be called once, before the program allocates much.
constexpr long HeapKeptFreeBytes = 64L * 1024 * 1024;
constexpr long HeapMappedBlockBytes = 32L * 1024 * 1024;
void TuneHeapForFrames();

}  // namespace platform
