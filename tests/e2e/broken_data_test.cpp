// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The real game on the generated data with one thing broken, one row per broken thing: the
// file missing, empty, cut short, of the wrong kind, or a value that makes no sense, for every
// kind of file the game reads. Each row says how the game ends: it plays on (and quits on
// Escape with exit code 0), or it shows one named box and exits with code 1; some rows show a
// box that the game survives. Every row must end within its deadline without a sanitizer report.
#include "support/GameWindow.h"
#include "support/LinkedData.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include "PictureWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <limits>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  fs::remove(path);
  std::ofstream(path, std::ios::binary) << text;
}

// A play folder in which every file of the generated data folder is linked one by one, so
// that any of them can be replaced without touching the original.
class BrokenFolder {
 public:
  BrokenFolder() { testsupport::LinkEveryDataFile(GUPPEX_DATA_DIR, dir_.path()); }

  fs::path Path(const std::string& relative) const { return dir_.path() / relative; }
  std::string path() const { return dir_.path().string(); }

  void Remove(const std::string& relative) { fs::remove(Path(relative)); }
  void Empty(const std::string& relative) { WriteText(Path(relative), ""); }
  // Keeps the first half of the file.
  void Truncate(const std::string& relative) {
    const std::string text = ReadText(Path(relative));
    WriteText(Path(relative), text.substr(0, text.size() / 2));
  }
  // A folder where the file should be.
  void MakeFolder(const std::string& relative) {
    fs::remove(Path(relative));
    fs::create_directory(Path(relative));
  }
  // Another file's bytes in place of this one's.
  void CopyOver(const std::string& relative, const std::string& from) {
    WriteText(Path(relative), ReadText(Path(from)));
  }
  // A FIFO that nobody writes to where the file should be: opening it to read would wait.
  void MakeFifo(const std::string& relative) {
    fs::remove(Path(relative));
    ASSERT_EQ(mkfifo(Path(relative).c_str(), 0600), 0) << relative;
  }
  // A link to a device (/dev/zero, /dev/urandom) that never runs out of bytes.
  void LinkTo(const std::string& relative, const std::string& device) {
    fs::remove(Path(relative));
    fs::create_symlink(device, Path(relative));
  }
  void Write(const std::string& relative, const std::string& text) {
    WriteText(Path(relative), text);
  }
  // Replaces the first occurrence of `what` in the file.
  void Edit(const std::string& relative, const std::string& what, const std::string& with) {
    std::string text = ReadText(Path(relative));
    const size_t at = text.find(what);
    ASSERT_NE(at, std::string::npos) << relative << " has no " << what;
    text.replace(at, what.size(), with);
    WriteText(Path(relative), text);
  }
  // Sets the text of the first element of that name in the file.
  void SetValue(const std::string& relative, const std::string& element, const std::string& value) {
    std::string text = ReadText(Path(relative));
    const std::string open = "<" + element + ">";
    const size_t start = text.find(open);
    const size_t end = text.find("</" + element + ">", start);
    ASSERT_NE(start, std::string::npos) << relative << " has no " << element;
    text.replace(start + open.size(), end - start - open.size(), value);
    WriteText(Path(relative), text);
  }
  // Writes value as the 32-bit little-endian float at offset of the file.
  void PatchFloat(const std::string& relative, size_t offset, float value) {
    std::string bytes = ReadText(Path(relative));
    ASSERT_LE(offset + 4, bytes.size()) << relative;
    std::memcpy(&bytes[offset], &value, 4);
    WriteText(Path(relative), bytes);
  }
  // The 32-bit little-endian word at offset of the file.
  uint32_t Word(const std::string& relative, size_t offset) const {
    const std::string bytes = ReadText(Path(relative));
    uint32_t word = 0;
    if (offset + 4 <= bytes.size()) std::memcpy(&word, &bytes[offset], 4);
    return word;
  }
  // Takes out the first element of that name with everything in it.
  void RemoveElement(const std::string& relative, const std::string& element) {
    std::string text = ReadText(Path(relative));
    const size_t start = text.find("<" + element);
    ASSERT_NE(start, std::string::npos) << relative << " has no " << element;
    const size_t tagEnd = text.find('>', start);
    const std::string close = "</" + element + ">";
    const size_t stop =
        text[tagEnd - 1] == '/' ? tagEnd + 1 : text.find(close, start) + close.size();
    text.erase(start, stop - start);
    WriteText(Path(relative), text);
  }

 private:
  testsupport::TempDir dir_;
};

