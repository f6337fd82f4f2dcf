// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "fish/DesignFile.h"

#include "assets/FileBytes.h"
#include "config/ValueRange.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace datagen {
namespace {

// The ranges a design's numbers must lie in. Each holds every kind we make with room to spare
// and stops where the generator would divide by zero, make a mesh inside out or a file the game
// refuses; the fish file's own values keep the game's ranges (see config/FishKind.cpp).
constexpr ValueRange kShare{0.0, 1.0};              // a share of a length or of a cross-section
constexpr ValueRange kInnerShare{0.01, 0.99};       // a share the generator divides by, and by 1 - it
constexpr ValueRange kBodyShare{0.0, 0.9};          // of the length, leaving some body behind it
constexpr ValueRange kThickness{0.001, 1.0};        // a half-size of the body, of the length
constexpr ValueRange kShapePower{0.05, 20.0};       // exponents of the body's outline
constexpr ValueRange kRatio{0.0, 10.0};             // a size relative to another
constexpr ValueRange kLobe{0.1, 10.0};              // the tail's upper lobe over its lower one
constexpr ValueRange kFork{-1.0, 1.0};              // the tail's trailing edge: rounded to forked
constexpr ValueRange kLean{-10.0, 10.0};            // a fin's lean back per unit of height
constexpr ValueRange kDegrees{-180.0, 180.0};
constexpr ValueRange kBeat{-3.15, 3.15};            // radians a paired fin beats
constexpr ValueRange kEyeRadius{0.001, 0.5};        // of the length; the skin divides by it
constexpr ValueRange kFrames{1.0, 256.0};
constexpr ValueRange kWaves{0.0, 20.0};
constexpr ValueRange kScaleRows{0.0, 500.0};
constexpr ValueRange kCount{0.0, 100.0};            // gill slits, spines, bars
constexpr ValueRange kRays{0.0, 1000.0};
constexpr ValueRange kEdge{-10.0, 10.0};            // a smooth step's edges, a band's centre
constexpr ValueRange kSoft{0.001, 1.0};             // a band's soft rim; the step divides by it
constexpr ValueRange kAmount{-1.0, 2.0};            // a layer's constant weight, a grain's strength
constexpr ValueRange kPerLength{0.01, 1000.0};      // spots along the length
constexpr ValueRange kSpotRadius{0.001, 10.0};      // of a spot's cell; its rim divides by it
constexpr ValueRange kWaveCount{-1000.0, 1000.0};
constexpr ValueRange kNoiseScale{1.0, 256.0};
// The upper end is the largest 32-bit unsigned value, so a seed that passes the check fits the
// uint32_t that Whole casts it to.
constexpr ValueRange kSeed{0.0, 4294967295.0};
constexpr ValueRange kPictureDepth{0.01, 2.0};
// The fish file's values, as the game checks them; the drawing scales are 1, so the random
// range stays below 1.
constexpr ValueRange kSize{0.001, 1000.0};
constexpr ValueRange kRandomScale{0.0, 0.999};
constexpr ValueRange kFps{-1000.0, 1000.0};
constexpr ValueRange kSpeed{-10000.0, 10000.0};

// These limits count each element name by itself, not the names together: a design may hold 16
// median fins and 16 paired ones, and a weight 16 rises besides 16 falls.
constexpr size_t kMostFins = 16;
constexpr size_t kMostSkins = 8;
constexpr size_t kMostLayers = 64;
constexpr size_t kMostFactors = 16;
constexpr size_t kLongestName = 64;

// Where an element lies, as the problems name it: "skin 1, body, blend 2".
std::string Below(const std::string& where, const std::string& step) {
  return where.empty() ? step : where + ", " + step;
}

// The mistakes of one file, each with its line.
class Problems {
 public:
  // Only a reference to the text is kept, for counting lines, so the text must outlive this
  // object.
  Problems(std::string file, const std::string& text) : file_(std::move(file)), text_(text) {}

