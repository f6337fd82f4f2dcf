// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// guppex-fuzz-seeds DATA_DIR OUT_DIR: the starting corpus of every fuzz target, one folder per
// target below OUT_DIR, from the generated data folder and from small files the writers make.
#include "DdsWriter.h"
#include "FileWriter.h"
#include "ModelWriter.h"
#include "PictureCorpus.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A tetrahedron whose texture coordinates are split at a seam (position 0 meets two of them),
// with frameCount frames that each grow it a little and turn its normals.
writers::MeshData Tetrahedron(int frameCount) {
  // Texture coordinate 4 exists for the seam alone: the faces at position 0 take coordinate 0,
  // except the second one, which takes 4.
  writers::MeshData mesh;
  mesh.texCoords = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}};
  // Each entry holds three position indices and then three texture coordinate indices, corner by
  // corner. In the second triangle position 0 pairs with coordinate 4, so a loader that needs one
  // index per vertex has to split that position in two.
  mesh.triangles = {{{0, 1, 2}, {0, 1, 2}},
                    {{0, 3, 1}, {4, 3, 1}},
                    {{1, 3, 2}, {1, 3, 2}},
                    {{2, 3, 0}, {2, 3, 0}}};
  // Four alternate corners of a cube around the origin, each at distance sqrt(3) from it.
  const writers::Float3 corners[4] = {{1, 1, 1}, {-1, -1, 1}, {-1, 1, -1}, {1, -1, -1}};
  for (int f = 0; f < frameCount; ++f) {
    writers::MeshFrame frame;
    frame.name = "swim" + std::to_string(f);
    // Frame 0 keeps the corners as they are; with five frames the last one has f = 4 and doubles
    // them.
    const float grow = 1.0f + 0.25f * static_cast<float>(f);
    for (const writers::Float3& c : corners) {
      frame.positions.push_back({c[0] * grow, c[1] * grow, c[2] * grow});
      // The length is that of the ungrown corner, so the normals come out with length 1 at any
      // growth.
      const float length = std::sqrt(3.0f);
      frame.normals.push_back({c[0] / length, c[1] / length, c[2] / length});
    }
    mesh.frames.push_back(frame);
  }
  return mesh;
}

// Builds squares of 2 x 2 pixels, row by row from y = 0. Pixel (0, 0) has cell sum 0 and becomes
// 40, 215, 128, 200; pixel (2, 0) has cell sum 1 and becomes 230, 25, 128, 200. Alpha stays at
// 200, so the formats with alpha blocks get something other than opaque.
writers::RgbaImage Checker(int width, int height) {
  writers::RgbaImage image{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t shade = ((x / 2 + y / 2) % 2) ? 230 : 40;
      image.pixels.insert(image.pixels.end(), {shade, uint8_t(255 - shade), 128, 200});
    }
  return image;
}

// A raw string, so the quotes and the backslash in the music path reach the file exactly as
// written here.
const char* const kSmallConfig = R"(<guppex>
  <config><resolution width="320" height="240"/><fullscreen>0</fullscreen></config>
  <levels>
    <level>
      <introTexture></introTexture>
      <player>guppy.xml</player>
      <fishes><fish>neon.xml</fish></fishes>
      <oceanHeight>200</oceanHeight>
      <maxFeed>1000</maxFeed>
      <scaleFactor>1</scaleFactor>
      <maxVisisbleFishes>4</maxVisisbleFishes>
      <foodRatio>0.5</foodRatio>
      <backgroundmusic>Audio\music1.ogg</backgroundmusic>
    </level>
  </levels>
</guppex>
)";

// Names the file that failed on standard error. Callers chain it behind ok &&, so after one
// failure no later file is tried and a single message appears.
bool Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
  if (writers::WriteBytes(path.string(), bytes)) return true;
  std::fprintf(stderr, "guppex-fuzz-seeds: cannot write %s\n", path.c_str());
  return false;
}

// Copies every file below folder whose extension is one of extensions into target.
bool CopyFiles(const fs::path& folder, const std::vector<std::string>& extensions,
               const fs::path& target) {
  // A folder that cannot be opened sets error and yields no entries, so the loop is skipped and
  // the final return reports the failure. A folder that opens but holds no match counts as
  // success.
  std::error_code error;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, error)) {
    for (const std::string& extension : extensions) {
      // The extension includes its dot and is compared with case: ".DDS" does not match ".dds".
      if (entry.path().extension() != extension) continue;
      // Only the file name is kept, so subfolders are flattened; of two files with one name the
      // later copy replaces the earlier. Overwriting also lets the tool run again into the same
      // folder.
      fs::copy_file(entry.path(), target / entry.path().filename(),
                    fs::copy_options::overwrite_existing, error);
      // Checked at once, because the next successful copy would clear error.
      if (error) return false;
    }
  }
  return !error;
}

