// Stored progress of the two controllers: one table per owner pairs each store
// key with its field, and the same routines load, write, clear and describe
// every row.
#include <cstddef>
#include <iterator>
#include <string_view>
#include <vector>

#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {
namespace {

// One stored entry: an int field, or one element of an int array field.
struct StoredEntry {
  std::string_view key;
  fe::FieldInfo field;
  std::size_t element = 0;
};

int32_t& valueOf(fe::Component& owner, const StoredEntry& e) {
  void* at = e.field.address(owner);
  if (e.field.kind == fe::FieldKind::IntArray) return (*static_cast<std::vector<int32_t>*>(at))[e.element];
  return *static_cast<int32_t*>(at);
}

template <std::size_t N>
void loadEntries(fe::Component& owner, const fe::KeyValueStore& store, const StoredEntry (&table)[N]) {
  // Only exactly 1 counts as done: a missing entry, 0, 2 or -1 leave the field at 0.
  for (const StoredEntry& e : table)
    if (store.getInt(e.key, 0) == 1) valueOf(owner, e) = 1;
}

template <std::size_t N>
void writeEntries(fe::Component& owner, fe::KeyValueStore& store, const StoredEntry (&table)[N]) {
  for (const StoredEntry& e : table) store.setInt(e.key, valueOf(owner, e));
}

template <std::size_t N>
void clearEntries(fe::Component& owner, const StoredEntry (&table)[N]) {
  for (const StoredEntry& e : table) valueOf(owner, e) = 0;
}

template <std::size_t N>
void describeEntries(fe::ComponentType& t, const StoredEntry (&table)[N]) {
  // An array field has one row per element but one field in the table.
  for (const StoredEntry& e : table)
    if (e.element == 0) t.fields.push_back(e.field);
}

// clang-format off
constexpr StoredEntry kMoveEntries[] = {
    {"KEY_T1OPEN", FE_FIELD(MoveManager, t1open)},
    {"KEY_T2OPEN", FE_FIELD(MoveManager, t2open)},
    {"KEY_T3OPEN", FE_FIELD(MoveManager, t3open)},
    {"KEY_T4OPEN", FE_FIELD(MoveManager, t4open)},
    {"KEY_T5OPEN", FE_FIELD(MoveManager, t5open)},
    {"KEY_T6OPEN", FE_FIELD(MoveManager, t6open)},
    {"KEY_T7OPEN", FE_FIELD(MoveManager, t7open)},
    {"KEY_T8OPEN", FE_FIELD(MoveManager, t8open)},
    {"KEY_T9OPEN", FE_FIELD(MoveManager, t9open)},
    {"KEY_T10OPEN", FE_FIELD(MoveManager, t10open)},
    {"KEY_T11OPEN", FE_FIELD(MoveManager, t11open)},
    {"KEY_T12OPEN", FE_FIELD(MoveManager, t12open)},
    {"KEY_T13OPEN", FE_FIELD(MoveManager, t13open)},
    {"KEY_T14OPEN", FE_FIELD(MoveManager, t14open)},
    {"KEY_T15OPEN", FE_FIELD(MoveManager, t15open)},
    {"KEY_T16OPEN", FE_FIELD(MoveManager, t16open)},
    {"KEY_T17OPEN", FE_FIELD(MoveManager, t17open)},
    {"KEY_T18OPEN", FE_FIELD(MoveManager, t18open)},
    {"KEY_T19OPEN", FE_FIELD(MoveManager, t19open)},
    {"KEY_T20OPEN", FE_FIELD(MoveManager, t20open)},
    {"KEY_T21OPEN", FE_FIELD(MoveManager, t21open)},
    {"KEY_T22OPEN", FE_FIELD(MoveManager, t22open)},
    {"KEY_T23OPEN", FE_FIELD(MoveManager, t23open)},
    {"KEY_T24OPEN", FE_FIELD(MoveManager, t24open)},
    {"KEY_T25OPEN", FE_FIELD(MoveManager, t25open)},
    {"KEY_KAKURE", FE_FIELD(MoveManager, kakure_In)},
    {"KEY_HASIGO", FE_FIELD(MoveManager, hasigo_In)},
};
// clang-format on
static_assert(std::size(kMoveEntries) == 27);

// The panel arrays are indexed 0 to 2 every frame, so the scene may not
// shorten them.
constexpr fe::FieldInfo kPanel1 = FE_FIELD_IMPL(ItemManager, Panel1_In, false, 3);
constexpr fe::FieldInfo kPanel2 = FE_FIELD_IMPL(ItemManager, Panel2_In, false, 3);

constexpr StoredEntry kItemEntries[] = {
    {"KEY_HAVEITEM1", FE_FIELD(ItemManager, haveItem1)},
    {"KEY_HAVEITEM2", FE_FIELD(ItemManager, haveItem2)},
    {"KEY_HAVEITEM3", FE_FIELD(ItemManager, haveItem3)},
    {"KEY_HAVEITEM4", FE_FIELD(ItemManager, haveItem4)},
    {"KEY_HAVEITEM5", FE_FIELD(ItemManager, haveItem5)},
    {"KEY_HAVEITEM6", FE_FIELD(ItemManager, haveItem6)},
    {"KEY_HAVEITEM7", FE_FIELD(ItemManager, haveItem7)},
    {"KEY_HAVEITEM8", FE_FIELD(ItemManager, haveItem8)},
    {"KEY_HAVEITEM9", FE_FIELD(ItemManager, haveItem9)},
    {"KEY_HAVEITEM10", FE_FIELD(ItemManager, haveItem10)},
    {"KEY_HAVEITEM11", FE_FIELD(ItemManager, haveItem11)},
    {"KEY_HAVEITEM12", FE_FIELD(ItemManager, haveItem12)},
    {"KEY_HAVEITEM13", FE_FIELD(ItemManager, haveItem13)},
    {"KEY_HAVEITEM14", FE_FIELD(ItemManager, haveItem14)},
    {"KEY_HAVEITEM15", FE_FIELD(ItemManager, haveItem15)},
    {"KEY_HAVEITEM16", FE_FIELD(ItemManager, haveItem16)},
    {"KEY_HAVEITEM17", FE_FIELD(ItemManager, haveItem17)},
    {"KEY_HAVEITEM18A", FE_FIELD(ItemManager, haveItem18a)},
    {"KEY_HAVEITEM18B", FE_FIELD(ItemManager, haveItem18b)},
    {"KEY_HAVEITEM19", FE_FIELD(ItemManager, haveItem19)},
    {"KEY_HAVEITEM20", FE_FIELD(ItemManager, haveItem20)},
    {"KEY_HAVEITEM21", FE_FIELD(ItemManager, haveItem21)},
    {"KEY_HAVEITEM22", FE_FIELD(ItemManager, haveItem22)},
    {"KEY_HAVEITEM23", FE_FIELD(ItemManager, haveItem23)},
    {"KEY_HAVEITEM24", FE_FIELD(ItemManager, haveItem24)},
    {"KEY_HAVEITEM25", FE_FIELD(ItemManager, haveItem25)},
    {"KEY_HAVEITEM26", FE_FIELD(ItemManager, haveItem26)},
    {"KEY_HAVEITEM27", FE_FIELD(ItemManager, haveItem27)},
    {"KEY_HAVEITEM28", FE_FIELD(ItemManager, haveItem28)},
    {"KEY_HAVEITEM29", FE_FIELD(ItemManager, haveItem29)},
    {"KEY_HAVEITEM30", FE_FIELD(ItemManager, haveItem30)},
    {"KEY_TANAOPEN", FE_FIELD(ItemManager, tanaopen_In)},
    {"KEY_TANAOPEN2", FE_FIELD(ItemManager, tanaopen2_In)},
    {"KEY_KEY", FE_FIELD(ItemManager, key_In)},
    {"KEY_KEY2", FE_FIELD(ItemManager, key2_In)},
    {"KEY_KEY3", FE_FIELD(ItemManager, key3_In)},
    {"KEY_FIRE", FE_FIELD(ItemManager, fire_In)},
    {"KEY_FIRE2", FE_FIELD(ItemManager, fire2_In)},
    {"KEY_WATER", FE_FIELD(ItemManager, water_In)},
    {"KEY_WATER2", FE_FIELD(ItemManager, water2_In)},
    {"KEY_YOGORE", FE_FIELD(ItemManager, yogore_In)},
    {"KEY_TOTTE", FE_FIELD(ItemManager, totte_In)},
    {"KEY_TOTTE2", FE_FIELD(ItemManager, totte2_In)},
    {"KEY_CANDLE", FE_FIELD(ItemManager, candle_In)},
    {"KEY_TAMA", FE_FIELD(ItemManager, tama_In)},
    {"KEY_TAMA2", FE_FIELD(ItemManager, tama2_In)},
    {"KEY_TAMA3", FE_FIELD(ItemManager, tama3_In)},
    {"KEY_TAMA4", FE_FIELD(ItemManager, tama4_In)},
    {"KEY_TAMA5", FE_FIELD(ItemManager, tama5_In)},
    {"KEY_TAMA6", FE_FIELD(ItemManager, tama6_In)},
    {"KEY_TAMA7", FE_FIELD(ItemManager, tama7_In)},
    {"KEY_TAMA8", FE_FIELD(ItemManager, tama8_In)},
    {"KEY_TAMA9", FE_FIELD(ItemManager, tama9_In)},
    {"KEY_TAMA10", FE_FIELD(ItemManager, tama10_In)},
    {"KEY_PANEL1A", kPanel1, 0},
    {"KEY_PANEL1B", kPanel1, 1},
    {"KEY_PANEL1C", kPanel1, 2},
    {"KEY_PANEL2A", kPanel2, 0},
    {"KEY_PANEL2B", kPanel2, 1},
    {"KEY_PANEL2C", kPanel2, 2},
    {"KEY_RAKUGAKI", FE_FIELD(ItemManager, rakugaki_In)},
    {"KEY_NEZI", FE_FIELD(ItemManager, nezi_In)},
    {"KEY_NEZI2", FE_FIELD(ItemManager, nezi2_In)},
    {"KEY_WINE", FE_FIELD(ItemManager, wine_In)},
    {"KEY_PENTI", FE_FIELD(ItemManager, penti_In)},
    {"KEY_KAMI", FE_FIELD(ItemManager, kami_In)},
    {"KEY_DAIZANEKO", FE_FIELD(ItemManager, daizaneko_In)},
    {"KEY_DAIZAOKE", FE_FIELD(ItemManager, daizaoke_In)},
    {"KEY_DAIZAOKEKARA", FE_FIELD(ItemManager, daizaokekara_In)},
};
static_assert(std::size(kItemEntries) == 69);

}  // namespace

void MoveManager::loadProgress() { loadEntries(*this, store(), kMoveEntries); }
void MoveManager::writeProgress() { writeEntries(*this, store(), kMoveEntries); }
void MoveManager::All() { clearEntries(*this, kMoveEntries); }
void MoveManager::describeProgress(fe::ComponentType& t) { describeEntries(t, kMoveEntries); }

void ItemManager::loadProgress() { loadEntries(*this, store(), kItemEntries); }
void ItemManager::writeProgress() { writeEntries(*this, store(), kItemEntries); }
void ItemManager::All() { clearEntries(*this, kItemEntries); }

void ItemManager::Start() {
  loadProgress();
  item_Flame_Set = 0;
  audioSource = soundPlayer();
  conect = find("MoveManager");
  conect2 = find("ButtonPassManager");
}

void ItemManager::describeProgress(fe::ComponentType& t) {
  describeEntries(t, kItemEntries);
  t.handlers.push_back(FE_HANDLER(ItemManager, All));
}

}  // namespace game
