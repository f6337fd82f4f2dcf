// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "scenery/SceneryMeshes.h"

#include "pictures/Random.h"

#include <cmath>
#include <functional>
#include <memory>

namespace datagen {
namespace {

using writers::Float2;
using writers::Float3;
using writers::MeshData;
using writers::MeshFrame;
using writers::MeshTriangle;

// Builds the scenery models procedurally. A mesh function picks its proportions, from a seed where
// it takes one, and feeds them to Turned or Ribbon, or lays its own grid; these append vertices
// and triangles to a Builder. Builder::Finish then turns the gathered geometry into a MeshData
// with one frame for still models, or several moved by Swayed for kelp and sea grass. Random
// numbers are drawn in sequence, so adding or reordering a draw changes the shapes made after it.
constexpr float kPi = 3.14159265f;

// A mesh under construction: vertices with one texture coordinate each, triangles
// counter-clockwise seen from outside, then as many frames as asked, each the base positions
// moved by a sway.
struct Builder {
  // Positions and texture coordinates grow together in Vertex, so one index serves for both.
  // Triangle relies on this when it stores the same three numbers twice.
  std::vector<Float3> positions;
  std::vector<Float2> texCoords;
  std::vector<MeshTriangle> triangles;

  uint16_t Vertex(const Float3& position, const Float2& texCoord) {
    positions.push_back(position);
    texCoords.push_back(texCoord);
    // Indices have 16 bits, which limits a mesh to 65536 vertices.
    return static_cast<uint16_t>(positions.size() - 1);
  }
  void Triangle(uint16_t a, uint16_t b, uint16_t c) { triangles.push_back({{a, b, c}, {a, b, c}}); }
  void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // A sheet seen from both sides: the same corners once more, the other way round.
  void TwoSidedQuad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    // The back needs vertices of its own. If both sides shared them, their opposite normals would
    // cancel to zero in Normals. Reversing the corner order to a, d, c, b makes the copy face the
    // other way.
    Quad(a, b, c, d);
    const auto copy = [this](uint16_t v) { return Vertex(positions[v], texCoords[v]); };
    const uint16_t a2 = copy(a), b2 = copy(b), c2 = copy(c), d2 = copy(d);
    Quad(a2, d2, c2, b2);
  }

  // Triangles and texture coordinates are stored once for all frames; positions are moved frame by
  // frame from the unmoved base, so no error builds up. Normals are worked out again from the
  // moved positions, which keeps the lighting in step with the bend.
  MeshData Finish(int frameCount, const std::function<Float3(const Float3&, int)>& move) const {
    MeshData mesh;
    mesh.texCoords = texCoords;
    mesh.triangles = triangles;
    for (int f = 0; f < frameCount; ++f) {
      MeshFrame frame;
      frame.name = "sway" + std::to_string(f);
      for (const Float3& p : positions) frame.positions.push_back(move(p, f));
      frame.normals = Normals(frame.positions);
      mesh.frames.push_back(std::move(frame));
    }
    return mesh;
  }
  MeshData Finish() const {
    return Finish(1, [](const Float3& p, int) { return p; });
  }

  // Area-weighted face normals summed at every vertex (corners that share a position but not a
  // vertex, as a sheet's two sides, keep their own).
  std::vector<Float3> Normals(const std::vector<Float3>& at) const {
    std::vector<Float3> normals(at.size(), Float3{0, 0, 0});
    for (const MeshTriangle& t : triangles) {
      const Float3& a = at[t.position[0]];
      const Float3& b = at[t.position[1]];
      const Float3& c = at[t.position[2]];
      const Float3 u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
      const Float3 v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
      // The cross product is twice as long as the triangle's area, so adding it unnormalised gives
      // larger faces more weight. With corners counter-clockwise it points outwards.
      const Float3 n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                     u[0] * v[1] - u[1] * v[0]};
      for (uint16_t corner : t.position)
        for (int k = 0; k < 3; ++k) normals[corner][k] += n[k];
    }
    for (Float3& n : normals) {
      const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      if (length > 0) {
        for (float& c : n) c /= length;
      } else {
        // A vertex whose faces have no area, or cancel out, gets a normal pointing up instead of a
        // division by zero.
        n = {0, 1, 0};
      }
    }
    return normals;
  }
};

