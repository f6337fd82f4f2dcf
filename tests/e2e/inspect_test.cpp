// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// guppex-inspect run as a program on files written by the tests: what it reports for files the
// game takes, the one line and exit code 1 for every file the game refuses, exit code 2 for a
// wrong command line.
#include "support/Json.h"
#include "support/Process.h"
#include "support/ModelFixtures.h"
#include "support/TempDir.h"
#include "support/TextureFixtures.h"

#include "DdsWriter.h"
#include "FileWriter.h"
#include "ModelWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <utility>

namespace {

using testsupport::Json;
using testsupport::PutU16;
using testsupport::PutU32;
using testsupport::TempDir;

// Inspect changes into the data folder before it starts this program, so a relative path here
// would be looked up below that folder.
const char* const kInspector = GUPPEX_BINARY_DIR "/tools/inspect/guppex-inspect";

// Wraps text in single quotes for the shell. Inside them nothing is special but the quote itself,
// so each one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The file's bytes unchanged, with no newline translation. A file that cannot be opened gives an
// empty string, the same as an empty file.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Reads a little-endian 32-bit value, the byte order of the headers patched below. The bytes are
// widened before the shift so that a high top byte does not land in a signed int's sign bit. The
// caller must make sure that offset + 3 is still inside bytes.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t offset) {
  return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 |
         uint32_t(bytes[offset + 2]) << 16 | uint32_t(bytes[offset + 3]) << 24;
}

// The first size bytes of a file, as if it had been truncated. The vector is taken by value, so
// the caller's valid file stays whole for the next case. A size beyond the end would pad with
// zeros instead of cutting.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

// What one run of the inspector left behind. The two streams are kept apart because the tests
// expect reports and refusals on standard output and the usage text on standard error.
struct Outcome {
  int code = -1;  // the exit code; -1 when the program did not end normally
  std::string out;
  std::string err;

  // Counts newline characters, so text after the last newline does not count as a line. A refusal
  // must end its line to be counted as one.
  int LineCount() const {
    int lines = 0;
    for (char c : out) lines += c == '\n';
    return lines;
  }
};

// A square whose second triangle pairs position 0 with a fifth texture coordinate, so it has
// one extra vertex, and whose frames grow by a tenth each.
writers::MeshData Square(int frames) { return testsupport::AnimatedSquareMesh(frames, true); }

// Gives each test its own data folder with two good models and a good texture. Tests add files
// with Write, then run the program through Inspect, or through InspectJson or ExpectRefused, which
// both build on it.
class InspectTest : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running. The GPXF square gets three frames,
  // scaled 1, 1.1 and 1.2, and the MD2 square two, so the tests can tell the models apart by their
  // frame counts.
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "these tests need an X display";
    Write("Models/square.gpx", writers::EncodeGpxf(Square(3)));
    Write("Models/square.md2", writers::EncodeMd2(Square(2), 64, 64));
    Write("Models/skin.dds", SkinDds());
  }

  // A DXT1 texture with its whole mip chain, nine levels from 256 x 256 down to 1 x 1. With the
  // 128-byte header and 43704 bytes of blocks the file is 43832 bytes long, which the cuts in the
  // malformed DDS test count on.
  static std::vector<uint8_t> SkinDds() {
    return writers::EncodeDdsWithMips(testsupport::PatternImage(256, 256),
                                      writers::DdsFormat::Dxt1);
  }

  // Writes bytes to a path relative to the data folder. The assertion needs a void function and
  // leaves just this one when it fails; the calling test carries on with the failure recorded.
  void Write(const std::string& relative, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(writers::WriteBytes((data.path() / relative).string(), bytes));
  }

  // Runs the inspector in the data folder; where no OpenGL context can be had when openGl is
  // false (SDL falls back to an off-screen EGL context without a display, so the video driver
  // that has no OpenGL stands for such a machine).
  Outcome Inspect(const std::vector<std::string>& arguments, bool openGl = true) {
    // The captured streams go to a folder of their own, so they never lie among the files being
    // inspected.
    const std::filesystem::path out = output.path() / "out", err = output.path() / "err";
    // The shell enters the data folder first, so tests can name files as the game does, such as
    // Models/square.gpx, and compare the reported name exactly. If cd fails, the inspector is not
    // started.
    std::string command = "cd " + Quote(data.path().string()) + " && " +
                          (openGl ? "" : "env -u DISPLAY SDL_VIDEODRIVER=dummy ") + Quote(kInspector);
    // Quoting each argument by itself keeps spaces and backslashes in it from being interpreted by
    // the shell.
    for (const std::string& argument : arguments) command += " " + Quote(argument);
    command += " >" + Quote(out.string()) + " 2>" + Quote(err.string());
    const int status = testsupport::CommandExitCode(command);
    Outcome outcome;
    // The shell reports a program that died of a signal as 128 + the signal.
    if (status >= 0 && status < 128) outcome.code = status;
    // Both files are read whatever the exit code, so a failed expectation can print what the
    // program said before it ended.
    outcome.out = ReadText(out);
    outcome.err = ReadText(err);
    return outcome;
  }

  // Runs the inspector with --json placed before the other arguments and returns the parsed
  // report, for accepted and refused files alike. It returns a value, so it can use only the
  // non-fatal EXPECT checks: output that is not JSON is recorded as a failure and gives a default
  // Json.
  Json InspectJson(const std::vector<std::string>& arguments) {
    std::vector<std::string> withJson = arguments;
    withJson.insert(withJson.begin(), "--json");
    const Outcome outcome = Inspect(withJson);
    EXPECT_EQ(outcome.LineCount(), 1) << outcome.out;
    std::optional<Json> json = testsupport::ParseJson(outcome.out);
    EXPECT_TRUE(json.has_value()) << "not JSON: " << outcome.out;
    const Json report = json.value_or(Json{});
    // The exit code must agree with the report: 0 with accepted true, 1 with accepted false. A
    // crash (-1) or a usage error (2) fails either way.
    EXPECT_EQ(outcome.code, report["accepted"].flag ? 0 : 1) << outcome.err;
    return report;
  }

  // Asserts that the file is refused with one line naming the reason.
  void ExpectRefused(const std::string& name, const std::vector<uint8_t>& bytes,
                     const std::string& reason) {
    // The malformed-file tests call this many times in a row; the trace says which file a failure
    // belongs to.
    SCOPED_TRACE(name);
    Write(name, bytes);
    const Outcome outcome = Inspect({name});
    EXPECT_EQ(outcome.code, 1) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.LineCount(), 1) << outcome.out;
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the line begins with the file's name as given on the command line.
    EXPECT_EQ(outcome.out.rfind(name + ": ", 0), 0u) << outcome.out;
    EXPECT_NE(outcome.out.find(reason), std::string::npos) << outcome.out;
  }

  // The folder the inspector runs in; paths passed to Write and Inspect are relative to it.
  TempDir data;
  TempDir output;
};