// A settings file and a score table as the game writes them.
const char kSettings[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings version=\"1\">\n"
    "  <window fullscreen=\"no\" width=\"1024\" height=\"768\"/>\n"
    "  <sound music=\"80\" effects=\"60\" muted=\"no\"/>\n"
    "  <steering pitchInverted=\"yes\"/>\n  <player name=\"Zo\xC3\xAB\"/>\n"
    "  <renderOption key=\"F3\" state=\"enabled\"/>\n"
    "  <renderOption key=\"F12\" state=\"4\"/>\n</settings>\n";
// The second name is written with XML entities, so a reader must decode them to get its angle
// brackets, and a writer must encode them again.
const char kScores[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<scores version=\"1\">\n"
    "  <game score=\"41250\" level=\"5\" cleared=\"yes\" date=\"2024-05-01T18:04:09Z\" "
    "name=\"Ann Lee\"/>\n"
    "  <game score=\"900\" level=\"1\" cleared=\"no\" date=\"2024-05-02T08:00:00Z\" "
    "name=\"&lt;b&gt;\"/>\n</scores>\n";

}  // namespace

// Exits with 2 for a wrong argument count, 1 when some file could not be copied or written and 0
// when the corpus is complete.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DATA_DIR OUT_DIR\n", argv[0]);
    return 2;
  }
  const fs::path data = argv[1], out = argv[2];
  // The folders come first because neither copy_file nor the path joining below creates one.
  // Folders that already exist are accepted.
  for (const char* target :
       {"gpxf", "md2", "detail_file", "dds_layout", "dds_upload", "game_config", "fish_kind",
        "scenery", "picture", "kept_files", "import", "skin"})
    fs::create_directories(out / target);

  // The chain stops at the first failed copy. DDS files go into two folders, since layout and
  // upload are separate targets, and the last call searches the whole data folder for pictures,
  // not one subfolder.
  bool ok = CopyFiles(data / "Models", {".gpx"}, out / "gpxf") &&
            CopyFiles(data / "Models", {".md2"}, out / "md2") &&
            CopyFiles(data / "Models", {".lod"}, out / "detail_file") &&
            CopyFiles(data / "Models", {".dds"}, out / "dds_layout") &&
            CopyFiles(data / "Models", {".dds"}, out / "dds_upload") &&
            CopyFiles(data / "Models", {".xml"}, out / "fish_kind") &&
            CopyFiles(data / "Scenery", {".xml"}, out / "scenery") &&
            CopyFiles(data, {".tif", ".png"}, out / "picture");
  for (const writers::CorpusPicture& picture : writers::PictureCorpus())
    ok = ok && Write(out / "picture" / picture.name, picture.bytes);
  std::error_code error;
  // This copy runs even when ok is already false; its result is folded in just below.
  fs::copy_file(data / "game.config", out / "game_config" / "game.config",
                fs::copy_options::overwrite_existing, error);
  ok = ok && !error;

  // One frame gives a still model, two and five give animations. Both formats share the stem, as
  // in tetrahedron2.gpx and tetrahedron2.md2.
  for (int frames : {1, 2, 5}) {
    const writers::MeshData mesh = Tetrahedron(frames);
    const std::string name = "tetrahedron" + std::to_string(frames);
    ok = ok && Write(out / "gpxf" / (name + ".gpx"), writers::EncodeGpxf(mesh)) &&
         Write(out / "md2" / (name + ".md2"), writers::EncodeMd2(mesh, 64, 64));
  }
  const struct {
    const char* name;
    writers::DdsFormat format;
  } formats[] = {{"dxt1", writers::DdsFormat::Dxt1},
                 {"dxt3", writers::DdsFormat::Dxt3},
                 {"dxt5", writers::DdsFormat::Dxt5}};
  for (const auto& format : formats) {
    const std::string name = format.name;
    // File 0 holds a full chain (16 x 8 down to 1 x 1, five levels), file 1 a single 8 x 8 level,
    // and file 2 sides that are not multiples of four with a mip count of 0.
    const std::vector<std::vector<uint8_t>> files = {
        writers::EncodeDdsWithMips(Checker(16, 8), format.format),
        writers::EncodeDds({Checker(8, 8)}, format.format),
        writers::EncodeDds({Checker(6, 5)}, format.format, 0),
    };
    for (size_t i = 0; i < files.size(); ++i)
      for (const char* target : {"dds_layout", "dds_upload"})
        ok = ok && Write(out / target / (name + "_" + std::to_string(i) + ".dds"), files[i]);
  }
  ok = ok && Write(out / "game_config" / "small.config",
                   std::vector<uint8_t>(kSmallConfig, kSmallConfig + std::char_traits<char>::length(kSmallConfig)));
  // Measures up to the terminating zero, which is left out of the file.
  const auto text = [](const char* t) {
    return std::vector<uint8_t>(t, t + std::char_traits<char>::length(t));
  };
  ok = ok && Write(out / "kept_files" / "settings.xml", text(kSettings)) &&
       Write(out / "kept_files" / "scores.xml", text(kScores));
  // The skin tool's first byte: 0 a colour skin, 0x11 a detail texture scaled to powers of two,
  // 0x22 a normal map from a height.
  for (const writers::CorpusPicture& picture : writers::PictureCorpus()) {
    // The skin target takes the kind from the byte modulo 3 and the switches from bits 0x10 and
    // 0x20: 0x11 is 17, kind 2 with resize; 0x22 is 34, kind 1 with the height switch. File names
    // carry the decimal value, such as "17_".
    for (const uint8_t options : {0x00, 0x11, 0x22}) {
      std::vector<uint8_t> bytes = picture.bytes;
      // The picture is copied first so the option byte can go in front, where the target expects
      // it.
      bytes.insert(bytes.begin(), options);
      ok = ok && Write(out / "skin" / (std::to_string(options) + "_" + picture.name), bytes);
    }
  }
  // The import target reads a scene's description a byte at a time: a few runs of bytes that
  // make scenes of several meshes, nodes and animations.
  for (int seed = 0; seed < 8; ++seed) {
    std::vector<uint8_t> bytes(512);
    // A fixed start per seed makes the eight files differ from each other yet come out the same on
    // every run.
    uint32_t state = 2166136261u + seed;
    for (uint8_t& byte : bytes) {
      state = state * 1664525u + 1013904223u;
      // The arithmetic wraps at 2^32, where the low bits repeat after short cycles (the lowest
      // byte after at most 256 steps), so the top byte is taken.
      byte = static_cast<uint8_t>(state >> 24);
    }
    ok = ok && Write(out / "import" / ("scene" + std::to_string(seed)), bytes);
  }
  return ok ? 0 : 1;
}