// How a run ended.
struct Ending {
  int exitCode = -1;                // -1: it did not end in time
  std::vector<std::string> boxes;   // "caption: text" of every box, in order
  std::string errors;               // the whole standard error
};

// The boxes the game announced on standard error, one line each: "guppex: <caption>: <text>".
// Other lines of the game's own ("guppex: <file>: <why>") name files it went on without.
std::vector<std::string> BoxLines(const std::string& errors) {
  static const char* const kCaptions[] = {"Guppex: ", "Font error: ", "Pixel shader error: ",
                                          "Vertex shader error: "};
  std::vector<std::string> boxes;
  std::istringstream lines(errors);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("guppex: ", 0) != 0) continue;
    const std::string rest = line.substr(8);
    for (const char* caption : kCaptions)
      if (rest.rfind(caption, 0) == 0) boxes.push_back(rest);
  }
  return boxes;
}

// The caption of a box line: what comes before the first ": ".
std::string CaptionOf(const std::string& box) { return box.substr(0, box.find(": ")); }

// Runs the game in the folder: closes every box it shows with Return, and once its window shows
// a drawn frame, quits it with Escape. With clearedLine, it first starts play and clears level 1
// with L, E and V held, and quits once standard error holds that line (or 30 s later). Gives up
// after deadlineMs.
Ending Play(const BrokenFolder& folder, bool withoutFont, int deadlineMs,
            const char* clearedLine = nullptr) {
  const std::string errorsPath = folder.path() + "/stderr.txt";
  const std::vector<std::string> earlier = testsupport::WindowsNamed("Guppex", 0, 0);
  std::vector<std::string> program = {GUPPEX_BINARY_DIR "/guppex"};
  if (withoutFont) {
    // The font is a system file: hide it behind an empty file in a mount namespace of its own.
    const std::string empty = folder.path() + "/empty.ttf";
    WriteText(empty, "");
    program = {"/usr/bin/unshare", "-rm", "/bin/sh", "-c",
               "mount --bind " + empty + " " + kFont + " && exec " GUPPEX_BINARY_DIR "/guppex"};
  }
  testsupport::ChildProcess game(program[0], {program.begin() + 1, program.end()}, folder.path(),
                                 errorsPath);
  const auto start = std::chrono::steady_clock::now();
  const auto elapsedMs = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
  };
  std::vector<std::string> ignored = earlier;
  size_t boxesClosed = 0;
  std::string window;
  long escapedAt = -1;
  long windowSince = -1;
  long clearedAt = -1;
  Ending ending;
  // One step every poll until the game has ended or the deadline has passed.
  testsupport::WaitUntil([&] {
    if (!game.Running()) return true;
    const std::string errors = ReadText(errorsPath);
    if (BoxLines(errors).size() > boxesClosed) {
      // A box is up (or about to be): find it by its caption and close it. Game windows (this
      // one's and other tests') may have the same caption: they are never taken for a box.
      const std::vector<std::string> boxes = BoxLines(errors);
      const std::string caption = CaptionOf(boxes[boxesClosed]);
      const std::string box = testsupport::WaitForBox(caption, 2000, ignored);
      if (!box.empty()) {
        ignored.push_back(box);
        testsupport::PressKey(box, "Return");
        ++boxesClosed;
      }
      return false;
    }
    if (window.empty()) {
      const std::vector<std::string> found = testsupport::WindowsNamed("Guppex", 800, 600, game.pid());
      if (!found.empty()) {
        window = found.front();
        ignored.push_back(window);
        windowSince = elapsedMs();
      }
    } else if (escapedAt < 0 || elapsedMs() - escapedAt > 5000) {
      // Quit once a frame shows (or after a while without one); again if the first went astray.
      const std::string pixel = testsupport::WindowPixel(window, 20, 200);
      if ((pixel != "none" && pixel != "0,0,0") || elapsedMs() - windowSince > 15000) {
        if (clearedLine && clearedAt < 0) {
          testsupport::PressKey(window, "Return", game.pid());
          for (const char* key : {"l", "e", "v"}) testsupport::HoldKey(window, key, game.pid());
          clearedAt = elapsedMs();
          return false;
        }
        if (clearedLine && ReadText(errorsPath).find(clearedLine) == std::string::npos &&
            elapsedMs() - clearedAt < 30000)
          return false;
        if (clearedLine)
          for (const char* key : {"l", "e", "v"}) testsupport::ReleaseKey(window, key, game.pid());
        testsupport::PressKey(window, "Escape", game.pid());
        escapedAt = elapsedMs();
      }
    }
    return false;
  }, deadlineMs);
  ending.exitCode = game.Wait(0);
  ending.errors = ReadText(errorsPath);
  ending.boxes = BoxLines(ending.errors);
  return ending;
}

