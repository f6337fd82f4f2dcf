/*
 * Runs the application with a factory that makes the game.
 */
#include "app/Entry.h"
#include "game/Guppex.h"

int main() {
  return RunApplication([] { return std::make_unique<Guppex>(); });
}
