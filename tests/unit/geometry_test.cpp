// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "geometry/Angles.h"
#include "geometry/BoundingSphere.h"
#include "geometry/Plane.h"
#include "geometry/Quaternion.h"
#include "geometry/Transform.h"
#include "geometry/Vec3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the transform, quaternion, sphere, plane and vector maths against hand-worked results and
// against each other. A Transform holds its rotation and scale apart from its matrix, with dirty
// bits that say when the matrix lags behind, while its translation lives directly in matrix
// elements 12 to 14. Reading through GetMatrix, TransformPoint or TransformVector brings the
// matrix up to date first, so the tests set the fields, mark what changed and then read. The
// composition and inverse tests draw on a shared table of placements and compare whole round
// trips.
constexpr float kTolerance = 1e-5f;

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = kTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The nine rotation-and-scale elements, column by column.
void ExpectRotationPart(const float* m, const float (&expected)[9], float tolerance = kTolerance) {
  // Columns are four floats apart: 3, 7 and 11 belong to the bottom row and 12 to 15 to the
  // translation column, so the list skips them.
  const int index[9] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
  for (int i = 0; i < 9; ++i)
    EXPECT_NEAR(m[index[i]], expected[i], tolerance) << "element " << index[i];
}

void ExpectIdentity(const float* m, float tolerance = kTolerance) {
  // The diagonal of a 4 by 4 array sits at 0, 5, 10 and 15, the multiples of 5.
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(m[i], i % 5 == 0 ? 1.0f : 0.0f, tolerance) << "element " << i;
}

struct Placement {
  Vec3 axis;
  float radians;
  float scale;
  Vec3 translation;
};

// The result still has both dirty bits set, so its rotation and scale are not yet in the matrix
// elements.
Transform Place(const Placement& p) {
  Transform t;
  t.Rotate(p.axis, p.radians);
  t.scale = p.scale;
  t.dirty |= Transform::ScaleChanged;
  // Translation needs no dirty bit: a rebuild rewrites the nine rotation-and-scale elements and
  // leaves these three as they are.
  t.matrix[12] = p.translation.x;
  t.matrix[13] = p.translation.y;
  t.matrix[14] = p.translation.z;
  return t;
}

const Vec3 kAxisX = {1.0f, 0.0f, 0.0f};
const Vec3 kAxisY = {0.0f, 1.0f, 0.0f};
const Vec3 kAxisZ = {0.0f, 0.0f, 1.0f};
// Unit length already, since 0.36 + 0.64 = 1, and off the main axes, so terms that mix X and Z
// take part.
const Vec3 kAxisSlanted = {0.6f, 0.0f, 0.8f};

// The first entry is the identity; the rest bring in a negative angle and scales below and above
// 1. Some tests pick entries by position, so reordering changes what they cover.
const Placement kPlacements[] = {
    {kAxisY, 0.0f, 1.0f, {0.0f, 0.0f, 0.0f}},
    {kAxisY, Pi, 1.0f, {1.0f, 2.0f, 3.0f}},
    {kAxisX, Pi / 2.0f, 2.0f, {-4.0f, 0.5f, 7.0f}},
    {kAxisZ, -0.7f, 0.25f, {0.0f, -3.0f, 0.0f}},
    {kAxisSlanted, 2.1f, 3.5f, {10.0f, 20.0f, -30.0f}},
};

}  // namespace

TEST(Transform, NewTransformHasIdentityMatrixAndIsDirty) {
  Transform t;
  EXPECT_EQ(t.dirty, 3);
  ExpectIdentity(t.GetMatrix(), 0.0f);
  EXPECT_EQ(t.dirty, 0);
}

TEST(Transform, HalfTurnAboutYFlipsXAndZ) {
  Transform t;
  t.Rotate(kAxisY, Pi);
  EXPECT_EQ(t.dirty, 3);
  ExpectRotationPart(t.GetMatrix(), {-1, 0, 0, 0, 1, 0, 0, 0, -1});
}

TEST(Transform, ScaleIsAbsoluteNotAccumulated) {
  Transform t;
  t.Rotate(kAxisSlanted, 0.9f);
  float unit[9];
  const float* m = t.GetMatrix();
  const int index[9] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
  // Copied by value, so later rebuilds of the matrix cannot change the reference numbers.
  for (int i = 0; i < 9; ++i) unit[i] = m[index[i]];

  t.scale = 2.0f;
  // The read above cleared the bits, and writing scale does not set them; without this line the
  // next read would return the old elements.
  t.dirty |= Transform::ScaleChanged;
  // Puts scale 2 into the elements. A rebuild that multiplied what was there would next give 2 x 6
  // = 12 times the unit values instead of 6.
  t.GetMatrix();
  t.scale = 6.0f;
  t.dirty |= Transform::ScaleChanged;
  float six[9];
  for (int i = 0; i < 9; ++i) six[i] = unit[i] * 6.0f;
  ExpectRotationPart(t.GetMatrix(), six);
}

