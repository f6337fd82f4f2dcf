// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "config/PlayerSettings.h"

#include "config/KeptXml.h"

#include <pugixml.hpp>

#include <tuple>

namespace {

// The whole text as a decimal number from least to most; none for anything else.
std::optional<int32_t> Number(const char* text, int32_t least, int32_t most) {
  int64_t value = 0;
  size_t digits = 0;
  for (const char* c = text; *c; ++c, ++digits) {
    // Stopping at a tenth digit keeps value at 999999999 or less, so neither the sum nor the cast
    // can overflow. Leading zeros count as digits, and a sign or a space refuses the whole text.
    if (*c < '0' || *c > '9' || digits >= 9) return std::nullopt;
    value = value * 10 + (*c - '0');
  }
  // An empty text would otherwise pass as 0 wherever least is 0, as it is for the volumes.
  if (digits == 0 || value < least || value > most) return std::nullopt;
  return static_cast<int32_t>(value);
}

// Reads the file's known attributes into settings; the first one it cannot take ends the
// reading with why.
class Reader {
 public:
  void Flag(const pugi::xml_node& node, const char* name, bool& into) {
    const pugi::xml_attribute found = node.attribute(name);
    // A missing attribute leaves into at the caller's value, which is how defaults survive. Once
    // why is set nothing more is read, so the message names the first mistake.
    if (!found || !why.empty()) return;
    const std::string text = found.value();
    if (text != "yes" && text != "no") {
      why = Where(node, name) + " '" + text + "' is neither yes nor no";
      return;
    }
    into = text == "yes";
  }

  // Gives none both for an absent attribute and for a refused one; only why tells the two apart.
  std::optional<int32_t> Whole(const pugi::xml_node& node, const char* name, int32_t least,
                               int32_t most) {
    const pugi::xml_attribute found = node.attribute(name);
    if (!found || !why.empty()) return std::nullopt;
    const std::optional<int32_t> value = Number(found.value(), least, most);
    if (!value)
      why = Where(node, name) + " '" + found.value() + "' is not a whole number from " +
            std::to_string(least) + " to " + std::to_string(most);
    return value;
  }

  std::string why;

 private:
  static std::string Where(const pugi::xml_node& node, const char* name) {
    return std::string("<") + node.name() + "> " + name;
  }
};

void ReadWindow(const pugi::xml_node& window, PlayerSettings& settings, Reader& reader) {
  if (!window) return;
  // Tested first so that settings.fullscreen stays empty when the file does not say, which differs
  // from an explicit "no".
  if (window.attribute("fullscreen")) {
    bool fullscreen = false;
    reader.Flag(window, "fullscreen", fullscreen);
    settings.fullscreen = fullscreen;
  }
  settings.width = reader.Whole(window, "width", 1, LargestKeptWindowSide);
  settings.height = reader.Whole(window, "height", 1, LargestKeptWindowSide);
  // A refused width also comes back empty, so the pair is compared only while why is empty;
  // otherwise this message would replace the real reason.
  if (reader.why.empty() && settings.width.has_value() != settings.height.has_value())
    reader.why = "<window> has a width or a height but not both";
}

}  // namespace

bool PlayerSettings::operator==(const PlayerSettings& other) const {
  // The one list of fields that equality looks at: a new setting has to be added here, or two
  // settings differing only in it compare equal.
  const auto fields = [](const PlayerSettings& s) {
    return std::tie(s.fullscreen, s.width, s.height, s.musicVolume, s.effectVolume, s.muted,
                    s.pitchInverted, s.playerName, s.renderOptions);
  };
  return fields(*this) == fields(other);
}

SettingsFileRead ParsePlayerSettings(const std::string& bytes) {
  SettingsFileRead read;
  pugi::xml_document document;
  const pugi::xml_node root = KeptXmlRoot(document, bytes, "settings", "a settings file",
                                          SettingsFormatVersion, read.problem);
  if (!root) return read;
  // Values gather in this local and reach read.settings only at the end, so a file with one
  // mistake hands over none of its values.
  PlayerSettings settings;
  Reader reader;
  ReadWindow(root.child("window"), settings, reader);
  if (const pugi::xml_node sound = root.child("sound")) {
    // A volume the file leaves out keeps the value PlayerSettings starts with.
    if (auto music = reader.Whole(sound, "music", 0, LargestVolume)) settings.musicVolume = *music;
    if (auto effects = reader.Whole(sound, "effects", 0, LargestVolume))
      settings.effectVolume = *effects;
    reader.Flag(sound, "muted", settings.muted);
  }
  // pugixml gives an empty node for a missing steering element, and an empty node has no
  // attributes, so Flag then changes nothing.
  reader.Flag(root.child("steering"), "pitchInverted", settings.pitchInverted);
  if (const pugi::xml_node player = root.child("player"))
    settings.playerName = player.attribute("name").value();
  for (const pugi::xml_node option : root.children("renderOption")) {
    const std::string key = option.attribute("key").value();
    const pugi::xml_attribute state = option.attribute("state");
    // An empty state is accepted as long as the attribute is there; an empty key is not.
    if (reader.why.empty() && (key.empty() || !state))
      reader.why = "<renderOption> needs both a key and a state";
    // When a key appears twice, the later element wins.
    if (reader.why.empty()) settings.renderOptions[key] = state.value();
  }
  if (!reader.why.empty()) {
    read.problem = reader.why;
    return read;
  }
  read.settings = std::move(settings);
  return read;
}

