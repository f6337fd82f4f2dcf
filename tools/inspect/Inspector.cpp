// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "Inspector.h"

#include "DdsInspection.h"
#include "FishKindInspection.h"
#include "ModelInspection.h"
#include "PictureInspection.h"
#include "Session.h"

#include "assets/Model.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>

namespace inspect {
namespace {

namespace fs = std::filesystem;

// A wrong command line, as opposed to a refused file. Run turns it into the usage text and
// kUsageError, wherever below it is thrown.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Options {
  // Empty until a file is named; Parse uses that to notice a second file or none.
  std::string path;
  bool help = false;
  bool json = false;
  bool obj = false;
  std::optional<int> vertices;  // the frame whose drawn vertices are listed
  std::optional<int> frame;     // the frame written as OBJ
  // Empty when not given, and DataFolderFor then works the folder out from the file's place.
  std::string dataFolder;
};

enum class FileKind { Model, Dds, Picture, FishKind, Scenery };

// These names go into the report's "kind" entry and, through KeyWords, into the message about
// options that do not fit the file.
const char* KindName(FileKind kind) {
  switch (kind) {
    case FileKind::Model: return "model";
    case FileKind::Dds: return "dds";
    case FileKind::Picture: return "picture";
    case FileKind::FishKind: return "fishKind";
    case FileKind::Scenery: return "scenery";
  }
  return "";
}

// Accepts one to five digits and nothing else, so "", "-1", "+3" and "100000" are refused. The
// largest value is 99999, which std::stoi can always hold in an int. The cast is needed because
// isdigit is undefined for negative char values.
int FrameNumber(const std::string& option, const std::string& text) {
  const bool digits = !text.empty() && text.size() <= 5 &&
                      std::all_of(text.begin(), text.end(),
                                  [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  if (!digits) throw UsageError(option + " wants a frame number, not \"" + text + "\"");
  return std::stoi(text);
}

// Walks the arguments once and checks their combination only at the end, so options and file may
// come in any order. A repeated option simply overwrites: "--frame 1 --frame 2" leaves 2.
Options Parse(const std::vector<std::string>& arguments) {
  Options options;
  bool optionsEnded = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    std::string argument = arguments[i];
    // A lone "-" counts as a file name. An empty argument lands here too, which keeps argument[0]
    // from being read on an empty string; given alone it ends in "no file named".
    if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
      if (!options.path.empty()) throw UsageError("one file at a time");
      options.path = argument;
      continue;
    }
    // "--name=value" and "--name value" mean the same.
    std::optional<std::string> value;
    // Only the first "=" splits, so "--data=a=b" means the folder "a=b". "--data=" gives an empty
    // value that still counts as given, and the folder is then chosen as if the option were
    // absent.
    const size_t equals = argument.find('=');
    if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
      argument.resize(equals);
    }
    const bool takesValue = argument == "--vertices" || argument == "--frame" || argument == "--data";
    // The following argument is taken whatever it looks like, so "--data --json" names a folder
    // called "--json". Advancing i keeps it from being read again as an option.
    if (takesValue && !value) {
      if (i + 1 == arguments.size()) throw UsageError(argument + " wants a value");
      value = arguments[++i];
    }
    if (!takesValue && value) throw UsageError(argument + " takes no value");
    // From here on everything is a file name, which is how a file called "-a.md2" can be given.
    if (argument == "--") optionsEnded = true;
    else if (argument == "--help" || argument == "-h") options.help = true;
    else if (argument == "--json") options.json = true;
    else if (argument == "--obj") options.obj = true;
    else if (argument == "--vertices") options.vertices = FrameNumber(argument, *value);
    else if (argument == "--frame") options.frame = FrameNumber(argument, *value);
    else if (argument == "--data") options.dataFolder = *value;
    else throw UsageError("unknown option " + argument);
  }
  // Returns before the checks below, so --help works without a file.
  if (options.help) return options;
  if (options.path.empty()) throw UsageError("no file named");
  if (options.obj && options.json) throw UsageError("--obj and --json each make the whole output");
  if (!options.dataFolder.empty() && !fs::is_directory(options.dataFolder))
    throw UsageError("--data " + options.dataFolder + " is not a folder");
  return options;
}

