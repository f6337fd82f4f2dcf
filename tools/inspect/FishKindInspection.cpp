// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "FishKindInspection.h"

#include "DdsInspection.h"
#include "ModelInspection.h"

#include "assets/Model.h"
#include "assets/Texture.h"
#include "assets/TextureCache.h"
#include "config/FishKind.h"
#include "config/Scenery.h"
#include "config/XmlAccess.h"
#include "platform/FileSystem.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace inspect {
namespace {

namespace fs = std::filesystem;

// The game's names are relative to its working directory, so the reader runs inside the data
// folder; the inspector's own directory comes back afterwards.
class WorkingDirectory {
 public:
  // The old directory is noted before the move, because the destructor needs it. A failure of
  // either step leaves entered_ false, and the caller has to ask entered() before using relative
  // names.
  explicit WorkingDirectory(const fs::path& folder) {
    std::error_code error;
    previous_ = fs::current_path(error);
    if (!error) fs::current_path(folder, error);
    entered_ = !error;
  }
  // Goes back only if the move succeeded. The error_code overload keeps a failed return from
  // throwing out of a destructor, which could run while an exception is already under way.
  ~WorkingDirectory() {
    std::error_code ignored;
    if (entered_) fs::current_path(previous_, ignored);
  }
  // A copy would change the directory back a second time, at a moment set by its own lifetime.
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

  bool entered() const { return entered_; }

 private:
  fs::path previous_;
  bool entered_ = false;
};

// A skin texture as the reader asked for it, in the order of the file.
struct RequestedTexture {
  std::string path;
  // Null either because the loader refused the file or, for a fish kind, because nothing was
  // loaded at all; the checked flag passed alongside tells the two apart.
  Texture* texture = nullptr;
};

// Gives, for example, "message (E_POINTER 0x80004003)", or the number alone for other codes. The
// buffer has room: "0x", eight digits and the terminator take 11 of its 16 characters.
std::string XmlErrorText(const XmlError& error) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08x", static_cast<unsigned>(error.code()));
  const char* name = error.code() == E_POINTER ? "E_POINTER " : "";
  return std::string(error.what()) + " (" + name + code + ")";
}

Value TextureValue(const RequestedTexture& requested, bool checked, Session& session) {
  Value value = Value::Object(true);
  value.Add("path", Value::Text(requested.path));
  value.Add("opens", Value::Text(platform::NativePath(requested.path)));
  // Without a check "loaded" gets an empty Value instead of false, so a skin nobody tried to load
  // is not reported as refused.
  if (!checked) {
    value.Add("loaded", Value());
    return value;
  }
  value.Add("loaded", Value::Flag(requested.texture != nullptr));
  if (!requested.texture) {
    // The loader only hands back null, so the file is read again for the reason. That reading may
    // find header and data whole although the loader refused the texture, hence the general text
    // for an empty reason.
    const std::string reason = DdsRefusalReason(requested.path, session);
    value.Add("reason", Value::Text(reason.empty() ? "refused by the game's DDS loader" : reason));
  }
  return value;
}

Value ModelValue(const Model& model) {
  Value value = Value::Object();
  value.Add("path", Value::Text(model.fileName));
  value.Add("opens", Value::Text(platform::NativePath(model.fileName)));
  return value.Merge(DescribeModel(model));
}

// The skins in file order; the reader asks for three textures per skin.
Value SkinsValue(const std::vector<RequestedTexture>& requested, bool checked, Session& session) {
  static const char* const kFields[] = {"standardtexture", "detailtexture", "normalmap"};
  Value skins = Value::List("skin");
  // Each step takes one whole group of three, so requests 0 to 2 form the first skin and 3 to 5
  // the second. A last group of fewer than three is not listed, which also keeps first + field
  // within the list.
  for (size_t first = 0; first + 3 <= requested.size(); first += 3) {
    Value skin = Value::Object();
    for (size_t field = 0; field < 3; ++field)
      skin.Add(kFields[field], TextureValue(requested[first + field], checked, session));
    skins.Push(std::move(skin));
  }
  return skins;
}

