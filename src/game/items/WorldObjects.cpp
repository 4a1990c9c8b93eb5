// The pictures in the views that follow progress: pickup spots, world objects
// and their companions, the return tray, set spots, coin sockets and pedestal.
// Every frame sets each of them again from the flags; nothing is cached.
#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"
#include "game/items/ItemRules.h"

namespace game {
namespace {

using namespace rules;
using IM = ItemManager;

// An object (or element `index` of an object array) shown exactly when
// `when` holds.
struct Shown {
  // Tested first by showAll and rememberAll: when it is set, `array` and `index` are ignored.
  fe::ObjectRef IM::*object;
  // Must be set whenever `object` is null, because it is then followed without a further test.
  std::vector<fe::ObjectRef> IM::*array;
  // Not checked against the vector's length where it is used, so it must stay below the minimum
  // that describeWorld gives for that field.
  std::size_t index;
  // If it has no used term it never holds, which keeps the object hidden for good.
  Condition when;
};

// Rows store pointers to members rather than objects, so the tables are compile-time constants
// that need no particular ItemManager.
constexpr Shown one(fe::ObjectRef IM::*object, Condition when) { return {object, nullptr, 0, when}; }
// A null `object` is what marks the row as an array element.
constexpr Shown element(std::vector<fe::ObjectRef> IM::*array, std::size_t i, Condition when) {
  return {nullptr, array, i, when};
}
// Only the value 1 counts; 0, 2 or anything else hides the object. The remaining terms keep
// Source::None and are skipped by holds.
constexpr Condition flagSet(int32_t IM::*flag) { return Condition{{is(flag, 1)}}; }
// A pickup spot stays while its item is not held.
constexpr Shown spot(fe::ObjectRef IM::*object, int32_t IM::*flag) {
  // Compares with 1 rather than 0, so a flag of 0 or 2 keeps the spot visible and only 1 hides it.
  return one(object, Condition{{isNot(flag, 1)}});
}
// The spots of items 14 and 15 show what holding the item changed.
constexpr Shown heldSpot(fe::ObjectRef IM::*object, int32_t IM::*flag) { return one(object, flagSet(flag)); }

// Several rows may share a flag: haveItem15 drives three objects, haveItem23 three and haveItem18a
// two. An object should appear in one row only, since every row sets its object and a later row
// would override an earlier one.
constexpr Shown kPickupSpots[] = {
    spot(&IM::Item1_Ari, &IM::haveItem1),        spot(&IM::Item2_Ari, &IM::haveItem2),
    spot(&IM::Item3_Ari, &IM::haveItem3),        spot(&IM::Item4_Ari, &IM::haveItem4),
    spot(&IM::Item5_Ari, &IM::haveItem5),        spot(&IM::Item6_Ari, &IM::haveItem6),
    spot(&IM::Item7_Ari, &IM::haveItem7),        spot(&IM::Item8_Ari, &IM::haveItem8),
    spot(&IM::Item9_Ari, &IM::haveItem9),        spot(&IM::Item10_Ari, &IM::haveItem10),
    spot(&IM::Item11_Ari, &IM::haveItem11),      spot(&IM::Item12_Ari, &IM::haveItem12),
    spot(&IM::Item13_Ari, &IM::haveItem13),      heldSpot(&IM::Item14_Ari, &IM::haveItem14),
    heldSpot(&IM::Item15_Ari, &IM::haveItem15),  heldSpot(&IM::Item15_Ari2, &IM::haveItem15),
    heldSpot(&IM::Item15_Ari3, &IM::haveItem15), spot(&IM::Item16_Ari, &IM::haveItem16),
    spot(&IM::Item17_Ari, &IM::haveItem17),      spot(&IM::Item18a_Ari, &IM::haveItem18a),
    spot(&IM::Item18a_Ari2, &IM::haveItem18a),   spot(&IM::Item18b_Ari, &IM::haveItem18b),
    spot(&IM::Item19_Ari, &IM::haveItem19),      spot(&IM::Item20_Ari, &IM::haveItem20),
    spot(&IM::Item21_Ari, &IM::haveItem21),      spot(&IM::Item22_Ari, &IM::haveItem22),
    spot(&IM::Item23_Ari, &IM::haveItem23),      spot(&IM::Item23_Ari2, &IM::haveItem23),
    spot(&IM::Item23_Ari3, &IM::haveItem23),     spot(&IM::Item24_Ari, &IM::haveItem24),
    spot(&IM::Item25_Ari, &IM::haveItem25),      spot(&IM::Item26_Ari, &IM::haveItem26),
    spot(&IM::Item27_Ari, &IM::haveItem27),      spot(&IM::Item28_Ari, &IM::haveItem28),
    spot(&IM::Item29_Ari, &IM::haveItem29),      spot(&IM::Item30_Ari, &IM::haveItem30),
};

// Main object first, then its companions, in update order.
constexpr Shown kWorldObjects[] = {
    one(&IM::Rakugaki_Go, flagSet(&IM::rakugaki_In)),
    one(&IM::Totte_Go, flagSet(&IM::totte_In)),
    one(&IM::TotteHiki_Go, flagSet(&IM::totte_In)),
    one(&IM::Totte2_Go, flagSet(&IM::totte2_In)),
    one(&IM::Totte2Hiki_Go, flagSet(&IM::totte2_In)),
    one(&IM::Wine_Go, flagSet(&IM::wine_In)),
    one(&IM::WineHiki_Go, flagSet(&IM::wine_In)),
    one(&IM::Penti_Go, flagSet(&IM::penti_In)),
    one(&IM::PentiHiki_Go, flagSet(&IM::penti_In)),
    one(&IM::Fire_Go, flagSet(&IM::fire_In)),
    one(&IM::FireHiki_Go, flagSet(&IM::fire_In)),
    one(&IM::FireHiki_Go2, flagSet(&IM::fire_In)),
    one(&IM::FireHiki_Go3, flagSet(&IM::fire_In)),
    one(&IM::Fire2_Go, flagSet(&IM::fire2_In)),
    one(&IM::Fire2Hiki_Go, flagSet(&IM::fire2_In)),
    one(&IM::Yogore_Go, flagSet(&IM::yogore_In)),
    one(&IM::YogoreHiki_Go, flagSet(&IM::yogore_In)),
    one(&IM::Tama_Go, flagSet(&IM::tama_In)),
    one(&IM::TamaHiki_Go, flagSet(&IM::tama_In)),
    one(&IM::Tama2_Go, flagSet(&IM::tama2_In)),
    one(&IM::Tama2Hiki_Go, flagSet(&IM::tama2_In)),
    one(&IM::Tama4_Go, flagSet(&IM::tama4_In)),
    one(&IM::Tama4Hiki_Go, flagSet(&IM::tama4_In)),
    one(&IM::Tama5_Go, flagSet(&IM::tama5_In)),
    one(&IM::Tama5Hiki_Go, flagSet(&IM::tama5_In)),
    element(&IM::Tama5Hiki2_Go, 0, flagSet(&IM::tama5_In)),
    element(&IM::Tama5Hiki2_Go, 1, flagSet(&IM::tama5_In)),
    element(&IM::Tama5Hiki2_Go, 2, flagSet(&IM::tama5_In)),
    element(&IM::Tama5Hiki2_Go, 3, flagSet(&IM::tama5_In)),
    element(&IM::Tama5Hiki2_Go, 4, flagSet(&IM::tama5_In)),
    one(&IM::Tama6_Go, flagSet(&IM::tama6_In)),
    one(&IM::Tama6Hiki_Go, flagSet(&IM::tama6_In)),
    one(&IM::Tama7_Go, flagSet(&IM::tama7_In)),
    one(&IM::Tama7Hiki_Go, flagSet(&IM::tama7_In)),
    one(&IM::Tama8_Go, flagSet(&IM::tama8_In)),
    one(&IM::Tama8Hiki_Go, flagSet(&IM::tama8_In)),
    one(&IM::Tama8Hiki2_Go, flagSet(&IM::tama8_In)),
    one(&IM::Tama10_Go, flagSet(&IM::tama10_In)),
    one(&IM::Tama10Hiki_Go, flagSet(&IM::tama10_In)),
    element(&IM::Panel1_Go, 0, Condition{{panel1Is(0, 1)}}),
    element(&IM::Panel1Hiki_Go, 0, Condition{{panel1Is(0, 1)}}),
    element(&IM::Panel1_Go, 1, Condition{{panel1Is(1, 1)}}),
    element(&IM::Panel1Hiki_Go, 1, Condition{{panel1Is(1, 1)}}),
    // The third pair shows both placed orbs together; element 2 of the flags is not read.
    element(&IM::Panel1_Go, 2, Condition{{panel1Is(0, 1), panel1Is(1, 1)}}),
    element(&IM::Panel1Hiki_Go, 2, Condition{{panel1Is(0, 1), panel1Is(1, 1)}}),
    element(&IM::Panel2_Go, 0, Condition{{panel2Is(0, 1)}}),
    element(&IM::Panel2Hiki_Go, 0, Condition{{panel2Is(0, 1)}}),
    element(&IM::Panel2_Go, 1, Condition{{panel2Is(1, 1)}}),
    element(&IM::Panel2Hiki_Go, 1, Condition{{panel2Is(1, 1)}}),
    element(&IM::Panel2_Go, 2, Condition{{panel2Is(2, 1)}}),
    element(&IM::Panel2Hiki_Go, 2, Condition{{panel2Is(2, 1)}}),
    one(&IM::Nezi_Go, flagSet(&IM::nezi_In)),
    one(&IM::NeziHiki_Go, flagSet(&IM::nezi_In)),
    one(&IM::Nezi2_Go, flagSet(&IM::nezi2_In)),
    one(&IM::Nezi2Hiki_Go, flagSet(&IM::nezi2_In)),
};

// A coin turned alone waits in the tray (state 2) until taken back.
constexpr Shown kReturnTrays[] = {
    one(&IM::Gatya_Out_Go1, Condition{{is(&IM::coin100_In, 2)}}),
    one(&IM::Gatya_Out_Go2, Condition{{is(&IM::coin10_In, 2)}}),
};

// The flags are independent, so the cat and a bucket can be shown together. DaizaOkeHiki_Go serves
// both bucket states: its empty `all` leaves the decision to `any`, so daizaoke_In 0 with
// daizaokekara_In 1 shows it, and it goes only when neither flag is 1. Two separate rows for it
// would not work, as the second would undo the first. Hutazure needs both its terms: tama9_In 1
// with haveItem9 0 shows it, and haveItem9 turning 1 hides it.
constexpr Shown kPedestal[] = {
    one(&IM::DaizaNeko_Go, flagSet(&IM::daizaneko_In)),
    one(&IM::DaizaNekoHiki_Go, flagSet(&IM::daizaneko_In)),
    one(&IM::DaizaOke_Go, flagSet(&IM::daizaoke_In)),
    one(&IM::DaizaOkekara_Go, flagSet(&IM::daizaokekara_In)),
    one(&IM::DaizaOkeHiki_Go, Condition{{}, {is(&IM::daizaoke_In, 1), is(&IM::daizaokekara_In, 1)}}),
    // The opened lid, until item 9 under it is taken.
    one(&IM::Hutazure, Condition{{is(&IM::tama9_In, 1), is(&IM::haveItem9, 0)}}),
};

// Takes the table by reference to array, so N is deduced and a row added to a table is covered
// without changing a count.
template <std::size_t N>
void showAll(const Facts& facts, const Shown (&rows)[N]) {
  // The manager is only read here: the handles stay as they are, and just the objects they name
  // are switched.
  const IM& im = facts.items;
  for (const Shown& r : rows) {
    // Bound by reference, so no handle is copied for each row.
    const fe::ObjectRef& target = r.object ? im.*r.object : (im.*r.array)[r.index];
    // Also called when the condition fails; that is what hides an object again. When ASentan_ari
    // puts tama_In back to 0, the next pass switches Tama_Go and TamaHiki_Go off with no code of
    // their own.
    target.setActive(holds(facts, r.when));
  }
}

// Walks the same rows as showAll and picks the target in the same way, so the objects watched are
// exactly those the table switches. Keep the two selections alike.
template <std::size_t N>
void rememberAll(IM& im, RuleInputs& in, const MoveManager* moves, const Shown (&rows)[N]) {
  // Conditions are not evaluated here: an object is watched whether or not it is shown at the
  // moment.
  for (const Shown& r : rows) {
    // A handle that names no object is passed over by watch.
    watch(im.engine(), r.object ? im.*r.object : (im.*r.array)[r.index]);
    // addLocksRead needs a real MoveManager to take flag addresses from, hence the test. The rows
    // above read only item flags and panel elements, so this adds nothing for them; it serves a
    // row that uses lockIs.
    if (moves) addLocksRead(in, *moves, r.when);
  }
}

// Tied to the six ASet handlers, the loop in ASet_Miss and the length given for Set_In in
// describeMachines; a change here must be made there too.
constexpr std::size_t kSetSpots = 6;
// Tied to the three Push_Coin handlers and the length of Coin_In, and to termHolds, which looks at
// elements 0 to 2.
constexpr std::size_t kSockets = 3;
// Coin_Change stores the picture's index directly: using slot 8 writes 2, which selects element 2.
// A further token would need a higher count and one more sprite in each list.
constexpr std::size_t kSocketPictures = 4;  // empty, then the token of slot 7, 8 or 9
// Each socket has its own sprite list in a separate field; this array lets a loop reach them by
// socket number. Socket 1 holding 3 shows Coin_Sp2[3].
constexpr std::vector<const fe::Sprite*> IM::*kSocketSprites[kSockets] = {&IM::Coin_Sp1, &IM::Coin_Sp2,
                                                                          &IM::Coin_Sp3};

}  // namespace

// This and the next three take the facts from the caller, so a single factsOf lookup can serve all
// four tables.
void ItemManager::showPickupSpots(const Facts& facts) { showAll(facts, kPickupSpots); }
// Objects that belong to the delayed steps of an item's use, such as Tama4_Goa, have no row and
// are not touched here.
void ItemManager::showWorldObjects(const Facts& facts) { showAll(facts, kWorldObjects); }
// A lone 100 coin goes from 1 to 2 in Gatya_Out, which shows Gatya_Out_Go1; Gatya_Get sets it to
// 0, which hides it. While both coins are in, the states stay 1 and neither tray object shows.
void ItemManager::showReturnTrays(const Facts& facts) { showAll(facts, kReturnTrays); }
// The _Miss handlers only reset their flag; it is this pass that then takes the picture away.
void ItemManager::showPedestal(const Facts& facts) { showAll(facts, kPedestal); }

// Must cover every object that the show methods of this file write. A new table therefore needs a
// line here as well as a show method. `moves` may be null, in which case no lock flags are listed.
void ItemManager::rememberWorldRules(RuleInputs& in, const MoveManager* moves) {
  rememberAll(*this, in, moves, kPickupSpots);
  rememberAll(*this, in, moves, kWorldObjects);
  rememberAll(*this, in, moves, kReturnTrays);
  rememberAll(*this, in, moves, kPedestal);
  // Set_Go and Coin_Go are in no table, since showSetSpotsAndSockets writes them straight from the
  // state; they are watched separately over the same ranges.
  for (std::size_t n = 0; n < kSetSpots; ++n) watch(engine(), Set_Go[n]);
  for (std::size_t n = 0; n < kSockets; ++n) watch(engine(), Coin_Go[n]);
}

// Takes no facts because it reads only Set_In and Coin_In, never a lock or a rule.
void ItemManager::showSetSpotsAndSockets() {
  // SET stores the slot number, 1 to 3, but the picture only tells whether the spot is taken: 1
  // and 3 look the same.
  for (std::size_t n = 0; n < kSetSpots; ++n) Set_Go[n].setActive(Set_In[n] != 0);
  for (std::size_t n = 0; n < kSockets; ++n) {
    // Coin_Change writes 0 to 3, but a scene may supply Coin_In itself, so the range is checked
    // below. The sign is tested before the cast, and both -1 and 4 are skipped.
    const int32_t content = Coin_In[n];
    // Any other content leaves the picture as it is.
    if (content < 0 || static_cast<std::size_t>(content) >= kSocketPictures) continue;
    // The inner part yields a pointer to member, which `this->*` turns into the socket's sprite
    // list. The check above keeps the index at 3 or less, within the minimum length describeWorld
    // gives.
    Coin_Go[n].setSprite((this->*kSocketSprites[n])[static_cast<std::size_t>(content)]);
  }
}

// Registers the handles and sprite lists that the tables and loops above use. A row that names a
// new object needs its field added here too.
void ItemManager::describeWorld(fe::ComponentType& t) {
  auto& f = t.fields;
  f.push_back(FE_FIELD(ItemManager, Item1_Ari));
  f.push_back(FE_FIELD(ItemManager, Item2_Ari));
  f.push_back(FE_FIELD(ItemManager, Item3_Ari));
  f.push_back(FE_FIELD(ItemManager, Item4_Ari));
  f.push_back(FE_FIELD(ItemManager, Item5_Ari));
  f.push_back(FE_FIELD(ItemManager, Item6_Ari));
  f.push_back(FE_FIELD(ItemManager, Item7_Ari));
  f.push_back(FE_FIELD(ItemManager, Item8_Ari));
  f.push_back(FE_FIELD(ItemManager, Item9_Ari));
  f.push_back(FE_FIELD(ItemManager, Item10_Ari));
  f.push_back(FE_FIELD(ItemManager, Item11_Ari));
  f.push_back(FE_FIELD(ItemManager, Item12_Ari));
  f.push_back(FE_FIELD(ItemManager, Item13_Ari));
  f.push_back(FE_FIELD(ItemManager, Item14_Ari));
  // All three handles follow haveItem15 and appear once it is 1, unlike the ordinary spots, which
  // vanish then.
  f.push_back(FE_FIELD(ItemManager, Item15_Ari));
  f.push_back(FE_FIELD(ItemManager, Item15_Ari2));
  f.push_back(FE_FIELD(ItemManager, Item15_Ari3));
  f.push_back(FE_FIELD(ItemManager, Item16_Ari));
  f.push_back(FE_FIELD(ItemManager, Item17_Ari));
  f.push_back(FE_FIELD(ItemManager, Item18a_Ari));
  f.push_back(FE_FIELD(ItemManager, Item18a_Ari2));
  f.push_back(FE_FIELD(ItemManager, Item18b_Ari));
  f.push_back(FE_FIELD(ItemManager, Item19_Ari));
  f.push_back(FE_FIELD(ItemManager, Item20_Ari));
  f.push_back(FE_FIELD(ItemManager, Item21_Ari));
  f.push_back(FE_FIELD(ItemManager, Item22_Ari));
  f.push_back(FE_FIELD(ItemManager, Item23_Ari));
  f.push_back(FE_FIELD(ItemManager, Item23_Ari2));
  f.push_back(FE_FIELD(ItemManager, Item23_Ari3));
  f.push_back(FE_FIELD(ItemManager, Item24_Ari));
  f.push_back(FE_FIELD(ItemManager, Item25_Ari));
  f.push_back(FE_FIELD(ItemManager, Item26_Ari));
  f.push_back(FE_FIELD(ItemManager, Item27_Ari));
  f.push_back(FE_FIELD(ItemManager, Item28_Ari));
  f.push_back(FE_FIELD(ItemManager, Item29_Ari));
  f.push_back(FE_FIELD(ItemManager, Item30_Ari));

  // From here to Nezi2Hiki_Go the fields follow kWorldObjects, which makes it easy to compare the
  // two lists.
  f.push_back(FE_FIELD(ItemManager, Rakugaki_Go));
  f.push_back(FE_FIELD(ItemManager, Totte_Go));
  f.push_back(FE_FIELD(ItemManager, TotteHiki_Go));
  f.push_back(FE_FIELD(ItemManager, Totte2_Go));
  f.push_back(FE_FIELD(ItemManager, Totte2Hiki_Go));
  f.push_back(FE_FIELD(ItemManager, Wine_Go));
  f.push_back(FE_FIELD(ItemManager, WineHiki_Go));
  f.push_back(FE_FIELD(ItemManager, Penti_Go));
  f.push_back(FE_FIELD(ItemManager, PentiHiki_Go));
  f.push_back(FE_FIELD(ItemManager, Fire_Go));
  f.push_back(FE_FIELD(ItemManager, FireHiki_Go));
  f.push_back(FE_FIELD(ItemManager, FireHiki_Go2));
  f.push_back(FE_FIELD(ItemManager, FireHiki_Go3));
  f.push_back(FE_FIELD(ItemManager, Fire2_Go));
  f.push_back(FE_FIELD(ItemManager, Fire2Hiki_Go));
  f.push_back(FE_FIELD(ItemManager, Yogore_Go));
  f.push_back(FE_FIELD(ItemManager, YogoreHiki_Go));
  f.push_back(FE_FIELD(ItemManager, Tama_Go));
  f.push_back(FE_FIELD(ItemManager, TamaHiki_Go));
  f.push_back(FE_FIELD(ItemManager, Tama2_Go));
  f.push_back(FE_FIELD(ItemManager, Tama2Hiki_Go));
  f.push_back(FE_FIELD(ItemManager, Tama4_Go));
  f.push_back(FE_FIELD(ItemManager, Tama4Hiki_Go));
  f.push_back(FE_FIELD(ItemManager, Tama5_Go));
  f.push_back(FE_FIELD(ItemManager, Tama5Hiki_Go));
  // Five, because kWorldObjects uses elements 0 to 4.
  f.push_back(FE_FIELD_MIN(ItemManager, Tama5Hiki2_Go, 5));
  f.push_back(FE_FIELD(ItemManager, Tama6_Go));
  f.push_back(FE_FIELD(ItemManager, Tama6Hiki_Go));
  f.push_back(FE_FIELD(ItemManager, Tama7_Go));
  f.push_back(FE_FIELD(ItemManager, Tama7Hiki_Go));
  f.push_back(FE_FIELD(ItemManager, Tama8_Go));
  f.push_back(FE_FIELD(ItemManager, Tama8Hiki_Go));
  f.push_back(FE_FIELD(ItemManager, Tama8Hiki2_Go));
  f.push_back(FE_FIELD(ItemManager, Tama10_Go));
  f.push_back(FE_FIELD(ItemManager, Tama10Hiki_Go));
  // Three, although only Panel1_In[0] and Panel1_In[1] are read: element 2 is the picture for both
  // orbs together.
  f.push_back(FE_FIELD_MIN(ItemManager, Panel1_Go, 3));
  f.push_back(FE_FIELD_MIN(ItemManager, Panel1Hiki_Go, 3));
  f.push_back(FE_FIELD_MIN(ItemManager, Panel2_Go, 3));
  f.push_back(FE_FIELD_MIN(ItemManager, Panel2Hiki_Go, 3));
  f.push_back(FE_FIELD(ItemManager, Nezi_Go));
  f.push_back(FE_FIELD(ItemManager, NeziHiki_Go));
  f.push_back(FE_FIELD(ItemManager, Nezi2_Go));
  f.push_back(FE_FIELD(ItemManager, Nezi2Hiki_Go));
  // The fields of kPedestal start here.
  f.push_back(FE_FIELD(ItemManager, DaizaNeko_Go));
  f.push_back(FE_FIELD(ItemManager, DaizaNekoHiki_Go));
  f.push_back(FE_FIELD(ItemManager, DaizaOke_Go));
  f.push_back(FE_FIELD(ItemManager, DaizaOkekara_Go));
  f.push_back(FE_FIELD(ItemManager, DaizaOkeHiki_Go));
  f.push_back(FE_FIELD(ItemManager, Hutazure));

  // Gatya_Out_Go3, the prize, is registered in describeMachines instead, because Gatya_Out and
  // Gatya_Get switch it directly and no rule does.
  f.push_back(FE_FIELD(ItemManager, Gatya_Out_Go1));
  f.push_back(FE_FIELD(ItemManager, Gatya_Out_Go2));
  // Uses the same constants as the loops, so the required lengths and the indexes used cannot
  // drift apart.
  f.push_back(FE_FIELD_MIN(ItemManager, Set_Go, kSetSpots));
  f.push_back(FE_FIELD_MIN(ItemManager, Coin_Go, kSockets));
  // Each list needs the empty picture first and then tokens 1 to 3 in order, since the socket's
  // content is the index.
  f.push_back(FE_FIELD_MIN(ItemManager, Coin_Sp1, kSocketPictures));
  f.push_back(FE_FIELD_MIN(ItemManager, Coin_Sp2, kSocketPictures));
  f.push_back(FE_FIELD_MIN(ItemManager, Coin_Sp3, kSocketPictures));
}

}  // namespace game