  void Add(const pugi::xml_node& node, const std::string& where, const std::string& what) {
    // A problem reads like a compiler's message, for example "guppy.xml:12: skin 1, body: the
    // attribute colour is missing"; at the root, where the place is empty, the message follows the
    // line number directly.
    list_.push_back(file_ + ":" + std::to_string(LineOf(node)) + ": " +
                    (where.empty() ? what : where + ": " + what));
  }
  void AddForFile(const std::string& what) { list_.push_back(file_ + ": " + what); }

  bool Empty() const { return list_.empty(); }
  // Moves the list out, so it is the last call to make on this object.
  std::vector<std::string> Take() { return std::move(list_); }

 private:
  size_t LineOf(const pugi::xml_node& node) const {
    const ptrdiff_t offset = node.offset_debug();
    if (offset < 0) return 0;
    const size_t end = std::min(static_cast<size_t>(offset), text_.size());
    return 1 + static_cast<size_t>(std::count(text_.begin(), text_.begin() + end, '\n'));
  }

  std::string file_;
  const std::string& text_;
  std::vector<std::string> list_;
};

// One element's attributes, read by name and checked; Finish names the ones never asked for.
class Element {
 public:
  Element(Problems& problems, pugi::xml_node node, std::string where)
      : problems_(problems), node_(node), where_(std::move(where)) {}

  const pugi::xml_node& Node() const { return node_; }
  const std::string& Where() const { return where_; }
  // Records the mistake and lets reading go on, so that one run can report several mistakes of a
  // file. Nothing read after it needs to be undone, because a design with a problem is thrown away
  // in ParseFishDesign.
  void Problem(const std::string& what) { problems_.Add(node_, where_, what); }

  // Notes the name as one this element takes, whether or not it is present. The readers below all
  // begin with this call, and Finish relies on it: an attribute looked up directly through the
  // node, without Has, would be reported as unknown.
  bool Has(const char* name) {
    asked_.insert(name);
    return node_.attribute(name);
  }

  // Writes to value only when the attribute is present, a number and in range. A missing attribute
  // is no mistake: value then keeps what the caller's struct was initialised with, so the defaults
  // of a design live in those structs.
  void Number(const char* name, float& value, const ValueRange& range) {
    if (!Has(name)) return;
    const std::string text = node_.attribute(name).value();
    double number = 0.0;
    if (!Parse(text, number)) return Problem(Quoted(name, text) + ", which is not a number");
    const std::string outOfRange = OutOfRange(name, number, range);
    if (!outOfRange.empty()) return Problem(outOfRange);
    value = ToFloat(text, number);
  }

  // The text is read as a double first, so "2.0" and "1e2" pass as 2 and 100 while "2.5" is
  // refused. The range is checked before the cast, so the range given must fit the Integer type.
  template <typename Integer>
  void Whole(const char* name, Integer& value, const ValueRange& range) {
    if (!Has(name)) return;
    const std::string text = node_.attribute(name).value();
    double number = 0.0;
    if (!Parse(text, number)) return Problem(Quoted(name, text) + ", which is not a number");
    const std::string outOfRange = OutOfRange(name, number, range);
    if (!outOfRange.empty()) return Problem(outOfRange);
    if (number != std::trunc(number))
      return Problem(Quoted(name, text) + ", which is not a whole number");
    value = static_cast<Integer>(number);
  }

  void Flag(const char* name, bool& value) {
    if (!Has(name)) return;
    const std::string text = node_.attribute(name).value();
    if (text != "yes" && text != "no") return Problem(Quoted(name, text) + ", but it must be yes or no");
    value = text == "yes";
  }

  void Colour(const char* name, uint32_t& value) {
    if (!Has(name)) return;
    const std::string text = node_.attribute(name).value();
    uint32_t rgb = 0;
    const char* digits = text.c_str() + 1;
    const auto [end, error] = std::from_chars(digits, text.c_str() + text.size(), rgb, 16);
    // from_chars stops quietly at the first character that is no hex digit, so the end is compared
    // as well: "#12345g" has the right length but stops after five digits. "#ff8000" gives
    // 0xff8000.
    if (text.size() != 7 || text[0] != '#' || error != std::errc() || end != digits + 6)
      return Problem(Quoted(name, text) + ", but it must be a colour written #rrggbb");
    value = rgb;
  }

