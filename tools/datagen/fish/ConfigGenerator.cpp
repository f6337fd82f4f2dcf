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
// of 1/60 s, over five seeds; a fish is "in sight" inside the frustum and nearer than the fog's
// 30 % distance. Every level is meant to show at least 8 fish in sight on average and never
// fewer than 3 for more than 2 s in a row, to give the player's fish at least 1.5 % of the
// window, and to take the pilot 45 to 120 seconds.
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
// count grows from 180 to 440. With fewer (145 to 340) the mean fell under 8 on some seeds and
// the pilot's turns left it with under 3 in sight for up to 3 s. oceanHeight sets how high the
// fish spread: 260 to 400, later levels deeper but not so deep that the fish thin out above and
// below the view.
//
// maxFeed sets the catches: 25 to 33 of the average edible fish in the first levels, fewer
// but larger ones later. Each catch also lengthens the player's fish by 2.5 % of the eaten size
// over its own. foodRatio falls from 0.8 to 0.65 over three levels and is 0.78 at the last two,
// which hold the largest and fastest predators. With 58-60 % edible there, the pilot turning
// away from predators dived to the bottom of the fish band and stayed there with every fish
// above it: few in sight, few edible ones within reach, and level 4 took it 115-208 s. With
// fewer predators it stays among the fish and takes 54-88 s on level 4 and 42-88 s on level 5.
// The player has three lives and gains one per level.
//
//   level  player          eats                                  flees
//   1      guppy 1.0       neon .35, sprat .55                   perch 1.25
//          180 fish, 80 % edible, maxFeed 15000: 33 average catches, at least 28 sprats
//   2      perch 1.25      neon, sprat, guppy 1.0                flounder 1.4, angelfish 1.55
//          240 fish, 72 % edible, maxFeed 16500: 26 average catches, at least 17 guppies
//   3      angelfish 1.55  sprat, guppy, perch, flounder 1.4     barracuda 1.9, eel 2.1
//          320 fish, 65 % edible, maxFeed 23000: 22 average catches, at least 17 flounders
//   4      barracuda 1.9   perch, flounder, angelfish            shark 2.3, swordfish 2.7
//          440 fish, 78 % edible, maxFeed 26000: 19 average catches, at least 17 angelfish
//   5      shark 2.3       flounder, angelfish, barracuda, eel   swordfish 2.7, grouper 3.2
//          440 fish, 78 % edible, the swordfish almost as fast as the player,
//          maxFeed 38000: 22 average catches, at least 19 eels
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
      {"perch", {"neon", "sprat", "guppy", "flounder", "angelfish"}, 330, 16500, 0.9f, 240, 0.72f},
      {"angelfish",
       {"sprat", "guppy", "perch", "flounder", "barracuda", "eel"},
       400,
       23000,
       0.8f,
       320,
       0.65f},
      {"barracuda",
       {"perch", "flounder", "angelfish", "shark", "swordfish"},
       400,
       26000,
       0.72f,
       440,
       0.78f},
      {"shark",
       {"flounder", "angelfish", "barracuda", "eel", "swordfish", "grouper"},
       400,
       38000,
       0.64f,
       440,
       0.78f},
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