TEST(Transform, MovingKeepsTheMatrixValid) {
  Transform t;
  t.Rotate(kAxisZ, Pi / 2.0f);
  t.GetMatrix();
  t.matrix[12] += 5.0f;
  t.matrix[14] -= 1.0f;
  EXPECT_EQ(t.dirty, 0);
  // The quarter turn takes (1, 0, 0) to (0, 1, 0), and the translation (5, 0, -1) makes it (5, 1,
  // -1). A vector is a direction, so the next check expects no translation.
  ExpectNear(t.TransformPoint({1.0f, 0.0f, 0.0f}), {5.0f, 1.0f, -1.0f});
  ExpectNear(t.TransformVector({1.0f, 0.0f, 0.0f}), {0.0f, 1.0f, 0.0f});
}

TEST(Transform, ReadingAPointRebuildsADirtyMatrix) {
  Transform t;
  t.scale = 3.0f;
  t.dirty |= Transform::ScaleChanged;
  ExpectNear(t.TransformPoint({1.0f, 2.0f, 3.0f}), {3.0f, 6.0f, 9.0f});
  EXPECT_EQ(t.dirty, 0);
}

TEST(Transform, LaterRotationsTurnInTheTransformsOwnFrame) {
  // Yaw a quarter turn, then pitch a quarter turn: the pitch happens about the already-turned
  // frame's X, so a vector meets the pitch first and the yaw second.
  Transform t;
  t.Rotate(kAxisY, Pi / 2.0f);
  // In the opposite order Z would meet the yaw first, become (1, 0, 0) and stay there under the
  // pitch, so the first check below tells the two orders apart.
  t.Rotate(kAxisX, Pi / 2.0f);
  // Pitching Z = (0, 0, 1) about X gives (0, -1, 0), which the yaw leaves alone.
  ExpectNear(t.TransformVector({0.0f, 0.0f, 1.0f}), {0.0f, -1.0f, 0.0f});
  // Pitching Y gives Z, which the yaw turns to X.
  ExpectNear(t.TransformVector({0.0f, 1.0f, 0.0f}), {1.0f, 0.0f, 0.0f});
}

TEST(Transform, ComposeEqualsApplyingInnerThenOuter) {
  const Vec3 points[] = {{0.0f, 0.0f, 0.0f}, {1.0f, -2.0f, 0.5f}, {-7.0f, 3.0f, 11.0f}};
  for (const Placement& outerPlacement : kPlacements) {
    for (const Placement& innerPlacement : kPlacements) {
      Transform outer = Place(outerPlacement);
      Transform inner = Place(innerPlacement);
      Transform composed = Compose(outer, inner);
      // Compose leaves the nine elements to be built on the first read, here by GetMatrix.
      EXPECT_EQ(composed.dirty, 3);
      EXPECT_FLOAT_EQ(composed.scale, outer.scale * inner.scale);
      const float* m = composed.GetMatrix();
      EXPECT_EQ(m[3], 0.0f);
      EXPECT_EQ(m[7], 0.0f);
      EXPECT_EQ(m[11], 0.0f);
      EXPECT_EQ(m[15], 1.0f);
      for (const Vec3& p : points) {
        const Vec3 inTurn = outer.TransformPoint(inner.TransformPoint(p));
        // Looser than kTolerance because values grow: an inner translation of 30 under an outer
        // scale of 3.5 is already 105, where float rounding over several steps can exceed 1e-5.
        ExpectNear(composed.TransformPoint(p), inTurn, 1e-3f);
      }
    }
  }
}

TEST(Transform, ComposeLeavesItsArgumentsUntouched) {
  const Transform outer = Place(kPlacements[4]);
  const Transform inner = Place(kPlacements[2]);
  Compose(outer, inner);
  // Both bits still set shows that Compose did not bring its operands' matrices up to date as a
  // side effect.
  EXPECT_EQ(outer.dirty, 3);
  EXPECT_EQ(inner.dirty, 3);
}

TEST(Transform, InverseComposedWithSourceIsIdentity) {
  for (const Placement& placement : kPlacements) {
    Transform source = Place(placement);
    Transform inverse;
    inverse.InverseOf(source);
    ExpectIdentity(Compose(inverse, source).GetMatrix(), 1e-4f);
    ExpectIdentity(Compose(source, inverse).GetMatrix(), 1e-4f);
  }
}