  // One of the choices, by the name it has in the file.
  template <typename Value>
  void Choice(const char* name, Value& value,
              std::initializer_list<std::pair<const char*, Value>> choices) {
    if (!Has(name)) return;
    const std::string text = node_.attribute(name).value();
    std::string names;
    for (const auto& [choiceName, choice] : choices) {
      if (text == choiceName) {
        value = choice;
        return;
      }
      // The names passed over are collected on the way, so when no choice matches, the message can
      // list the full set.
      names += std::string(names.empty() ? "" : ", ") + choiceName;
    }
    Problem(Quoted(name, text) + ", but it must be one of " + names);
  }

  // A name that becomes part of file names: letters, digits, '_' and '-'.
  void FileStem(const char* name, std::string& value) {
    // Unlike the other readers, this one treats a missing attribute as a mistake, since a name has
    // no usable default. Dots and path separators are refused, so a name cannot point into another
    // folder.
    if (!Has(name)) return Problem(std::string("the attribute ") + name + " is missing");
    const std::string text = node_.attribute(name).value();
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
             c == '_' || c == '-';
    });
    // The empty text needs its own test, because all_of is true of no characters at all.
    if (text.empty() || text.size() > kLongestName || !plain) {
      return Problem(Quoted(name, text) + ", but it must be 1 to " + std::to_string(kLongestName) +
                     " letters, digits, '_' or '-' (it names files)");
    }
    value = text;
  }

  // Both edges of a smooth step, which must differ.
  void Edges(float& from, float& to) {
    Number("from", from, kEdge);
    Number("to", to, kEdge);
    // Compares the values in effect, defaults included: a step that gives from as 1 and leaves out
    // to meets the default 1 and is refused. A from above to is accepted.
    if (from == to) Problem("to is " + NumberText(to) + ", but it must differ from from");
  }

  // Call it after the element's last read: the names asked for by then are the ones it knows, and
  // an attribute read later would be reported as unknown. ReadChildren does this for each child it
  // reads, and ParseFishDesign for the root.
  void Finish() {
    for (const pugi::xml_attribute& attribute : node_.attributes()) {
      if (asked_.count(attribute.name())) continue;
      std::string known;
      for (const std::string& name : asked_) known += (known.empty() ? "" : ", ") + name;
      Problem(std::string("unknown attribute ") + attribute.name() +
              (known.empty() ? " (this element takes none)" : " (it takes " + known + ")"));
    }
  }

 private:
  static std::string Quoted(const char* name, const std::string& text) {
    return std::string(name) + " is \"" + text + "\"";
  }

  // The whole text as a number in the C locale's form ("0.5", "-3", "1e-3").
  static bool Parse(const std::string& text, double& number) {
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    // from_chars ignores the machine's locale and skips neither leading spaces nor a plus sign. It
    // may also stop early, so the end is compared: "5 cm" stops after the 5 and is refused.
    const auto [stop, error] = std::from_chars(begin, end, number);
    return !text.empty() && error == std::errc() && stop == end;
  }

  // The float nearest to the written number, rounded once (not through double), as the
  // compiler rounds a float literal.
  static float ToFloat(const std::string& text, double number) {
    // The cast is the fallback: if from_chars cannot give the text as a float, it leaves value as
    // it was.
    float value = static_cast<float>(number);
    std::from_chars(text.c_str(), text.c_str() + text.size(), value);
    return value;
  }

  Problems& problems_;
  pugi::xml_node node_;
  std::string where_;
  // A sorted set, so a name asked for twice is listed once and the message's order does not depend
  // on the order of the reads.
  std::set<std::string> asked_;
};

// Visits the element children of parent by name, numbering the repeatable ones ("skin 2"); an
// element of another name, a second one of a name that may come once, or text, is a problem.
struct ChildRule {
  const char* name;
  size_t most;  // how many may come
  // The readers hold references to the object being filled and often to the problems, so a rule
  // must not be kept longer than those.
  std::function<void(Element&)> read;
};

