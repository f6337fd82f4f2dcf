// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Making a drawable fish from its kind, shared by the player's fish and the population's.

#include <cstdint>
#include <memory>

class ModelInstance;
struct FishType;
struct Transform;

// The OpenGL name of the kind's first skin's colour texture; 0 (drawn untextured in white) when
// the kind has no skin or that texture did not load.
uint32_t firstSkinTexture(const FishType& kind);

// An instance of the kind's model, animation rate, speed and size with the first skin, placed
// by placement; its size is the kind's whatever the drawing scale.
std::unique_ptr<ModelInstance> makeFishInstance(const FishType& kind, const Transform& placement);