TEST(Transform, InverseOfTranslatedScaledTransform) {
  Transform source;
  source.scale = 2.0f;
  source.dirty |= Transform::ScaleChanged;
  source.matrix[12] = 1.0f;
  source.matrix[13] = 2.0f;
  source.matrix[14] = 3.0f;
  Transform inverse;
  // The source maps p to 2p + (1, 2, 3), so the inverse maps p to p / 2 - (0.5, 1, 1.5).
  inverse.InverseOf(source);
  EXPECT_FLOAT_EQ(inverse.scale, 0.5f);
  // InverseOf fills in the matrix at once, which is why the elements can be read below without
  // GetMatrix.
  EXPECT_EQ(inverse.dirty, 0);
  ExpectNear({inverse.matrix[12], inverse.matrix[13], inverse.matrix[14]}, {-0.5f, -1.0f, -1.5f});
  ExpectRotationPart(inverse.matrix, {0.5f, 0, 0, 0, 0.5f, 0, 0, 0, 0.5f});
}

TEST(Transform, InverseOfItselfInPlace) {
  const Transform original = Place(kPlacements[4]);
  Transform t = original;
  // Source and target are one object, so a field overwritten before its last use would spoil the
  // result.
  t.InverseOf(t);
  Transform expected;
  expected.InverseOf(original);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(t.matrix[i], expected.GetMatrix()[i]) << i;
}

TEST(Quaternion, MultiplyAppliesRightOperandFirst) {
  Transform yaw, pitch;
  yaw.Rotate(kAxisY, Pi / 2.0f);
  pitch.Rotate(kAxisX, Pi / 2.0f);
  Transform both;
  // Assigning rotation sets no dirty bit; this works because a new Transform starts with both set.
  both.rotation = QuaternionMultiply(yaw.rotation, pitch.rotation);
  const Vec3 v = {0.3f, -1.2f, 2.0f};
  ExpectNear(both.TransformVector(v), yaw.TransformVector(pitch.TransformVector(v)));
}

TEST(Quaternion, InverseUndoesEvenANonUnitQuaternion) {
  // The squared length is 1 + 4 + 0.25 + 9 = 14.25. A bare conjugate would give w = 14.25, so the
  // inverse has to divide by it.
  const Quaternion q = {1.0f, -2.0f, 0.5f, 3.0f};
  const Quaternion product = QuaternionMultiply(q, QuaternionInverse(q));
  EXPECT_NEAR(product.x, 0.0f, kTolerance);
  EXPECT_NEAR(product.y, 0.0f, kTolerance);
  EXPECT_NEAR(product.z, 0.0f, kTolerance);
  EXPECT_NEAR(product.w, 1.0f, kTolerance);
}

TEST(Quaternion, InverseOfZeroIsZero) {
  // Dividing by the squared length here would be 0 / 0, which is not a number.
  const Quaternion inverse = QuaternionInverse({0.0f, 0.0f, 0.0f, 0.0f});
  EXPECT_EQ(inverse.x, 0.0f);
  EXPECT_EQ(inverse.y, 0.0f);
  EXPECT_EQ(inverse.z, 0.0f);
  EXPECT_EQ(inverse.w, 0.0f);
  EXPECT_FALSE(std::isnan(inverse.w));
}

TEST(Quaternion, ToMatrixWritesOnlyTheNineRotationElements) {
  float m[16];
  // A marker value: any element that still holds 42 was not written.
  for (float& element : m) element = 42.0f;
  QuaternionToMatrix({0.0f, 0.0f, 0.0f, 1.0f}, m);
  ExpectRotationPart(m, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0.0f);
  for (int i : {3, 7, 11, 12, 13, 14, 15}) EXPECT_EQ(m[i], 42.0f) << "element " << i;
}

TEST(BoundingSphere, FromBoxUsesLargestHalfExtent) {
  struct Case {
    BoundingBox box;
    Vec3 center;
    float radius;
  };
  // A box lists its three minimums, then its three maximums. The third has half extents 2, 1 and
  // 0.5, so its radius is 2; the corners of a box may lie outside such a sphere.
  const Case cases[] = {
      {{-1, -2, -3, 1, 2, 3}, {0, 0, 0}, 3.0f},
      {{0, 0, 0, 2, 2, 2}, {1, 1, 1}, 1.0f},
      {{10, -4, 0, 14, -2, 1}, {12, -3, 0.5f}, 2.0f},
      {{5, 5, 5, 5, 5, 5}, {5, 5, 5}, 0.0f},
  };
  for (const Case& c : cases) {
    const BoundingSphere sphere = BoundingSphere::FromBox(c.box);
    ExpectNear(sphere.center, c.center, 0.0f);
    EXPECT_EQ(sphere.radius, c.radius);
  }
}

