// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// game.config: an 800 x 600 window and the five levels.
//
// How the levels are tuned. Fixed by the game: the camera 67 units behind and above the
// player, a 90 degree field of view, the far plane at 600 and fog of density 0.004 (a fish 274
// units from the eye keeps 30 % of its colour, one 450 off under a twentieth); the player swims
// 100 units and turns 100 degrees a second; new fish come 200-500 units away at a level's start
// and 450-550 away later, are taken away beyond 550 / scaleFactor squared, and the whole world
// is drawn scaleFactor times larger. Every kind is modelled 60 units long per unit of size
// (kLengthPerSize), so on screen a fish is 60 x size x scaleFactor long and one kind can be
// told from another by its length alone.
//
// The figures come from guppex-playtest, the demo's pilot playing whole games at fixed steps
// of 1/60 s, over seeds 1 to 11 (`--seed 1 --games 11`, or the seeds one by one in parallel); a
// fish is "in sight" inside the frustum and nearer than the fog's 30 % distance. Every level is
// meant to show at least 8 fish in sight on average, to give the player's fish at least 1.5 %
// of the window and to take the pilot 45 to 120 seconds on average, its slowest game at most
// 2.5 times its fastest; the lives it loses rise from level to level, from under 0.3 a game on
// level 1 to at most 2.5 on level 5, and it wins at least 10 of the 11 games. The table at the
// end holds what it did.
//
// scaleFactor is the zoom and stays at or below 1: above it new fish would land beyond the
// distance at which they are taken away, and the sea floor, shrunk by every level's factor in
// turn, would show its edge. It falls from 1 to 0.64 while the player kinds grow from size 1
// to 2.3, so the player's fish grows on screen from 60 to 88 units: large enough to find at a
// glance (1.5 % of the window at level 1, more later), small enough to leave the view ahead
// open.
//
// maxVisisbleFishes is what fills the view. Fish spread over the whole disc out to where they
// are taken away, and only the part ahead within the fog's reach is seen, about one fish in
// eighteen at zoom 1; as the zoom falls the disc widens faster than the part in sight, so the
// count grows from 180 to 480 over four levels (level 5 holds fewer, see below). With fewer
// (145 to 340) the mean fell under 8 on some seeds and the pilot's turns left it with under 3
// in sight for up to 3 s. oceanHeight sets how high the fish spread: 260 to 440, later levels
// deeper but not so deep that the fish thin out above and below the view.
//
// maxFeed sets the catches: 33 of the average edible fish on level 1, 20 to 30 later. Each
// catch also lengthens the player's fish by 2.5 % of the eaten size over its own. The player
// has three lives and gains one per level.
//
// The danger comes from how many predators there are and how fast they swim, and foodRatio is
// the steep lever: every predator more is an edible fish less, so the level also takes longer
// and its games spread (level 2 at 62 % edible: 61 to 140 s; level 3 at 60 % lost a life a game
// where 62 % lost a quarter). So level 2 keeps 74 % edible and gets the fast barracuda among its
// slow predators, level 3 trades the sprat, the smallest catch, for the shark, and level 4 has more
// fish and a larger target at 76 %. Level 5 with 74 to 78 % edible among 440 fish or more was a
// lottery: in some games the pilot stayed in a crowd of 20 in sight and cleared it in 20 to 30 s
// for three lives, in others it had 7 in sight and took 120 to 250 s; thinner water (260) left no
// room to dodge and cost three lives or more, and more fish (480 or 560) cost more lives still.
// What steadied it: fewer fish (360), more of them edible (81 %), taller water (440) to dodge in
// and a larger target (30 catches), so that the crowd met at the start decides less of the level;
// the grouper swims 45 instead of 30 so that it stays a danger there, and the swordfish 75 instead
// of 85. The figures move from one run of levels to another: the same level 4 took 46 to 205 s when
// level 3 had played out differently before it, so another set of seeds gives another table.
//
//   level  player          eats                                  flees
//   1      guppy 1.0       neon .35, sprat .55                   perch 1.25
//          180 fish, 80 % edible, maxFeed 15000: 33 average catches, at least 28 sprats
//   2      perch 1.25      neon, sprat, guppy 1.0                flounder 1.4, angelfish 1.55,
//          240 fish, 74 % edible, maxFeed 16500: 26 average      barracuda 1.9
//          catches, at least 17 guppies
//   3      angelfish 1.55  guppy, perch, flounder 1.4            barracuda, eel 2.1, shark 2.3
//          340 fish, 62 % edible, maxFeed 24000: 20 average catches, at least 18 flounders
//   4      barracuda 1.9   perch, flounder, angelfish            shark, swordfish 2.7
//          480 fish, 76 % edible, maxFeed 30000: 21 average catches, at least 20 angelfish
//   5      shark 2.3       flounder, angelfish, barracuda, eel   swordfish, grouper 3.2
//          360 fish, 81 % edible, water 440 high, maxFeed 52000: 30 average catches, at least
//          25 eels
//
// What the pilot did over seeds 1 to 11 (seconds: mean, fastest to slowest):
//
//   level  lives lost a game  seconds            in sight  player's share  longest under 3
//   1      0.00 (at most 0)    70 (54 to  89)    10.1      2.0 %           1.8 s
//   2      0.09 (at most 1)    66 (41 to  89)     9.9      2.3 %           3.6 s
//   3      0.27 (at most 1)    77 (46 to 107)     9.7      3.9 %           3.1 s
//   4      0.55 (at most 2)    92 (54 to 134)    11.3      2.7 %           3.2 s
//   5      0.82 (at most 4)    63 (47 to  83)    10.3      4.7 %           4.6 s
//
// The pilot won all 11 games. Slowest over fastest: 1.66, 2.16, 2.31, 2.49 and 1.75.
// Seeds 12 to 22, for comparison: 0.09, 0.09, 0.73, 0.73 and 0.36 lives a game, 67, 65, 75,
// 104 and 74 s, slowest over fastest 2.47, 2.48, 2.16, 3.32 (one game of 188 s on level 4) and
// 2.13, all 11 games won: the levels' order in danger holds only in the large, since a level's
// mean over 11 games moves by about a quarter of a life from one set of seeds to another.
#include "FileWriter.h"
#include "Generator.h"
#include "fish/FishFile.h"