struct Row {
  const char* name;
  std::function<void(BrokenFolder&)> breakIt;
  std::vector<std::string> boxes;  // each box's expected start, "caption: text"
  int exitCode;                    // 0: the game plays on and quits on Escape
  bool withoutFont = false;
  std::string reason = "";  // a line of standard error must hold this, when given
  const char* clearedLine = nullptr;  // a line shown once on standard error when level 1 is cleared
};

// The row, which must also write a line holding line to standard error.
Row WithLine(Row row, const std::string& line) {
  row.reason = line;
  return row;
}

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

const char kConfig[] = "game.config";
const char kPlayer[] = "Models/guppy.xml";
const char kPrey[] = "Models/neon.xml";
const char kScenery[] = "Scenery/shallows.xml";
const char kPlayerNotLoaded[] = "Guppex: The player's fish could not be loaded from Models\\guppy.xml.";
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A game.config value of level 1 that can only be a mistake: one box naming it, exit code 1.
Row MistakenConfigValue(const char* name, const char* element, const char* text,
                        const std::string& refusal) {
  return {name, [element, text](BrokenFolder& f) { f.SetValue(kConfig, element, text); },
          {"Guppex: game.config, level 1: " + refusal + "."}, 1};
}

// A fish file value that can only be a mistake: the player's kind ends the game with its box,
// another kind is left out and the game plays on; both name the file, element and value.
Row MistakenFishValue(const char* name, const char* file, const char* element, const char* text,
                      const std::string& refusal) {
  const bool player = std::string(file) == kPlayer;
  const std::string fishPath = player ? "Models\\guppy.xml" : "Models\\neon.xml";
  Row row{name, [file, element, text](BrokenFolder& f) { f.SetValue(file, element, text); },
          {}, player ? 1 : 0};
  if (player) row.boxes = {kPlayerNotLoaded};
  return WithLine(row, "guppex: " + fishPath + ": " + refusal + "\n");
}

// A GPXF model with one float of a frame's box changed (its minimum at 16, its extent at 28 of
// the frame's header).
std::function<void(BrokenFolder&)> PatchGpxfBox(const char* model, size_t field, float value) {
  return [model, field, value](BrokenFolder& f) {
    f.PatchFloat(model, f.Word(model, 24) + field, value);
  };
}

// A game.config element taken out: the box names the file and the missing path.
Row MissingConfigElement(const char* name, const char* element, const char* path) {
  return {name, [element](BrokenFolder& f) { f.RemoveElement(kConfig, element); },
          {std::string("Guppex: game.config: missing ") + path + "  Error code: 0x80004003"}, 1};
}

Row MissingFishValue(const char* name, const char* element) {
  return {name, [element](BrokenFolder& f) { f.RemoveElement(kPrey, element); },
          {std::string("Guppex: Models\\neon.xml: missing ./") + element + "  Error code: 0x80004003"},
          1};
}

// A PSD header with a few bytes of layer data after it.
std::string PsdBytes() { return std::string("8BPS\0\1\0\0\0\0\0\0\0\3\0\0\0\2\0\0\0\2\0\x08\0\3", 26); }

// A grey PNG one row high and width pixels wide.
std::string WidePng(int width) {
  writers::PngPicture picture;
  picture.width = width;
  picture.height = 1;
  picture.rows.assign(size_t(width), 128);
  const std::vector<uint8_t> bytes = writers::EncodePng(picture);
  return std::string(bytes.begin(), bytes.end());
}

// A PNG whose image data is damaged past its header.
std::string BrokenPng() {
  std::string bytes = WidePng(64);
  for (size_t i = 45; i < bytes.size() - 16; ++i) bytes[i] = char(bytes[i] ^ 0x5A);
  return bytes;
}

