// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "ImportCommand.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "FileWriter.h"
#include "ModelImport.h"
#include "ModelWriter.h"
#include "ToolReport.h"
#include "assets/GpxModel.h"

namespace modelimport {
namespace {

// Turns one command line into a written GPXF model and, when a fish name is given, an XML fish
// file in the same folder. Run drives the steps in order: Parse fills a Command, ImportModelFile
// makes the mesh, and the encoded bytes go to ReplaceFile with LoadsInTheGame as the check. The
// fish file comes last, so a refused model leaves none behind. Failing steps return false with
// their reason in why, which Run passes to the ToolReport, whose answer becomes the return value.
constexpr const char* kUsage =
    "usage: guppex-import MODEL OUT.gpx [--size S] [--fps F] [--animation NAME|INDEX]\n"
    "                     [--swim] [--frames N] [--planar-uv] [--up AXIS] [--forward AXIS]\n"
    "                     [--fish NAME [--speed S] [--skin NAME]]\n"
    "  MODEL is any file Open Asset Import Library reads; AXIS is +x, -x, +y, -y, +z or -z\n"
    "  (the file's up and the way its fish faces; +y and +z by default).\n";

// Run returns before the fish file when name is empty, so skin and speed are parsed and checked
// but change nothing without --fish.
struct FishFileRequest {
  std::string name;  // empty: no fish file
  std::string skin;  // empty: the fish's name
  float speed = 35.0f;
};

struct Command {
  std::string model;
  std::string output;
  ImportOptions options;
  FishFileRequest fish;
};

// %g keeps six significant digits and drops trailing zeros: 35.0f becomes "35" and 0.001f becomes
// "0.001". The messages and the fish file both use this form.
std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// The whole text must be a number within the closed range. On failure *value is left as it was, so
// a caller's default survives.
bool ParseNumber(const std::string& text, float low, float high, float* value) {
  char* end = nullptr;
  const float parsed = std::strtof(text.c_str(), &end);
  // Empty text leaves end on the terminator as if all had been read, hence its own test; "12x"
  // stops at the x. NaN compares false with both bounds, so only isfinite refuses it.
  if (text.empty() || *end != '\0' || !std::isfinite(parsed) || parsed < low || parsed > high) {
    return false;
  }
  *value = parsed;
  return true;
}

// A fish or skin name becomes a file name beside the model and in Skins: no folders in it.
bool PlainName(const std::string& name) {
  // "." and ".." contain no slash but still mean folders, so they are tested by name. Both kinds
  // of slash are refused on every platform.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos;
}

// Options and the two files may be mixed in any order, and a repeated option overwrites its
// earlier value. On false the command may be partly filled, so it must not be used.
bool Parse(const std::vector<std::string>& args, Command* command, std::string* why) {
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument whatever it looks like, which is what lets "--up -x" work. Advancing
    // i makes the loop skip the value, while arg still refers to the option itself for the
    // messages.
    auto value = [&](std::string* text) {
      if (i + 1 >= args.size()) return false;
      *text = args[++i];
      return true;
    };
    auto number = [&](float low, float high, float* target) {
      std::string text;
      if (!value(&text) || !ParseNumber(text, low, high, target)) {
        *why = arg + " takes a number from " + Number(low) + " to " + Number(high);
        return false;
      }
      return true;
    };
    auto axis = [&](AxisDirection* target) {
      std::string text;
      if (!value(&text) || !ParseAxisDirection(text, target)) {
        *why = arg + " takes +x, -x, +y, -y, +z or -z";
        return false;
      }
      return true;
    };
    ImportOptions& o = command->options;
    if (arg == "--size") {
      if (!number(0.001f, 1000.0f, &o.size)) return false;
    } else if (arg == "--fps") {
      if (!number(0.01f, 1000.0f, &o.fps)) return false;
    } else if (arg == "--speed") {
      if (!number(-10000.0f, 10000.0f, &command->fish.speed)) return false;
    } else if (arg == "--frames") {
      // Read as a float to share the range check; whole numbers up to 1024 are exact in one. 2.5
      // is in range but differs from its floor, 2, and is refused.
      float frames = 0;
      if (!number(2.0f, kMaxSwimFrames, &frames) || frames != std::floor(frames)) {
        *why = "--frames takes a whole number from 2 to " + std::to_string(kMaxSwimFrames);
        return false;
      }
      o.swimFrames = static_cast<int>(frames);
    } else if (arg == "--animation") {
      // An empty name means the first animation further on, so one given explicitly is refused
      // here.
      if (!value(&o.animation) || o.animation.empty()) {
        *why = "--animation takes a name or an index";
        return false;
      }
    } else if (arg == "--up") {
      if (!axis(&o.up)) return false;
    } else if (arg == "--forward") {
      if (!axis(&o.forward)) return false;
    } else if (arg == "--swim") {
      o.swim = true;
    } else if (arg == "--planar-uv") {
      o.planarUv = true;
    } else if (arg == "--fish" || arg == "--skin") {
      std::string& target = arg == "--fish" ? command->fish.name : command->fish.skin;
      if (!value(&target) || !PlainName(target)) {
        *why = arg + " takes a name without folders";
        return false;
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      *why = "unknown option " + arg;
      return false;
    } else {
      // A lone "-" also lands here, because an option needs at least one character after the dash.
      files.push_back(arg);
    }
  }
  if (files.size() != 2) {
    *why = "give the model to read and the GPXF file to write";
    return false;
  }
  // Signs are ignored: +y and -y are both axis 1, and parallel axes would leave no third direction
  // to build the rotation from. Defaults count too, so "--up z" alone is refused while forward is
  // still +z.
  if (command->options.up.axis == command->options.forward.axis) {
    *why = "--up and --forward must name different axes";
    return false;
  }
  command->model = files[0];
  command->output = files[1];
  return true;
}

std::string Element(const std::string& indent, const std::string& name, const std::string& text) {
  return indent + "<" + name + ">" + text + "</" + name + ">\n";
}

// The fish file naming the model beside it and the kind's three skins in Skins.
std::string FishFileXml(const Command& command) {
  const std::string skin = command.fish.skin.empty() ? command.fish.name : command.fish.skin;
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<fish>\n";
  // The folder is dropped because Run writes the fish file into the model's own folder.
  xml += Element("  ", "file", std::filesystem::path(command.output).filename().string());
  xml += Element("  ", "size", Number(command.options.size));
  xml += Element("  ", "standardScaleFactor", "1");
  xml += Element("  ", "playerScaleFactor", "1");
  xml += Element("  ", "randomScaleRange", "0.1");
  xml += Element("  ", "fps", Number(command.options.fps));
  xml += Element("  ", "speed", Number(command.fish.speed));
  xml += "  <skins>\n    <skin>\n";
  xml += Element("      ", "standardtexture", "Skins\\" + skin + ".dds");
  xml += Element("      ", "detailtexture", "Skins\\" + skin + "_detail.dds");
  xml += Element("      ", "normalmap", "Skins\\" + skin + "_normal.dds");
  xml += "    </skin>\n  </skins>\n</fish>\n";
  return xml;
}

// The written model as the game reads it: refused for the loader's reason.
bool LoadsInTheGame(const std::string& path, std::string* why) {
  GpxModel model;
  ModelRefusal refusal;
  if (model.Load(path.c_str(), &refusal)) return true;
  *why = "the game's loader refuses what was written: " + refusal.reason;
  return false;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const writers::ToolReport report("guppex-import", err);
  if (writers::ToolReport::AskedForHelp(args, kUsage, out)) return 0;
  Command command;
  std::string why;
  if (!Parse(args, &command, &why)) return report.WrongCommandLine(why, kUsage);
  ImportResult result;
  if (!ImportModelFile(command.model, command.options, &result, &why)) {
    return report.Refused(command.model, why);
  }
  // Notes go out before the write, so they appear even when the output is then refused.
  for (const std::string& note : result.notes) report.Note(command.model, note);
  const std::vector<uint8_t> bytes = writers::EncodeGpxf(result.mesh);
  if (!writers::ReplaceFile(command.output, bytes, &why, LoadsInTheGame)) {
    return report.Refused(command.output, why);
  }
  const writers::MeshData& mesh = result.mesh;
  out << command.output << ": " << mesh.frames[0].positions.size() << " vertices, "
      << mesh.triangles.size() << " triangles, " << result.motion << "\n";
  if (command.fish.name.empty()) return 0;
  // For a bare "out.gpx" the parent path is empty, and the fish file lands in the current folder
  // as well.
  const std::filesystem::path fishFile =
      std::filesystem::path(command.output).parent_path() / (command.fish.name + ".xml");
  const std::string xml = FishFileXml(command);
  // No loader check is passed, since that one reads models. A refusal here leaves the new model in
  // place.
  if (!writers::ReplaceFile(fishFile.string(), std::vector<uint8_t>(xml.begin(), xml.end()),
                            &why)) {
    return report.Refused(fishFile.string(), why);
  }
  out << fishFile.string() << ": the fish file\n";
  return 0;
}

}  // namespace modelimport
