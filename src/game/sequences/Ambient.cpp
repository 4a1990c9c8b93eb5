// The game scene's endless flip-book loops: the river, the five pinwheels and
// the fireworks. Each step does its one change and schedules the next; the last
// step schedules the first again, so a loop lives as long as the scene.
#include <array>
#include <iterator>

#include "game/MoveManager.h"

namespace game {
namespace {

constexpr double kRiverDelay = 0.08;
constexpr double kPinwheelDelay = 0.1;
constexpr double kBurstLife = 2.5;  // a burst shows this long before it goes out

// Frame set of each of the five pinwheels: wheels 2 and 3 turn the other way.
constexpr std::array<std::vector<const fe::Sprite*> MoveManager::*, 5> kPinwheelFrameSets{
    &MoveManager::KazagurumaL_Sp, &MoveManager::KazagurumaL_Sp, &MoveManager::KazagurumaR_Sp,
    &MoveManager::KazagurumaR_Sp, &MoveManager::KazagurumaL_Sp,
};

constexpr std::size_t kRiverFrames = 3;
constexpr std::size_t kPinwheelFrames = 8;

}  // namespace

using M = MoveManager;

// Step n shows frame n + 1 (the last step frame 0) and schedules step n + 1
// (the last step step 0).
constinit const fe::Handler<MoveManager> MoveManager::kRiverCalls[kRiverFrames] = {
    fe::bind<&M::riverStep>("Kawa_1", 0),
    fe::bind<&M::riverStep>("Kawa_2", 1),
    fe::bind<&M::riverStep>("Kawa_3", 2),
};

constinit const fe::Handler<MoveManager> MoveManager::kPinwheelCalls[kPinwheelFrames] = {
    fe::bind<&M::pinwheelStep>("Kazaguruma_Mawaru_1", 0),
    fe::bind<&M::pinwheelStep>("Kazaguruma_Mawaru_2", 1),
    fe::bind<&M::pinwheelStep>("Kazaguruma_Mawaru_3", 2),
    fe::bind<&M::pinwheelStep>("Kazaguruma_Mawaru_4", 3),
    fe::bind<&M::pinwheelStep>("Kazaguruma_Mawaru_5", 4),
    fe::bind<&M::pinwheelStep>("Kazaguruma_Mawaru_6", 5),
    fe::bind<&M::pinwheelStep>("Kazaguruma_Mawaru_7", 6),
    fe::bind<&M::pinwheelStep>("Kazaguruma_Mawaru_8", 7),
};

constinit const fe::Handler<MoveManager> MoveManager::kFireworkCalls[] = {
    fe::bind<&M::fireworkStep>("HANABI_0", 0), fe::bind<&M::fireworkStep>("HANABI_1", 1),
    fe::bind<&M::fireworkStep>("HANABI_2", 2), fe::bind<&M::fireworkStep>("HANABI_3", 3),
    fe::bind<&M::fireworkStep>("HANABI_4", 4), fe::bind<&M::fireworkStep>("HANABI_5", 5),
};

// Row n - 1 hides burst n.
constinit const fe::Handler<MoveManager> MoveManager::kBurstFadeCalls[] = {
    fe::bind<&M::fireworkFade>("HANABIKIE_1", 1), fe::bind<&M::fireworkFade>("HANABIKIE_2", 2),
    fe::bind<&M::fireworkFade>("HANABIKIE_3", 3), fe::bind<&M::fireworkFade>("HANABIKIE_4", 4),
    fe::bind<&M::fireworkFade>("HANABIKIE_5", 5),
};

struct MoveManager::FireworkStep {
  fe::ObjectRef MoveManager::*burst;         // shown by this step (burst n on step n); null: none
  const fe::SoundClip* MoveManager::*sound;  // played when on "YANE"; null: none
  double nextDelay;                          // until step n + 1 (the last step: step 0)
};

// Row n is HANABI_n; one cycle lasts 8.9 s.
const MoveManager::FireworkStep MoveManager::kFireworkSteps[] = {
    {nullptr, &MoveManager::Hanabi1_Oto, 2.5}, {&MoveManager::PHanabi1_Go, &MoveManager::Hanabi2_Oto, 0.9},
    {&MoveManager::PHanabi2_Go, nullptr, 0.8}, {&MoveManager::PHanabi3_Go, nullptr, 0.8},
    {&MoveManager::PHanabi4_Go, nullptr, 0.9}, {&MoveManager::PHanabi5_Go, nullptr, 3.0},
};

// The scene gives at least 3 river frames, 5 pinwheels and 8 frames per
// pinwheel set (checked when it loads), so the tables index safely.
void MoveManager::riverStep(int32_t step) {
  const auto next = static_cast<std::size_t>(step + 1) % kRiverFrames;
  Kawa_Go.setSprite(Kawa_Sp[next]);
  invoke(*this, kRiverCalls[next], kRiverDelay);
}

void MoveManager::pinwheelStep(int32_t step) {
  const auto next = static_cast<std::size_t>(step + 1) % kPinwheelFrames;
  for (std::size_t wheel = 0; wheel < kPinwheelFrameSets.size(); ++wheel)
    Kazaguruma_Go[wheel].setSprite((this->*kPinwheelFrameSets[wheel])[next]);
  invoke(*this, kPinwheelCalls[next], kPinwheelDelay);
}

void MoveManager::fireworkStep(int32_t step) {
  const FireworkStep& row = kFireworkSteps[step];
  const std::size_t steps = std::size(kFireworkCalls);
  if (row.burst) (this->*row.burst).setActive(true);
  invoke(*this, kFireworkCalls[static_cast<std::size_t>(step + 1) % steps], row.nextDelay);
  if (row.burst) invoke(*this, kBurstFadeCalls[step - 1], kBurstLife);
  // The bursts go on whatever the view; only their sound keeps to the roof.
  if (row.sound && wallNo == "YANE") soundPlayer().playOneShot(this->*row.sound);
}

void MoveManager::fireworkFade(int32_t burst) { (this->*kFireworkSteps[burst].burst).setActive(false); }

void MoveManager::describeAmbient(fe::ComponentType& t) {
  t.fields.push_back(FE_FIELD(MoveManager, Kawa_Go));
  t.fields.push_back(FE_FIELD_MIN(MoveManager, Kawa_Sp, 3));
  t.fields.push_back(FE_FIELD_MIN(MoveManager, Kazaguruma_Go, 5));
  t.fields.push_back(FE_FIELD_MIN(MoveManager, KazagurumaL_Sp, 8));
  t.fields.push_back(FE_FIELD_MIN(MoveManager, KazagurumaR_Sp, 8));
  t.fields.push_back(FE_FIELD(MoveManager, PHanabi1_Go));
  t.fields.push_back(FE_FIELD(MoveManager, PHanabi2_Go));
  t.fields.push_back(FE_FIELD(MoveManager, PHanabi3_Go));
  t.fields.push_back(FE_FIELD(MoveManager, PHanabi4_Go));
  t.fields.push_back(FE_FIELD(MoveManager, PHanabi5_Go));
  t.fields.push_back(FE_FIELD(MoveManager, Hanabi1_Oto));
  t.fields.push_back(FE_FIELD(MoveManager, Hanabi2_Oto));
}

}  // namespace game