// A body turned about the axis from foot to top: rings of `around` vertices at the heights and
// radii profile gives for v from 0 (foot) to 1 (top), closed by a point on top; radius jitter
// per vertex from wobble. The axis leans by lean (x, z per unit of height) and starts at base.
void Turned(Builder& mesh, int around, int rings, const std::function<Float2(float)>& profile,
            const std::function<float(int, int)>& wobble, const Float3& base = {0, 0, 0},
            const Float2& lean = {0, 0}) {
  std::vector<std::vector<uint16_t>> ring(static_cast<size_t>(rings) + 1);
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / static_cast<float>(rings);
    const Float2 hr = profile(v);  // height, radius
    // A ring has one vertex more than around: the last repeats the first position but carries u =
    // 1 where the first has 0, so the texture does not run backwards across the last quad. Taking
    // a % around for the wobble gives both the same radius and closes the seam.
    for (int a = 0; a <= around; ++a) {
      const float angle = 2 * kPi * static_cast<float>(a) / static_cast<float>(around);
      const float radius = hr[1] * wobble(r, a % around);
      // z takes minus the sine, which makes the quads below counter-clockwise from outside. A plus
      // would turn the body inside out.
      const Float3 p{base[0] + lean[0] * hr[0] + radius * std::cos(angle), base[1] + hr[0],
                     base[2] + lean[1] * hr[0] - radius * std::sin(angle)};
      ring[r].push_back(mesh.Vertex(p, {static_cast<float>(a) / static_cast<float>(around),
                                        1.0f - v}));
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int a = 0; a < around; ++a)
      mesh.Quad(ring[r][a], ring[r][a + 1], ring[r + 1][a + 1], ring[r + 1][a]);
  const Float2 top = profile(1.0f);
  // The apex lies at the height of the last ring, so the top is a flat lid, as wide as the
  // profile's final radius. The foot gets no lid; the profiles used here begin below y = 0.
  const uint16_t apex = mesh.Vertex(
      {base[0] + lean[0] * top[0], base[1] + top[0], base[2] + lean[1] * top[0]}, {0.5f, 0.0f});
  for (int a = 0; a < around; ++a) mesh.Triangle(ring[rings][a], ring[rings][a + 1], apex);
}

// Makes a table of radius factors between 1 - amount and 1 + amount, kept alive by the returned
// function and shared among its copies. around and rings must match those given to Turned: with 9
// and 5 there are 54 entries, and the last lookup is 5 * 9 + 8 = 53.
std::function<float(int, int)> Noise(uint32_t seed, float amount, int around, int rings) {
  Random random(seed);
  auto table = std::make_shared<std::vector<float>>();
  for (int i = 0; i < (rings + 1) * around; ++i)
    table->push_back(1.0f + random.Range(-amount, amount));
  return [table, around](int r, int a) { return (*table)[static_cast<size_t>(r * around + a)]; };
}

// A ribbon up from base, width wide, height tall, in segments, facing along +z and swaying
// along x; both sides drawn.
void Ribbon(Builder& mesh, const Float3& base, float width, float height, int segments,
            float turn) {
  const float c = std::cos(turn), s = std::sin(turn);
  std::vector<uint16_t> left, right;
  for (int i = 0; i <= segments; ++i) {
    const float v = static_cast<float>(i) / static_cast<float>(segments);
    // The width narrows evenly to 30 percent at the tip, so a ribbon 4.5 wide ends 1.35 wide. turn
    // rotates just this width about the vertical; the ribbon itself rises straight.
    const float half = 0.5f * width * (1.0f - 0.7f * v);
    const float y = base[1] + height * v;
    left.push_back(mesh.Vertex({base[0] - half * c, y, base[2] + half * s}, {0.0f, 1.0f - v}));
    right.push_back(mesh.Vertex({base[0] + half * c, y, base[2] - half * s}, {1.0f, 1.0f - v}));
  }
  for (int i = 0; i < segments; ++i) mesh.TwoSidedQuad(left[i], right[i], right[i + 1], left[i + 1]);
}

