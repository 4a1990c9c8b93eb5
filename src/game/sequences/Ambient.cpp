// The game scene's endless flip-book loops: the river, the five pinwheels and
// the fireworks. Each step does its one change and schedules the next; the last
// step schedules the first again, so a loop lives as long as the scene.
#include <array>

#include "game/MoveManager.h"

namespace game {
namespace {

constexpr double kRiverDelay = 0.08;
constexpr double kPinwheelDelay = 0.1;
constexpr double kBurstLife = 2.5;  // a burst shows this long before it goes out

// Frame set of each of the five pinwheels: wheels 2 and 3 turn the other way.
constexpr std::array<std::vector<const fe::Sprite*> MoveManager::*, 5> kPinwheelFrames{
    &MoveManager::KazagurumaL_Sp, &MoveManager::KazagurumaL_Sp, &MoveManager::KazagurumaR_Sp,
    &MoveManager::KazagurumaR_Sp, &MoveManager::KazagurumaL_Sp,
};

struct StepCall {
  void (MoveManager::*method)();
  const char* name;
};

const StepCall kNoCall{nullptr, nullptr};

}  // namespace

#define FE_STEP_CALL(method) \
  StepCall { &MoveManager::method, #method }

struct MoveManager::RiverStep {
  std::size_t frame;  // index into Kawa_Sp
  StepCall next;
};

struct MoveManager::PinwheelStep {
  std::size_t frame;  // index into both pinwheel frame sets
  StepCall next;
};

struct MoveManager::FireworkStep {
  fe::ObjectRef MoveManager::*burst;         // shown by this step; null: none
  const fe::SoundClip* MoveManager::*sound;  // played when on "YANE"; null: none
  double nextDelay;
  StepCall next;
  StepCall fadeOut;  // hides this step's burst after kBurstLife
};

const MoveManager::RiverStep MoveManager::kRiverSteps[] = {
    {1, FE_STEP_CALL(Kawa_2)},
    {2, FE_STEP_CALL(Kawa_3)},
    {0, FE_STEP_CALL(Kawa_1)},
};

const MoveManager::PinwheelStep MoveManager::kPinwheelSteps[] = {
    {1, FE_STEP_CALL(Kazaguruma_Mawaru_2)}, {2, FE_STEP_CALL(Kazaguruma_Mawaru_3)},
    {3, FE_STEP_CALL(Kazaguruma_Mawaru_4)}, {4, FE_STEP_CALL(Kazaguruma_Mawaru_5)},
    {5, FE_STEP_CALL(Kazaguruma_Mawaru_6)}, {6, FE_STEP_CALL(Kazaguruma_Mawaru_7)},
    {7, FE_STEP_CALL(Kazaguruma_Mawaru_8)}, {0, FE_STEP_CALL(Kazaguruma_Mawaru_1)},
};

// Row n is HANABI_n; one cycle lasts 8.9 s.
const MoveManager::FireworkStep MoveManager::kFireworkSteps[] = {
    {nullptr, &MoveManager::Hanabi1_Oto, 2.5, FE_STEP_CALL(HANABI_1), kNoCall},
    {&MoveManager::PHanabi1_Go, &MoveManager::Hanabi2_Oto, 0.9, FE_STEP_CALL(HANABI_2),
     FE_STEP_CALL(HANABIKIE_1)},
    {&MoveManager::PHanabi2_Go, nullptr, 0.8, FE_STEP_CALL(HANABI_3), FE_STEP_CALL(HANABIKIE_2)},
    {&MoveManager::PHanabi3_Go, nullptr, 0.8, FE_STEP_CALL(HANABI_4), FE_STEP_CALL(HANABIKIE_3)},
    {&MoveManager::PHanabi4_Go, nullptr, 0.9, FE_STEP_CALL(HANABI_5), FE_STEP_CALL(HANABIKIE_4)},
    {&MoveManager::PHanabi5_Go, nullptr, 3.0, FE_STEP_CALL(HANABI_0), FE_STEP_CALL(HANABIKIE_5)},
};

#undef FE_STEP_CALL

// The scene gives at least 3 river frames, 5 pinwheels and 8 frames per
// pinwheel set (checked when it loads), so the tables index safely.
void MoveManager::riverStep(int step) {
  const RiverStep& row = kRiverSteps[step];
  Kawa_Go.setSprite(Kawa_Sp[row.frame]);
  invoke(row.next.method, kRiverDelay, row.next.name);
}

void MoveManager::pinwheelStep(int step) {
  const PinwheelStep& row = kPinwheelSteps[step];
  for (std::size_t wheel = 0; wheel < kPinwheelFrames.size(); ++wheel)
    Kazaguruma_Go[wheel].setSprite((this->*kPinwheelFrames[wheel])[row.frame]);
  invoke(row.next.method, kPinwheelDelay, row.next.name);
}

void MoveManager::fireworkStep(int step) {
  const FireworkStep& row = kFireworkSteps[step];
  if (row.burst) (this->*row.burst).setActive(true);
  invoke(row.next.method, row.nextDelay, row.next.name);
  if (row.fadeOut.method) invoke(row.fadeOut.method, kBurstLife, row.fadeOut.name);
  // The bursts go on whatever the view; only their sound keeps to the roof.
  if (row.sound && wallNo == "YANE") soundPlayer().playOneShot(this->*row.sound);
}

void MoveManager::fireworkFade(int burst) { (this->*kFireworkSteps[burst].burst).setActive(false); }

void MoveManager::Kawa_1() { riverStep(0); }
void MoveManager::Kawa_2() { riverStep(1); }
void MoveManager::Kawa_3() { riverStep(2); }

void MoveManager::Kazaguruma_Mawaru_1() { pinwheelStep(0); }
void MoveManager::Kazaguruma_Mawaru_2() { pinwheelStep(1); }
void MoveManager::Kazaguruma_Mawaru_3() { pinwheelStep(2); }
void MoveManager::Kazaguruma_Mawaru_4() { pinwheelStep(3); }
void MoveManager::Kazaguruma_Mawaru_5() { pinwheelStep(4); }
void MoveManager::Kazaguruma_Mawaru_6() { pinwheelStep(5); }
void MoveManager::Kazaguruma_Mawaru_7() { pinwheelStep(6); }
void MoveManager::Kazaguruma_Mawaru_8() { pinwheelStep(7); }

void MoveManager::HANABI_0() { fireworkStep(0); }
void MoveManager::HANABI_1() { fireworkStep(1); }
void MoveManager::HANABI_2() { fireworkStep(2); }
void MoveManager::HANABI_3() { fireworkStep(3); }
void MoveManager::HANABI_4() { fireworkStep(4); }
void MoveManager::HANABI_5() { fireworkStep(5); }

void MoveManager::HANABIKIE_1() { fireworkFade(1); }
void MoveManager::HANABIKIE_2() { fireworkFade(2); }
void MoveManager::HANABIKIE_3() { fireworkFade(3); }
void MoveManager::HANABIKIE_4() { fireworkFade(4); }
void MoveManager::HANABIKIE_5() { fireworkFade(5); }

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
