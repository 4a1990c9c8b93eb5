// The two overlay fades of the game scene. Both walk the same 27 steps: the
// overlay's picture climbs from element 0 to the darkest element 13 and falls
// back to 0, one step every 0.02 s. The first fade uses its darkest moment to
// swap linked views; the second only redraws the view there.
#include <array>
#include <optional>
#include <string>

#include "game/MoveManager.h"

namespace game {
namespace {

constexpr int kFadeSteps = 27;
constexpr double kFadeStepDelay = 0.02;

// What a step does besides setting the overlay's picture.
enum class FadeMark { None, Begin, Darkest, End };

struct FadeRow {
  int element;  // index into the fade's picture array
  FadeMark mark;
};

// Shared by both fades; row k is step k.
constexpr std::array<FadeRow, kFadeSteps> kFadeRows{{
    {0, FadeMark::Begin}, {1, FadeMark::None},     {2, FadeMark::None},  {3, FadeMark::None},
    {4, FadeMark::None},  {5, FadeMark::None},     {6, FadeMark::None},  {7, FadeMark::None},
    {8, FadeMark::None},  {9, FadeMark::None},     {10, FadeMark::None}, {11, FadeMark::None},
    {12, FadeMark::None}, {13, FadeMark::Darkest}, {12, FadeMark::None}, {11, FadeMark::None},
    {10, FadeMark::None}, {9, FadeMark::None},     {8, FadeMark::None},  {7, FadeMark::None},
    {6, FadeMark::None},  {5, FadeMark::None},     {4, FadeMark::None},  {3, FadeMark::None},
    {2, FadeMark::None},  {1, FadeMark::None},     {0, FadeMark::End},
}};

// The views the first fade swaps at its darkest step, tested in this order;
// any other view stays as it is.
struct ViewSwap {
  const char* from;
  const char* to;
};
constexpr ViewSwap kFadeSwaps[] = {
    {"KOYA", "HEYA"},    {"HEYA", "KOYA"},  {"MATO", "MATOPASS"}, {"DAIZA", "KAWAUP"},
    {"KAWAUP", "DAIZA"}, {"NEKO1", "YANE"}, {"NEKO2", "YANE"},
};

void swapLinkedView(std::optional<std::string>& view) {
  if (!view) return;
  for (const ViewSwap& s : kFadeSwaps) {
    if (*view == s.from) {
      *view = s.to;
      return;
    }
  }
}

struct StepCall {
  void (MoveManager::*method)();
  const char* name;
};

}  // namespace

#define FE_STEP_CALL(method) \
  StepCall { &MoveManager::method, #method }

struct MoveManager::FadeChain {
  fe::ObjectRef MoveManager::*overlay;
  std::vector<const fe::Sprite*> MoveManager::*pictures;
  bool swapsViews;
  std::array<StepCall, kFadeSteps> steps;  // steps[k] runs step k
};

const MoveManager::FadeChain MoveManager::kFirstFade{
    &MoveManager::Fade_Go,
    &MoveManager::Fade_Sp,
    true,
    {{FE_STEP_CALL(AAAFADE_0), FE_STEP_CALL(FADE_1),  FE_STEP_CALL(FADE_2),  FE_STEP_CALL(FADE_3),
      FE_STEP_CALL(FADE_4),    FE_STEP_CALL(FADE_5),  FE_STEP_CALL(FADE_6),  FE_STEP_CALL(FADE_7),
      FE_STEP_CALL(FADE_8),    FE_STEP_CALL(FADE_9),  FE_STEP_CALL(FADE_10), FE_STEP_CALL(FADE_11),
      FE_STEP_CALL(FADE_12),   FE_STEP_CALL(FADE_13), FE_STEP_CALL(FADE_14), FE_STEP_CALL(FADE_15),
      FE_STEP_CALL(FADE_16),   FE_STEP_CALL(FADE_17), FE_STEP_CALL(FADE_18), FE_STEP_CALL(FADE_19),
      FE_STEP_CALL(FADE_20),   FE_STEP_CALL(FADE_21), FE_STEP_CALL(FADE_22), FE_STEP_CALL(FADE_23),
      FE_STEP_CALL(FADE_24),   FE_STEP_CALL(FADE_25), FE_STEP_CALL(FADE_26)}},
};

const MoveManager::FadeChain MoveManager::kSecondFade{
    &MoveManager::Fade2_Go,
    &MoveManager::Fade2_Sp,
    false,
    {{FE_STEP_CALL(AAAFADE2_0), FE_STEP_CALL(FADE2_1),  FE_STEP_CALL(FADE2_2),  FE_STEP_CALL(FADE2_3),
      FE_STEP_CALL(FADE2_4),    FE_STEP_CALL(FADE2_5),  FE_STEP_CALL(FADE2_6),  FE_STEP_CALL(FADE2_7),
      FE_STEP_CALL(FADE2_8),    FE_STEP_CALL(FADE2_9),  FE_STEP_CALL(FADE2_10), FE_STEP_CALL(FADE2_11),
      FE_STEP_CALL(FADE2_12),   FE_STEP_CALL(FADE2_13), FE_STEP_CALL(FADE2_14), FE_STEP_CALL(FADE2_15),
      FE_STEP_CALL(FADE2_16),   FE_STEP_CALL(FADE2_17), FE_STEP_CALL(FADE2_18), FE_STEP_CALL(FADE2_19),
      FE_STEP_CALL(FADE2_20),   FE_STEP_CALL(FADE2_21), FE_STEP_CALL(FADE2_22), FE_STEP_CALL(FADE2_23),
      FE_STEP_CALL(FADE2_24),   FE_STEP_CALL(FADE2_25), FE_STEP_CALL(FADE2_26)}},
};

#undef FE_STEP_CALL

void MoveManager::fadeStep(const FadeChain& chain, int step) {
  const FadeRow& row = kFadeRows[static_cast<std::size_t>(step)];
  if (row.mark == FadeMark::Begin) NoBack2_In = 1;
  // The scene gives at least 14 pictures (checked when it loads).
  (this->*chain.overlay).setSprite((this->*chain.pictures)[static_cast<std::size_t>(row.element)]);
  if (row.mark == FadeMark::End) {
    // Clears only the fades' own blocker: a longer sequence keeps NoBack_In
    // across its fades.
    NoBack2_In = 0;
    return;
  }
  const StepCall& next = chain.steps[static_cast<std::size_t>(step + 1)];
  invoke(next.method, kFadeStepDelay, next.name);
  if (row.mark == FadeMark::Darkest) {
    if (chain.swapsViews) swapLinkedView(wallNo);
    Display();
  }
}

void MoveManager::AAAFADE_0() { fadeStep(kFirstFade, 0); }
void MoveManager::FADE_1() { fadeStep(kFirstFade, 1); }
void MoveManager::FADE_2() { fadeStep(kFirstFade, 2); }
void MoveManager::FADE_3() { fadeStep(kFirstFade, 3); }
void MoveManager::FADE_4() { fadeStep(kFirstFade, 4); }
void MoveManager::FADE_5() { fadeStep(kFirstFade, 5); }
void MoveManager::FADE_6() { fadeStep(kFirstFade, 6); }
void MoveManager::FADE_7() { fadeStep(kFirstFade, 7); }
void MoveManager::FADE_8() { fadeStep(kFirstFade, 8); }
void MoveManager::FADE_9() { fadeStep(kFirstFade, 9); }
void MoveManager::FADE_10() { fadeStep(kFirstFade, 10); }
void MoveManager::FADE_11() { fadeStep(kFirstFade, 11); }
void MoveManager::FADE_12() { fadeStep(kFirstFade, 12); }
void MoveManager::FADE_13() { fadeStep(kFirstFade, 13); }
void MoveManager::FADE_14() { fadeStep(kFirstFade, 14); }
void MoveManager::FADE_15() { fadeStep(kFirstFade, 15); }
void MoveManager::FADE_16() { fadeStep(kFirstFade, 16); }
void MoveManager::FADE_17() { fadeStep(kFirstFade, 17); }
void MoveManager::FADE_18() { fadeStep(kFirstFade, 18); }
void MoveManager::FADE_19() { fadeStep(kFirstFade, 19); }
void MoveManager::FADE_20() { fadeStep(kFirstFade, 20); }
void MoveManager::FADE_21() { fadeStep(kFirstFade, 21); }
void MoveManager::FADE_22() { fadeStep(kFirstFade, 22); }
void MoveManager::FADE_23() { fadeStep(kFirstFade, 23); }
void MoveManager::FADE_24() { fadeStep(kFirstFade, 24); }
void MoveManager::FADE_25() { fadeStep(kFirstFade, 25); }
void MoveManager::FADE_26() { fadeStep(kFirstFade, 26); }

void MoveManager::AAAFADE2_0() { fadeStep(kSecondFade, 0); }
void MoveManager::FADE2_1() { fadeStep(kSecondFade, 1); }
void MoveManager::FADE2_2() { fadeStep(kSecondFade, 2); }
void MoveManager::FADE2_3() { fadeStep(kSecondFade, 3); }
void MoveManager::FADE2_4() { fadeStep(kSecondFade, 4); }
void MoveManager::FADE2_5() { fadeStep(kSecondFade, 5); }
void MoveManager::FADE2_6() { fadeStep(kSecondFade, 6); }
void MoveManager::FADE2_7() { fadeStep(kSecondFade, 7); }
void MoveManager::FADE2_8() { fadeStep(kSecondFade, 8); }
void MoveManager::FADE2_9() { fadeStep(kSecondFade, 9); }
void MoveManager::FADE2_10() { fadeStep(kSecondFade, 10); }
void MoveManager::FADE2_11() { fadeStep(kSecondFade, 11); }
void MoveManager::FADE2_12() { fadeStep(kSecondFade, 12); }
void MoveManager::FADE2_13() { fadeStep(kSecondFade, 13); }
void MoveManager::FADE2_14() { fadeStep(kSecondFade, 14); }
void MoveManager::FADE2_15() { fadeStep(kSecondFade, 15); }
void MoveManager::FADE2_16() { fadeStep(kSecondFade, 16); }
void MoveManager::FADE2_17() { fadeStep(kSecondFade, 17); }
void MoveManager::FADE2_18() { fadeStep(kSecondFade, 18); }
void MoveManager::FADE2_19() { fadeStep(kSecondFade, 19); }
void MoveManager::FADE2_20() { fadeStep(kSecondFade, 20); }
void MoveManager::FADE2_21() { fadeStep(kSecondFade, 21); }
void MoveManager::FADE2_22() { fadeStep(kSecondFade, 22); }
void MoveManager::FADE2_23() { fadeStep(kSecondFade, 23); }
void MoveManager::FADE2_24() { fadeStep(kSecondFade, 24); }
void MoveManager::FADE2_25() { fadeStep(kSecondFade, 25); }
void MoveManager::FADE2_26() { fadeStep(kSecondFade, 26); }

void MoveManager::describeFades(fe::ComponentType& t) {
  t.fields.push_back(FE_FIELD(MoveManager, Fade_Go));
  t.fields.push_back(FE_FIELD(MoveManager, Fade2_Go));
  t.fields.push_back(FE_FIELD_MIN(MoveManager, Fade_Sp, 14));
  t.fields.push_back(FE_FIELD_MIN(MoveManager, Fade2_Sp, 14));
  t.handlers.push_back(FE_HANDLER(MoveManager, AAAFADE_0));
  t.handlers.push_back(FE_HANDLER(MoveManager, AAAFADE2_0));
}

}  // namespace game