// A sway: x and z pushed by a wave that grows with height and loops over the frames.
Float3 Swayed(const Float3& p, int frame, int frames, float reach, float height, float phase) {
  // Points at or below y = 0 get 0 and stay put, which anchors the foot. There is no upper limit:
  // kelp blades may reach past height and then bend more than reach.
  const float along = std::max(0.0f, p[1] / height);
  // Frame number frames would repeat frame 0, so it is not made and the last frame leads straight
  // back to the first.
  const float t = 2 * kPi * static_cast<float>(frame) / static_cast<float>(frames);
  // Squaring keeps the lower part stiff. With a reach of 16, a point halfway up moves by up to 4
  // in x, a quarter of the movement at full height.
  const float bend = reach * along * along;
  // The 1.5 * along term shifts the wave with height, so the stem curves instead of tilting as one
  // piece. The small drop in y makes up for some of the stretching that a sideways push causes.
  return {p[0] + bend * std::sin(t + phase + 1.5f * along),
          p[1] - 0.08f * bend * along, p[2] + 0.4f * bend * std::cos(t + phase)};
}

}  // namespace

MeshData RockMesh(uint32_t seed) {
  Builder mesh;
  constexpr int kAround = 9, kRings = 5;
  Random random(seed);
  const float height = random.Range(9.0f, 14.0f);
  const float radius = random.Range(11.0f, 16.0f);
  Turned(
      mesh, kAround, kRings,
      [&](float v) {
        // A quarter turn gives a dome: the height climbs from -2 to height while the radius
        // shrinks from radius to a quarter of it, leaving a blunt top.
        const float angle = v * kPi * 0.5f;
        return Float2{-2.0f + (height + 2.0f) * std::sin(angle),
                      radius * (0.25f + 0.75f * std::cos(angle))};
      },
      Noise(seed * 31 + 1, 0.22f, kAround, kRings));
  return mesh.Finish();
}

MeshData CoralHeadMesh(uint32_t seed) {
  Builder mesh;
  constexpr int kAround = 12, kRings = 6;
  Turned(
      mesh, kAround, kRings,
      [](float v) {
        // The same quarter-turn dome with fixed sizes: height from -1 to 14, radius from 15 to 4.
        // Here the seed affects just the bumps.
        const float angle = v * kPi * 0.5f;
        return Float2{-1.0f + 15.0f * std::sin(angle), 4.0f + 11.0f * std::cos(angle)};
      },
      Noise(seed, 0.22f, kAround, kRings));
  return mesh.Finish();
}

MeshData BranchCoralMesh(uint32_t seed) {
  Builder mesh;
  Random random(seed);
  constexpr int kBranches = 6;
  for (int b = 0; b < kBranches; ++b) {
    // Branches are spaced a sixth of a turn apart, about 1.05 radians. A jitter of up to 0.3
    // either way cannot make neighbours change places.
    const float direction = 2 * kPi * static_cast<float>(b) / kBranches + random.Range(-0.3f, 0.3f);
    // The first branch stands upright. For the others this is sideways travel per unit of height,
    // so 0.5 on a branch 20 high puts its tip 10 units out.
    const float spread = b == 0 ? 0.0f : random.Range(0.25f, 0.6f);
    const float length = random.Range(18.0f, 30.0f);
    const float thickness = random.Range(1.6f, 2.6f);
    Turned(
        mesh, 5, 3,
        [&](float v) { return Float2{length * v, thickness * (1.0f - 0.6f * v)}; },
        [](int, int) { return 1.0f; }, {0, -1.0f, 0},
        {spread * std::cos(direction), spread * std::sin(direction)});
  }
  return mesh.Finish();
}

