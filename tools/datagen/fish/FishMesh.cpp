// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "fish/FishMesh.h"

#include "geometry/Vec3.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace datagen {
namespace {

constexpr float kPi = 3.14159265f;
constexpr int kAround = 24;  // vertices around a body cross-section
constexpr Vec3 kBackward{0.0f, 0.0f, -1.0f};
constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
// How far the normals of a fin's faces lean toward the fish's back: a fin is a membrane that
// the light from above shines through, so neither face goes dark when the light falls on the
// other one (upright fins lean by about 50 degrees: a face turned from the light still takes
// some 40 % of it, the face toward it nearly all).
constexpr float kSheetLift = 1.2f;

float Sign(float x) { return x < 0.0f ? -1.0f : 1.0f; }

Vec3 Unit(Vec3 v) {
  Normalize(v);
  return v;
}

// Rodrigues' rotation of p about the line through origin along the unit axis.
Vec3 RotateAbout(const Vec3& p, const Vec3& origin, const Vec3& axis, float angle) {
  const Vec3 v = p - origin;
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const Vec3 rotated = v * c + Cross(axis, v) * s + axis * (Dot(axis, v) * (1.0f - c));
  return origin + rotated;
}

// A pair of fins beating about their root line.
struct Flap {
  Vec3 origin;
  Vec3 axis;
  float amplitude;  // radians
};

struct Vertex {
  Vec3 rest;
  writers::Float2 uv;
  int flap;    // index into the flaps, -1 for a vertex that only follows the body wave
  bool sheet;  // on a fin's face, whose normal leans toward the back
};

// Collects the vertices and triangles of the resting fish.
class MeshBuilder {
 public:
  uint16_t Add(const Vec3& position, const writers::Float2& uv, int flap = -1,
              bool sheet = false) {
    vertices_.push_back({position, uv, flap, sheet});
    return static_cast<uint16_t>(vertices_.size() - 1);
  }

  int AddFlap(const Vec3& origin, const Vec3& axis, float amplitude) {
    flaps_.push_back({origin, axis, amplitude});
    return static_cast<int>(flaps_.size() - 1);
  }

  // A triangle whose front (counter-clockwise) face looks along outward.
  void Triangle(uint16_t a, uint16_t b, uint16_t c, const Vec3& outward) {
    const Vec3 normal =
        Cross(vertices_[b].rest - vertices_[a].rest, vertices_[c].rest - vertices_[a].rest);
    if (Dot(normal, outward) < 0.0f) std::swap(b, c);
    triangles_.push_back({a, b, c});
  }

  // The quad a b c d (in order around its rim) as two triangles facing outward.
  void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d, const Vec3& outward) {
    Triangle(a, b, c, outward);
    Triangle(a, c, d, outward);
  }

  const Vec3& Position(uint16_t index) const { return vertices_[index].rest; }
  const std::vector<Vertex>& Vertices() const { return vertices_; }
  const std::vector<Flap>& Flaps() const { return flaps_; }
  const std::vector<std::array<uint16_t, 3>>& Triangles() const { return triangles_; }

 private:
  std::vector<Vertex> vertices_;
  std::vector<Flap> flaps_;
  std::vector<std::array<uint16_t, 3>> triangles_;
};

// The body's shape: cross-sections along s, from the nose (s = 0) to the tail base (s = 1).
class Body {
 public:
  explicit Body(const FishDesign& design)
      : shape_(design.body),
        length_(design.Length()),
        bodyLength_(length_ * (1.0f - design.body.caudalShare)),
        zNose_(0.5f * length_) {}

  struct Section {
    float up, down, side;  // half-sizes above the axis, below it and to either side
  };

  float Length() const { return length_; }
  float BodyLength() const { return bodyLength_; }
  float ZNose() const { return zNose_; }
  float ZAt(float s) const { return zNose_ - s * bodyLength_; }