// Goes through the children in the order of the file, not of the rules; the layers and factors
// appended by the rules' readers therefore keep the order in which they were written. A child that
// breaks a rule is reported and skipped, and the ones after it are still read. It does not notice
// a child that is absent: callers that need one check for it afterwards.
void ReadChildren(Problems& problems, Element& parent, const std::vector<ChildRule>& rules) {
  std::map<std::string, size_t> seen;
  for (const pugi::xml_node& child : parent.Node().children()) {
    // By default pugixml drops text made of white space alone, so the indentation between elements
    // does not end up here.
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      problems.Add(child, parent.Where(), "text where none belongs");
      continue;
    }
    if (child.type() != pugi::node_element) continue;
    const auto rule = std::find_if(rules.begin(), rules.end(), [&](const ChildRule& r) {
      return child.name() == std::string(r.name);
    });
    if (rule == rules.end()) {
      std::string names;
      for (const ChildRule& r : rules) names += (names.empty() ? "" : ", ") + std::string(r.name);
      problems.Add(child, parent.Where(),
                   "unknown element <" + std::string(child.name()) + ">" +
                       (names.empty() ? " (this element holds none)" : " (it holds " + names + ")"));
      continue;
    }
    // Counted per name, so the first fall after three rises is "fall 1". An element above the
    // limit is counted and reported but not read, which keeps the lists filled by the readers
    // within their limits.
    const size_t count = ++seen[rule->name];
    if (count > rule->most) {
      problems.Add(child, parent.Where(),
                   rule->most == 1 ? "a second <" + std::string(rule->name) + "> (one is taken)"
                                   : "more than " + std::to_string(rule->most) + " <" +
                                         rule->name + "> elements");
      continue;
    }
    const std::string step = rule->most == 1 ? rule->name : rule->name + (" " + std::to_string(count));
    Element element(problems, child, Below(parent.Where(), step));
    // Finish has to follow read, which is what tells the element the names of its attributes.
    rule->read(element);
    element.Finish();
  }
}

// Without the attribute the axis stays at its struct's default: s for a step, f for a band.
void AxisOf(Element& e, PaintAxis& axis) {
  e.Choice("along", axis, {{"s", PaintAxis::S}, {"f", PaintAxis::F}});
}

// The factors of a layer's weight, in the order written.
std::vector<ChildRule> FactorRules(std::vector<PaintFactor>& factors) {
  // The rules returned refer to factors, so the list must stay in place until ReadChildren is done
  // with them. The lambdas below copy add itself, which would otherwise be gone once this function
  // returns.
  auto add = [&factors](PaintFactor factor) { factors.push_back(factor); };
  // Makes the reader for both rise and fall, which differ in nothing but the falling flag; the
  // direction comes from the element's name, not from the order of its edges.
  auto step = [add](bool falling) {
    return [add, falling](Element& e) {
      PaintStep s;
      s.falling = falling;
      AxisOf(e, s.axis);
      e.Edges(s.from, s.to);
      add(s);
    };
  };
  return {
      {"amount", kMostFactors,
       [add](Element& e) {
         PaintAmount a;
         e.Number("value", a.value, kAmount);
         add(a);
       }},
      {"rise", kMostFactors, step(false)},
      {"fall", kMostFactors, step(true)},
      {"band", kMostFactors,
       [add](Element& e) {
         PaintBand b;
         AxisOf(e, b.axis);
         e.Number("centre", b.centre, kEdge);
         e.Number("slope", b.slope, kEdge);
         e.Number("halfWidth", b.halfWidth, kShare);
         e.Number("soft", b.soft, kSoft);
         add(b);
       }},
      {"spots", kMostFactors,
       [add](Element& e) {
         PaintSpots s;
         e.Number("perLength", s.perLength, kPerLength);
         e.Number("radius", s.radius, kSpotRadius);
         e.Whole("seed", s.seed, kSeed);
         e.Number("from", s.from, kShare);
         e.Number("to", s.to, kShare);
         add(s);
       }},
      {"bars", kMostFactors,
       [add](Element& e) {
         PaintBars b;
         e.Whole("count", b.count, kCount);
         e.Number("from", b.from, kShare);
         e.Number("to", b.to, kShare);
         // The width shares the range of a soft rim, whose lower end of 0.001 rules out bars of no
         // width.
         e.Number("width", b.width, kSoft);
         e.Number("fadeBelow", b.fadeBelow, kShare);
         add(b);
       }},
      {"waves", kMostFactors,
       [add](Element& e) {
         PaintWaves w;
         e.Number("count", w.count, kWaveCount);
         e.Number("s", w.s, kWaveCount);
         e.Number("f", w.f, kWaveCount);
         e.Flag("round", w.round);
         // Writing apex at all is what turns the waves into chevrons, even with the value 0.
         w.chevron = e.Has("apex");
         e.Number("apex", w.apex, kShare);
         e.Flag("folded", w.folded);
         // One edge is enough to make the waves stepped, and the other then keeps its default of 0
         // or 1. If from is present, the second Has is not reached, but Edges asks for both names,
         // so Finish knows them either way.
         w.stepped = e.Has("from") || e.Has("to");
         if (w.stepped) e.Edges(w.from, w.to);
         add(w);
       }},
  };
}