MeshData CoralFanMesh(uint32_t seed) {
  Builder mesh;
  Random random(seed);
  constexpr int kSpokes = 9, kRings = 4;
  const float radius = random.Range(20.0f, 28.0f);
  std::vector<std::vector<uint16_t>> grid(kRings + 1);
  for (int r = 0; r <= kRings; ++r) {
    const float along = static_cast<float>(r) / kRings;
    for (int s = 0; s <= kSpokes; ++s) {
      // The spokes run from 18 to 162 degrees, which keeps the fan's lowest edges above the
      // horizontal.
      const float angle = kPi * (0.1f + 0.8f * static_cast<float>(s) / kSpokes);
      const float reach = radius * along * (1.0f + 0.08f * std::sin(3.0f * angle + along));
      // At r = 0 the reach is zero and the two height terms cancel, so the whole first row falls
      // on the origin. Its quads become triangles, and corners left without any area take the
      // upward normal from Normals.
      const Float3 p{reach * std::cos(angle), -1.0f + reach * std::sin(angle) + 1.0f * (1 - along),
                     1.5f * std::sin(5.0f * angle) * along};
      grid[r].push_back(mesh.Vertex(p, {static_cast<float>(s) / kSpokes, 1.0f - along}));
    }
  }
  for (int r = 0; r < kRings; ++r)
    for (int s = 0; s < kSpokes; ++s)
      mesh.TwoSidedQuad(grid[r][s], grid[r][s + 1], grid[r + 1][s + 1], grid[r + 1][s]);
  return mesh.Finish();
}

MeshData ShellMesh() {
  Builder mesh;
  constexpr int kAround = 10, kRings = 4;
  Turned(
      mesh, kAround, kRings,
      [](float v) { return Float2{-0.5f + 3.5f * std::sin(v * kPi * 0.5f), 6.0f * (1.0f - v) + 0.5f}; },
      [](int, int a) { return 1.0f + 0.12f * static_cast<float>(a % 2); });
  return mesh.Finish();
}

MeshData KelpMesh(uint32_t seed, int frames) {
  Builder mesh;
  Random random(seed);
  constexpr float kHeight = 150.0f;
  Ribbon(mesh, {0, -1.0f, 0}, 4.5f, kHeight, 12, 0.0f);
  // Blades off the stalk, every few units, alternating sides.
  for (int leaf = 0; leaf < 9; ++leaf) {
    // Blades start 14 apart with up to 3 of jitter, so they stay in order, at least 8 apart.
    const float y = 18.0f + static_cast<float>(leaf) * 14.0f + random.Range(-3.0f, 3.0f);
    const float turn = random.Range(-1.2f, 1.2f) + (leaf % 2 ? kPi * 0.5f : -kPi * 0.5f);
    Ribbon(mesh, {0, y, 0}, 12.0f, random.Range(20.0f, 32.0f), 3, turn);
  }
  const float phase = random.Range(0.0f, 2 * kPi);
  // Stalk and blades share one height and phase, so a blade's foot moves with the stalk beside it.
  // Capturing by reference works because Finish has done all its calls before the locals go.
  return mesh.Finish(frames, [&](const Float3& p, int f) {
    return Swayed(p, f, frames, 16.0f, kHeight, phase);
  });
}

MeshData SeaGrassMesh(uint32_t seed, int frames) {
  Builder mesh;
  Random random(seed);
  constexpr float kHeight = 22.0f;
  for (int blade = 0; blade < 7; ++blade) {
    const Float3 base{random.Range(-5.0f, 5.0f), -0.5f, random.Range(-5.0f, 5.0f)};
    Ribbon(mesh, base, 1.8f, random.Range(12.0f, kHeight), 4, random.Range(0.0f, kPi));
  }
  return mesh.Finish(frames, [&](const Float3& p, int f) {
    // kHeight is the tallest blade's length, not that of each blade, so shorter ones bend less: a
    // tip at y = 11 moves by a quarter of the reach.
    return Swayed(p, f, frames, 3.5f, kHeight, 0.0f);
  });
}

}  // namespace datagen