std::string PlayerSettingsXml(const PlayerSettings& settings) {
  pugi::xml_document document;
  pugi::xml_node root = NewKeptXml(document, "settings", SettingsFormatVersion);
  const auto flag = [](bool value) { return value ? "yes" : "no"; };
  // The window element is left out when there is nothing to say, so unset values read back as
  // unset.
  if (settings.fullscreen || settings.width) {
    pugi::xml_node window = root.append_child("window");
    if (settings.fullscreen) window.append_attribute("fullscreen") = flag(*settings.fullscreen);
    // Written only as a pair, because ReadWindow refuses one side without the other.
    if (settings.width && settings.height) {
      window.append_attribute("width") = *settings.width;
      window.append_attribute("height") = *settings.height;
    }
  }
  pugi::xml_node sound = root.append_child("sound");
  sound.append_attribute("music") = settings.musicVolume;
  sound.append_attribute("effects") = settings.effectVolume;
  sound.append_attribute("muted") = flag(settings.muted);
  root.append_child("steering").append_attribute("pitchInverted") = flag(settings.pitchInverted);
  if (!settings.playerName.empty())
    root.append_child("player").append_attribute("name") = settings.playerName.c_str();
  for (const auto& [key, state] : settings.renderOptions) {
    pugi::xml_node option = root.append_child("renderOption");
    option.append_attribute("key") = key.c_str();
    option.append_attribute("state") = state.c_str();
  }
  return KeptXmlText(document);
}

SettingsStore SettingsStore::InConfigFolder() {
  return SettingsStore(
      platform::KeptFile(platform::XdgBaseFolder(platform::XdgFolder::Config), "settings.xml"));
}

PlayerSettings SettingsStore::Load(std::string* problem) const {
  std::string why;
  const std::optional<std::string> bytes = file_.Read(&why);
  if (bytes) {
    SettingsFileRead read = ParsePlayerSettings(*bytes);
    if (read.problem.empty()) {
      if (problem) problem->clear();
      return std::move(read.settings);
    }
    why = file_.path() + " " + read.problem;
  }
  if (problem) problem->clear();
  // No bytes and no reason means that Read had nothing to complain of: the defaults are returned
  // and nothing is written.
  if (why.empty()) return PlayerSettings();
  // Kept aside, with the defaults in its place (stderr names the new name and why); what the
  // file holds by now decides, in case another game has just mended it.
  PlayerSettings kept;
  // The content is parsed again inside Change rather than reusing the first result. If it now
  // reads well, it is not moved aside and its settings are the ones returned; if the file is gone,
  // the defaults are written.
  const platform::KeptFileResult result =
      file_.Change([&](const std::optional<std::string>& current) {
        platform::KeptFileChange change;
        if (current) {
          SettingsFileRead read = ParsePlayerSettings(*current);
          change.moveAsideFirst = !read.problem.empty();
          change.why = read.problem;
          // kept is filled here and returned after Change, so the caller gets the same settings
          // that were put into change.content.
          kept = std::move(read.settings);
        }
        change.content = PlayerSettingsXml(kept);
        return change;
      });
  // After a successful write problem stays empty, even though the first read failed. Otherwise it
  // joins the first reason with the one from Change.
  if (!result.written && problem) *problem = why + " (and it cannot be kept aside: " +
                                             result.problem + ")";
  return kept;
}

platform::KeptFileResult SettingsStore::Save(const PlayerSettings& settings) const {
  return file_.Change([&](const std::optional<std::string>& current) {
    platform::KeptFileChange change;
    if (current) {
      // The current file is parsed only to learn whether it can be read; its values are not merged
      // into the new content. An unreadable one is asked to be moved aside first, so that saving
      // does not overwrite it.
      const SettingsFileRead read = ParsePlayerSettings(*current);
      change.moveAsideFirst = !read.problem.empty();
      change.why = read.problem;
    }
    change.content = PlayerSettingsXml(settings);
    return change;
  });
}