// "Skins/Carp.DDS" gives ".dds", and a name without an extension gives an empty string. The lambda
// takes unsigned char because tolower is undefined for negative values.
std::string LowerExtension(const std::string& path) {
  std::string extension = fs::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

// Looks past a UTF-8 byte order mark and leading white space, so a mark, a newline and "<fish>"
// still count as markup. Empty or all-blank content does not.
bool StartsWithMarkup(const std::string& head) {
  size_t at = head.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (at < head.size() && std::isspace(static_cast<unsigned char>(head[at]))) ++at;
  return at < head.size() && head[at] == '<';
}

// Whether the first element after the declaration and comments is <scenery>.
bool IsSceneryMarkup(const std::string& head) {
  size_t at = 0;
  while ((at = head.find('<', at)) != std::string::npos) {
    // Tags opening with "<?" or "<!" are passed over and the first other one settles the answer.
    // The character after the name is compared too, so "<sceneryItem>" does not match while
    // "<scenery seed=..." does.
    if (head.compare(at, 2, "<?") != 0 && head.compare(at, 2, "<!") != 0)
      return head.compare(at, 9, "<scenery>") == 0 || head.compare(at, 9, "<scenery ") == 0;
    // Steps past this "<"; otherwise find would return the same position forever.
    ++at;
  }
  return false;
}

// What the file is: its first bytes decide where they name a format, as the game's loaders
// decide by content; the extension decides for the rest, and markup is a scenery file when its
// root element is <scenery>, else a fish kind file.
std::optional<FileKind> Classify(const std::string& path, std::string* unreadable) {
  const std::string native = platform::NativePath(path);
  // Opened as the game opens its files: a FIFO or a device is refused, never waited on.
  const platform::OpenedFile file = platform::OpenRegularFile(path, platform::kAnyFileLimit);
  if (file.result != platform::FileRead::Done) {
    *unreadable = file.error == ENOENT ? "file not found" : "the file cannot be read: " + file.reason;
    return std::nullopt;
  }
  // Everything decided by content below sees at most these first 512 bytes. Shrinking to what
  // fread delivered keeps a short file from being padded with zero bytes.
  std::string head(512, '\0');
  head.resize(std::fread(head.data(), 1, head.size(), file.file.get()));
  const std::string magic = head.substr(0, 4);
  // Tested before the extension, so a file named skin.md2 that starts with "DDS " is inspected as
  // a DDS skin.
  if (magic == "GPXF" || magic == "IDP2") return FileKind::Model;
  if (magic == "DDS ") return FileKind::Dds;
  const std::string extension = LowerExtension(native);
  if (extension == ".gpx" || extension == ".gpxf" || extension == ".md2") return FileKind::Model;
  if (extension == ".dds") return FileKind::Dds;
  if (extension == ".xml" || extension == ".fish" || StartsWithMarkup(head))
    return IsSceneryMarkup(head) ? FileKind::Scenery : FileKind::FishKind;
  // Anything unrecognised is tried as a picture, so once a file opens, classifying it always gives
  // a kind.
  return FileKind::Picture;
}

// The game's working directory for a fish file: the folder above its Models folder (above
// its Scenery folder for a scenery file).
std::string DataFolderFor(const Options& options, const char* folderName = "Models") {
  // The --data option wins. Otherwise /game/Models/carp.fish gives /game, and a file in a folder
  // of another name gives the current directory. The path is made absolute first so that a bare
  // "carp.fish" named from inside Models finds its parent folder.
  if (!options.dataFolder.empty()) return options.dataFolder;
  const fs::path folder = fs::absolute(platform::NativePath(options.path)).parent_path();
  if (folder.filename() == folderName) return folder.parent_path().string();
  return fs::current_path().string();
}

void RequireFrame(const Model& model, const std::optional<int>& frame) {
  // Frames count from 0, so a model of 40 frames takes 0 to 39. Negative numbers were already
  // refused by FrameNumber, and an absent option passes.
  if (frame && *frame >= model.frameCount)
    throw UsageError("frame " + std::to_string(*frame) + ": the model has " +
                     std::to_string(model.frameCount) + " frames");
}

// Inspects a model; with --obj writes it to out instead and returns an empty report.
Inspection InspectModel(const Options& options, std::ostream& out, bool* wroteObj) {
  Inspection inspection;
  const ModelLoad load = LoadModelAsTheGameDoes(options.path);
  if (!load.model) {
    inspection.refusal = load.refusal;
    return inspection;
  }
  const Model& model = *load.model;
  // Both numbers are checked before anything is written, so a wrong one leaves no partial OBJ in
  // the output.
  RequireFrame(model, options.vertices);
  RequireFrame(model, options.frame);
  if (options.obj) {
    // --frame goes before --vertices, and frame 0 is used when neither is given: "--vertices 5
    // --frame 2" writes frame 2.
    WriteObj(model, options.frame.value_or(options.vertices.value_or(0)), options.path, out);
    *wroteObj = true;
    return inspection;
  }
  inspection.report = DescribeModel(model);
  if (options.vertices) inspection.report.Add("vertices", DescribeVertices(model, *options.vertices));
  return inspection;
}

Inspection InspectFile(const Options& options, FileKind kind, Session& session, std::ostream& out,
                       bool* wroteObj) {
  // Can only be judged here and not in Parse, because the kind is known only after the file's
  // content has been looked at.
  const bool modelOptions = options.obj || options.vertices || options.frame;
  if (kind != FileKind::Model && modelOptions)
    throw UsageError("--obj, --vertices and --frame are for model files; this is a " +
                     KeyWords(KindName(kind)) + " file");
  switch (kind) {
    case FileKind::Model: return InspectModel(options, out, wroteObj);
    case FileKind::Dds: return InspectDds(options.path, session);
    case FileKind::Picture: return InspectPicture(options.path, session);
    case FileKind::FishKind: return InspectFishKind(options.path, DataFolderFor(options), session);
    case FileKind::Scenery:
      return InspectScenery(options.path, DataFolderFor(options, "Scenery"), session);
  }
  return {};
}

void Emit(const Options& options, const char* kind, const Inspection& inspection,
          std::ostream& out) {
  const bool accepted = inspection.refusal.empty();
  // As text a refusal is a single line. With --json it still makes a whole object with "accepted"
  // and "refusal", so a program reading the output gets JSON either way.
  if (!accepted && !options.json) {
    out << options.path << ": " << inspection.refusal << "\n";
    return;
  }
  Value report = Value::Object();
  report.Add("file", Value::Text(options.path));
  // kind is null when the file could not be opened and so was never classified; the entry is then
  // an empty Value.
  report.Add("kind", kind ? Value::Text(kind) : Value());
  report.Add("accepted", Value::Flag(accepted));
  if (!accepted) report.Add("refusal", Value::Text(inspection.refusal));
  report.Merge(inspection.report);
  if (options.json) {
    report.WriteJson(out);
    out << "\n";
  } else {
    report.WriteText(out);
  }
}

int Inspect(const Options& options, std::ostream& out) {
  Inspection inspection;
  std::string unreadable;
  const std::optional<FileKind> kind = Classify(options.path, &unreadable);
  // An unreadable file is reported and refused before a Session is made.
  if (!kind) {
    inspection.refusal = unreadable;
    Emit(options, nullptr, inspection, out);
    return kRefused;
  }
  // Declared before the inspection so that it outlives every model and texture it reports.
  Session session;
  bool wroteObj = false;
  try {
    inspection = InspectFile(options, *kind, session, out, &wroteObj);
  } catch (const UsageError&) {
    // UsageError derives from std::runtime_error, so without this earlier handler the next one
    // would report a wrong command line as a refused file.
    throw;
  } catch (const std::exception& error) {
    // The throw happened before the assignment to inspection, so its report is still empty and
    // only this refusal is shown.
    inspection.refusal = std::string("cannot be inspected: ") + error.what();
  }
  // The OBJ text is already in out; a report after it would spoil the file.
  if (wroteObj) return kAccepted;
  Emit(options, KindName(*kind), inspection, out);
  return inspection.refusal.empty() ? kAccepted : kRefused;
}

std::string Usage() {
  return "usage: guppex-inspect [--json] [--vertices N] [--obj [--frame N]] [--data FOLDER] FILE\n"
         "  FILE          a GPXF or MD2 model, a DDS skin, a picture, a fish kind or a scenery file\n"
         "  --json        the report as one JSON object\n"
         "  --vertices N  list frame N's drawn vertices (models)\n"
         "  --obj         write a frame as Wavefront OBJ: frame 0, or the one --frame or\n"
         "                --vertices names (models)\n"
         "  --data FOLDER the game's working directory for a fish kind or scenery file (default:\n"
         "                the folder above its Models or Scenery folder, else the current\n"
         "                directory)\n"
         "exit code: 0 the game takes the file, 1 it refuses it, 2 a wrong command line\n";
}

}  // namespace

// Help that was asked for goes to out and counts as success, while the same text after a wrong
// command line goes to err, so it never mixes with a report or an OBJ sent to out.
int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  try {
    const Options options = Parse(arguments);
    if (options.help) {
      out << Usage();
      return kAccepted;
    }
    return Inspect(options, out);
  } catch (const UsageError& error) {
    err << "guppex-inspect: " << error.what() << "\n" << Usage();
    return kUsageError;
  }
}

}  // namespace inspect