TEST(BoundingSphere, TransformedByMovesCentreAndScalesRadius) {
  BoundingSphere sphere;
  sphere.center = {1.0f, 0.0f, 0.0f};
  sphere.radius = 1.5f;
  const Transform t = Place({kAxisY, Pi / 2.0f, 2.0f, {10.0f, 0.0f, 0.0f}});
  const BoundingSphere moved = sphere.TransformedBy(t);
  // The turn takes (1, 0, 0) to (0, 0, -1), scale 2 makes it (0, 0, -2), and the translation adds
  // 10 to X. The radius takes the scale alone: 1.5 x 2 = 3.
  ExpectNear(moved.center, {10.0f, 0.0f, -2.0f});
  EXPECT_FLOAT_EQ(moved.radius, 3.0f);
}

TEST(BoundingSphere, OverlapsOnlyWhenCloserThanTheRadiiSum) {
  struct Case {
    Vec3 offset;
    bool overlaps;
  };
  // The radii add up to 3 and the comparison is strict, so a distance of exactly 3 does not count.
  const Case cases[] = {
      {{3.0f, 0.0f, 0.0f}, false},   // touching
      {{2.9f, 0.0f, 0.0f}, true},
      {{0.0f, 0.0f, -3.0f}, false},
      {{0.0f, -2.9f, 0.0f}, true},
      {{0.0f, 0.0f, 0.0f}, true},
      {{2.0f, 2.0f, 2.0f}, false},   // 3.46 apart
      {{1.7f, 1.7f, 1.7f}, true},    // 2.94 apart
  };
  BoundingSphere a;
  a.center = {1.0f, 2.0f, 3.0f};
  a.radius = 1.0f;
  for (const Case& c : cases) {
    BoundingSphere b;
    b.center = a.center + c.offset;
    b.radius = 2.0f;
    EXPECT_EQ(Overlaps(a, b), c.overlaps) << c.offset.x << ", " << c.offset.y << ", " << c.offset.z;
    EXPECT_EQ(Overlaps(b, a), c.overlaps);
  }
}

TEST(Normalize, ScalesToUnitLengthAndLeavesZeroAlone) {
  struct Case {
    Vec3 in;
    Vec3 out;
  };
  // Squaring in float fails at both ends: 3e-30 squared is 9e-60 and becomes 0, while 3e38 squared
  // becomes infinity. A squared length of 0 therefore does not prove that the vector is zero.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{3, 0, 4}, {0.6f, 0, 0.8f}},
      {{0, -2, 0}, {0, -1, 0}},
      {{-0.0f, 0, -0.0f}, {0, 0, 0}},
      // Squared lengths that are subnormal, vanish or overflow in single precision.
      {{2e-22f, 0, 0}, {1, 0, 0}},
      {{3e-23f, -4e-23f, 0}, {0.6f, -0.8f, 0}},
      {{0, 1e-40f, 0}, {0, 1, 0}},
      {{3e-30f, 0, 4e-30f}, {0.6f, 0, 0.8f}},
      {{3e38f, 0, -3e38f}, {0.70710678f, 0, -0.70710678f}},
      {{1e20f, 1e-20f, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << ", " << c.in.y << ", " << c.in.z);
    Vec3 v = c.in;
    Normalize(v);
    ExpectNear(v, c.out, 1e-6f);
  }
  // Not a number stays so.
  Vec3 v{std::nanf(""), 1, 0};
  Normalize(v);
  EXPECT_TRUE(std::isnan(v.x));
}

TEST(NormalizePlane, ScalesAllFourTermsAndLeavesDegenerateAlone) {
  struct Case {
    Plane in;
    Plane out;
  };
  // The length comes from a, b and c alone: sqrt(9 + 16) = 5. Dividing d by it too, 10 / 5 = 2,
  // keeps the plane in place.
  const Case cases[] = {
      {{0, 3, 4, 10}, {0, 0.6f, 0.8f, 2}},
      {{0, 0, 0, 5}, {0, 0, 0, 5}},
      {{-2, 0, 0, 1}, {-1, 0, 0, 0.5f}},
  };
  for (const Case& c : cases) {
    Plane p = c.in;
    NormalizePlane(p);
    EXPECT_NEAR(p.a, c.out.a, kTolerance);
    EXPECT_NEAR(p.b, c.out.b, kTolerance);
    EXPECT_NEAR(p.c, c.out.c, kTolerance);
    EXPECT_NEAR(p.d, c.out.d, kTolerance);
  }
}

TEST(Angles, HalfTurnInDegreesIsPi) {
  // Compared exactly, so half a turn in degrees and Pi are the same float.
  EXPECT_EQ(DegreesToRadians(180.0f), Pi);
  EXPECT_EQ(Pi, 3.1415927f);
  EXPECT_FLOAT_EQ(DegreesToRadians(90.0f), Pi / 2.0f);
}
