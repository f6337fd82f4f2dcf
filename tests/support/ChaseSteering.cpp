#include "support/ChaseSteering.h"

#include "assets/ModelInstance.h"
#include "game/FishPopulation.h"
#include "game/GameProgress.h"
#include "game/Guppex.h"
#include "platform/VirtualKeys.h"

#include <limits>

namespace testsupport {
namespace {

// Seen from less than this the target counts as straight ahead on that axis.
constexpr float kDeadZone = 2.0f;

Vec3 PositionOf(const ModelInstance& fish) {
  return {fish.transform.matrix[12], fish.transform.matrix[13], fish.transform.matrix[14]};
}

float DistanceSquared(const Vec3& p) { return p.x * p.x + p.y * p.y + p.z * p.z; }

}  // namespace

void SteerChaseAndFlee(Guppex& game, float fleeDistance) {
  for (uint32_t key : {vk::Left, vk::Right, vk::Up, vk::Down}) game.keys[key] = 0;
  const GameProgress& progress = gameProgress();
  if (!progress.player || !hasFishPopulation()) return;
  const float playerSize = progress.player->size;

  const ModelInstance* threat = nullptr;
  const ModelInstance* prey = nullptr;
  float threatDistance = fleeDistance * fleeDistance;
  float preyDistance = std::numeric_limits<float>::max();
  for (const auto& fish : fishPopulation().fish) {
    const float distance = DistanceSquared(PositionOf(*fish));
    if (fish->size >= playerSize) {
      if (distance < threatDistance) threatDistance = distance, threat = fish.get();
    } else if (distance < preyDistance) {
      preyDistance = distance, prey = fish.get();
    }
  }
  const ModelInstance* target = threat ? threat : prey;
  if (!target) return;

  // The target in the player's own frame: the nose points along -z, +x is to the right.
  Transform view;
  view.InverseOf(PlayerOrientation(game.yaw, game.pitch));
  view.GetMatrix();
  Vec3 local = view.TransformVector(PositionOf(*target));
  if (threat) local = {-local.x, -local.y, -local.z};  // steer for the point opposite

  if (local.z > 0.0f) {
    // Behind: turn the shorter way round (straight behind, to the left).
    game.keys[local.x > 0.0f ? vk::Right : vk::Left] = 1;
  } else if (local.x < -kDeadZone) {
    game.keys[vk::Left] = 1;
  } else if (local.x > kDeadZone) {
    game.keys[vk::Right] = 1;
  }
  // Down raises the nose, Up lowers it.
  if (local.y > kDeadZone) game.keys[vk::Down] = 1;
  else if (local.y < -kDeadZone) game.keys[vk::Up] = 1;
}

}  // namespace testsupport
