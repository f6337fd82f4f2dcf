// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "ModelInspection.h"

#include "assets/MD2Model.h"
#include "assets/ModelCache.h"

#include <cstdio>
#include <cstring>
#include <ostream>
#include <vector>

namespace inspect {
namespace {

// The normal and position of every drawn vertex of one frame, extra vertices included.
std::vector<float> DrawnVertices(const Model& model, int frame) {
  // Sized for base and extra vertices together, but the copy below fills only the base part.
  // AppendExtraVertices is handed this buffer and no frame number, so the frame's base vertices
  // must be in place before it runs.
  std::vector<float> drawn(static_cast<size_t>(model.DrawnVertexCount()) * FloatsPerVertex);
  std::memcpy(drawn.data(), model.frames[frame].vertices.get(),
              static_cast<size_t>(model.vertexCount) * FloatsPerVertex * sizeof(float));
  model.AppendExtraVertices(drawn.data());
  return drawn;
}

// Marked inline, so a text report shows the box on its frame's line, as in "frame 0: min (0, 0,
// 0), max (1, 2, 3)".
Value BoxValue(const BoundingBox& box) {
  const float minimum[3] = {box.minX, box.minY, box.minZ};
  const float maximum[3] = {box.maxX, box.maxY, box.maxZ};
  Value value = Value::Object(true);
  value.Add("min", Value::Reals(minimum, 3));
  value.Add("max", Value::Reals(maximum, 3));
  return value;
}

// Nine significant digits give every float back exactly.
std::string ObjNumbers(const float* numbers, int count) {
  std::string text;
  // The leading space in the format parts each number from the keyword or number before it. The
  // longest float in this form, such as -1.17549435e-38, leaves plenty of room.
  char number[32];
  for (int i = 0; i < count; ++i) {
    std::snprintf(number, sizeof number, " %.9g", numbers[i]);
    text += number;
  }
  return text;
}

}  // namespace

ModelLoad LoadModelAsTheGameDoes(const std::string& path) {
  ModelLoad load;
  ModelRefusal refusal;
  // A null model is the only sign of refusal; the reason in refusal is read just in that case.
  load.model = GetGpxOrMD2Model(path, &refusal);
  if (load.model)
    load.loader = LoaderName(*load.model);
  else
    load.refusal = "not a GPXF or MD2 model: " + refusal.reason;
  return load;
}

std::string LoaderName(const Model& model) {
  // The cast gives null for a model of another class, and that is reported as GPXF.
  return dynamic_cast<const MD2Model*>(&model) ? "MD2" : "GPXF";
}

Value DescribeModel(const Model& model) {
  Value value = Value::Object();
  value.Add("loader", Value::Text(LoaderName(model)));
  value.Add("baseVertices", Value::Integer(model.vertexCount));
  value.Add("extraVertices", Value::Integer(model.extraVertexCount));
  value.Add("drawnVertices", Value::Integer(model.DrawnVertexCount()));
  value.Add("triangles", Value::Integer(model.triangleCount));
  value.Add("frameCount", Value::Integer(model.frameCount));
  // The label numbers the boxes in the text report as "frame 0", "frame 1" and so on; JSON gets a
  // plain array.
  Value boxes = Value::List("frame");
  for (int frame = 0; frame < model.frameCount; ++frame)
    boxes.Push(BoxValue(model.frames[frame].box));
  value.Add("frameBoxes", std::move(boxes));
  return value;
}

Value DescribeVertices(const Model& model, int frame) {
  const std::vector<float> drawn = DrawnVertices(model, frame);
  Value list = Value::List("vertex");
  for (int vertex = 0; vertex < model.DrawnVertexCount(); ++vertex) {
    // Each vertex holds its normal in floats 0 to 2 and its position in floats 3 to 5.
    const float* normalAndPosition = drawn.data() + vertex * FloatsPerVertex;
    Value entry = Value::Object(true);
    // Extra vertices follow the base ones, so their sources are counted from vertexCount: with 100
    // base vertices, vertex 102 takes extraVertexSources[2]. A base vertex copies nothing and gets
    // a null value, shown as "none" in text.
    if (vertex < model.vertexCount)
      entry.Add("copies", Value());
    else
      entry.Add("copies", Value::Integer(model.extraVertexSources[vertex - model.vertexCount]));
    entry.Add("normal", Value::Reals(normalAndPosition, 3));
    entry.Add("position", Value::Reals(normalAndPosition + 3, 3));
    // Texture coordinates belong to the model, not the frame: two floats for each drawn vertex,
    // extra ones included.
    entry.Add("uv", Value::Reals(model.texCoords.get() + 2 * vertex, 2));
    list.Push(std::move(entry));
  }
  Value value = Value::Object();
  value.Add("frame", Value::Integer(frame));
  value.Add("list", std::move(list));
  return value;
}

void WriteObj(const Model& model, int frame, const std::string& name, std::ostream& out) {
  const std::vector<float> drawn = DrawnVertices(model, frame);
  const int count = model.DrawnVertexCount();
  out << "# " << name << ": frame " << frame << " of " << model.frameCount << ", "
      << LoaderName(model) << " model, " << count << " drawn vertices, " << model.triangleCount
      << " triangles\n"
      << "# texture coordinates as the game uses them: v = 0 is the first row of the skin file\n";
  // Positions, texture coordinates and normals are written in the same vertex order, so one number
  // finds all three in the face lines. Skipping or merging entries in just one of these loops
  // would break that.
  for (int vertex = 0; vertex < count; ++vertex)
    out << "v" << ObjNumbers(drawn.data() + vertex * FloatsPerVertex + 3, 3) << "\n";
  for (int vertex = 0; vertex < count; ++vertex)
    out << "vt" << ObjNumbers(model.texCoords.get() + 2 * vertex, 2) << "\n";
  for (int vertex = 0; vertex < count; ++vertex)
    out << "vn" << ObjNumbers(drawn.data() + vertex * FloatsPerVertex, 3) << "\n";
  for (int triangle = 0; triangle < model.triangleCount; ++triangle) {
    out << "f";
    for (int corner = 0; corner < 3; ++corner) {
      // OBJ counts from 1 while the model counts from 0, so index 0 becomes "1/1/1".
      const int index = model.indices[3 * triangle + corner] + 1;
      out << " " << index << "/" << index << "/" << index;
    }
    out << "\n";
  }
}

}  // namespace inspect
