#include "app/CommandLine.h"

#include <cstddef>

#ifndef GUPPEX_VERSION
#define GUPPEX_VERSION "unknown"
#endif

namespace {

enum class Takes { Nothing, Value, OptionalValue };

struct OptionRow {
  const char* name;       // with its leading dashes
  Takes takes;
  const char* valueName;  // for the help text; null when the option takes nothing
  const char* help;
  // Applies the option; value is null when none was given. Returns an error text or "".
  std::string (*apply)(LaunchOptions& options, const std::string* value);
};

const OptionRow kOptions[] = {
    {"--help", Takes::Nothing, nullptr, "show this help and exit",
     [](LaunchOptions& options, const std::string*) {
       options.showHelp = true;
       return std::string();
     }},
    {"--version", Takes::Nothing, nullptr, "show the version and exit",
     [](LaunchOptions& options, const std::string*) {
       options.showVersion = true;
       return std::string();
     }},
    {"--demo", Takes::Nothing, nullptr, "let the game play itself; any key takes over",
     [](LaunchOptions& options, const std::string*) {
       options.demo = true;
       return std::string();
     }},
    {"--report", Takes::Nothing, nullptr,
     "print each level's figures as a JSON line on standard output",
     [](LaunchOptions& options, const std::string*) {
       options.report = true;
       return std::string();
     }},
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
    const std::string problem = row->apply(line.options, value);
    if (!problem.empty()) {
      line.error = problem;
      return line;
    }
  }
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