// The layers of a body or a fin, in the order written.
std::vector<ChildRule> LayerRules(Problems& problems, std::vector<PaintLayer>& layers) {
  // Both readers append to the same list, so blends and grains are painted in the order in which
  // they are mixed in the file.
  return {
      {"blend", kMostLayers,
       [&problems, &layers](Element& e) {
         PaintLayer layer;
         if (!e.Has("colour")) e.Problem("the attribute colour is missing");
         e.Colour("colour", layer.colour);
         // The rules point into the local layer, so the children must be read before the layer is
         // moved into the list. The tint rule is added here and not in FactorRules, which keeps a
         // tint from holding another tint.
         std::vector<ChildRule> rules = FactorRules(layer.weight);
         rules.push_back({"tint", 1, [&problems, &layer](Element& tint) {
                            layer.tinted = true;
                            if (!tint.Has("colour")) tint.Problem("the attribute colour is missing");
                            tint.Colour("colour", layer.tint);
                            ReadChildren(problems, tint, FactorRules(layer.tintWeight));
                          }});
         ReadChildren(problems, e, rules);
         layers.push_back(std::move(layer));
       }},
      {"grain", kMostLayers,
       [&layers](Element& e) {
         PaintLayer layer;
         layer.kind = PaintLayer::Kind::Shade;
         e.Number("strength", layer.shade, kAmount);
         e.Whole("scale", layer.noiseScale, kNoiseScale);
         e.Whole("seed", layer.noiseSeed, kSeed);
         layers.push_back(layer);
       }},
  };
}

void ReadBodyPaint(Problems& problems, Element& e, BodyPaint& paint) {
  // One of the three names is enough to make this a countershade; the loop below then reports
  // whichever of them are missing, instead of taking the body for a flat one with unknown
  // attributes.
  paint.countershade = e.Has("back") || e.Has("flank") || e.Has("belly");
  if (paint.countershade) {
    for (const char* part : {"back", "flank", "belly"})
      if (!e.Has(part)) e.Problem(std::string("the attribute ") + part + " is missing (a countershade names back, flank and belly)");
    if (e.Has("colour")) e.Problem("colour and back are both given (a body is one colour or a countershade)");
    e.Colour("back", paint.colour);
    e.Colour("flank", paint.flank);
    e.Colour("belly", paint.belly);
    // The edges and the softness are asked for in this branch alone, so on a body of one colour
    // Finish reports them as unknown.
    e.Number("backEdge", paint.backEdge, kShare);
    e.Number("bellyEdge", paint.bellyEdge, kShare);
    e.Number("soft", paint.soft, kSoft);
  } else {
    if (!e.Has("colour")) e.Problem("the attribute colour is missing (or back, flank and belly)");
    e.Colour("colour", paint.colour);
  }
  ReadChildren(problems, e, LayerRules(problems, paint.layers));
}