// What the game's instances need of a kind and this one lacks; empty when nothing.
std::string InstanceWarning(const FishType& kind, bool checked) {
  // This test has to come first, since the next one looks at skins[0]. The second asks checked as
  // well, because without a context the loader answers null for every texture and the warning
  // would mean nothing.
  if (kind.skins.empty()) return "no skin: fish of this kind have no texture to be drawn with";
  if (checked && !kind.skins[0].standardtexture)
    return "the first skin's standard texture did not load: fish of this kind are drawn with it";
  return "";
}

// Needs kind.model to be set, as it is dereferenced here. The requested list comes from the loader
// callback and not from the kind, because only the callback saw the path that belongs to each
// texture.
void DescribeKind(const FishType& kind, const std::vector<RequestedTexture>& requested,
                  bool checked, Session& session, Value& report) {
  report.Add("size", Value::Real(kind.size));
  report.Add("standardScaleFactor", Value::Real(kind.standardScaleFactor));
  report.Add("playerScaleFactor", Value::Real(kind.playerScaleFactor));
  report.Add("randomScaleRange", Value::Real(kind.randomScaleRange));
  report.Add("fps", Value::Real(kind.fps));
  report.Add("speed", Value::Real(kind.speed));
  report.Add("model", ModelValue(*kind.model));
  report.Add("skinCount", Value::Integer(static_cast<int64_t>(kind.skinCount())));
  report.Add("skins", SkinsValue(requested, checked, session));
  if (!checked) report.Add("textureCheck", Value::Text(kTexturesNotChecked));
  const std::string warning = InstanceWarning(kind, checked);
  if (!warning.empty()) report.Add("warning", Value::Text(warning));
}

// Stands for a skin that was not loaded because no OpenGL context could be had.
struct UncheckedSkin : Texture {
  // Never has to load anything: InspectScenery only uses the object's address as an answer that is
  // not null.
  bool Load(const std::string&) override { return false; }
};

Value SceneryItemValue(const SceneryItem& item, const RequestedTexture& skin, bool checked,
                       Session& session) {
  Value value = Value::Object();
  value.Add("model", ModelValue(*item.model));
  value.Add("skin", TextureValue(skin, checked, session));
  value.Add("density", Value::Real(item.density));
  value.Add("smallestScale", Value::Real(item.smallestScale));
  value.Add("largestScale", Value::Real(item.largestScale));
  value.Add("turn", Value::Real(item.turn));
  value.Add("fps", Value::Real(item.fps));
  return value;
}

// Reads the file at path inside dataFolder, as the game would from its working directory:
// read(the file's absolute path, whether textures are checked, inspection) fills the
// inspection. The data folder heads a report; a folder that cannot be entered is the refusal.
template <typename Read>
Inspection InDataFolder(const std::string& path, const std::string& dataFolder, Session& session,
                        Read&& read) {
  Inspection inspection;
  std::error_code error;
  // Made absolute before the directory changes. A relative "kinds/a.fish" named from /work must
  // become /work/kinds/a.fish; resolved later it would be looked for under the data folder.
  const std::string absolute = fs::absolute(platform::NativePath(path), error).string();
  // Has to be a named object: it lives until the function returns, so read runs inside the data
  // folder, and the old directory comes back on every way out, exceptions included.
  const WorkingDirectory inData(dataFolder);
  if (!inData.entered()) {
    inspection.refusal = "the data folder " + dataFolder + " cannot be entered";
    return inspection;
  }
  inspection.report.Add("dataFolder", Value::Text(fs::current_path(error).string()));
  // The session is asked once here, so a single answer holds for every texture of the file.
  read(absolute, session.HasOpenGl(), inspection);
  // Drops whatever was filled in before the refusal, the data folder too, so a refused file
  // carries no half report.
  if (!inspection.refusal.empty()) inspection.report = Value::Object();
  return inspection;
}

}  // namespace