// Four positions and one extra vertex give the five drawn ones. Frame 2 is scaled by 1.2, hence
// its box from -1.2 to 1.2. The newline at the end of each expected line matters: without it
// "triangles: 2" would also match 20.
TEST_F(InspectTest, GpxfModelGivesItsLoaderCountsAndFrameBoxes) {
  const Outcome outcome = Inspect({"Models/square.gpx"});
  EXPECT_EQ(outcome.code, 0) << outcome.err;
  for (const char* line :
       {"kind: model\n", "accepted: yes\n", "loader: GPXF\n", "base vertices: 4\n",
        "extra vertices: 1\n", "drawn vertices: 5\n", "triangles: 2\n", "frame count: 3\n",
        "  frame 0: min (-1, -1, 0), max (1, 1, 0)\n",
        "  frame 2: min (-1.2, -1.2, 0), max (1.2, 1.2, 0)\n"})
    EXPECT_NE(outcome.out.find(line), std::string::npos) << line << "in\n" << outcome.out;
}

// The second file holds MD2 bytes under a .gpx name, so the loader has to be chosen by the content
// and not by the extension.
TEST_F(InspectTest, Md2ModelGivesItsLoaderAndCountsWhateverItsName) {
  Write("Models/md2-named.gpx", writers::EncodeMd2(Square(2), 64, 64));
  for (const char* name : {"Models/square.md2", "Models/md2-named.gpx"}) {
    SCOPED_TRACE(name);
    const Json json = InspectJson({name});
    EXPECT_EQ(json["loader"].string, "MD2");
    EXPECT_EQ(json["baseVertices"].number, 4);
    EXPECT_EQ(json["extraVertices"].number, 1);
    EXPECT_EQ(json["triangles"].number, 2);
    EXPECT_EQ(json["frameCount"].number, 2);
    // Fatal, because the next lines index into the list.
    ASSERT_EQ(json["frameBoxes"].items.size(), 2u);
    // MD2 is z-up; the game's y is its z, so the square still spans x and y.
    const Json& box = json["frameBoxes"][1];
    // An MD2 file stores a coordinate as one byte times the frame's scale. Spread over 255 steps,
    // a span of 2.2 moves by about 0.0086 at a time, so the tolerance is wider than for GPXF
    // positions.
    EXPECT_NEAR(box["min"][0].number, -1.1, 0.01);
    EXPECT_NEAR(box["max"][1].number, 1.1, 0.01);
    EXPECT_NEAR(box["max"][2].number, 0.0, 0.01);
  }
}

TEST_F(InspectTest, JsonReportParsesAndMatchesTheText) {
  const Json json = InspectJson({"Models/square.gpx"});
  EXPECT_EQ(json["file"].string, "Models/square.gpx");
  EXPECT_EQ(json["kind"].string, "model");
  EXPECT_TRUE(json["accepted"].flag);
  EXPECT_EQ(json["loader"].string, "GPXF");
  EXPECT_EQ(json["drawnVertices"].number, 5);
  ASSERT_EQ(json["frameBoxes"].items.size(), 3u);
  // The report's number is parsed as a double. Narrowing it to float compares it in the precision
  // the model's coordinates have, where 1.2 is not exact.
  EXPECT_FLOAT_EQ(float(json["frameBoxes"][2]["max"][0].number), 1.2f);
}