#include <string>
#include <vector>

namespace datagen {
namespace {

struct Level {
  std::string player;
  std::vector<std::string> fishes;
  float oceanHeight;
  float maxFeed;
  float scaleFactor;
  int maxVisibleFishes;
  float foodRatio;
};

const std::vector<Level>& Levels() {
  static const std::vector<Level> levels = {
      {"guppy", {"neon", "sprat", "perch"}, 260, 15000, 1.0f, 180, 0.8f},
      {"perch",
       {"neon", "sprat", "guppy", "flounder", "angelfish", "barracuda"},
       330,
       16500,
       0.9f,
       240,
       0.74f},
      {"angelfish",
       {"guppy", "perch", "flounder", "barracuda", "eel", "shark"},
       400,
       24000,
       0.8f,
       340,
       0.62f},
      {"barracuda",
       {"perch", "flounder", "angelfish", "shark", "swordfish"},
       400,
       30000,
       0.72f,
       480,
       0.76f},
      {"shark",
       {"flounder", "angelfish", "barracuda", "eel", "swordfish", "grouper"},
       440,
       52000,
       0.64f,
       360,
       0.81f},
  };
  return levels;
}

std::string Element(const std::string& name, const std::string& text) {
  return XmlElement("      ", name, text);
}

std::string LevelXml(const Level& level, int number) {
  const std::string n = std::to_string(number);
  std::string xml = "    <level>\n";
  xml += Element("introTexture", number == 1 ? "" : "Textures\\intro" + n + ".tif");
  xml += Element("player", level.player + ".xml");
  xml += "      <fishes>\n";
  for (const std::string& fish : level.fishes) xml += "        <fish>" + fish + ".xml</fish>\n";
  xml += "      </fishes>\n";
  xml += Element("oceanHeight", XmlNumber(level.oceanHeight));
  xml += Element("maxFeed", XmlNumber(level.maxFeed));
  xml += Element("scaleFactor", XmlNumber(level.scaleFactor));
  xml += Element("maxVisisbleFishes", std::to_string(level.maxVisibleFishes));
  xml += Element("foodRatio", XmlNumber(level.foodRatio));
  xml += Element("backgroundmusic", "Audio\\music" + n + ".ogg");
  const std::string scenery = SceneryFileOfLevel(number);
  if (!scenery.empty()) xml += Element("scenery", scenery);
  // The water's colour where it differs from the game's own blue-green: greener among the
  // kelp, bluer in the open sea, near black in the deep.
  struct Fog {
    int level;
    float red, green, blue;
  };
  static const Fog kFog[] = {{3, 0.05f, 0.36f, 0.36f}, {4, 0.02f, 0.3f, 0.56f}, {5, 0.01f, 0.07f, 0.15f}};
  for (const Fog& fog : kFog) {
    if (fog.level != number) continue;
    xml += "      <fogColour red=\"" + XmlNumber(fog.red) + "\" green=\"" + XmlNumber(fog.green) +
           "\" blue=\"" + XmlNumber(fog.blue) + "\"/>\n";
  }
  return xml + "    </level>\n";
}

}  // namespace

bool GenerateConfig(const std::string& dataDir) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<guppex>\n"
      "  <config>\n    <resolution width=\"800\" height=\"600\"/>\n    "
      "<fullscreen>0</fullscreen>\n  </config>\n"
      "  <levels>\n";
  for (size_t i = 0; i < Levels().size(); ++i)
    xml += LevelXml(Levels()[i], static_cast<int>(i) + 1);
  xml += "  </levels>\n</guppex>\n";
  return writers::WriteBytes(dataDir + "/game.config",
                             std::vector<uint8_t>(xml.begin(), xml.end()));
}

}  // namespace datagen
