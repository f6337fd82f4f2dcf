#include "app/CommandLine.h"

#include "app/RenderOptionKeys.h"
#include "platform/VirtualKeys.h"

#include <cctype>
#include <cstddef>

#ifndef GUPPEX_VERSION
#define GUPPEX_VERSION "unknown"
#endif

namespace {

// The whole of text as a number from 1 to limit; nullopt for anything else (signs, spaces,
// other characters, 0, too large).
std::optional<int> PositiveNumber(const std::string& text, int limit) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > limit) return std::nullopt;
  return value;
}

// The render-option key named "F<n>" or "f<n>", or null.
const RenderOptionKey* NamedRenderOptionKey(const std::string& name) {
  if (name.size() < 2 || (name[0] != 'F' && name[0] != 'f')) return nullptr;
  const std::optional<int> number = PositiveNumber(name.substr(1), 12);
  return number ? FindRenderOptionKey(vk::Function(*number)) : nullptr;
}

std::string ApplyTimedemo(LaunchOptions& options, const std::string* value) {
  if (!value) {
    options.timedemoFrames = DefaultTimedemoFrames;
    return "";
  }
  const std::optional<int> frames = PositiveNumber(*value, MaxTimedemoFrames);
  if (!frames)
    return "option '--timedemo' takes a number of frames from 1 to " +
           std::to_string(MaxTimedemoFrames) + ", not '" + *value + "'";
  options.timedemoFrames = *frames;
  return "";
}

std::string ApplyLevel(LaunchOptions& options, const std::string* value) {
  const std::optional<int> level = PositiveNumber(*value, MaxTimedemoLevel);
  if (!level)
    return "option '--level' takes a level number from 1 to " + std::to_string(MaxTimedemoLevel) +
           ", not '" + *value + "'";
  options.timedemoLevel = *level;
  return "";
}

std::string ApplySize(LaunchOptions& options, const std::string* value) {
  const std::size_t x = value->find_first_of("xX");
  const std::optional<int> width =
      x == std::string::npos ? std::nullopt : PositiveNumber(value->substr(0, x), MaxWindowSide);
  const std::optional<int> height =
      x == std::string::npos ? std::nullopt : PositiveNumber(value->substr(x + 1), MaxWindowSide);
  if (!width || !height)
    return "option '--size' takes WIDTHxHEIGHT, each from 1 to " + std::to_string(MaxWindowSide) +
           " (such as 1024x768), not '" + *value + "'";
  options.windowSize = WindowSize{*width, *height};
  return "";
}

std::string ApplyOption(LaunchOptions& options, const std::string* value) {
  const RenderOptionKey* key = NamedRenderOptionKey(*value);
  if (!key)
    return "option '--option' takes a render-option key (" + RenderOptionKeyNames(" or ") +
           "), not '" + *value + "'";
  options.optionKeys.push_back(RenderOptionVirtualKey(*key));
  options.optionNames.push_back(*value);
  return "";
}

enum class Takes { Nothing, Value, OptionalValue };

struct OptionRow {
  const char* name;       // with its leading dashes
  Takes takes;
  const char* valueName;  // for the help text; null when the option takes nothing
  const char* help;
  // An option that takes nothing sets this switch; the others have apply instead.
  bool LaunchOptions::*setsSwitch;
  // Applies the option; value is null when none was given. Returns an error text or "".
  std::string (*apply)(LaunchOptions& options, const std::string* value);
};

const OptionRow kOptions[] = {
    {"--help", Takes::Nothing, nullptr, "show this help and exit", &LaunchOptions::showHelp,
     nullptr},
    {"--version", Takes::Nothing, nullptr, "show the version and exit",
     &LaunchOptions::showVersion, nullptr},
    {"--demo", Takes::Nothing, nullptr, "let the game play itself; any key takes over",
     &LaunchOptions::demo, nullptr},
    {"--report", Takes::Nothing, nullptr,
     "print each level's figures as a JSON line on standard output", &LaunchOptions::report,
     nullptr},
    {"--scores", Takes::Nothing, nullptr, "print the best games kept and exit",
     &LaunchOptions::showScores, nullptr},
    {"--json", Takes::Nothing, nullptr, "with --scores: print them as one JSON line",
     &LaunchOptions::scoresJson, nullptr},
    {"--timedemo", Takes::OptionalValue, "FRAMES",
     "play FRAMES frames (600) of level 1 by script, print their timings as JSON", nullptr,
     ApplyTimedemo},
    {"--level", Takes::Value, "N",
     "with --timedemo: play level N as play reaches it instead of level 1", nullptr, ApplyLevel},
    {"--size", Takes::Value, "WxH", "open the window at W x H pixels instead of game.config's size",
     nullptr, ApplySize},
    {"--option", Takes::Value, "KEY",
     "press the render-option key KEY (F3 ... F12) at the start; may be repeated", nullptr,
     ApplyOption},
};

const OptionRow* FindOption(const std::string& name) {
  for (const OptionRow& row : kOptions) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

bool LooksLikeOption(const std::string& argument) {
  return argument.size() > 1 && argument[0] == '-';
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string name = arguments[i];
    std::string inlineValue;
    bool hasInlineValue = false;
    const std::size_t equals = name.find('=');
    if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
      inlineValue = name.substr(equals + 1);
      name.resize(equals);
      hasInlineValue = true;
    }
    const OptionRow* row = FindOption(name);
    if (!row) {
      line.error = LooksLikeOption(name) ? "unknown option '" + name + "'"
                                         : "unexpected argument '" + arguments[i] + "'";
      return line;
    }
    const std::string* value = nullptr;
    if (hasInlineValue) {
      if (row->takes == Takes::Nothing) {
        line.error = "option '" + name + "' takes no value";
        return line;
      }
      value = &inlineValue;
    } else if (row->takes != Takes::Nothing && i + 1 < arguments.size() &&
               (row->takes == Takes::Value || !LooksLikeOption(arguments[i + 1]))) {
      value = &arguments[++i];
    }
    if (row->takes == Takes::Value && !value) {
      line.error = "option '" + name + "' needs a value (" + row->valueName + ")";
      return line;
    }
    if (row->setsSwitch) {
      line.options.*(row->setsSwitch) = true;
      continue;
    }
    const std::string problem = row->apply(line.options, value);
    if (!problem.empty()) {
      line.error = problem;
      return line;
    }
  }
  if (line.options.scoresJson && !line.options.showScores)
    line.error = "option '--json' goes with '--scores'";
  else if (line.options.timedemoLevel > 0 && line.options.timedemoFrames == 0)
    line.error = "option '--level' goes with '--timedemo'";
  return line;
}

std::string CommandLineHelp() {
  std::string text =
      "Usage: guppex [OPTION]...\n"
      "Steer a fish through the sea, eat every smaller fish, clear every level.\n"
      "The game plays the folder it starts in when that holds a game.config,\n"
      "else the data folder installed with it (../share/guppex beside its bin folder).\n\n"
      "Options:\n";
  for (const OptionRow& row : kOptions) {
    std::string left = std::string("  ") + row.name;
    if (row.valueName) {
      left += row.takes == Takes::OptionalValue ? std::string(" [") + row.valueName + "]"
                                                : std::string(" ") + row.valueName;
    }
    if (left.size() < 24) left.resize(24, ' ');
    else left += "  ";
    text += left + row.help + "\n";
  }
  return text;
}

const char* GuppexVersion() { return GUPPEX_VERSION; }
