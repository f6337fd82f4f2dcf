// game.config: an 800 x 600 window and the five levels.
//
// How the levels are tuned. Fixed by the game: the camera 67 units behind and above the
// player, a 90 degree field of view, the far plane at 600 and fog of density 0.004 (a fish 300
// units off keeps a quarter of its colour, one 450 off under a twentieth); the player swims 100
// units and turns 100 degrees a second; new fish come 200-500 units away at a level's start
// and 450-550 away later; the whole world is drawn scaleFactor times larger. Every kind is
// modelled 24 units long per unit of size, so on screen a fish is 24 x size x scaleFactor long.
//
// scaleFactor is the zoom and stays at or below 1: fish are taken away beyond 550 /
// scaleFactor on screen, so above 1 new fish would land beyond that and be replaced at once,
// and the sea floor, shrunk by every level's factor in turn, would show its edge. It falls from
// 1 to 0.68 while the player kinds grow from size 1 to 2.3: the player's fish starts 24 to 38
// units long on screen and still swims through the fog's range in a few seconds.
//
// maxFeed sets the catches. A new player catches a fish every six to nine seconds; every level
// asks for 22 to 24 catches of its average edible fish (fewer for a player who picks the larger
// ones), two and a half to four minutes. Each catch also lengthens the player's fish by 2.5 % of
// the eaten size over its own: about 1.3 times over level 1 and 1.6 times over level 5, which
// is as large as it can grow before the camera.
//
// maxVisisbleFishes grows from 24 to 50 because the distance at which fish are taken away
// widens as scaleFactor falls; more fish keep about as many in sight. foodRatio falls from 0.8
// to 0.5 and oceanHeight rises from 260 to 560 (on screen the floor lies 130 to 190 units below
// the player and the fish spread over 160 to 310 units of height): later levels are deeper and
// fuller of larger and faster predators. The player has three lives and gains one per level.
//
//   level  player          eats                                  flees
//   1      guppy 1.0       neon .35, sprat .55                   perch 1.25
//          24 fish, 80 % edible, maxFeed 10000: 22 average catches, at least 19 sprats
//   2      perch 1.25      neon, sprat, guppy 1.0                flounder 1.4, angelfish 1.55
//          30 fish, 72 % edible, maxFeed 15000: 24 average catches, at least 15 guppies
//   3      angelfish 1.55  sprat, guppy, perch, flounder 1.4     barracuda 1.9, eel 2.1
//          36 fish, 65 % edible, maxFeed 23000: 22 average catches, at least 17 flounders
//   4      barracuda 1.9   perch, flounder, angelfish            shark 2.3, swordfish 2.7
//          42 fish, 58 % edible, maxFeed 31000: 22 average catches, at least 20 angelfish
//   5      shark 2.3       flounder, angelfish, barracuda, eel   swordfish 2.7, grouper 3.2
//          50 fish, half of them predators, the swordfish almost as fast as the player,
//          maxFeed 42000: 24 average catches, at least 20 eels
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
      {"guppy", {"neon", "sprat", "perch"}, 260, 10000, 1.0f, 24, 0.8f},
      {"perch", {"neon", "sprat", "guppy", "flounder", "angelfish"}, 330, 15000, 0.92f, 30, 0.72f},
      {"angelfish",
       {"sprat", "guppy", "perch", "flounder", "barracuda", "eel"},
       400,
       23000,
       0.84f,
       36,
       0.65f},
      {"barracuda",
       {"perch", "flounder", "angelfish", "shark", "swordfish"},
       480,
       31000,
       0.76f,
       42,
       0.58f},
      {"shark",
       {"flounder", "angelfish", "barracuda", "eel", "swordfish", "grouper"},
       560,
       42000,
       0.68f,
       50,
       0.5f},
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
