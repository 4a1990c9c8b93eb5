// The inventory: item pickups, the ten slots with their stage icons and spent
// marks, the selection and its frame.
#include <iterator>

#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"
#include "game/items/ItemRules.h"

namespace game {
namespace {

using namespace rules;
using IM = ItemManager;

// One row per pickup operation, in flag order (1 ... 17, 18a, 18b, 19 ... 30).
struct Pickup {
  // The name describeInventory binds to pickUp, together with this row's index.
  const char* handler;
  int32_t IM::*flag;
  int32_t IM::*otherHalf;  // the bow set's other half: both held opens the close-up
};

// The row index is the argument pickUp receives, so the order matters. Item 18 takes two rows,
// which shifts the numbering: items 1 to 17 are in rows 0 to 16, 18a and 18b in rows 17 and 18,
// and items 19 to 30 in the rows of their own number.
constexpr Pickup kPickups[] = {
    {"Push_Item1Get", &IM::haveItem1, nullptr},
    {"Push_Item2Get", &IM::haveItem2, nullptr},
    {"Push_Item3Get", &IM::haveItem3, nullptr},
    {"Push_Item4Get", &IM::haveItem4, nullptr},
    {"Push_Item5Get", &IM::haveItem5, nullptr},
    {"Push_Item6Get", &IM::haveItem6, nullptr},
    {"Push_Item7Get", &IM::haveItem7, nullptr},
    {"Push_Item8Get", &IM::haveItem8, nullptr},
    {"Push_Item9Get", &IM::haveItem9, nullptr},
    {"Push_Item10Get", &IM::haveItem10, nullptr},
    {"Push_Item11Get", &IM::haveItem11, nullptr},
    {"Push_Item12Get", &IM::haveItem12, nullptr},
    {"Push_Item13Get", &IM::haveItem13, nullptr},
    {"Push_Item14Get", &IM::haveItem14, nullptr},
    {"Push_Item15Get", &IM::haveItem15, nullptr},
    {"Push_Item16Get", &IM::haveItem16, nullptr},
    {"Push_Item17Get", &IM::haveItem17, nullptr},
    {"Push_Item18aGet", &IM::haveItem18a, &IM::haveItem18b},
    {"Push_Item18bGet", &IM::haveItem18b, &IM::haveItem18a},
    {"Push_Item19Get", &IM::haveItem19, nullptr},
    {"Push_Item20Get", &IM::haveItem20, nullptr},
    {"Push_Item21Get", &IM::haveItem21, nullptr},
    {"Push_Item22Get", &IM::haveItem22, nullptr},
    {"Push_Item23Get", &IM::haveItem23, nullptr},
    {"Push_Item24Get", &IM::haveItem24, nullptr},
    {"Push_Item25Get", &IM::haveItem25, nullptr},
    {"Push_Item26Get", &IM::haveItem26, nullptr},
    {"Push_Item27Get", &IM::haveItem27, nullptr},
    {"Push_Item28Get", &IM::haveItem28, nullptr},
    {"Push_Item29Get", &IM::haveItem29, nullptr},
    {"Push_Item30Get", &IM::haveItem30, nullptr},
};
// Entry of about_Item, the same one the close-up rules give slot 8 when both halves are held.
constexpr int kBothHalvesPicture = 18;

// How a slot picks its stage-2 picture.
enum class Stage2 {
  Plain,   // entry 2
  Joined,  // slot 4: entry 2, or entry 3 once item 2 is joined to item 14 (tama_In)
  Pair,    // slot 8: 18a only entry 2, 18b only entry 3, both entry 4
};

// Ties a slot's handler, icon object and picture array to the flags of its three stages.
// Everything is a pointer to member, so one table serves any ItemManager and the rules below need
// no code per slot.
struct Slot {
  const char* select;  // the handler that selects the slot
  fe::ObjectRef IM::*icon;
  std::vector<const fe::Sprite*> IM::*pictures;
  int32_t IM::*stage1;
  int32_t IM::*stage2;
  int32_t IM::*stage2b;  // second half of a paired stage 2, or null
  int32_t IM::*stage3;
  Stage2 kind;
  // Slot 8 uses 5, because its pair takes entries 2 to 4; the other slots use 3. In slot 4 that is
  // the same entry as the joined picture.
  std::size_t stage3Entry;
};

// Row k describes slot k + 1; selectSlot relies on this when it subtracts 1.
constexpr Slot kSlots[10] = {
    {"PushItem1sentaku", &IM::Item1_Icon, &IM::item1, &IM::haveItem1, &IM::haveItem11, nullptr,
     &IM::haveItem21, Stage2::Plain, 3},
    {"PushItem2sentaku", &IM::Item2_Icon, &IM::item2, &IM::haveItem2, &IM::haveItem12, nullptr,
     &IM::haveItem22, Stage2::Plain, 3},
    {"PushItem3sentaku", &IM::Item3_Icon, &IM::item3, &IM::haveItem3, &IM::haveItem13, nullptr,
     &IM::haveItem23, Stage2::Plain, 3},
    {"PushItem4sentaku", &IM::Item4_Icon, &IM::item4, &IM::haveItem4, &IM::haveItem14, nullptr,
     &IM::haveItem24, Stage2::Joined, 3},
    {"PushItem5sentaku", &IM::Item5_Icon, &IM::item5, &IM::haveItem5, &IM::haveItem15, nullptr,
     &IM::haveItem25, Stage2::Plain, 3},
    {"PushItem6sentaku", &IM::Item6_Icon, &IM::item6, &IM::haveItem6, &IM::haveItem16, nullptr,
     &IM::haveItem26, Stage2::Plain, 3},
    {"PushItem7sentaku", &IM::Item7_Icon, &IM::item7, &IM::haveItem7, &IM::haveItem17, nullptr,
     &IM::haveItem27, Stage2::Plain, 3},
    {"PushItem8sentaku", &IM::Item8_Icon, &IM::item8, &IM::haveItem8, &IM::haveItem18a, &IM::haveItem18b,
     &IM::haveItem28, Stage2::Pair, 5},
    {"PushItem9sentaku", &IM::Item9_Icon, &IM::item9, &IM::haveItem9, &IM::haveItem19, nullptr,
     &IM::haveItem29, Stage2::Plain, 3},
    {"PushItem10sentaku", &IM::Item10_Icon, &IM::item10, &IM::haveItem10, &IM::haveItem20, nullptr,
     &IM::haveItem30, Stage2::Plain, 3},
};

// The order is the priority: when several steps fire for a slot, the later one decides its
// picture.
enum class IconStep { Empty, Stage1, Stage2, Stage3 };
constexpr IconStep kIconSteps[] = {IconStep::Empty, IconStep::Stage1, IconStep::Stage2, IconStep::Stage3};
// Negative, because entry 0 is a real picture, that of the empty slot.
constexpr int kNoPicture = -1;

// The entry of the slot's array that the step gives it, or kNoPicture when the
// step's rule does not fire for it.
int iconEntry(const IM& im, const Slot& s, IconStep step) {
  const int32_t f1 = im.*s.stage1, f2 = im.*s.stage2, f3 = im.*s.stage3;
  // Slots without a second half count it as 0, so the tests below work unchanged for all ten.
  const int32_t f2b = s.stage2b ? im.*s.stage2b : 0;
  switch (step) {
    case IconStep::Empty:
      return f1 == 0 && f2 == 0 && f2b == 0 && f3 == 0 ? 0 : kNoPicture;
    case IconStep::Stage1:
      // Does not test the third stage: with f1 = 1, f2 = 0 and f3 = 1 this step and Stage3 both
      // fire, and showIcons takes Stage3.
      return f1 == 1 && f2 == 0 && f2b == 0 ? 1 : kNoPicture;
    case IconStep::Stage2:
      switch (s.kind) {
        case Stage2::Plain:
          return f2 == 1 && f3 == 0 ? 2 : kNoPicture;
        case Stage2::Joined:
          if (f2 != 1 || f3 != 0) return kNoPicture;
          // With tama_In at any other value no step fires for this slot while item 14 is its
          // stage, and the icon keeps what it shows.
          return im.tama_In == 0 ? 2 : im.tama_In == 1 ? 3 : kNoPicture;
        case Stage2::Pair:
          if (f3 != 0) return kNoPicture;
          if (f2 == 1 && f2b == 0) return 2;
          if (f2 == 0 && f2b == 1) return 3;
          if (f2 == 1 && f2b == 1) return 4;
          return kNoPicture;
      }
      // Keeps a kind outside the three cases from falling through into Stage3.
      return kNoPicture;
    case IconStep::Stage3:
      return f3 == 1 ? static_cast<int>(s.stage3Entry) : kNoPicture;
  }
  return kNoPicture;
}

// Spent mark of slot k (row k-1): shown when any clause holds. A clause's
// stage-1 terms test only that the next stage is not held.
struct SpentMark {
  // Slots with fewer than three clauses leave the rest empty, and showSpentMarks still evaluates
  // them, so holds must be false for an empty Condition or the mark would never go away.
  Condition clauses[3];
};

// Each clause covers one stage, so a mark disappears when the slot moves on. Slot 2 is marked once
// tama_In is 1; picking up item 12 ends that clause, and the mark returns only when the panel1Is
// term of the second clause holds.
constexpr SpentMark kSpentMarks[10] = {
    {{{{is(&IM::haveItem11, 0)}, {isNot(&IM::coin100_In, 0), is(&IM::haveItem8, 1)}},
      {{is(&IM::haveItem11, 1), is(&IM::haveItem21, 0), is(&IM::coin100b_In, 1)}},
      {{is(&IM::haveItem21, 1), lockIs(&MoveManager::t11open, 1)}}}},
    {{{{is(&IM::haveItem12, 0), is(&IM::tama_In, 1)}},
      {{is(&IM::haveItem12, 1), is(&IM::haveItem22, 0), panel1Is(0, 1)}}}},
    {{{{is(&IM::haveItem13, 0), is(&IM::tama3_In, 1)}},
      {{is(&IM::haveItem13, 1), is(&IM::haveItem23, 0), is(&IM::key2_In, 1)}},
      {{is(&IM::haveItem23, 1), panel1Is(1, 1)}}}},
    {{{{is(&IM::haveItem14, 0), is(&IM::haveItem5, 1)}},
      {{is(&IM::haveItem14, 1), is(&IM::haveItem24, 0), is(&IM::nezi_In, 1)}}}},
    {{{{is(&IM::haveItem15, 0), is(&IM::key_In, 1)}},
      {{is(&IM::haveItem15, 1), is(&IM::haveItem25, 0), is(&IM::fire2_In, 1)}},
      {{is(&IM::haveItem25, 1)}, {is(&IM::daizaoke_In, 1), is(&IM::daizaokekara_In, 1)}}}},
    {{{{is(&IM::haveItem16, 0)}, {isNot(&IM::coin10_In, 0), is(&IM::haveItem8, 1)}}}},
    {{{{is(&IM::haveItem17, 0)}, {socketHolds(1), lockIs(&MoveManager::t8open, 1)}},
      {{is(&IM::haveItem17, 1), is(&IM::haveItem27, 0)}, {is(&IM::daizaneko_In, 1), is(&IM::tama8_In, 1)}}}},
    {{{{is(&IM::haveItem18a, 0), is(&IM::haveItem18b, 0)}, {socketHolds(2), lockIs(&MoveManager::t8open, 1)}},
      {{is(&IM::haveItem18a, 1), is(&IM::haveItem28, 0), is(&IM::haveItem23, 1),
        lockIs(&MoveManager::t9open, 1)}},
      {{is(&IM::haveItem28, 1), is(&IM::tama10_In, 1), is(&IM::nezi2_In, 1)}}}},
    {{{{is(&IM::haveItem19, 0), is(&IM::tama5_In, 1)}},
      {{is(&IM::haveItem19, 1), is(&IM::haveItem29, 0)}, {socketHolds(3), lockIs(&MoveManager::t8open, 1)}},
      {{is(&IM::haveItem29, 1), is(&IM::key3_In, 1)}}}},
    {{{{is(&IM::haveItem20, 0), lockIs(&MoveManager::t6open, 1)}},
      {{is(&IM::haveItem20, 1), is(&IM::haveItem30, 0), is(&IM::tama7_In, 1)}}}},
};

struct FramePosition {
  float x, y;
};
// Index: item_Flame_Set. 0 parks the frame off the slot rows.
constexpr FramePosition kFramePositions[11] = {
    {300, -252},  {-143, -264}, {-72, -264}, {0, -264},  {72, -264},  {143, -264},
    {-143, -339}, {-72, -339},  {0, -339},   {72, -339}, {143, -339},
};

}  // namespace

// Lists what showSpentMarks, showIcons and Flame_Display depend on outside this component. The
// objects they write are watched too: if other code changes an icon or a mark, the count of
// watched writes differs and the rules run again to restore it. Without a MoveManager there are no
// lock flags to list.
void ItemManager::rememberInventoryRules(RuleInputs& in, const MoveManager* moves) {
  for (std::size_t k = 0; k < 10; ++k) watch(engine(), Item_Kesi[k]);
  for (const Slot& s : kSlots) watch(engine(), this->*s.icon);
  watch(engine(), Item_Flame);
  if (moves)
    for (const SpentMark& m : kSpentMarks)
      for (const Condition& clause : m.clauses) addLocksRead(in, *moves, clause);
}

// Sets all ten marks on every run, hidden ones included, so a mark whose clauses stopped holding
// is taken away. Item_Kesi is indexed without a check and needs ten entries.
void ItemManager::showSpentMarks(const Facts& facts) {
  for (std::size_t k = 0; k < 10; ++k) {
    bool shown = false;
    for (const Condition& clause : kSpentMarks[k].clauses) shown = shown || holds(facts, clause);
    Item_Kesi[k].setActive(shown);
  }
}

void ItemManager::showIcons() {
  // The steps apply in order, slot by slot within a step, so a slot's picture
  // is the one of the last step that gives it one: find that step from the
  // back, then set the pictures in the same order as the steps would (two
  // slots may share an icon object, and then the later one wins).
  struct Chosen {
    std::size_t step;
    const fe::Sprite* picture;
  };
  // One past the last step, so the loop that sets pictures never matches it and a slot without a
  // picture leaves its icon untouched.
  constexpr std::size_t kNone = std::size(kIconSteps);
  Chosen chosen[std::size(kSlots)];
  for (std::size_t k = 0; k < std::size(kSlots); ++k) {
    const Slot& s = kSlots[k];
    const auto& pictures = this->*s.pictures;
    chosen[k] = {kNone, nullptr};
    // Runs 3, 2, 1, 0; the decrement sits in the test because an unsigned counter can never drop
    // below zero.
    for (std::size_t n = std::size(kIconSteps); n-- > 0;) {
      const int entry = iconEntry(*this, s, kIconSteps[n]);
      // An entry the array is too short for counts as not given, and the search goes on to earlier
      // steps. With three pictures, f1 = 1, f2 = 0 and f3 = 1, Stage3 wants entry 3 and is passed
      // over, Stage2 does not fire, and Stage1 gives entry 1.
      if (entry != kNoPicture && static_cast<std::size_t>(entry) < pictures.size()) {
        chosen[k] = {n, pictures[static_cast<std::size_t>(entry)]};
        break;
      }
    }
  }
  // Steps form the outer loop, so for a shared icon the higher step wins first and the higher slot
  // only within the same step: slot 1 at Stage3 beats slot 2 at Stage1.
  for (std::size_t n = 0; n < std::size(kIconSteps); ++n)
    for (std::size_t k = 0; k < std::size(kSlots); ++k)
      if (chosen[k].step == n) (this->*kSlots[k].icon).setSprite(chosen[k].picture);
}

// Takes a row of kPickups, not an item number, and does not check it. Any nonzero flag ends the
// call before the sound, so repeated taps on the same item have no effect.
void ItemManager::pickUp(int32_t row) {
  const Pickup& p = kPickups[row];
  if (this->*p.flag != 0) return;
  this->*p.flag = 1;
  audioSource.playOneShot(ItemGet);
  // Only the half picked up second gets here with the other flag at 1. Taking 18a first opens
  // nothing; taking 18b afterwards finds haveItem18a at 1 and shows entry 18.
  if (p.otherHalf && this->*p.otherHalf == 1) openCloseUp(kBothHalvesPicture);
}

// Takes slots 1 to 10. Whether a slot is filled is judged by the picture on its icon, not by the
// flags, so an item becomes selectable once showIcons has drawn it. Tapping an empty slot keeps
// the old selection, and the frame is simply placed there again. Entry 0 is read without a check,
// so the picture array must not be empty.
void ItemManager::selectSlot(int32_t slot) {
  const Slot& s = kSlots[slot - 1];
  if ((this->*s.icon).sprite() != (this->*s.pictures)[0]) item_Flame_Set = slot;
  Flame_Display();
}

// Places the frame from item_Flame_Set alone: 0 parks it, 6 puts it at (-143, -339), the start of
// the lower row. A value outside the eleven positions leaves the frame where it is.
void ItemManager::Flame_Display() {
  if (item_Flame_Set < 0 || item_Flame_Set > 10) return;
  const FramePosition& p = kFramePositions[item_Flame_Set];
  Item_Flame.setLocalPosition(p.x, p.y, 0);
}

void ItemManager::describeInventory(fe::ComponentType& t) {
  auto& f = t.fields;
  f.push_back(FE_FIELD(ItemManager, Item1_Icon));
  f.push_back(FE_FIELD(ItemManager, Item2_Icon));
  f.push_back(FE_FIELD(ItemManager, Item3_Icon));
  f.push_back(FE_FIELD(ItemManager, Item4_Icon));
  f.push_back(FE_FIELD(ItemManager, Item5_Icon));
  f.push_back(FE_FIELD(ItemManager, Item6_Icon));
  f.push_back(FE_FIELD(ItemManager, Item7_Icon));
  f.push_back(FE_FIELD(ItemManager, Item8_Icon));
  f.push_back(FE_FIELD(ItemManager, Item9_Icon));
  f.push_back(FE_FIELD(ItemManager, Item10_Icon));
  // Entry 0 empty, 1-3 the stages (entry 4 unused); item8: 1-5 with the pair's three pictures.
  f.push_back(FE_FIELD_MIN(ItemManager, item1, 4));
  f.push_back(FE_FIELD_MIN(ItemManager, item2, 4));
  f.push_back(FE_FIELD_MIN(ItemManager, item3, 4));
  f.push_back(FE_FIELD_MIN(ItemManager, item4, 4));
  f.push_back(FE_FIELD_MIN(ItemManager, item5, 4));
  f.push_back(FE_FIELD_MIN(ItemManager, item6, 4));
  f.push_back(FE_FIELD_MIN(ItemManager, item7, 4));
  // Six entries, since slot 8's third stage uses entry 5.
  f.push_back(FE_FIELD_MIN(ItemManager, item8, 6));
  f.push_back(FE_FIELD_MIN(ItemManager, item9, 4));
  f.push_back(FE_FIELD_MIN(ItemManager, item10, 4));
  // showSpentMarks and rememberInventoryRules both index ten marks directly.
  f.push_back(FE_FIELD_MIN(ItemManager, Item_Kesi, 10));
  f.push_back(FE_FIELD(ItemManager, Item_Flame));
  f.push_back(FE_FIELD(ItemManager, ItemGet));
  f.push_back(FE_FIELD(ItemManager, item_Flame_Set));

  auto& h = t.handlers;
  // One method serves all pickup handlers; the bound row tells them apart, so a new pickup needs
  // only a table row, placed so that the existing rows keep their index.
  for (std::size_t row = 0; row < std::size(kPickups); ++row)
    h.push_back(fe::bind<&ItemManager::pickUp>(kPickups[row].handler, static_cast<int32_t>(row)));
  // Slots are bound as 1 to 10 rather than by row, because item_Flame_Set keeps 0 for no
  // selection.
  for (std::size_t k = 0; k < std::size(kSlots); ++k)
    h.push_back(fe::bind<&ItemManager::selectSlot>(kSlots[k].select, static_cast<int32_t>(k + 1)));
  h.push_back(FE_HANDLER(ItemManager, Flame_Display));
}

}  // namespace game
