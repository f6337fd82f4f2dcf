#pragma once
// A pilot for long runs of the real game object: it holds the arrow keys a player would to
// swim at the nearest fish it can eat and away from any fish that could eat it.

class Guppex;

namespace testsupport {

// Sets the game's arrow keys for the next update: away from the nearest fish at least as
// large as the player's within fleeDistance, else toward the nearest smaller fish. Releases
// every arrow key first; does nothing more while the level is not in play.
void SteerChaseAndFlee(Guppex& game, float fleeDistance = 90.0f);

}  // namespace testsupport
