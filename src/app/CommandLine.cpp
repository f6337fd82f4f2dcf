// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "app/CommandLine.h"

#include "app/RenderOptionKeys.h"
#include "platform/VirtualKeys.h"

#include <cctype>
#include <cstddef>
#include <iterator>
#include <utility>

#ifndef GUPPEX_VERSION
// Used when the build defines no version; GuppexVersion then returns this text.
#define GUPPEX_VERSION "unknown"
#endif
// Where the install rules put the data folder, for the help text.
#ifndef GUPPEX_INSTALLED_DATA_FOLDER
#define GUPPEX_INSTALLED_DATA_FOLDER "its share folder"
#endif

namespace {

// The whole of text as a number from 1 to limit; nullopt for anything else (signs, spaces,
// other characters, 0, too large).
std::optional<int> PositiveNumber(const std::string& text, int limit) {
  // Nine digits come to at most 999,999,999, which fits an int, so the loop below can't overflow.
  // The length counts leading zeros too: "000000001" is 1, while ten characters are refused
  // whatever their value.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    // isdigit is undefined for negative values other than EOF, which a plain char above 127 may
    // be, hence the cast.
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > limit) return std::nullopt;
  return value;
}

// The render-option key named "F<n>" or "f<n>", or by its letter in either case, or null.
const RenderOptionKey* NamedRenderOptionKey(const std::string& name) {
  // Single letters are settled first, so "f" alone means the letter key F and not a function key
  // without its number.
  if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])))
    return FindRenderOptionKey(
        vk::Letter(static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])))));
  if (name.size() < 2 || (name[0] != 'F' && name[0] != 'f')) return nullptr;
  // The limit of 12 refuses "F0" and "F13"; a leading zero passes, so "F03" names the same key as
  // "F3". A number in range can still give null when no render option sits on that key.
  const std::optional<int> number = PositiveNumber(name.substr(1), 12);
  return number ? FindRenderOptionKey(vk::Function(*number)) : nullptr;
}

// A null value means that the option stood alone and takes the default count. An empty value, as
// in "--timedemo=", is not null and is refused as a wrong number.
std::string ApplyTimedemo(LaunchOptions& options, const std::string* value) {
  if (!value) {
    options.timedemoFrames = DefaultTimedemoFrames;
    return "";
  }
  const std::optional<int> frames = PositiveNumber(*value, MaxTimedemoFrames);
  if (!frames)
    return "option '--timedemo' takes a frame count, which must be a positive number (1 to " +
           std::to_string(MaxTimedemoFrames) + "), not '" + *value + "'";
  options.timedemoFrames = *frames;
  return "";
}

// Reads value without a null test, as do ApplySize and ApplyOption: their rows say Takes::Value,
// and ParseCommandLine reports a missing value before it calls apply. The options stay unchanged
// when the number is refused.
std::string ApplyLevel(LaunchOptions& options, const std::string* value) {
  const std::optional<int> level = PositiveNumber(*value, MaxTimedemoLevel);
  if (!level)
    return "option '--level' takes a level number from 1 to " + std::to_string(MaxTimedemoLevel) +
           ", not '" + *value + "'";
  options.timedemoLevel = *level;
  return "";
}

std::string ApplySize(LaunchOptions& options, const std::string* value) {
  // Splitting at the first x leaves any later one in the height, where PositiveNumber refuses it:
  // "800x600x2" gives width 800 and height text "600x2". A missing side, as in "x600", is an empty
  // text and refused too.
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
  // The key and the name as typed are appended together, so the same index in both lists belongs
  // to the same --option, in the order given.
  options.optionKeys.push_back(RenderOptionVirtualKey(*key));
  options.optionNames.push_back(*value);
  return "";
}

// Decides how the parser treats the next argument: Value takes it whatever it looks like,
// OptionalValue leaves it alone when it looks like another option, and Nothing never reads it.
enum class Takes { Nothing, Value, OptionalValue };

// Whether an option may be given more than once: --option presses its key again each time.
enum class Repeats { No, Yes };

// One row drives parsing, the help text and CommandLineOptions. Each row needs either setsSwitch
// or apply: the parser tests setsSwitch first and otherwise calls apply without a null check.
struct OptionRow {
  const char* name;       // with its leading dashes
  Takes takes;
  Repeats repeats;
  const char* valueName;  // for the help text; null when the option takes nothing
  const char* help;
  // An option that takes nothing sets this switch; the others have apply instead.
  bool LaunchOptions::*setsSwitch;
  // Applies the option; value is null when none was given. Returns an error text or "".
  std::string (*apply)(LaunchOptions& options, const std::string* value);
};