  Section At(float s) const {
    const float bill = length_ * shape_.billRadius;
    if (shape_.billShare > 0.0f && s < shape_.billShare) {
      const float r = bill * std::sqrt(s / shape_.billShare);
      return {r, r, r};
    }
    const float t =
        shape_.billShare > 0.0f ? (s - shape_.billShare) / (1.0f - shape_.billShare) : s;
    const float up = length_ * shape_.halfHeight * Envelope(t, shape_.peduncle);
    Section section{up, up * shape_.bellyDepth,
                    length_ * shape_.halfWidth * Envelope(t, 0.45f * shape_.peduncle)};
    section.up = std::max(section.up, bill);
    section.down = std::max(section.down, bill);
    section.side = std::max(section.side, bill);
    return section;
  }

  // The point of the cross-section at s in direction alpha: 0 the back, pi/2 the +x flank,
  // pi the belly, 3pi/2 the -x flank.
  Vec3 Surface(float s, float alpha) const {
    const Section section = At(s);
    const float power = 2.0f / shape_.squareness;
    const float sx = std::sin(alpha);
    const float cy = std::cos(alpha);
    const float x = section.side * Sign(sx) * std::pow(std::fabs(sx), power);
    const float y =
        (cy >= 0.0f ? section.up : section.down) * Sign(cy) * std::pow(std::fabs(cy), power);
    return {x, y, ZAt(s)};
  }

  // The unit normal of the cross-section's outline at alpha (it has no z part).
  Vec3 Outward(float s, float alpha) const {
    const Section section = At(s);
    const float power = 2.0f - 2.0f / shape_.squareness;
    const float sx = std::sin(alpha);
    const float cy = std::cos(alpha);
    const float half = cy >= 0.0f ? section.up : section.down;
    const Vec3 gradient{Sign(sx) * std::pow(std::fabs(sx), power) / std::max(section.side, 1e-4f),
                        Sign(cy) * std::pow(std::fabs(cy), power) / std::max(half, 1e-4f), 0.0f};
    return Unit(gradient);
  }

  // A point of the surface pulled part of the way toward the axis, where a fin's root hides.
  Vec3 Inside(float s, float alpha, float share) const {
    const Vec3 p = Surface(s, alpha);
    return {p.x * share, p.y * share, p.z};
  }

 private:
  // Rises from 0 at the nose to 1 at the thickest point, then falls to the peduncle share.
  float Envelope(float s, float peduncle) const {
    const float m = shape_.thickestAt;
    if (s <= m) return std::pow(std::sin(0.5f * kPi * std::max(s, 0.0f) / m), shape_.nose);
    const float t = std::min((s - m) / (1.0f - m), 1.0f);
    return peduncle + (1.0f - peduncle) * std::cos(0.5f * kPi * std::pow(t, shape_.tail));
  }

  BodyShape shape_;
  float length_;
  float bodyLength_;
  float zNose_;
};

float AroundAngle(float around, float side) {
  return side > 0.0f ? kPi * around : 2.0f * kPi - kPi * around;
}

// The sides a feature at `around` appears on: the midline features once, the others twice.
std::vector<float> SidesOf(float around) {
  if (around <= 0.0f || around >= 1.0f) return {1.0f};
  return {1.0f, -1.0f};
}

int RingCount(const BodyShape& shape) {
  const float thickest = std::max(shape.halfHeight, shape.halfWidth);
  return std::clamp(static_cast<int>(1.6f / thickest), 24, 48);
}

