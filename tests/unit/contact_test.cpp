// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// Whether two fish touch: the bounding-sphere pre-test, then the inscribed ellipsoids.
#include "game/Contact.h"

#include "geometry/Angles.h"
#include "support/FishFixtures.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using testsupport::CubeBox;

// Puts two fish with chosen boxes into the world and checks what Collide says about them. A
// ContactCase holds two placements and the expected answer; the fixture turns each placement into
// a ModelInstance whose box is the placement's own. The same table runs through two tests, the
// second with the arguments swapped, so an answer that depends on which fish comes first fails one
// of them.
struct Placed {
  BoundingBox box;
  Vec3 position;
  float yawRadians = 0.0f;
  float scale = 1.0f;
};

struct ContactCase {
  std::string name;
  Placed a;
  Placed b;
  bool touch;
};

// GoogleTest prints a parameter through this operator when a case fails; without it the output
// would be a dump of the struct's bytes.
std::ostream& operator<<(std::ostream& out, const ContactCase& c) { return out << c.name; }

// Reaches 4 along x but only 1 along y and z, so a quarter turn about the vertical moves the long
// reach to z.
const BoundingBox LongAlongX = {-4.0f, -1.0f, -1.0f, 4.0f, 1.0f, 1.0f};
// The box's centre is x = 3 and the model's origin lies outside it. Code that took the position
// for the centre would miss the speck at 3 and find the one at 0; at position -3 the centre comes
// to 0.
const BoundingBox OffCentre = {2.0f, -1.0f, -1.0f, 4.0f, 1.0f, 1.0f};
const BoundingBox Speck = CubeBox(0.1f);

// The rows part the sphere test from the ellipsoid test. LongAlongX has a bounding sphere of
// radius sqrt(16 + 1 + 1), about 4.24, so a speck at (3, 0.9, 0), about 3.13 away, is well within
// it. For the ellipsoid, (3/4)² + 0.9² is about 1.37, more than 1, so the speck's centre is
// outside and the pair must not touch. At (3, 0, 0) the sum is 0.5625 and it does.
const ContactCase ContactCases[] = {
    {"SpheresThatMerelyTouch", {CubeBox(1), {0, 0, 0}}, {CubeBox(1), {2, 0, 0}}, false},
    {"EllipsoidsOverlappingAlongTheLine", {CubeBox(1), {0, 0, 0}}, {CubeBox(1), {1.9f, 0, 0}},
     true},
    {"FarApart", {CubeBox(1), {0, 0, 0}}, {CubeBox(1), {0, 0, 50}}, false},
    {"SameCentreDifferentSizes", {CubeBox(1), {5, 5, 5}}, {Speck, {5, 5, 5}}, true},
    {"SameCentreDifferentTurns", {LongAlongX, {0, 0, 0}, 0.0f}, {LongAlongX, {0, 0, 0}, Pi / 2},
     true},
    {"SpeckInsideTheLongAxis", {LongAlongX, {0, 0, 0}}, {Speck, {3, 0, 0}}, true},
    {"SpeckBesideTheEllipsoidInsideTheSphere", {LongAlongX, {0, 0, 0}}, {Speck, {3, 0.9f, 0}},
     false},
    {"TurnedLongFishReachesAlongZ", {LongAlongX, {0, 0, 0}, Pi / 2}, {Speck, {0, 0, 3}}, true},
    {"TurnedLongFishNoLongerReachesAlongX", {LongAlongX, {0, 0, 0}, Pi / 2}, {Speck, {3, 0, 0}},
     false},
    {"ScaleEnlargesTheEllipsoid", {CubeBox(1), {0, 0, 0}, 0.0f, 3.0f}, {Speck, {2.5f, 0, 0}},
     true},
    {"UnscaledTheSameSpeckIsOutside", {CubeBox(1), {0, 0, 0}}, {Speck, {2.5f, 0, 0}}, false},
    {"BoxOffCentreInModelSpace", {OffCentre, {0, 0, 0}}, {Speck, {3, 0, 0}}, true},
    {"OriginOutsideAnOffCentreBox", {OffCentre, {0, 0, 0}}, {Speck, {0, 0, 0}}, false},
    {"TranslatedOffCentreBox", {OffCentre, {-3, 0, 0}}, {Speck, {0, 0, 0}}, true},
    {"SpeckAtTheEdgeOfALargerOtherFish", {Speck, {0, 0, 0}}, {LongAlongX, {3, 0, 0}}, true},
};

class ContactTest : public ::testing::TestWithParam<ContactCase> {
 protected:
  // Both fish are placed with the address of this one model, so it is a member and outlives the
  // fish made in the test body.
  testsupport::BoxModel model{CubeBox(1)};

  std::unique_ptr<ModelInstance> Make(const Placed& placed) {
    auto fish = testsupport::PlaceFish(&model, placed.position.x, placed.position.y,
                                       placed.position.z, placed.yawRadians, placed.scale);
    // Set after PlaceFish, so that the row's box is the one on the fish, whatever box the shared
    // model has.
    fish->box = placed.box;
    return fish;
  }
};

TEST_P(ContactTest, TouchOrNot) {
  const auto a = Make(GetParam().a);
  const auto b = Make(GetParam().b);
  EXPECT_EQ(Collide(*a, *b), GetParam().touch);
}

TEST_P(ContactTest, BothOrdersAgree) {
  const auto a = Make(GetParam().a);
  const auto b = Make(GetParam().b);
  EXPECT_EQ(Collide(*b, *a), GetParam().touch);
}

// The row's name becomes part of the test's name, so each must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Pairs, ContactTest, ::testing::ValuesIn(ContactCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