// The order here is the order in which the help and CommandLineOptions list the options. A new row
// with an argument needs a valueName as well, since the error for a missing value prints it.
const OptionRow kOptions[] = {
    {"--help", Takes::Nothing, Repeats::No, nullptr, "show this help and exit", &LaunchOptions::showHelp,
     nullptr},
    {"--version", Takes::Nothing, Repeats::No, nullptr, "show the version and exit",
     &LaunchOptions::showVersion, nullptr},
    {"--demo", Takes::Nothing, Repeats::No, nullptr, "let the game play itself; any key takes over",
     &LaunchOptions::demo, nullptr},
    {"--report", Takes::Nothing, Repeats::No, nullptr,
     "print each level's figures as a JSON line on standard output", &LaunchOptions::report,
     nullptr},
    {"--scores", Takes::Nothing, Repeats::No, nullptr, "print the best games kept and exit",
     &LaunchOptions::showScores, nullptr},
    {"--json", Takes::Nothing, Repeats::No, nullptr, "with --scores: print them as one JSON line",
     &LaunchOptions::scoresJson, nullptr},
    {"--timedemo", Takes::OptionalValue, Repeats::No, "FRAMES",
     "play FRAMES frames (600) of level 1 by script, print their timings as JSON", nullptr,
     ApplyTimedemo},
    {"--level", Takes::Value, Repeats::No, "N",
     "with --timedemo: play level N as play reaches it instead of level 1", nullptr, ApplyLevel},
    {"--size", Takes::Value, Repeats::No, "WxH", "open the window at W x H pixels instead of game.config's size",
     nullptr, ApplySize},
    {"--option", Takes::Value, Repeats::Yes, "KEY",
     "press the render-option key KEY (F3 ... F12) at the start; may be repeated", nullptr,
     ApplyOption},
};

// Options of which one would silently drop the other: the timedemo plays by script, so neither
// the demo's pilot nor a report of the player's levels can run in it, and --scores prints the
// table and exits before any game. (--help and --version go with anything: they print and exit.)
const std::pair<const char*, const char*> kConflicts[] = {
    {"--demo", "--timedemo"}, {"--report", "--timedemo"}, {"--scores", "--demo"},
    {"--scores", "--report"}, {"--scores", "--timedemo"}, {"--scores", "--size"},
    {"--scores", "--option"},
};

// Tests a pair both ways round, so kConflicts lists each pair once and the order on the command
// line doesn't matter.
bool Conflict(const std::string& a, const std::string& b) {
  for (const auto& [first, second] : kConflicts)
    if ((a == first && b == second) || (a == second && b == first)) return true;
  return false;
}

// What the manual page says of an option beyond its help line. An option without a row here
// is described there by its help line alone.
struct OptionDetails {
  const char* name;
  const char* text;
};

// Names must match those in kOptions exactly, dashes included; CommandLineOptions ignores a row
// that matches none.
const OptionDetails kOptionDetails[] = {
    {"--demo",
     "Let the game play itself, as arcade games show themselves: it presses Enter on the start "
     "and next-level screens, steers toward the nearest fish it can eat, turns away from fish "
     "that can eat it, and starts a new game a few seconds after the victory or game-over "
     "screen. Any key hands the game over to the player as it stands. The demo neither reads "
     "nor writes the settings, and no game it played enters the score table."},
    {"--report",
     "Print one JSON line per level on standard output (the level, seconds in play, fish eaten, "
     "lives lost, fish in sight, the share of the window the player's fish covers and whether "
     "the level was cleared), and one at the end of each game; with --demo, or alone for the "
     "player's own game."},
    {"--scores",
     "Print the best ten games kept (score, level reached, date and player) and exit; nothing "
     "is changed."},
    {"--timedemo",
     "Play FRAMES frames (600 when left out) of level 1 of the data folder with a fixed seed, a "
     "fixed step of 16 ms and a fixed script on the arrow keys, timing each frame against a "
     "reference frame drawn in the same window; print the medians and 95th percentiles as one "
     "JSON line on standard output (progress goes to standard error) and exit with 0. It reads "
     "and writes neither the settings nor the scores."},
    {"--size",
     "Open the window at W x H pixels (such as 1024x768; each from 1 to 16384) instead of the "
     "size game.config and the settings give, for this run only."},
    {"--option",
     "Press the render-option key KEY once before the first frame, as the player would; "
     "repeated, the keys are pressed in the order given. What it sets is not kept in the "
     "settings."},
};