void AddBody(MeshBuilder& mesh, const Body& body, const BodyShape& shape) {
  const int rings = RingCount(shape);
  std::vector<float> ringS;
  for (int i = 1; i <= rings; ++i) {
    const float x = static_cast<float>(i) / rings;
    ringS.push_back(0.55f * x + 0.45f * (0.5f - 0.5f * std::cos(kPi * x)));
  }
  const uint16_t nose = mesh.Add({0.0f, 0.0f, body.ZNose()}, BodyUv(0.0f, 0.5f));
  std::vector<uint16_t> first(kAround);
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < kAround; ++j) {
      const float alpha = 2.0f * kPi * j / kAround;
      const float f = alpha <= kPi ? alpha / kPi : 2.0f - alpha / kPi;
      const uint16_t index = mesh.Add(body.Surface(ringS[i], alpha), BodyUv(ringS[i], f));
      if (i == 0) first[j] = index;
    }
  }
  auto ring = [&](int i, int j) {
    return static_cast<uint16_t>(first[0] + i * kAround + (j % kAround));
  };
  auto outwardOf = [&](uint16_t a, uint16_t b, uint16_t c) {
    const Vec3 centre = (mesh.Position(a) + mesh.Position(b) + mesh.Position(c)) * (1.0f / 3.0f);
    return Vec3{centre.x, centre.y, 0.0f};
  };
  for (int j = 0; j < kAround; ++j)
    mesh.Triangle(nose, ring(0, j), ring(0, j + 1), outwardOf(nose, ring(0, j), ring(0, j + 1)));
  for (int i = 0; i + 1 < rings; ++i) {
    for (int j = 0; j < kAround; ++j) {
      const uint16_t a = ring(i, j), b = ring(i, j + 1), c = ring(i + 1, j + 1), d = ring(i + 1, j);
      mesh.Quad(a, b, c, d, outwardOf(a, b, d));
    }
  }
  const Body::Section end = body.At(1.0f);
  const uint16_t cap =
      mesh.Add({0.0f, 0.5f * (end.up - end.down), body.ZAt(1.0f)}, BodyUv(1.0f, 0.5f));
  for (int j = 0; j < kAround; ++j)
    mesh.Triangle(cap, ring(rings - 1, j), ring(rings - 1, j + 1), kBackward);
}

// Two thin sheets, one for each face of a fin, from a grid of points, closed along the fin's
// free edges; point(column, row) gives a point of the fin's mid-plane (row 0 at the root, inside
// the body) and uv(column, row) its texture coordinates.
template <typename PointFn, typename UvFn>
void AddSheets(MeshBuilder& mesh, int columns, int rows, const Vec3& normal, float thickness,
               PointFn point, UvFn uv, int flap = -1) {
  std::vector<uint16_t> faces[2];
  Vec3 centre{};
  for (int side = 0; side < 2; ++side) {
    const float face = side == 0 ? 1.0f : -1.0f;
    std::vector<uint16_t>& grid = faces[side];
    for (int c = 0; c < columns; ++c) {
      for (int r = 0; r < rows; ++r) {
        // Thicker at the root, as a fin's rays are.
        const float out = static_cast<float>(r) / (rows - 1);
        const Vec3 offset = normal * (face * 0.5f * thickness * (1.0f - 0.7f * out));
        grid.push_back(mesh.Add(point(c, r) + offset, uv(c, r), flap, true));
        centre = centre + mesh.Position(grid.back()) * (0.5f / (columns * rows));
      }
    }
    for (int c = 0; c + 1 < columns; ++c) {
      for (int r = 0; r + 1 < rows; ++r) {
        const auto at = [&](int cc, int rr) { return grid[cc * rows + rr]; };
        mesh.Quad(at(c, r), at(c + 1, r), at(c + 1, r + 1), at(c, r + 1), normal * face);
      }
    }
  }
  // The rim joins the faces along the leading edge, the outer edge and the trailing edge, so a
  // fin seen edge-on shows its whole thickness as one band, not two slivers that come and go
  // with the pixel grid.
  std::vector<int> rim;  // grid indices in order along the free edges
  for (int r = 0; r < rows; ++r) rim.push_back(r);
  for (int c = 1; c < columns; ++c) rim.push_back(c * rows + rows - 1);
  for (int r = rows - 2; r >= 0; --r) rim.push_back((columns - 1) * rows + r);
  for (size_t i = 0; i + 1 < rim.size(); ++i) {
    const uint16_t a = faces[0][rim[i]], b = faces[0][rim[i + 1]];
    const Vec3 outward = (mesh.Position(a) + mesh.Position(b)) * 0.5f - centre;
    mesh.Quad(a, b, faces[1][rim[i + 1]], faces[1][rim[i]], outward);
  }
}

// Height of a median fin along its base (0 front, 1 back), as a share of its tallest point.
float MedianProfile(const MedianFin& fin, float b) {
  const float peak = std::clamp(fin.peakAt, 0.05f, 0.95f);
  float h = b <= peak ? std::pow(std::sin(0.5f * kPi * b / peak), 0.7f)
                      : 0.2f + 0.8f * std::cos(0.5f * kPi * (b - peak) / (1.0f - peak));
  if (fin.spineCount > 0) {
    const float between = std::fabs(std::cos(kPi * fin.spineCount * b));
    h *= 1.0f - fin.spines * (1.0f - std::sqrt(between));
  }
  return h;
}