// The square's second triangle needs position 0 with another texture coordinate, so vertex 4
// repeats vertex 0 in all but its uv: (0.25, 0.75), where the base has u 0.
TEST_F(InspectTest, VerticesListsAFramesDrawnVerticesWithTheExtraOneCopyingItsBase) {
  const Json json = InspectJson({"--vertices", "1", "Models/square.gpx"});
  const Json& vertices = json["vertices"];
  EXPECT_EQ(vertices["frame"].number, 1);
  ASSERT_EQ(vertices["list"].items.size(), 5u);
  const Json& base = vertices["list"][0];
  const Json& extra = vertices["list"][4];
  // The type is checked and not the number, because 0 is a real vertex number: it is the very one
  // the extra vertex copies.
  EXPECT_EQ(base["copies"].type, Json::Type::Null);
  EXPECT_EQ(extra["copies"].number, 0);
  for (int axis = 0; axis < 3; ++axis) {
    // Compared exactly, without a tolerance: the extra vertex must carry the same values as its
    // base, not ones worked out again.
    EXPECT_EQ(extra["position"][axis].number, base["position"][axis].number);
    EXPECT_EQ(extra["normal"][axis].number, base["normal"][axis].number);
  }
  // Frame 1 is 1.1 times the unit square; the normals lean 10 degrees about y.
  EXPECT_NEAR(base["position"][0].number, -1.1, 1e-4);
  // The sine of 10 degrees is 0.17365.
  EXPECT_NEAR(base["normal"][0].number, 0.17365, 1e-3);
  EXPECT_NEAR(base["uv"][0].number, 0.0, 1e-6);
  EXPECT_NEAR(extra["uv"][0].number, 0.25, 1e-4);
  EXPECT_NEAR(extra["uv"][1].number, 0.75, 1e-4);

  const Outcome text = Inspect({"--vertices", "1", "Models/square.gpx"});
  EXPECT_NE(text.out.find("  vertex 4: copies 0, normal ("), std::string::npos) << text.out;
}

TEST_F(InspectTest, ObjWritesTheFrameWithOneBasedIndicesInTheDrawnCornerOrder) {
  const Outcome outcome = Inspect({"--obj", "--frame", "2", "Models/square.gpx"});
  EXPECT_EQ(outcome.code, 0) << outcome.err;
  std::istringstream lines(outcome.out);
  std::string line;
  std::vector<std::string> positions, faces;
  int texCoords = 0, normals = 0;
  while (std::getline(lines, line)) {
    // The space after each keyword is part of the match; without it "v" would also count the vt
    // and vn lines as positions.
    if (line.rfind("v ", 0) == 0) positions.push_back(line);
    if (line.rfind("vt ", 0) == 0) ++texCoords;
    if (line.rfind("vn ", 0) == 0) ++normals;
    if (line.rfind("f ", 0) == 0) faces.push_back(line);
    // Whatever the inspector adds besides vertices and faces has to be an OBJ comment or an empty
    // line, or a program reading the output would stumble over it.
    EXPECT_TRUE(line.empty() || line[0] == '#' || line[0] == 'v' || line[0] == 'f') << line;
  }
  // Fatal, because positions[2] is read below. The fifth position is the extra vertex, written out
  // in full so that one number can serve as position, uv and normal index in the faces.
  ASSERT_EQ(positions.size(), 5u);
  EXPECT_EQ(texCoords, 5);
  EXPECT_EQ(normals, 5);
  // Skips the "v " to leave three numbers. The square's third corner is (1, 1), which frame 2
  // scales to (1.2, 1.2).
  std::istringstream third(positions[2].substr(2));
  float x = 0, y = 0, z = 0;
  third >> x >> y >> z;
  EXPECT_NEAR(x, 1.2f, 1e-4);
  EXPECT_NEAR(y, 1.2f, 1e-4);
  // The second triangle's first corner is the extra vertex, the fifth.
  EXPECT_EQ(faces, (std::vector<std::string>{"f 1/1/1 2/2/2 3/3/3", "f 5/5/5 3/3/3 4/4/4"}));
}

TEST_F(InspectTest, Md2ObjKeepsTheReversedCornerOrderTheGameDraws) {
  const Outcome outcome = Inspect({"--obj", "Models/square.md2"});
  EXPECT_EQ(outcome.code, 0) << outcome.err;
  // The newline before the f makes this match a face line and not an f inside a comment.
  EXPECT_NE(outcome.out.find("\nf "), std::string::npos) << outcome.out;
  // Written counter-clockwise from +z, the faces still face +z: every normal points that way.
  std::istringstream lines(outcome.out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("vn ", 0) != 0) continue;
    float x = 0, y = 0, z = 0;
    std::istringstream(line.substr(3)) >> x >> y >> z;
    // The normals lean 10 degrees, which leaves z at about 0.985. MD2 picks normals from a fixed
    // table of directions, so the limit allows up to about 26 degrees from +z; a flipped normal
    // would be negative.
    EXPECT_GT(z, 0.9f) << line;
  }
}

TEST_F(InspectTest, DdsGivesSizeFormatAndEveryLevelWithItsBytes) {
  const Outcome outcome = Inspect({"Models/skin.dds"});
  EXPECT_EQ(outcome.code, 0) << outcome.out << outcome.err;
  // DXT1 takes 8 bytes for each 4 x 4 block, so level 0 is 64 x 64 x 8 = 32768 bytes. Offsets
  // count from the end of the header: levels 0 to 4 add up to 32768 + 8192 + 2048 + 512 + 128 =
  // 43648, where level 5 starts. The levels of 4 x 4 and smaller still fill one whole block.
  const char* lines[] = {
      "format: DXT1\n", "width: 256\n", "height: 256\n", "mip count field: 9\n",
      "  level 0: width 256, height 256, bytes 32768, offset 0\n",
      "  level 1: width 128, height 128, bytes 8192, offset 32768\n",
      "  level 5: width 8, height 8, bytes 32, offset 43648\n",
      "  level 8: width 1, height 1, bytes 8, offset 43696\n", "image bytes: 43704\n",
      "unused bytes: 0\n", "texture check: loaded by the game's DDS loader\n"};
  for (const char* line : lines)
    EXPECT_NE(outcome.out.find(line), std::string::npos) << line << "in\n" << outcome.out;

  const Json json = InspectJson({"Models/skin.dds"});
  EXPECT_EQ(json["kind"].string, "dds");
  ASSERT_EQ(json["levels"].items.size(), 9u);
  // Level 7 is 2 x 2 pixels, less than a block, and still takes the 8 bytes of one.
  EXPECT_EQ(json["levels"][7]["bytes"].number, 8);
}