Inspection InspectScenery(const std::string& path, const std::string& dataFolder,
                          Session& session) {
  return InDataFolder(path, dataFolder, session, [&](const std::string& sceneryPath, bool checked,
                                                     Inspection& inspection) {
    // Declared before the scenery, and so destroyed after it, because the loader hands out this
    // object's address to the reader.
    UncheckedSkin unchecked;
    std::vector<RequestedTexture> requested;
    const SceneryTextureLoader loadTexture = [&](const std::string& texturePath,
                                                 std::string& reason) -> Texture* {
      // A null answer goes together with a reason. Without a context the reader gets the address
      // of unchecked instead, and no reason is written.
      Texture* texture = checked ? GetDdsTexture(texturePath) : static_cast<Texture*>(&unchecked);
      if (!texture) reason = DdsRefusalReason(texturePath, session);
      // Recorded even when the texture is null, to keep the list in step with the reader's
      // requests.
      requested.push_back({texturePath, texture});
      return texture;
    };
    std::string failure;
    std::string refusal;
    std::unique_ptr<Scenery> scenery;
    // A refusal can arrive in three ways: as an XmlError, as text in failure from readXmlFile, or
    // as text in refusal from readScenery. If the result is null, failure is preferred and refusal
    // is used only when failure is empty.
    try {
      scenery = readXmlFile(
          sceneryPath,
          [&](const XmlNode& root) { return readScenery(root, loadTexture, &refusal); }, &failure);
    } catch (const XmlError& xmlError) {
      inspection.refusal = "scenery refused: " + XmlErrorText(xmlError);
      return;
    }
    if (!scenery) {
      inspection.refusal = "scenery refused: " + (failure.empty() ? refusal : failure);
      return;
    }
    inspection.report.Add("seed", Value::Integer(scenery->seed));
    Value items = Value::List("item");
    // Pairs item i with request i, which holds as long as readScenery asks for exactly one texture
    // per item, in item order. A change to that order in the reader has to be matched here.
    for (size_t i = 0; i < scenery->items.size(); ++i)
      items.Push(SceneryItemValue(scenery->items[i], requested[i], checked, session));
    inspection.report.Add("items", std::move(items));
    if (!checked) inspection.report.Add("textureCheck", Value::Text(kTexturesNotChecked));
  });
}

Inspection InspectFishKind(const std::string& path, const std::string& dataFolder,
                           Session& session) {
  return InDataFolder(path, dataFolder, session, [&](const std::string& fishPath, bool checked,
                                                     Inspection& inspection) {
    std::vector<RequestedTexture> requested;
    const SkinTextureLoader loadTexture = [&](const std::string& texturePath) {
      // Unlike the scenery loader, this one answers null without a context, so null alone does not
      // mean a refused skin.
      Texture* texture = checked ? GetDdsTexture(texturePath) : nullptr;
      requested.push_back({texturePath, texture});
      return texture;
    };
    std::string failure;
    KindRefusal refusal;
    std::unique_ptr<FishType> kind;
    try {
      kind = readXmlFile(
          fishPath, [&](const XmlNode& root) { return readFishKind(root, loadTexture, &refusal); },
          &failure);
    } catch (const XmlError& xmlError) {
      inspection.refusal = "fish kind refused: " + XmlErrorText(xmlError);
      return;
    }
    if (!kind) {
      inspection.refusal = "fish kind refused: " + (failure.empty() ? refusal.Whole() : failure);
      return;
    }
    // Must run inside this callback, while the data folder is still the working directory:
    // describing a skin that did not load opens its relative path once more.
    DescribeKind(*kind, requested, checked, session, inspection.report);
  });
}

}  // namespace inspect
