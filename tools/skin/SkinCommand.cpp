// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "SkinCommand.h"

#include "FileWriter.h"
#include "SkinMaker.h"
#include "ToolReport.h"
#include "assets/DdsFile.h"
#include "assets/FileBytes.h"

namespace skin {
namespace {

constexpr const char* kUsage =
    "usage: guppex-skin PICTURE OUT.dds [--kind colour|detail|normal] [--from-height] [--resize]\n"
    "  PICTURE is a PNG or a TIFF; its sides powers of two (--resize scales them to the nearest).\n"
    "  --from-height (with --kind normal) takes the picture as a height and makes the normals.\n";

struct Command {
  std::string picture;
  std::string output;
  SkinOptions options;
};

// Fills the command while it walks the arguments, so after a false return it may be half filled
// and must not be used; Run stops there and reports why. When an option is repeated, the last
// --kind wins.
bool Parse(const std::vector<std::string>& args, Command* command, std::string* why) {
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--kind") {
      // A --kind at the very end gives an empty kind, which falls through to the refusal below.
      // Otherwise ++i takes the value here, so the loop doesn't count it as a file.
      const std::string kind = i + 1 < args.size() ? args[++i] : "";
      if (kind == "colour" || kind == "color") {
        command->options.kind = SkinKind::Colour;
      } else if (kind == "detail") {
        command->options.kind = SkinKind::Detail;
      } else if (kind == "normal") {
        command->options.kind = SkinKind::Normal;
      } else {
        *why = "--kind takes colour, detail or normal";
        return false;
      }
    } else if (arg == "--from-height") {
      command->options.fromHeight = true;
    } else if (arg == "--resize") {
      command->options.resize = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      *why = "unknown option " + arg;
      return false;
    } else {
      // A lone "-" also lands here, because the option test above wants more than one character.
      files.push_back(arg);
    }
  }
  if (files.size() != 2) {
    *why = "give the picture to read and the DDS file to write";
    return false;
  }
  // Tested after the loop so that --from-height may come before or after --kind normal.
  if (command->options.fromHeight && command->options.kind != SkinKind::Normal) {
    *why = "--from-height makes a normal map: give --kind normal with it";
    return false;
  }
  command->picture = files[0];
  command->output = files[1];
  return true;
}

// Anything but Dxt1 reads as DXT5, which is enough because MakeSkin chooses between these two
// alone.
const char* FormatName(writers::DdsFormat format) {
  return format == writers::DdsFormat::Dxt1 ? "DXT1" : "DXT5";
}

// The written file as the game's texture loader reads it.
bool LoadsInTheGame(const std::string& path, std::string* why) {
  // Reads with the same side limit that MakeSkin keeps to. Run hands this function to ReplaceFile
  // as the check on its output.
  const DdsReading reading = ReadDdsFile(path, kMaxSide);
  if (reading.refusal.empty()) return true;
  *why = "the game's loader refuses what was written: " + reading.refusal;
  return false;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const writers::ToolReport report("guppex-skin", err);
  if (writers::ToolReport::AskedForHelp(args, kUsage, out)) return 0;
  Command command;
  std::string why;
  if (!Parse(args, &command, &why)) return report.WrongCommandLine(why, kUsage);
  const auto bytes = ReadFileBytes(command.picture, &why, platform::kPictureFileLimit);
  if (!bytes) return report.Refused(command.picture, why);
  SkinResult result;
  if (!MakeSkin(bytes->data(), bytes->size(), command.options, &result, &why)) {
    return report.Refused(command.picture, why);
  }
  // The notes go out before the file is written, so they appear even when writing is then refused.
  for (const std::string& warning : result.warnings) report.Note(command.picture, warning);
  if (!writers::ReplaceFile(command.output, result.dds, &why, LoadsInTheGame)) {
    return report.Refused(command.output, why);
  }
  out << command.output << ": " << FormatName(result.format) << ", " << result.width << " x "
      << result.height << ", " << result.levels << " levels\n";
  return 0;
}

}  // namespace skin