void AddMedianFin(MeshBuilder& mesh, const Body& body, const MedianFin& fin) {
  const float length = body.Length();
  const float baseLength = (fin.end - fin.start) * body.BodyLength();
  const int columns = std::clamp(static_cast<int>(baseLength / length * 60.0f), 6, 40);
  const int rows = 5;
  for (float side : SidesOf(fin.around)) {
    const float alpha = AroundAngle(fin.around, side);
    const Vec3 normal =
        Unit(Cross(body.Outward(0.5f * (fin.start + fin.end), alpha), {0.0f, 0.0f, 1.0f}));
    auto point = [&](int c, int r) {
      const float b = static_cast<float>(c) / (columns - 1);
      const float a = static_cast<float>(r) / (rows - 1);
      const float s = fin.start + b * (fin.end - fin.start);
      const float h = fin.height * length * MedianProfile(fin, b) * a;
      return body.Inside(s, alpha, 0.92f) + body.Outward(s, alpha) * h +
             kBackward * (h * fin.sweep);
    };
    auto uv = [&](int c, int r) {
      return FinUv(fin.cell, static_cast<float>(c) / (columns - 1),
                   static_cast<float>(r) / (rows - 1));
    };
    AddSheets(mesh, columns, rows, normal, 0.006f * length, point, uv);
  }
}

void AddCaudalFin(MeshBuilder& mesh, const Body& body, const CaudalFin& fin) {
  const float length = body.Length();
  const float zRoot = body.ZAt(1.0f) + 0.03f * length;
  const float reach = zRoot + 0.5f * length;
  const Body::Section section = body.At(1.0f);
  const float rootHalf = 0.85f * (fin.flat ? section.side : section.up);
  const float centre = fin.flat ? 0.0f : 0.5f * (section.up - section.down);
  const int columns = 11;  // across the span, from the lower lobe to the upper
  const int rows = 7;      // from the root to the trailing edge
  auto rayLength = [&](float c) {
    const float edge =
        fin.fork >= 0.0f ? 1.0f - fin.fork * (1.0f - c * c) : 1.0f + fin.fork * c * c;
    const float lobe = c > 0.0f ? 1.0f + (fin.upperLobe - 1.0f) * c * 0.5f : 1.0f;
    return edge * lobe;
  };
  float longest = 0.0f;
  for (int c = 0; c < columns; ++c)
    longest = std::max(longest, rayLength(-1.0f + 2.0f * c / (columns - 1)));
  const Vec3 normal = fin.flat ? Vec3{0.0f, 1.0f, 0.0f} : Vec3{1.0f, 0.0f, 0.0f};
  auto point = [&](int c, int r) {
    const float span = -1.0f + 2.0f * c / (columns - 1);
    const float t = static_cast<float>(r) / (rows - 1);
    float half = rootHalf + (fin.span * length - rootHalf) * std::pow(t, 0.8f);
    if (span > 0.0f) half *= 1.0f + (fin.upperLobe - 1.0f) * t;
    const float z = zRoot - t * reach * rayLength(span) / longest;
    return fin.flat ? Vec3{span * half, 0.0f, z} : Vec3{0.0f, centre + span * half, z};
  };
  auto uv = [&](int c, int r) {
    return FinUv(FinCell::Caudal, static_cast<float>(c) / (columns - 1),
                 static_cast<float>(r) / (rows - 1));
  };
  AddSheets(mesh, columns, rows, normal, 0.006f * length, point, uv);
}