const Row kRows[] = {
    // game.config as a whole
    {"ConfigMissing", [](BrokenFolder& f) { f.Remove(kConfig); },
     {"Guppex: game.config could not be opened: file not found"}, 1},
    {"ConfigEmpty", [](BrokenFolder& f) { f.Empty(kConfig); },
     {"Guppex: game.config is not well-formed XML: No document element found at offset 0"}, 1},
    {"ConfigTruncated", [](BrokenFolder& f) { f.Truncate(kConfig); },
     {"Guppex: game.config is not well-formed XML: Start-end tags mismatch"}, 1},
    {"ConfigAFolder", [](BrokenFolder& f) { f.MakeFolder(kConfig); },
     {"Guppex: game.config could not be read: it is a folder, not a regular file"}, 1},
    {"ConfigAPicture", [](BrokenFolder& f) { f.CopyOver(kConfig, "Textures/sand.png"); },
     {"Guppex: game.config is not well-formed XML: No document element found"}, 1},
    {"ConfigWithoutLevels",
     [](BrokenFolder& f) { f.Write(kConfig, "<guppex><config><resolution width=\"800\" "
                                            "height=\"600\"/><fullscreen>0</fullscreen></config>"
                                            "<levels/></guppex>"); },
     {"Guppex: game.config names no level"}, 1},
    // game.config's elements
    MissingConfigElement("ConfigWithoutWidth", "resolution", "./config/resolution/@width"),
    MissingConfigElement("ConfigWithoutFullscreen", "fullscreen", "./config/fullscreen"),
    MissingConfigElement("ConfigWithoutIntroTexture", "introTexture", "(./levels/level)[1]/introTexture"),
    MissingConfigElement("ConfigWithoutPlayer", "player", "(./levels/level)[1]/player"),
    MissingConfigElement("ConfigWithoutOceanHeight", "oceanHeight", "(./levels/level)[1]/oceanHeight"),
    MissingConfigElement("ConfigWithoutMaxFeed", "maxFeed", "(./levels/level)[1]/maxFeed"),
    MissingConfigElement("ConfigWithoutScaleFactor", "scaleFactor", "(./levels/level)[1]/scaleFactor"),
    MissingConfigElement("ConfigWithoutMaxVisibleFishes", "maxVisisbleFishes",
                         "(./levels/level)[1]/maxVisisbleFishes"),
    MissingConfigElement("ConfigWithoutFoodRatio", "foodRatio", "(./levels/level)[1]/foodRatio"),
    MissingConfigElement("ConfigWithoutMusic", "backgroundmusic", "(./levels/level)[1]/backgroundmusic"),
    {"ConfigWithoutFishes", [](BrokenFolder& f) { f.RemoveElement(kConfig, "fishes"); },
     {"Guppex: No eatable fishes in level configuration. Can't process: level can never be finished."}, 1},
    // game.config's values
    {"ConfigWidthZero", [](BrokenFolder& f) { f.Edit(kConfig, "width=\"800\"", "width=\"0\""); },
     {"Guppex: game.config, resolution: width is 0, but it must be from 1 to 16384."}, 1},
    {"ConfigHeightNotANumber",
     [](BrokenFolder& f) { f.Edit(kConfig, "height=\"600\"", "height=\"tall\""); },
     {"Guppex: game.config, resolution: height is 0, but it must be from 1 to 16384."}, 1},
    MistakenConfigValue("ConfigScaleFactorZero", "scaleFactor", "0",
                        "scaleFactor is 0, but it must be from 0.001 to 1000"),
    MistakenConfigValue("ConfigScaleFactorTiny", "scaleFactor", "1e-45",
                        "scaleFactor is 1.4013e-45, but it must be from 0.001 to 1000"),
    MistakenConfigValue("ConfigScaleFactorHuge", "scaleFactor", "1e308",
                        "scaleFactor is inf, but it must be from 0.001 to 1000"),
    MistakenConfigValue("ConfigMaxVisibleFishesNegative", "maxVisisbleFishes", "-1",
                        "maxVisisbleFishes is -1, but it must be from 0 to 100000"),
    // A hundred million fish once grew the game by 60 MB a second with no window.
    MistakenConfigValue("ConfigMaxVisibleFishesHuge", "maxVisisbleFishes", "100000000",
                        "maxVisisbleFishes is 100000000, but it must be from 0 to 100000"),
    MistakenConfigValue("ConfigFoodRatioAboveOne", "foodRatio", "7",
                        "foodRatio is 7, but it must be from 0 to 1"),
    MistakenConfigValue("ConfigOceanHeightNegative", "oceanHeight", "-260",
                        "oceanHeight is -260, but it must be from 0 to 100000"),
    MistakenConfigValue("ConfigOceanHeightNotANumber", "oceanHeight", "nan",
                        "oceanHeight is nan, but it must be from 0 to 100000"),
    MistakenConfigValue("ConfigMaxFeedInfinite", "maxFeed", "inf",
                        "maxFeed is inf, but it must be from 0 to 100000000"),
    {"ConfigMaxFeedZero", [](BrokenFolder& f) { f.SetValue(kConfig, "maxFeed", "0"); }, {}, 0},
    {"ConfigFullscreenNotAFlag", [](BrokenFolder& f) { f.SetValue(kConfig, "fullscreen", "maybe"); },
     {}, 0},
    {"ConfigPlayerFileMissing", [](BrokenFolder& f) { f.SetValue(kConfig, "player", "nobody.xml"); },
     {"Guppex: The player's fish could not be loaded from Models\\nobody.xml."}, 1},
    {"ConfigFishFileMissing",
     [](BrokenFolder& f) { f.Edit(kConfig, "<fish>neon.xml</fish>", "<fish>nobody.xml</fish>"); },
     {}, 0},
    // fish files
    {"PlayerFishFileEmpty", [](BrokenFolder& f) { f.Empty(kPlayer); },
     {kPlayerNotLoaded}, 1},
    {"PlayerFishFileTruncated", [](BrokenFolder& f) { f.Truncate(kPlayer); },
     {kPlayerNotLoaded}, 1},
    {"FishFileAFolder", [](BrokenFolder& f) { f.MakeFolder(kPrey); }, {}, 0},
    MissingFishValue("FishFileWithoutSize", "size"),
    MistakenFishValue("FishFileHugeSize", kPrey, "size", "1e30",
                      "size is 1e+30, but it must be from 0.001 to 1000"),
    {"FishFileSpeedNotANumber", [](BrokenFolder& f) { f.SetValue(kPrey, "speed", "fast"); }, {}, 0},
    MistakenFishValue("FishFileSpeedNaN", kPrey, "speed", "nan",
                      "speed is nan, but it must be from -10000 to 10000"),
    MistakenFishValue("FishFileStandardScaleInfinite", kPrey, "standardScaleFactor", "inf",
                      "standardScaleFactor is inf, but it must be from 0.001 to 1000"),
    MistakenFishValue("FishFileRandomScaleRangeHuge", kPrey, "randomScaleRange", "1e308",
                      "randomScaleRange is inf, but it must be from 0 to less than "
                      "standardScaleFactor (1)"),
    MistakenFishValue("PlayerFishFileScaleZero", kPlayer, "playerScaleFactor", "0",
                      "playerScaleFactor is 0, but it must be from 0.001 to 1000"),
    MistakenFishValue("PlayerFishFileNegativeFps", kPlayer, "fps", "-1e9",
                      "fps is -1000000000, but it must be from -1000 to 1000"),
    MissingFishValue("FishFileWithoutSpeed", "speed"),
    MissingFishValue("FishFileWithoutModel", "file"),
    // models
    {"PlayerModelMissing", [](BrokenFolder& f) { f.Remove("Models/guppy.gpx"); },
     {kPlayerNotLoaded}, 1},
    {"PlayerModelEmpty", [](BrokenFolder& f) { f.Empty("Models/guppy.gpx"); },
     {kPlayerNotLoaded}, 1},
    WithLine({"ModelTruncated", [](BrokenFolder& f) { f.Truncate("Models/neon.gpx"); }, {}, 0},
             "guppex: Models\\neon.xml: its model Models\\neon.gpx is neither a GPXF nor an MD2 "
             "model: the frames ("),
    WithLine({"ModelFrameBoxNotANumber", PatchGpxfBox("Models/neon.gpx", 16 + 4, kNaN), {}, 0},
             "guppex: Models\\neon.xml: its model Models\\neon.gpx is neither a GPXF nor an MD2 "
             "model: frame 0's box from ("),
    WithLine({"PlayerModelFrameBoxInfinite", PatchGpxfBox("Models/guppy.gpx", 28, kInfinity),
              {kPlayerNotLoaded}, 1},
             "guppex: Models\\guppy.xml: its model Models\\guppy.gpx is neither a GPXF nor an "
             "MD2 model: frame 0's box from ("),
    {"ModelAFolder", [](BrokenFolder& f) { f.MakeFolder("Models/neon.gpx"); }, {}, 0},
    // Detail levels that cannot be taken from their file are made when the model loads.
    {"DetailFileMissing", [](BrokenFolder& f) { f.Remove("Models/neon.gpx.lod"); }, {}, 0},
    WithLine({"DetailFileTruncated", [](BrokenFolder& f) { f.Truncate("Models/neon.gpx.lod"); },
              {}, 0},
             "guppex: Models\\neon.gpx.lod: the file has "),
    WithLine({"DetailFileOfAnotherModel",
              [](BrokenFolder& f) { f.CopyOver("Models/neon.gpx.lod", "Models/guppy.gpx.lod"); },
              {}, 0},
             "guppex: Models\\neon.gpx.lod: made for another model (the model has changed since); "
             "the detail levels are made afresh"),
    WithLine({"DetailFileAFolder", [](BrokenFolder& f) { f.MakeFolder("Models/neon.gpx.lod"); },
              {}, 0},
             "guppex: Models\\neon.gpx.lod: cannot be read: it is a folder, not a regular file"),
    {"ModelASkin", [](BrokenFolder& f) { f.CopyOver("Models/neon.gpx", "Models/Skins/neon.dds"); },
     {}, 0},
    // skins
    {"SkinMissing", [](BrokenFolder& f) { f.Remove("Models/Skins/guppy.dds"); }, {}, 0},
    WithLine({"SkinTruncated", [](BrokenFolder& f) { f.Truncate("Models/Skins/neon.dds"); }, {}, 0},
             "guppex: Models\\neon.xml: skin 1: standardtexture Models\\Skins\\neon.dds did not "
             "load: DDS refused: truncated "),
    {"SkinAPicture", [](BrokenFolder& f) { f.CopyOver("Models/Skins/neon.dds", "Textures/sand.png"); },
     {}, 0},
    // pictures, sand and caustics
    {"StartPictureMissing", [](BrokenFolder& f) { f.Remove("Textures/gamestart.tif"); }, {}, 0},
    {"HudPictureTruncated", [](BrokenFolder& f) { f.Truncate("Textures/HudTopLeft.tif"); }, {}, 0},
    {"DigitsPictureEmpty", [](BrokenFolder& f) { f.Empty("Textures/Numbers.tif"); }, {}, 0},
    {"SandMissing", [](BrokenFolder& f) { f.Remove("Textures/sand.png"); }, {}, 0},
    {"SandAModel", [](BrokenFolder& f) { f.CopyOver("Textures/sand.png", "Models/neon.gpx"); }, {}, 0},
    {"CausticTruncated", [](BrokenFolder& f) { f.Truncate("Models/Caustics/caust00.png"); }, {}, 0},
    // pictures of formats the game does not read, which crashed the old image library when
    // damaged: the start picture is drawn untextured and the file is named with the reason
    {"StartPictureAPsd", [](BrokenFolder& f) { f.Write("Textures/gamestart.tif", PsdBytes()); },
     {}, 0, false,
     "guppex: Textures/gamestart.tif: picture not loaded: picture format PSD is not read; use "
     "PNG or TIFF\n"},
    {"StartPictureAPnm", [](BrokenFolder& f) { f.Write("Textures/gamestart.tif", "P6\n2 2\n255\n\x01\x02"); },
     {}, 0, false, "guppex: Textures/gamestart.tif: picture not loaded: picture format PNM is not read"},
    {"StartPictureAGif", [](BrokenFolder& f) { f.Write("Textures/gamestart.tif", "GIF89a\x02\x00\x02\x00"); },
     {}, 0, false, "guppex: Textures/gamestart.tif: picture not loaded: picture format GIF is not read"},
    {"HudPictureWiderThanTheDriverTakes",
     [](BrokenFolder& f) { f.Write("Textures/HudTopLeft.tif", WidePng(16385)); }, {}, 0, false,
     "guppex: Textures/HudTopLeft.tif: picture not loaded: 16385 x 1 is beyond the driver's "
     "largest texture (16384)\n"},
    {"SandABrokenPng", [](BrokenFolder& f) { f.Write("Textures/sand.png", BrokenPng()); }, {}, 0,
     false, "guppex: Textures\\sand.png: picture not loaded: PNG: "},
    // shaders
    {"FragmentShaderMissing", [](BrokenFolder& f) { f.Remove("Shaders/PerPixelLighting_f.glsl"); },
     {"Pixel shader error: Shaders/PerPixelLighting_f.glsl: The file could not be read."}, 0,
     false, "guppex: Shaders/PerPixelLighting_f.glsl: No such file or directory"},
    {"VertexShaderBroken",
     [](BrokenFolder& f) { f.Write("Shaders/PerPixelLighting_v.glsl", "void main() { oops }\n"); },
     {"Vertex shader error: Shaders/PerPixelLighting_v.glsl: 0:1(20): error: syntax error"}, 0},
    // The floor's own programs only save work: without them the general ones draw the floor.
    {"FloorFragmentShaderMissing",
     [](BrokenFolder& f) { f.Remove("Shaders/FloorLighting_f.glsl"); }, {}, 0, false,
     "guppex: Shaders/FloorLighting_f.glsl: No such file or directory"},
    {"FloorVertexShaderBroken",
     [](BrokenFolder& f) { f.Write("Shaders/FloorLighting_v.glsl", "void main() { oops }\n"); },
     {}, 0, false, "guppex: Shaders/FloorLighting_v.glsl: 0:1(20): error: syntax error"},
    // music and sounds
    {"MusicMissing", [](BrokenFolder& f) { f.Remove("Audio/music1.ogg"); },
     {"Guppex: Could not open stream for playing."}, 0, false,
     "guppex: Audio\\music1.ogg: No such file or directory"},
    {"MusicTruncated", [](BrokenFolder& f) { f.Truncate("Audio/music1.ogg"); }, {}, 0},
    {"MusicAPicture", [](BrokenFolder& f) { f.CopyOver("Audio/music1.ogg", "Textures/sand.png"); },
     {"Guppex: Could not open stream for playing."}, 0},
    {"SoundsMissing",
     [](BrokenFolder& f) {
       for (const char* sound : {"bite1", "bite2", "bite3", "scream"})
         f.Remove(std::string("Audio/") + sound + ".wav");
     },
     {}, 0},
    // files that are no regular files, or never end
    {"ConfigAFifo", [](BrokenFolder& f) { f.MakeFifo(kConfig); },
     {"Guppex: game.config could not be read: it is a FIFO, not a regular file"}, 1},
    {"PlayerFishFileAFifo", [](BrokenFolder& f) { f.MakeFifo(kPlayer); }, {kPlayerNotLoaded}, 1,
     false, "Models\\guppy.xml could not be read: it is a FIFO, not a regular file"},
    {"FishFileAFifo", [](BrokenFolder& f) { f.MakeFifo(kPrey); }, {}, 0, false,
     "Models\\neon.xml could not be read: it is a FIFO, not a regular file"},
    {"FishFileLinkedToDevZero", [](BrokenFolder& f) { f.LinkTo(kPrey, "/dev/zero"); }, {}, 0,
     false, "Models\\neon.xml could not be read: it is a character device, not a regular file"},
    {"ModelLinkedToDevZero", [](BrokenFolder& f) { f.LinkTo("Models/neon.gpx", "/dev/zero"); },
     {}, 0},
    {"SkinLinkedToDevUrandom",
     [](BrokenFolder& f) { f.LinkTo("Models/Skins/neon.dds", "/dev/urandom"); }, {}, 0},
    {"SkinAFifo", [](BrokenFolder& f) { f.MakeFifo("Models/Skins/guppy.dds"); }, {}, 0},
    {"IntroPictureAFifo",
     [](BrokenFolder& f) {
       f.SetValue(kConfig, "introTexture", "Textures\\pipe.tif");
       f.MakeFifo("Textures/pipe.tif");
     },
     {}, 0},
    {"StartPictureAFifo", [](BrokenFolder& f) { f.MakeFifo("Textures/gamestart.tif"); }, {}, 0},
    {"SandLinkedToDevZero", [](BrokenFolder& f) { f.LinkTo("Textures/sand.png", "/dev/zero"); },
     {}, 0},
    {"FragmentShaderAFifo", [](BrokenFolder& f) { f.MakeFifo("Shaders/PerPixelLighting_f.glsl"); },
     {"Pixel shader error: Shaders/PerPixelLighting_f.glsl: The file could not be read."}, 0,
     false, "guppex: Shaders/PerPixelLighting_f.glsl: it is a FIFO, not a regular file"},
    {"VertexShaderLinkedToDevZero",
     [](BrokenFolder& f) { f.LinkTo("Shaders/PerPixelLighting_v.glsl", "/dev/zero"); },
     {"Vertex shader error: Shaders/PerPixelLighting_v.glsl: The file could not be read."}, 0,
     false,
     "guppex: Shaders/PerPixelLighting_v.glsl: it is a character device, not a regular file"},
    {"MusicAFifo", [](BrokenFolder& f) { f.MakeFifo("Audio/music1.ogg"); },
     {"Guppex: Could not open stream for playing."}, 0, false,
     "guppex: Audio\\music1.ogg: it is a FIFO, not a regular file"},
    {"MusicLinkedToDevUrandom", [](BrokenFolder& f) { f.LinkTo("Audio/music1.ogg", "/dev/urandom"); },
     {"Guppex: Could not open stream for playing."}, 0, false,
     "guppex: Audio\\music1.ogg: it is a character device, not a regular file"},
    {"JinglesMissing",
     [](BrokenFolder& f) {
       for (const char* jingle : {"cleared", "victory", "gameover"})
         f.Remove(std::string("Audio/") + jingle + ".wav");
     },
     {}, 0, false, "", "guppex: Audio/cleared.wav: jingle not played"},
    // scenery: the level plays on with a bare floor and one line saying why
    WithLine({"SceneryFileMissing", [](BrokenFolder& f) { f.Remove(kScenery); }, {}, 0},
             "guppex: Scenery\\shallows.xml could not be opened: file not found; the floor stays bare\n"),
    WithLine({"SceneryFileTruncated", [](BrokenFolder& f) { f.Truncate(kScenery); }, {}, 0},
             "guppex: Scenery\\shallows.xml is not well-formed XML: "),
    WithLine({"SceneryFileAFifo", [](BrokenFolder& f) { f.MakeFifo(kScenery); }, {}, 0},
             "guppex: Scenery\\shallows.xml could not be read: it is a FIFO, not a regular file; "
             "the floor stays bare\n"),
    WithLine({"SceneryValueMissing", [](BrokenFolder& f) { f.RemoveElement(kScenery, "seed"); }, {}, 0},
             "guppex: Scenery\\shallows.xml: missing ./seed; the floor stays bare\n"),
    WithLine({"SceneryDensityNegative",
              [](BrokenFolder& f) { f.SetValue(kScenery, "density", "-1"); }, {}, 0},
             "guppex: Scenery\\shallows.xml: item 1: density is -1, but it must be from 0 to 0.01; "
             "the floor stays bare\n"),
    WithLine({"SceneryModelMissing", [](BrokenFolder& f) { f.Remove("Scenery/rock.gpx"); }, {}, 0},
             "guppex: Scenery\\shallows.xml: item 1: its model Scenery\\rock.gpx could not be "
             "opened; the floor stays bare\n"),
    WithLine({"SceneryModelASkin",
              [](BrokenFolder& f) { f.CopyOver("Scenery/rock.gpx", "Scenery/Skins/rock.dds"); }, {}, 0},
             "guppex: Scenery\\shallows.xml: item 1: its model Scenery\\rock.gpx is neither a "
             "GPXF nor an MD2 model: "),
    WithLine({"ScenerySkinTruncated", [](BrokenFolder& f) { f.Truncate("Scenery/Skins/shell.dds"); },
              {}, 0},
             "guppex: Scenery\\shallows.xml: item 2: its skin Scenery\\Skins\\shell.dds did not "
             "load: "),
    {"ConfigFogColourBeyondFull",
     [](BrokenFolder& f) {
       f.Edit(kConfig, "<scenery>", "<fogColour red=\"2\" green=\"0\" blue=\"0\"/><scenery>");
     },
     {"Guppex: game.config, level 1: fogColour red is 2, but it must be from 0 to 1."}, 1},
    // the font
    {"FontEmpty", [](BrokenFolder&) {}, {std::string("Font error: Cannot load the font ") + kFont + "."}, 0, true},
};