TEST_F(InspectTest, DdsWithOneLevelLeavesTheRestToTheDriver) {
  Write("Models/top.dds", writers::EncodeDds({testsupport::PatternImage(64, 32)},
                                             writers::DdsFormat::Dxt5, 0));
  const Json json = InspectJson({"Models/top.dds"});
  EXPECT_EQ(json["format"].string, "DXT5");
  EXPECT_TRUE(json["driverBuildsMipmaps"].flag);
  ASSERT_EQ(json["levels"].items.size(), 1u);
  // 64 x 32 pixels are 16 x 8 blocks, and a DXT5 block has 16 bytes: 2048 in all.
  EXPECT_EQ(json["levels"][0]["bytes"].number, 16 * 8 * 16);
}

// The expected width, height and bytes per pixel follow the numbers passed to WritePicture: 4, 2
// and then 3, 2 or 4 channels. The two-channel picture decodes but is refused, because the game
// has no use for grey with alpha.
TEST_F(InspectTest, PictureGivesWhatTheDecoderMakesOfItAndWhetherTheGameTakesIt) {
  const std::string rgb = (data.path() / "rgb.png").string();
  const std::string greyAlpha = (data.path() / "grey-alpha.png").string();
  ASSERT_TRUE(testsupport::WritePicture(rgb, 4, 2, 3));
  ASSERT_TRUE(testsupport::WritePicture(greyAlpha, 4, 2, 2));

  const Json json = InspectJson({"rgb.png"});
  EXPECT_EQ(json["kind"].string, "picture");
  EXPECT_TRUE(json["accepted"].flag);
  EXPECT_EQ(json["format"].string, "PNG");
  EXPECT_EQ(json["rowOrder"].string, "top row first");
  EXPECT_EQ(json["width"].number, 4);
  EXPECT_EQ(json["height"].number, 2);
  EXPECT_EQ(json["bytesPerPixel"].number, 3);
  EXPECT_EQ(json["openglFormat"].string, "GL_RGB");
  EXPECT_EQ(json["textureCheck"].string, "loaded by the game's image loader");

  const Outcome refused = Inspect({"grey-alpha.png"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.out,
            "grey-alpha.png: picture refused: 2 bytes per pixel (grey with alpha); the game takes "
            "1 (grey), 3 (RGB) or 4 (RGBA)\n");

  // The TIFF differs from the PNG in its row order as well: its rows are reported bottom first.
  const std::string rgba = (data.path() / "rgba.tif").string();
  ASSERT_TRUE(testsupport::WritePicture(rgba, 4, 2, 4));
  const Json tiff = InspectJson({"rgba.tif"});
  EXPECT_EQ(tiff["format"].string, "TIFF");
  EXPECT_EQ(tiff["rowOrder"].string, "bottom row first");
  EXPECT_EQ(tiff["openglFormat"].string, "GL_RGBA");

  // The bytes begin with the signature of a PSD file although the name ends in .png, so the
  // refusal must name the format found in the content.
  Write("art.png", {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0});
  const Outcome psd = Inspect({"art.png"});
  EXPECT_EQ(psd.code, 1);
  EXPECT_EQ(psd.out,
            "art.png: not a picture the game reads: picture format PSD is not read; use PNG or "
            "TIFF\n");
}

// Adds an XML fish file that names the base fixture's model and texture. The scenery tests use
// this fixture too, for the same model and skin.
class InspectFishTest : public InspectTest {
 protected:
  void SetUp() override {
    InspectTest::SetUp();
    // missing.dds is never written, so the first skin's detail texture cannot load. The fish kind
    // must be accepted all the same.
    WriteFish("fish.xml", "square.gpx", "skin.dds", "missing.dds");
  }

  // The fish file name in Models with these files; omit names an element to leave out, and
  // changed one whose text to change.
  void WriteFish(const std::string& name, const std::string& model, const std::string& skin,
                 const std::string& detail, const std::string& omit = "",
                 const std::pair<std::string, std::string>& changed = {}) {
    std::string xml = "<kind>\n";
    // The elements that omit and changed can reach. The skins are appended after the loop, so
    // neither affects them.
    const std::pair<const char*, std::string> values[] = {
        {"file", model},         {"size", "1.5"},  {"standardScaleFactor", "2"},
        {"playerScaleFactor", "0.5"}, {"randomScaleRange", "0.25"}, {"fps", "12"},
        {"speed", "40"}};
    for (const auto& [element, text] : values) {
      if (omit == element) continue;
      // By default changed holds two empty strings, and no element has an empty name, so the text
      // from the table is used.
      const std::string& written = changed.first == element ? changed.second : text;
      xml += std::string("<") + element + ">" + written + "</" + element + ">\n";
    }
    // Just the first skin uses detail; the second names skin for all three textures. A file with a
    // bad detail texture thus still has one skin that loads completely.
    xml += "<skins><skin><standardtexture>" + skin + "</standardtexture><detailtexture>" +
           detail + "</detailtexture><normalmap>" + skin + "</normalmap></skin>\n";
    xml += "<skin><standardtexture>" + skin + "</standardtexture><detailtexture>" + skin +
           "</detailtexture><normalmap>" + skin + "</normalmap></skin></skins>\n</kind>\n";
    data.Write("Models/" + name, xml);
  }
};

TEST_F(InspectFishTest, FishFileGivesTheKindsValuesModelAndSkins) {
  const Json json = InspectJson({"Models/fish.xml"});
  EXPECT_EQ(json["kind"].string, "fishKind");
  EXPECT_TRUE(json["accepted"].flag);
  EXPECT_EQ(json["size"].number, 1.5);
  EXPECT_EQ(json["standardScaleFactor"].number, 2);
  EXPECT_EQ(json["fps"].number, 12);
  EXPECT_EQ(json["speed"].number, 40);
  const Json& model = json["model"];
  // The fish file names a bare square.gpx. The report gives the path the game builds from it, with
  // a backslash, and then the path that is really opened on this system.
  EXPECT_EQ(model["path"].string, "Models\\square.gpx");
  EXPECT_EQ(model["opens"].string, "Models/square.gpx");
  EXPECT_EQ(model["loader"].string, "GPXF");
  EXPECT_EQ(model["frameCount"].number, 3);
  EXPECT_EQ(json["skinCount"].number, 2);
  const Json& first = json["skins"][0];
  EXPECT_EQ(first["standardtexture"]["path"].string, "Models\\skin.dds");
  EXPECT_TRUE(first["standardtexture"]["loaded"].flag);
  // A texture that does not load is reported with its reason inside the skin, without refusing the
  // fish kind or adding a warning.
  EXPECT_FALSE(first["detailtexture"]["loaded"].flag);
  EXPECT_EQ(first["detailtexture"]["reason"].string, "file not found");
  EXPECT_TRUE(json["skins"][1]["detailtexture"]["loaded"].flag);
  EXPECT_FALSE(json.Has("warning"));
}

TEST_F(InspectFishTest, FishFileReadsItsNamesFromTheFolderAboveModelsWhereverItIsRunFrom) {
  const Outcome outcome = Inspect({(data.path() / "Models/fish.xml").string(), "--data",
                                   data.path().string()});
  EXPECT_EQ(outcome.code, 0) << outcome.out;
  // No --data here: the folder has to be worked out from the fish file's own path, as the one
  // above Models.
  const Outcome fromElsewhere = Inspect({"--json", (data.path() / "Models/fish.xml").string()});
  EXPECT_EQ(fromElsewhere.code, 0) << fromElsewhere.out;
  // Searches the raw output, so it also relies on the JSON having no space after the colon.
  EXPECT_NE(fromElsewhere.out.find("\"loader\":\"GPXF\""), std::string::npos);
}

TEST_F(InspectFishTest, FishFileThatTheGameRefusesGivesOneLineWhy) {
  // The 28-byte header survives with 12 bytes after it. Five texture coordinates of 4 bytes need
  // 20, so they are the first part found missing, and the fish file must pass that reason on.
  Write("Models/broken.gpx", Cut(writers::EncodeGpxf(Square(1)), 40));
  WriteFish("broken-model.xml", "broken.gpx", "skin.dds", "skin.dds");
  WriteFish("no-size.xml", "square.gpx", "skin.dds", "skin.dds", "size");

  Outcome outcome = Inspect({"Models/broken-model.xml"});
  EXPECT_EQ(outcome.code, 1);
  EXPECT_EQ(outcome.LineCount(), 1);
  EXPECT_NE(outcome.out.find("fish kind refused: its model Models\\broken.gpx is neither a GPXF "
                             "nor an MD2 model: the texture coordinates"),
            std::string::npos)
      << outcome.out;

  // NaN is neither below -10000 nor above 10000, so a check that rejects only those two cases
  // would let it through. This case holds the range check to refusing it.
  WriteFish("slow.xml", "square.gpx", "skin.dds", "skin.dds", "", {"speed", "nan"});
  outcome = Inspect({"Models/slow.xml"});
  EXPECT_EQ(outcome.code, 1);
  EXPECT_EQ(outcome.out,
            "Models/slow.xml: fish kind refused: speed is nan, but it must be from -10000 to "
            "10000\n");

  outcome = Inspect({"Models/no-size.xml"});
  EXPECT_EQ(outcome.code, 1);
  EXPECT_EQ(outcome.LineCount(), 1);
  EXPECT_NE(outcome.out.find("missing ./size (E_POINTER 0x80004003)"), std::string::npos)
      << outcome.out;

  // The file element is never closed, so the parser fails before any value is looked at.
  data.Write("Models/bad.xml", "<kind><file>square.gpx</kind>");
  outcome = Inspect({"Models/bad.xml"});
  EXPECT_EQ(outcome.code, 1);
  EXPECT_NE(outcome.out.find("not well-formed XML"), std::string::npos) << outcome.out;
}

// Models need no OpenGL and are inspected in full. Textures cannot be tried, and that alone must
// not count as a refusal: the exit code stays 0 and the report says that they were not checked.
TEST_F(InspectFishTest, WithoutOpenGlModelsAreInspectedAndTexturesAreNotChecked) {
  Outcome outcome = Inspect({"Models/square.gpx"}, false);
  EXPECT_EQ(outcome.code, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("loader: GPXF\n"), std::string::npos) << outcome.out;

  outcome = Inspect({"Models/skin.dds"}, false);
  EXPECT_EQ(outcome.code, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("texture check: not checked: no OpenGL context could be made\n"), std::string::npos)
      << outcome.out;

  outcome = Inspect({"--json", "Models/fish.xml"}, false);
  EXPECT_EQ(outcome.code, 0) << outcome.err;
  // Parsed here directly, because InspectJson always runs with OpenGL.
  const std::optional<Json> json = testsupport::ParseJson(outcome.out);
  ASSERT_TRUE(json) << outcome.out;
  EXPECT_EQ((*json)["model"]["loader"].string, "GPXF");
  // Null means not checked, as opposed to false, which means that loading was tried and failed.
  EXPECT_EQ((*json)["skins"][0]["standardtexture"]["loaded"].type, Json::Type::Null);
  EXPECT_EQ((*json)["textureCheck"].string, "not checked: no OpenGL context could be made");
}

// A scenery file in Scenery with one item of the test's model and the given skin and density.
std::string SceneryFile(const std::string& skin, const std::string& density) {
  // An XML declaration and a comment stand before the root element, so the file must be recognised
  // as scenery without starting with it. Unlike a fish file, it names its model and skin with the
  // Models folder in front.
  return "<?xml version='1.0'?>\n<!-- a garden -->\n<scenery><seed>12</seed><item>"
         "<file>Models\\square.gpx</file><skin>" + skin + "</skin><density>" + density +
         "</density><smallestScale>0.5</smallestScale><largestScale>1.5</largestScale>"
         "<turn>180</turn><fps>4</fps></item></scenery>\n";
}

TEST_F(InspectFishTest, SceneryFileGivesItsItemsWithTheirModelsSkinsAndValues) {
  data.Write("Scenery/garden.xml", SceneryFile("Models\\skin.dds", "0.0001"));
  const Json json = InspectJson({"Scenery/garden.xml"});
  EXPECT_EQ(json["kind"].string, "scenery");
  EXPECT_TRUE(json["accepted"].flag);
  EXPECT_EQ(json["seed"].number, 12);
  const Json& item = json["items"][0];
  EXPECT_EQ(item["model"]["loader"].string, "GPXF");
  EXPECT_EQ(item["model"]["opens"].string, "Models/square.gpx");
  EXPECT_TRUE(item["skin"]["loaded"].flag);
  // Compared as float, since 0.0001 has no exact binary value.
  EXPECT_FLOAT_EQ(float(item["density"].number), 0.0001f);
  EXPECT_EQ(item["largestScale"].number, 1.5);
  EXPECT_EQ(item["turn"].number, 180);
  EXPECT_EQ(item["fps"].number, 4);

  const Outcome unchecked = Inspect({"--json", "Scenery/garden.xml"}, false);
  EXPECT_EQ(unchecked.code, 0) << unchecked.err;
  const std::optional<Json> withoutGl = testsupport::ParseJson(unchecked.out);
  ASSERT_TRUE(withoutGl) << unchecked.out;
  EXPECT_EQ((*withoutGl)["items"][0]["skin"]["loaded"].type, Json::Type::Null);
  EXPECT_EQ((*withoutGl)["textureCheck"].string, "not checked: no OpenGL context could be made");
}

TEST_F(InspectFishTest, SceneryFileThatTheGameRefusesGivesOneLineWhy) {
  data.Write("Scenery/carpet.xml", SceneryFile("Models\\skin.dds", "0.5"));
  Outcome outcome = Inspect({"Scenery/carpet.xml"});
  EXPECT_EQ(outcome.code, 1);
  EXPECT_EQ(outcome.out, "Scenery/carpet.xml: scenery refused: item 1: density is 0.5, but it "
                         "must be from 0 to 0.01\n");
  // A missing skin refuses the whole scenery file, while a fish kind gets by with a missing detail
  // texture. Items are counted from 1 in these messages.
  data.Write("Scenery/bare.xml", SceneryFile("Models\\missing.dds", "0.0001"));
  outcome = Inspect({"Scenery/bare.xml"});
  EXPECT_EQ(outcome.code, 1);
  EXPECT_EQ(outcome.out, "Scenery/bare.xml: scenery refused: item 1: its skin Models\\missing.dds "
                         "did not load: file not found\n");
}

// Each case damages one thing in a valid two-frame file, so the reason given can come from that
// change alone. Header offsets used: version at 4, triangle count at 12, frame count at 14, and
// the offsets of the texture coordinates, triangles and frames at 16, 20 and 24.
TEST_F(InspectTest, MalformedGpxfFilesAreRefusedWithTheirReason) {
  const std::vector<uint8_t> valid = writers::EncodeGpxf(Square(2));
  const uint32_t texCoords = U32At(valid, 16), triangles = U32At(valid, 20);
  const uint32_t frames = U32At(valid, 24);
  // Returns a changed copy of the valid file. word chooses between 32 and 16 bits; the counts at
  // 12 and 14 are neighbours of 16 bits each, so writing 32 bits at 12 would overwrite both.
  auto patched = [&](size_t offset, uint32_t value, bool word) {
    std::vector<uint8_t> bytes = valid;
    if (word) PutU32(bytes, offset, value);
    else PutU16(bytes, offset, uint16_t(value));
    return bytes;
  };
  ExpectRefused("empty.gpx", {}, "not a GPXF or MD2 model: too short to be a model (0 bytes)");
  ExpectRefused("header.gpx", Cut(valid, 20), "truncated header: 20 of 28 bytes");
  // The frames come last in the file, so losing a single byte already cuts them short.
  ExpectRefused("frames-cut.gpx", Cut(valid, valid.size() - 1), "the frames (2 x ");
  // Leaves 6 of the 20 bytes that the five texture coordinates take, so the data begins inside the
  // file but ends outside it.
  ExpectRefused("texcoords-cut.gpx", Cut(valid, texCoords + 6), "the texture coordinates (5 x 4");
  ExpectRefused("version.gpx", patched(4, 2, true), "GPXF version 2; the game reads version 1");
  ExpectRefused("no-triangles.gpx", patched(12, 0, false), "no triangles");
  ExpectRefused("no-frames.gpx", patched(14, 0, false), "no frames");
  // Added in 32 bits, 0xFFFFFFF0 plus the 20 bytes of texture coordinates wraps round to 4, which
  // would look like a place inside the file. The reader has to notice the overrun all the same.
  ExpectRefused("texcoord-offset.gpx", patched(16, 0xFFFFFFF0u, true),
                "at offset 4294967280) run past the end of the file");
  ExpectRefused("triangle-offset.gpx", patched(20, uint32_t(valid.size()), true), "the triangles (");
  // The start is still inside the file, but the last frame now ends 4 bytes past its end.
  ExpectRefused("frame-offset.gpx", patched(24, frames + 4, true), "the frames (");
  // A triangle is six 16-bit numbers, three positions and then three texture coordinates. Byte 2
  // of triangle 0 is thus the position of corner 1.
  ExpectRefused("position.gpx", patched(triangles + 2, 9, false),
                "triangle 0 corner 1 names position 9; the file has 4");
  // Triangle 1 starts 12 bytes in, and byte 10 of it is the sixth number, the texture coordinate
  // of corner 2.
  ExpectRefused("texcoord.gpx", patched(triangles + 12 + 10, 77, false),
                "triangle 1 corner 2 names texture coordinate 77; the file has 5");
  // In little-endian order these bytes spell GPXG, one letter off the real magic.
  ExpectRefused("magic.gpx", patched(0, 0x47585047u, true), "starts with \"GPXG\"");
  ExpectRefused("vertices.gpx", writers::EncodeGpxf(testsupport::LargestMesh(true)),
                "needs drawn vertex number 65535; 16-bit indices hold at most 65534");
  // A frame's box: its minimum at 16, its extent at 28 of the frame's header. A float of all
  // ones in the exponent is infinite (no mantissa) or not a number.
  ExpectRefused("box-nan.gpx", patched(frames + 16, 0x7FC00000u, true),
                "not a GPXF or MD2 model: frame 0's box from (nan, -1, 0) to (nan, 1, 0) is not "
                "finite");
  // A frame of this four-position model takes 88 bytes, so this is the y extent of frame 1. The
  // box's maximum is its minimum plus the extent, which is why the infinity shows up in the
  // maximum.
  ExpectRefused("box-inf.gpx", patched(frames + 88 + 28 + 4, 0x7F800000u, true),
                "frame 1's box from (-1.1, -1.1, 0) to (1.1, inf, 0) is not finite");
}

// Header offsets used: version at 4, skin width at 8, the counts at 24, 32 and 40, and the offsets
// of the triangles, frames and command list at 52, 56 and 60. These fields are all 32 bits wide,
// so one kind of patch is enough.
TEST_F(InspectTest, MalformedMd2FilesAreRefusedWithTheirReason) {
  const std::vector<uint8_t> valid = writers::EncodeMd2(Square(2), 64, 64);
  const uint32_t triangles = U32At(valid, 52);
  auto patched = [&](size_t offset, uint32_t value) {
    std::vector<uint8_t> bytes = valid;
    PutU32(bytes, offset, value);
    return bytes;
  };
  ExpectRefused("header.md2", Cut(valid, 40), "truncated header: 40 of 68 bytes");
  ExpectRefused("version.md2", patched(4, 7), "MD2 version 7; the game reads version 8");
  ExpectRefused("skin.md2", patched(8, 0), "skin size 0 x 64");
  ExpectRefused("no-triangles.md2", patched(32, 0), "no triangles");
  ExpectRefused("no-frames.md2", patched(40, 0), "no frames");
  // MD2 counts are signed, so all ones reads as -1. Taken as unsigned it would be a huge count
  // instead.
  ExpectRefused("negative.md2", patched(24, 0xFFFFFFFFu), "a negative count (-1 vertices");
  // Four bytes remain from there to the end, fewer than the 12 of one triangle.
  ExpectRefused("triangle-offset.md2", patched(52, uint32_t(valid.size()) - 4), "the triangles (");
  // The largest signed 32-bit value: adding the size of the frames to it would overflow a signed
  // sum.
  ExpectRefused("frames-offset.md2", patched(56, 0x7FFFFFFFu), "the frames (");
  // The file ends with the command list, which the loader does not read.
  ExpectRefused("cut.md2", Cut(valid, U32At(valid, 60) - 1), "the frames (");
  std::vector<uint8_t> position = valid;
  // Byte 4 of triangle 1 is the position of its corner 2. The file has positions 0 to 3, so 4 is
  // the first number out of range.
  PutU16(position, triangles + 12 + 4, 4);
  ExpectRefused("position.md2", position, "triangle 1 corner 2 names position 4; the file has 4");
  // A frame's scale at 0 and translation at 12; one that is not finite makes every position so.
  const uint32_t frames = U32At(valid, 56);
  ExpectRefused("scale.md2", patched(frames, 0xFF800000u), "frame 0's scale (-inf, ");
  // A frame of this model takes 56 bytes, so this is the y of frame 1's translation.
  ExpectRefused("translation.md2", patched(frames + 56 + 16, 0x7FC00000u),
                "frame 1's translation (");
}

TEST_F(InspectTest, MalformedDdsFilesAreRefusedWithTheirReason) {
  const std::vector<uint8_t> valid = SkinDds();
  auto patched = [&](size_t offset, uint32_t value) {
    std::vector<uint8_t> bytes = valid;
    PutU32(bytes, offset, value);
    return bytes;
  };
  ExpectRefused("header.dds", Cut(valid, 100), "DDS refused: truncated header: 100 of 128 bytes");
  // The last 8 bytes are the single block of the 1 x 1 level, so the first eight levels are still
  // complete.
  ExpectRefused("chain.dds", Cut(valid, valid.size() - 8),
                "DDS refused: truncated mip chain: level 8 of the 9 the header promises (1 x 1, 8 "
                "bytes at offset 43696) is cut off");
  ExpectRefused("top.dds", Cut(valid, 128 + 1000), "DDS refused: truncated image data: level 0");
  // The header now promises 12 levels and the data has 9, numbered 0 to 8, so level 9 is the first
  // one missing.
  ExpectRefused("promises.dds", patched(28, 12),
                "DDS refused: truncated mip chain: level 9 of the 12 the header promises");
  // The bytes spell DXT2 in little-endian order, a real format that the game does not take.
  ExpectRefused("dxt2.dds", patched(84, 0x32545844u), "DDS refused: format \"DXT2\"");
  ExpectRefused("plain.dds", patched(84, 0), "DDS refused: no FourCC (an uncompressed file)");
  ExpectRefused("width.dds", patched(16, 0), "DDS refused: the size is 0 x 256");
  // A width of 1073741824 also needs far more data than the file has. The expected reason shows
  // that the size is held against the driver's limit before the data is measured.
  ExpectRefused("huge.dds", patched(16, 1u << 30), "beyond the driver's largest texture");
  // Adding 1 changes the lowest byte, which is the first in the file, so it starts with "EDS ".
  ExpectRefused("magic.dds", patched(0, 0x20534444u + 1), "not \"DDS \"");
}

TEST_F(InspectTest, EveryCutOfAValidFileIsRefusedWithoutACrash) {
  struct Source {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t read;  // the bytes the loader reads: an MD2 file's command list at the end is not
  };
  const std::vector<uint8_t> gpxf = writers::EncodeGpxf(Square(2));
  const std::vector<uint8_t> md2 = writers::EncodeMd2(Square(2), 64, 64);
  // A small picture keeps the file, and with it the number of runs below, small: 128 bytes of
  // header and 112 of blocks.
  const std::vector<uint8_t> dds =
      writers::EncodeDdsWithMips(testsupport::PatternImage(8, 8), writers::DdsFormat::Dxt3);
  const Source sources[] = {{"cut.gpx", gpxf, gpxf.size()},
                            {"cut.md2", md2, U32At(md2, 60)},
                            {"cut.dds", dds, dds.size()}};
  for (const Source& source : sources) {
    // Each size is one run of the program, so the cuts go in steps of 7. As 7 shares no factor
    // with 4, they still fall at every alignment within a 32-bit field. The loop stops short of
    // the full size, at which the file would be valid.
    for (size_t size = 0; size < source.read; size += 7) {
      SCOPED_TRACE(std::string(source.name) + " cut to " + std::to_string(size));
      Write(source.name, Cut(source.bytes, size));
      const Outcome outcome = Inspect({source.name});
      // A crash shows up as -1 in Outcome, so asking for exactly 1 tells a proper refusal from a
      // program that died.
      EXPECT_EQ(outcome.code, 1) << outcome.out << outcome.err;
      EXPECT_EQ(outcome.LineCount(), 1) << outcome.out;
    }
  }
}

TEST_F(InspectTest, FilesOfNoKnownFormatAndMissingFilesAreRefused) {
  // Nine bytes that match no model or DDS signature. Such a file is tried as a picture last, so
  // the refusal is worded as one for a picture.
  Write("noise", {0x13, 0x37, 0x00, 0xFF, 0x42, 0x42, 0x42, 0x42, 0x42});
  Outcome outcome = Inspect({"noise"});
  EXPECT_EQ(outcome.code, 1);
  EXPECT_NE(outcome.out.find("noise: not a picture the game reads: picture format unknown"), std::string::npos)
      << outcome.out;

  outcome = Inspect({"missing.gpx"});
  EXPECT_EQ(outcome.code, 1);
  EXPECT_EQ(outcome.out, "missing.gpx: file not found\n");

  const Json json = InspectJson({"missing.gpx"});
  EXPECT_FALSE(json["accepted"].flag);
  // In JSON the refusal holds the reason alone; the text line puts the file's name in front of it.
  EXPECT_EQ(json["refusal"].string, "file not found");
}

TEST_F(InspectTest, WrongCommandLinesExitWithCodeTwo) {
  // The files named here are valid, so exit code 2 can come only from the arguments. Frame numbers
  // start at 0: the three-frame square has frames 0 to 2, which makes 3 the first one out of
  // range.
  const std::vector<std::vector<std::string>> commandLines = {
      {},
      {"--frobnicate", "Models/square.gpx"},
      {"Models/square.gpx", "Models/square.md2"},
      {"--vertices"},
      {"--vertices", "two", "Models/square.gpx"},
      {"--vertices", "3", "Models/square.gpx"},
      {"--obj", "--frame=5", "Models/square.gpx"},
      {"--obj", "--json", "Models/square.gpx"},
      {"--obj", "Models/skin.dds"},
      {"--data", "no-such-folder", "Models/square.gpx"},
  };
  for (const std::vector<std::string>& arguments : commandLines) {
    std::string joined;
    for (const std::string& argument : arguments) joined += argument + " ";
    SCOPED_TRACE(joined);
    const Outcome outcome = Inspect(arguments);
    EXPECT_EQ(outcome.code, 2);
    // Nothing may reach standard output, so that a script reading a report or an OBJ file from
    // there never takes the usage text for it.
    EXPECT_TRUE(outcome.out.empty()) << outcome.out;
    EXPECT_NE(outcome.err.find("usage: guppex-inspect"), std::string::npos) << outcome.err;
  }
  // Asking for help is not a wrong command line, so it ends with 0.
  EXPECT_EQ(Inspect({"--help"}).code, 0);
}

}  // namespace