void AddPairedFin(MeshBuilder& mesh, const Body& body, const PairedFin& fin) {
  const float length = body.Length();
  const float droop = fin.droop * kPi / 180.0f;
  const float sweep = fin.sweep * kPi / 180.0f;
  const float rootEnd = fin.at + fin.rootLength * length / body.BodyLength();
  for (float side : {1.0f, -1.0f}) {
    const float alpha = AroundAngle(fin.around, side);
    const Vec3 front = body.Inside(fin.at, alpha, 0.9f);
    const Vec3 back = body.Inside(rootEnd, alpha, 0.9f);
    const Vec3 root = Unit(back - front);
    const Vec3 out = Unit({side * std::cos(droop) * std::cos(sweep),
                           -std::sin(droop) * std::cos(sweep), -std::sin(sweep)});
    const Vec3 normal = Unit(Cross(root, out));
    const int flap = mesh.AddFlap(front, root, fin.flap * side);
    const int columns = 5;
    const int rows = 5;
    auto point = [&](int c, int r) {
      const float b = static_cast<float>(c) / (columns - 1);
      const float a = static_cast<float>(r) / (rows - 1);
      // The leading rays are the longest; the outline rounds off toward the rear.
      const float reachHere = fin.length * length * (1.0f - 0.45f * std::pow(b, 1.5f)) *
                              std::sqrt(std::max(0.0f, 1.0f - 0.3f * b * a));
      return front + (back - front) * b + out * (a * reachHere) +
             kBackward * (a * reachHere * 0.25f * b);
    };
    auto uv = [&](int c, int r) {
      return FinUv(fin.cell, static_cast<float>(c) / (columns - 1),
                   static_cast<float>(r) / (rows - 1));
    };
    AddSheets(mesh, columns, rows, normal, 0.005f * length, point, uv, flap);
  }
}

void AddEyes(MeshBuilder& mesh, const Body& body, const EyePlacement& eye) {
  const float radius = eye.radius * body.Length();
  const int rings = 3;
  const int segments = 12;
  for (float side : {1.0f, -1.0f}) {
    const float alpha = AroundAngle(eye.around, side);
    const Vec3 axis = Unit(body.Outward(eye.at, alpha) + Vec3{0.0f, 0.0f, 0.3f});
    const Vec3 centre = body.Surface(eye.at, alpha) - axis * (0.4f * radius);
    const Vec3 forward = Unit(Vec3{0.0f, 0.0f, 1.0f} - axis * axis.z);
    const Vec3 up = Cross(forward, axis) * side;
    auto vertex = [&](float beta, float gamma) {
      const Vec3 p = centre + axis * (radius * std::cos(beta)) +
                     (forward * std::cos(gamma) + up * std::sin(gamma)) * (radius * std::sin(beta));
      const float a = 0.5f - 0.5f * std::sin(beta) * std::cos(gamma);
      const float b = 0.5f - 0.5f * std::sin(beta) * std::sin(gamma);
      return mesh.Add(p, CellUv(kEyeCell, a, b));
    };
    const uint16_t pole = vertex(0.0f, 0.0f);
    std::vector<uint16_t> grid;
    for (int k = 1; k <= rings; ++k)
      for (int g = 0; g < segments; ++g)
        grid.push_back(vertex(0.5f * kPi * k / rings, 2.0f * kPi * g / segments));
    auto at = [&](int k, int g) { return grid[k * segments + g % segments]; };
    auto outward = [&](uint16_t a) { return mesh.Position(a) - centre; };
    for (int g = 0; g < segments; ++g)
      mesh.Triangle(pole, at(0, g), at(0, g + 1), outward(at(0, g)));
    for (int k = 0; k + 1 < rings; ++k)
      for (int g = 0; g < segments; ++g)
        mesh.Quad(at(k, g), at(k, g + 1), at(k + 1, g + 1), at(k + 1, g), outward(at(k + 1, g)));
  }
}