class BrokenData : public ::testing::TestWithParam<Row> {};

TEST_P(BrokenData, EndsAsTheRowSays) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "this test needs an X display";
  const Row& row = GetParam();
  BrokenFolder folder;
  row.breakIt(folder);
  const Ending ending = Play(folder, row.withoutFont, 120000, row.clearedLine);
  ASSERT_NE(ending.exitCode, -1) << "the game did not end in time; standard error:\n"
                                 << ending.errors;
  for (const std::string& box : ending.boxes) std::printf("box: %s\n", box.c_str());
  EXPECT_EQ(ending.exitCode, row.exitCode) << ending.errors;
  ASSERT_EQ(ending.boxes.size(), row.boxes.size()) << ending.errors;
  for (size_t i = 0; i < row.boxes.size(); ++i)
    EXPECT_EQ(ending.boxes[i].rfind(row.boxes[i], 0), 0u)
        << "box " << i << ": " << ending.boxes[i] << "\nexpected: " << row.boxes[i];
  if (!row.reason.empty()) {
    EXPECT_NE(ending.errors.find(row.reason), std::string::npos)
        << "no line holding " << row.reason << " in\n" << ending.errors;
  }
  if (row.clearedLine) {
    const size_t first = ending.errors.find(row.clearedLine);
    EXPECT_NE(first, std::string::npos) << ending.errors;
    EXPECT_EQ(ending.errors.find(row.clearedLine, first + 1), std::string::npos) << ending.errors;
  }
  EXPECT_EQ(ending.errors.find("Sanitizer"), std::string::npos) << ending.errors;
  EXPECT_EQ(ending.errors.find("runtime error"), std::string::npos) << ending.errors;
}

INSTANTIATE_TEST_SUITE_P(Rows, BrokenData, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

}  // namespace