// Only the full name matches, with no abbreviations. The pointer leads into the constant table, so
// it stays valid while the program runs; null means unknown.
const OptionRow* FindOption(const std::string& name) {
  for (const OptionRow& row : kOptions) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

bool LooksLikeOption(const std::string& argument) {
  // A lone "-" doesn't count, so it is reported as an unexpected argument and not as an unknown
  // option.
  return argument.size() > 1 && argument[0] == '-';
}

// "-1" after --timedemo is a wrong frame count, not an unknown option.
bool LooksLikeNegativeNumber(const std::string& argument) {
  return argument.size() > 1 && argument[0] == '-' &&
         std::isdigit(static_cast<unsigned char>(argument[1]));
}

// The error for an option given again or given with one it does not go with; "" when neither.
std::string RepeatOrConflict(const OptionRow& row, const std::vector<std::string>& given) {
  // given must not yet hold the current option, or every option that can't repeat would count as
  // given twice. The earliest clashing option decides the message.
  for (const std::string& earlier : given) {
    if (earlier == row.name && row.repeats == Repeats::No)
      return "option '" + earlier + "' is given twice; give it once";
    if (Conflict(earlier, row.name))
      return "options '" + earlier + "' and '" + row.name + "' do not go together";
  }
  return "";
}

// The words of text in lines of at most width characters, each ending in a newline.
std::string Wrapped(const std::string& text, std::size_t width) {
  std::string lines, line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // The 1 is the space before the word. A word longer than width is never split: it gets a line
    // of its own, which then exceeds the width.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    // Steps over the space; after the last word this goes past the end of text and stops the loop.
    start = end + 1;
  }
  // The last line is still pending when the loop ends. Empty text therefore gives a single
  // newline.
  return lines + line + "\n";
}

}  // namespace

// Reads the arguments once from left to right and stops at the first error. Options before it have
// already been applied by then, so the returned options mean something only when error is empty.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  std::vector<std::string> given;  // the options read so far, in order
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string name = arguments[i];
    std::string inlineValue;
    bool hasInlineValue = false;
    const std::size_t equals = name.find('=');
    // Only names with two dashes are split, at the first '=': "--size=800x600" becomes "--size"
    // and "800x600", and a further '=' stays in the value. The value is copied out before resize
    // cuts it off the name.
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
    // Repeats and conflicts are checked before the value is read, so "--demo --timedemo x" reports
    // the conflict and not the bad count.
    line.error = RepeatOrConflict(*row, given);
    if (!line.error.empty()) return line;
    given.push_back(row->name);
    // Points at inlineValue or at an element of arguments, so it holds for this round of the loop
    // only; apply must copy what it keeps.
    const std::string* value = nullptr;
    if (hasInlineValue) {
      if (row->takes == Takes::Nothing) {
        line.error = "option '" + name + "' takes no value";
        return line;
      }
      value = &inlineValue;
    } else if (row->takes != Takes::Nothing && i + 1 < arguments.size() &&
               (row->takes == Takes::Value || !LooksLikeOption(arguments[i + 1]) ||
                LooksLikeNegativeNumber(arguments[i + 1]))) {
      // Advancing i consumes the value, so the loop doesn't read it again as an option.
      // "--timedemo --level 3" leaves "--level" for the next round, "--timedemo -1" takes "-1" and
      // refuses it, and "--size --demo" takes "--demo" as the size.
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
  // Checked after the loop so that the two options may come in either order: "--level 3
  // --timedemo" is fine. Zero frames stands for no --timedemo, as PositiveNumber never yields 0.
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
      "else the data folder installed with it (beside the program, else in\n"
      GUPPEX_INSTALLED_DATA_FOLDER ").\n\n"
      "Options:\n";
  for (const OptionRow& row : kOptions) {
    std::string left = std::string("  ") + row.name;
    if (row.valueName) {
      left += row.takes == Takes::OptionalValue ? std::string(" [") + row.valueName + "]"
                                                : std::string(" ") + row.valueName;
    }
    // Pads the names to a column of 24 so that the help texts line up: "  --timedemo [FRAMES]" has
    // 21 characters and gets three spaces. A longer entry keeps two spaces before its text
    // instead.
    if (left.size() < 24) left.resize(24, ' ');
    else left += "  ";
    text += left + row.help + "\n";
  }
  std::string rules =
      "Each option is given at most once (--option may be repeated). Options that do not go "
      "together:";
  // The bindings are references into the table, so comparing the address of first with that of the
  // last pair's first tells when to end with a full stop instead of a comma. Bound by value, the
  // addresses would never match.
  for (const auto& [first, second] : kConflicts)
    rules += std::string(" ") + first + " and " + second +
             (&first == &std::end(kConflicts)[-1].first ? "." : ",");
  return text + "\n" + Wrapped(rules, 80);
}

// Gives the option table as plain data, with the longer texts of kOptionDetails joined on by name.
// Options without such a text keep the details that a new OptionDescription starts with.
std::vector<OptionDescription> CommandLineOptions() {
  std::vector<OptionDescription> options;
  for (const OptionRow& row : kOptions) {
    OptionDescription option;
    option.name = row.name;
    // A string can't be built from a null pointer, so an option without a value gets an empty
    // name.
    option.valueName = row.valueName ? row.valueName : "";
    option.valueOptional = row.takes == Takes::OptionalValue;
    option.help = row.help;
    for (const OptionDetails& details : kOptionDetails)
      if (option.name == details.name) option.details = details.text;
    options.push_back(option);
  }
  return options;
}

const char* GuppexVersion() { return GUPPEX_VERSION; }