// Where the vertex is at phase t (0..1) of the swimming cycle: the fins beat about their
// roots, then the whole fish bends with a wave travelling from head to tail.
Vec3 SwimPosition(const Vertex& vertex, const std::vector<Flap>& flaps, const SwimCycle& swim,
                  const Body& body, float t) {
  Vec3 p = vertex.rest;
  if (vertex.flap >= 0) {
    const Flap& flap = flaps[vertex.flap];
    p = RotateAbout(p, flap.origin, flap.axis, flap.amplitude * std::sin(2.0f * kPi * t));
  }
  const float length = body.Length();
  const float x = std::clamp((body.ZNose() - p.z) / length, 0.0f, 1.1f);
  const float phase = 2.0f * kPi * (swim.waves * x - t);
  const float envelope = swim.headShare + (1.0f - swim.headShare) * std::pow(x, swim.rise);
  const float rise =
      x > 1e-4f ? (1.0f - swim.headShare) * swim.rise * std::pow(x, swim.rise - 1.0f) : 0.0f;
  const float amplitude = swim.amplitude * length;
  const float sway = amplitude * envelope * std::sin(phase);
  const float slopeX =
      amplitude * (rise * std::sin(phase) + envelope * std::cos(phase) * 2.0f * kPi * swim.waves);
  // The wave's slope along z; points off the midline turn with it, so the body bends.
  const float slope = -slopeX / length;
  const float k = 1.0f / std::sqrt(1.0f + slope * slope);
  float& across = swim.vertical ? p.y : p.x;
  const float offset = across;
  across = sway + offset * k;
  p.z -= offset * slope * k;
  return p;
}

// Area-weighted vertex normals of the frame, as a smooth surface lights.
std::vector<writers::Float3> NormalsOf(const std::vector<writers::Float3>& positions,
                                       const std::vector<std::array<uint16_t, 3>>& triangles) {
  std::vector<Vec3> sums(positions.size());
  auto at = [&](uint16_t i) { return Vec3{positions[i][0], positions[i][1], positions[i][2]}; };
  for (const auto& t : triangles) {
    const Vec3 n = Cross(at(t[1]) - at(t[0]), at(t[2]) - at(t[0]));
    for (uint16_t corner : t) sums[corner] = sums[corner] + n;
  }
  std::vector<writers::Float3> normals;
  normals.reserve(sums.size());
  for (Vec3 n : sums) {
    Normalize(n);
    normals.push_back({n.x, n.y, n.z});
  }
  return normals;
}

}  // namespace

writers::MeshData BuildFishMesh(const FishDesign& design) {
  const Body body(design);
  MeshBuilder mesh;
  AddBody(mesh, body, design.body);
  AddCaudalFin(mesh, body, design.caudal);
  for (const MedianFin& fin : design.medianFins) AddMedianFin(mesh, body, fin);
  for (const PairedFin& fin : design.pairedFins) AddPairedFin(mesh, body, fin);
  AddEyes(mesh, body, design.eye);

  writers::MeshData data;
  for (const Vertex& v : mesh.Vertices()) data.texCoords.push_back(v.uv);
  for (const auto& t : mesh.Triangles()) data.triangles.push_back({t, t});
  for (int frame = 0; frame < design.swim.frames; ++frame) {
    const float t = static_cast<float>(frame) / design.swim.frames;
    writers::MeshFrame out;
    char name[16];
    std::snprintf(name, sizeof name, "swim%02d", frame);
    out.name = name;
    for (const Vertex& v : mesh.Vertices()) {
      const Vec3 p = SwimPosition(v, mesh.Flaps(), design.swim, body, t);
      out.positions.push_back({p.x, p.y, p.z});
    }
    out.normals = NormalsOf(out.positions, mesh.Triangles());
    for (size_t i = 0; i < out.normals.size(); ++i) {
      if (!mesh.Vertices()[i].sheet) continue;
      writers::Float3& n = out.normals[i];
      Vec3 leaning = Vec3{n[0], n[1], n[2]} + kUp * kSheetLift;
      Normalize(leaning);
      n = {leaning.x, leaning.y, leaning.z};
    }
    data.frames.push_back(std::move(out));
  }
  return data;
}

float BodyAspect(const FishDesign& design) {
  const Body body(design);
  const float s = design.body.billShare + design.body.thickestAt * (1.0f - design.body.billShare);
  float halfRound = 0.0f;
  Vec3 previous = body.Surface(s, 0.0f);
  for (int i = 1; i <= 32; ++i) {
    const Vec3 p = body.Surface(s, kPi * i / 32);
    const Vec3 step = p - previous;
    halfRound += std::sqrt(Dot(step, step));
    previous = p;
  }
  return halfRound / body.BodyLength();
}

}  // namespace datagen
