#include "Generator.h"

#include <fstream>

namespace datagen {

bool GenerateConfig(const std::string& dataDir) {
  std::ofstream out(dataDir + "/game.config", std::ios::binary | std::ios::trunc);
  out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<guppex>\n"
         "  <config><resolution width=\"800\" height=\"600\"/><fullscreen>0</fullscreen></config>\n"
         "  <levels><level><introTexture></introTexture><player>guppy.xml</player>"
         "<fishes><fish>minnow.xml</fish></fishes><oceanHeight>300</oceanHeight>"
         "<maxFeed>2000</maxFeed><scaleFactor>1</scaleFactor><maxVisisbleFishes>10</maxVisisbleFishes>"
         "<foodRatio>0.6</foodRatio><backgroundmusic>Audio\\music1.ogg</backgroundmusic></level></levels>\n"
         "</guppex>\n";
  return static_cast<bool>(out);
}

}  // namespace datagen
