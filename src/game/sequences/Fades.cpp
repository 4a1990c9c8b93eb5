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

constexpr double kFadeStepDelay = 0.02;

// What a step does besides setting the overlay's picture.
enum class FadeMark { None, Begin, Darkest, End };

struct FadeRow {
  int element;  // index into the fade's picture array
  FadeMark mark;
};

// Shared by both fades; row k is step k.
constexpr std::array<FadeRow, MoveManager::kFadeSteps> kFadeRows{{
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

}  // namespace

struct MoveManager::FadeChain {
  fe::ObjectRef MoveManager::*overlay;
  std::vector<const fe::Sprite*> MoveManager::*pictures;
  bool swapsViews;
};

const MoveManager::FadeChain MoveManager::kFadeChains[2] = {
    {&MoveManager::Fade_Go, &MoveManager::Fade_Sp, true},
    {&MoveManager::Fade2_Go, &MoveManager::Fade2_Sp, false},
};

using M = MoveManager;

// Row n is fadeStep(n): the first fade's 27 steps, then the second's.
constinit const fe::Handler<MoveManager> MoveManager::kFadeCalls[2 * kFadeSteps] = {
    fe::bind<&M::fadeStep>("AAAFADE_0", 0), fe::bind<&M::fadeStep>("FADE_1", 1),
    fe::bind<&M::fadeStep>("FADE_2", 2),    fe::bind<&M::fadeStep>("FADE_3", 3),
    fe::bind<&M::fadeStep>("FADE_4", 4),    fe::bind<&M::fadeStep>("FADE_5", 5),
    fe::bind<&M::fadeStep>("FADE_6", 6),    fe::bind<&M::fadeStep>("FADE_7", 7),
    fe::bind<&M::fadeStep>("FADE_8", 8),    fe::bind<&M::fadeStep>("FADE_9", 9),
    fe::bind<&M::fadeStep>("FADE_10", 10),  fe::bind<&M::fadeStep>("FADE_11", 11),
    fe::bind<&M::fadeStep>("FADE_12", 12),  fe::bind<&M::fadeStep>("FADE_13", 13),
    fe::bind<&M::fadeStep>("FADE_14", 14),  fe::bind<&M::fadeStep>("FADE_15", 15),
    fe::bind<&M::fadeStep>("FADE_16", 16),  fe::bind<&M::fadeStep>("FADE_17", 17),
    fe::bind<&M::fadeStep>("FADE_18", 18),  fe::bind<&M::fadeStep>("FADE_19", 19),
    fe::bind<&M::fadeStep>("FADE_20", 20),  fe::bind<&M::fadeStep>("FADE_21", 21),
    fe::bind<&M::fadeStep>("FADE_22", 22),  fe::bind<&M::fadeStep>("FADE_23", 23),
    fe::bind<&M::fadeStep>("FADE_24", 24),  fe::bind<&M::fadeStep>("FADE_25", 25),
    fe::bind<&M::fadeStep>("FADE_26", 26),  fe::bind<&M::fadeStep>("AAAFADE2_0", 27),
    fe::bind<&M::fadeStep>("FADE2_1", 28),  fe::bind<&M::fadeStep>("FADE2_2", 29),
    fe::bind<&M::fadeStep>("FADE2_3", 30),  fe::bind<&M::fadeStep>("FADE2_4", 31),
    fe::bind<&M::fadeStep>("FADE2_5", 32),  fe::bind<&M::fadeStep>("FADE2_6", 33),
    fe::bind<&M::fadeStep>("FADE2_7", 34),  fe::bind<&M::fadeStep>("FADE2_8", 35),
    fe::bind<&M::fadeStep>("FADE2_9", 36),  fe::bind<&M::fadeStep>("FADE2_10", 37),
    fe::bind<&M::fadeStep>("FADE2_11", 38), fe::bind<&M::fadeStep>("FADE2_12", 39),
    fe::bind<&M::fadeStep>("FADE2_13", 40), fe::bind<&M::fadeStep>("FADE2_14", 41),
    fe::bind<&M::fadeStep>("FADE2_15", 42), fe::bind<&M::fadeStep>("FADE2_16", 43),
    fe::bind<&M::fadeStep>("FADE2_17", 44), fe::bind<&M::fadeStep>("FADE2_18", 45),
    fe::bind<&M::fadeStep>("FADE2_19", 46), fe::bind<&M::fadeStep>("FADE2_20", 47),
    fe::bind<&M::fadeStep>("FADE2_21", 48), fe::bind<&M::fadeStep>("FADE2_22", 49),
    fe::bind<&M::fadeStep>("FADE2_23", 50), fe::bind<&M::fadeStep>("FADE2_24", 51),
    fe::bind<&M::fadeStep>("FADE2_25", 52), fe::bind<&M::fadeStep>("FADE2_26", 53),
};

void MoveManager::fadeStep(int32_t call) {
  const FadeChain& chain = kFadeChains[call / kFadeSteps];
  const int32_t step = call % kFadeSteps;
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
  invoke(*this, kFadeCalls[call + 1], kFadeStepDelay);
  if (row.mark == FadeMark::Darkest) {
    if (chain.swapsViews) swapLinkedView(wallNo);
    Display();
  }
}

void MoveManager::describeFades(fe::ComponentType& t) {
  t.fields.push_back(FE_FIELD(MoveManager, Fade_Go));
  t.fields.push_back(FE_FIELD(MoveManager, Fade2_Go));
  t.fields.push_back(FE_FIELD_MIN(MoveManager, Fade_Sp, 14));
  t.fields.push_back(FE_FIELD_MIN(MoveManager, Fade2_Sp, 14));
  t.handlers.push_back(kFadeCalls[kFirstFade]);
  t.handlers.push_back(kFadeCalls[kSecondFade]);
}

}  // namespace game