ChildRule FinLookRule(Problems& problems, const char* name, FinLook& look) {
  return {name, 1, [&problems, &look](Element& e) {
            // The colours are read as plain numbers first and converted only where the attribute
            // is present, so a fin that leaves one out keeps the look's own default instead of
            // turning black.
            uint32_t root = 0, tip = 0, edge = 0;
            e.Colour("root", root);
            e.Colour("tip", tip);
            e.Colour("edge", edge);
            if (e.Has("root")) look.root = Hex(root);
            if (e.Has("tip")) look.tip = Hex(tip);
            if (e.Has("edge")) look.edge = Hex(edge);
            e.Number("edgeWidth", look.edgeWidth, kShare);
            e.Number("rays", look.rays, kShare);
            e.Whole("rayCount", look.rayCount, kRays);
            e.Number("rootAlpha", look.rootAlpha, kShare);
            e.Number("tipAlpha", look.tipAlpha, kShare);
            // A fin's layers go through the same rules as a body's, so blends, tints and grains
            // are written alike on both.
            ReadChildren(problems, e, LayerRules(problems, look.pattern));
          }};
}

void ReadSkin(Problems& problems, Element& e, SkinDesign& skin) {
  e.FileStem("name", skin.name);
  e.Choice("format", skin.format,
           {{"dxt1", writers::DdsFormat::Dxt1}, {"dxt5", writers::DdsFormat::Dxt5}});
  uint32_t iris = 0;
  e.Colour("iris", iris);
  if (e.Has("iris")) skin.iris = Hex(iris);
  // ReadChildren does not report an absent child, so the body's reader leaves this mark and the
  // check after the call looks at it.
  bool painted = false;
  ReadChildren(problems, e,
               {{"body", 1,
                 [&](Element& body) {
                   painted = true;
                   ReadBodyPaint(problems, body, skin.body);
                 }},
                FinLookRule(problems, "tailFin", skin.caudal),
                FinLookRule(problems, "dorsalFin", skin.dorsal),
                FinLookRule(problems, "analFin", skin.anal),
                FinLookRule(problems, "pectoralFin", skin.pectoral)});
  if (!painted) e.Problem("no <body> (a skin paints its body)");
}

// Shared by the median and the paired fins: the left side is the name written in the file, the
// right side the cell it selects.
const std::initializer_list<std::pair<const char*, FinCell>> kFinCellNames = {
    {"tail", FinCell::Caudal},
    {"dorsal", FinCell::Dorsal},
    {"anal", FinCell::Anal},
    {"pectoral", FinCell::Pectoral}};

// Reads the root's own attributes, then its children, and last makes the checks that need the
// whole design. The root's Finish is left to the caller.
void ReadDesign(Problems& problems, Element& root, FishDesign& d) {
  // A file without a version is read as version 1. The comparison is on the text, so "1.0" is
  // refused.
  if (root.Has("version") && std::string(root.Node().attribute("version").value()) != "1") {
    root.Problem(std::string("version is \"") + root.Node().attribute("version").value() +
                 "\", but this program reads version 1");
  }
  root.FileStem("name", d.name);
  root.Choice("model", d.md2, {{"gpxf", false}, {"md2", true}});
  ReadChildren(
      problems, root,
      {{"kind", 1,
        [&d](Element& e) {
          e.Number("size", d.size, kSize);
          e.Number("randomScaleRange", d.randomScaleRange, kRandomScale);
          e.Number("fps", d.fps, kFps);
          e.Number("speed", d.speed, kSpeed);
        }},
       {"body", 1,
        [&d](Element& e) {
          BodyShape& b = d.body;
          e.Number("caudalShare", b.caudalShare, kBodyShare);
          e.Number("halfHeight", b.halfHeight, kThickness);
          e.Number("halfWidth", b.halfWidth, kThickness);
          e.Number("bellyDepth", b.bellyDepth, kRatio);
          e.Number("thickestAt", b.thickestAt, kInnerShare);
          e.Number("nose", b.nose, kShapePower);
          e.Number("tail", b.tail, kShapePower);
          e.Number("peduncle", b.peduncle, kShare);
          e.Number("squareness", b.squareness, kShapePower);
          e.Number("billShare", b.billShare, kBodyShare);
          e.Number("billRadius", b.billRadius, kShare);
        }},
       {"tailFin", 1,
        [&d](Element& e) {
          e.Number("span", d.caudal.span, kShare);
          e.Number("fork", d.caudal.fork, kFork);
          e.Number("upperLobe", d.caudal.upperLobe, kLobe);
          e.Flag("flat", d.caudal.flat);
        }},
       {"medianFin", kMostFins,
        [&d](Element& e) {
          MedianFin fin;
          e.Choice("cell", fin.cell, kFinCellNames);
          e.Number("around", fin.around, kShare);
          e.Number("start", fin.start, kShare);
          e.Number("end", fin.end, kShare);
          // Also refuses a fin of no length, where end equals start. Like Edges it sees the
          // defaults, so a start given alone is compared with the default end.
          if (!(fin.end > fin.start)) {
            e.Problem("end is " + NumberText(fin.end) + ", but it must be after start (" +
                      NumberText(fin.start) + ")");
          }
          e.Number("height", fin.height, kShare);
          e.Number("peakAt", fin.peakAt, kShare);
          e.Number("sweep", fin.sweep, kLean);
          e.Number("spines", fin.spines, kShare);
          e.Whole("spineCount", fin.spineCount, kCount);
          // The fin is added even if something in it was refused; the problem recorded for it
          // already keeps the design from being returned.
          d.medianFins.push_back(fin);
        }},
       {"pairedFin", kMostFins,
        [&d](Element& e) {
          PairedFin fin;
          e.Choice("cell", fin.cell, kFinCellNames);
          e.Number("at", fin.at, kShare);
          e.Number("rootLength", fin.rootLength, kThickness);
          e.Number("around", fin.around, kShare);
          e.Number("length", fin.length, kShare);
          e.Number("droop", fin.droop, kDegrees);
          e.Number("sweep", fin.sweep, kDegrees);
          e.Number("flap", fin.flap, kBeat);
          d.pairedFins.push_back(fin);
        }},
       {"eye", 1,
        [&d](Element& e) {
          e.Number("at", d.eye.at, kShare);
          e.Number("around", d.eye.around, kShare);
          e.Number("radius", d.eye.radius, kEyeRadius);
        }},
       {"gills", 1, [&d](Element& e) { e.Whole("slits", d.gillSlits, kCount); }},
       {"swim", 1,
        [&d](Element& e) {
          SwimCycle& s = d.swim;
          e.Whole("frames", s.frames, kFrames);
          e.Number("amplitude", s.amplitude, kShare);
          e.Number("headShare", s.headShare, kShare);
          e.Number("waves", s.waves, kWaves);
          e.Number("rise", s.rise, kWaves);
          e.Flag("vertical", s.vertical);
        }},
       {"surface", 1,
        [&d](Element& e) {
          e.Number("scalesPerLength", d.detail.scalesPerLength, kScaleRows);
          e.Number("scaleRelief", d.detail.scaleRelief, kRatio);
          e.Number("grain", d.detail.grain, kShare);
        }},
       {"skin", kMostSkins,
        [&problems, &d](Element& e) {
          SkinDesign skin;
          ReadSkin(problems, e, skin);
          // The skin is compared before it is added, so it meets only the earlier ones. An empty
          // name is passed over here because FileStem has reported it already.
          for (const SkinDesign& other : d.skins)
            if (!skin.name.empty() && other.name == skin.name)
              e.Problem("name is \"" + skin.name + "\", which an earlier skin has");
          d.skins.push_back(std::move(skin));
        }},
       {"picture", 1, [&d](Element& e) {
          // Filled in a local and assigned as a whole, so a design without this element leaves
          // d.picture untouched.
          PictureLook look;
          e.Number("depth", look.depth, kPictureDepth);
          e.Colour("back", look.back);
          e.Colour("belly", look.belly);
          e.Colour("fin", look.fin);
          e.Colour("stripe", look.stripe);
          e.Whole("stripes", look.stripes, kCount);
          e.Number("snout", look.snout, kShare);
          e.Number("dorsalHeight", look.dorsalHeight, kRatio);
          d.picture = look;
        }}});
  if (d.skins.empty()) root.Problem("no <skin> (a kind has at least one)");
  // This has to wait until the skins are read. For a kind named guppy it refuses skins named
  // guppy_detail and guppy_normal; an empty kind name is skipped, as it has been reported before.
  for (const SkinDesign& skin : d.skins) {
    if (!d.name.empty() && (skin.name == d.name + "_detail" || skin.name == d.name + "_normal"))
      root.Problem("a skin is named \"" + skin.name + "\", the name of the kind's own texture");
  }
}

}  // namespace

// Returns either a design or a list of problems, not both. Broken XML and a wrong root element end
// the reading at once with a single problem; past that point the mistakes are gathered and judged
// together at the end.
DesignReading ParseFishDesign(const std::string& file, const std::string& text) {
  Problems problems(file, text);
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
  if (!parsed) {
    // No tree can be relied on here, so the line comes from the parser's own byte offset, held
    // within the text before the line breaks are counted.
    const size_t line =
        1 + std::count(text.begin(), text.begin() + std::min<size_t>(parsed.offset, text.size()), '\n');
    return {std::nullopt,
            {file + ":" + std::to_string(line) + ": not well-formed XML: " + parsed.description()}};
  }
  const pugi::xml_node root = document.document_element();
  // Stopping here avoids a long list of unknown elements and attributes for a file that is no
  // design at all.
  if (std::string(root.name()) != "fishDesign") {
    problems.Add(root, "", "the root element is <" + std::string(root.name()) +
                               ">, but a design's is <fishDesign>");
    return {std::nullopt, problems.Take()};
  }
  FishDesign design;
  Element element(problems, root, "");
  ReadDesign(problems, element, design);
  element.Finish();
  if (!problems.Empty()) return {std::nullopt, problems.Take()};
  return {std::move(design), {}};
}

// A file that cannot be read, or that the size limit turns away, becomes one problem that names
// the path without a line.
DesignReading ReadFishDesign(const std::string& path) {
  std::string reason;
  const std::optional<platform::ByteBuffer> bytes =
      ReadFileBytes(path, &reason, platform::kXmlFileLimit);
  if (!bytes) return {std::nullopt, {path + ": " + reason}};
  return ParseFishDesign(path, std::string(bytes->begin(), bytes->end()));
}

// Gathers the problems of the whole folder instead of stopping at the first bad file. Designs that
// were read well are returned even if others failed, so the caller has to look at problems to know
// whether the list is complete.
std::vector<FishDesign> ReadFishDesigns(const std::string& folder,
                                        std::vector<std::string>& problems) {
  std::vector<std::string> paths;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().extension() == ".xml") paths.push_back(it->path().string());
  }
  // Covers a folder that cannot be opened as well as a listing that breaks off midway; in both
  // cases nothing is returned, rather than part of the designs.
  if (error) {
    problems.push_back(folder + ": the design folder cannot be listed: " + error.message());
    return {};
  }
  if (paths.empty()) problems.push_back(folder + ": the design folder holds no design (*.xml)");
  // A directory is listed in no particular order. Sorting the paths fixes the order of the
  // problems and decides which of two files for the same kind counts as the first.
  std::sort(paths.begin(), paths.end());
  std::vector<FishDesign> designs;
  std::map<std::string, std::string> fileOfKind;
  for (const std::string& path : paths) {
    DesignReading reading = ReadFishDesign(path);
    problems.insert(problems.end(), reading.problems.begin(), reading.problems.end());
    if (!reading.design) continue;
    // emplace leaves an existing entry alone, so for a repeated name kind still points to the
    // first file, which the message names; the later design is dropped.
    const auto [kind, added] = fileOfKind.emplace(reading.design->name, path);
    if (!added) {
      problems.push_back(path + ": the kind " + reading.design->name + " is designed in " +
                         kind->second + " already");
      continue;
    }
    designs.push_back(std::move(*reading.design));
  }
  // Smallest kind first, and by name where sizes are equal. Names are unique by now, so the order
  // is fully settled and does not depend on the file names.
  std::stable_sort(designs.begin(), designs.end(), [](const FishDesign& a, const FishDesign& b) {
    return a.size != b.size ? a.size < b.size : a.name < b.name;
  });
  return designs;
}

}  // namespace datagen
