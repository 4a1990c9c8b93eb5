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

// One stored entry: an int field, or one element of an int array field. The
// member pointers read the value; the field is the row of the field table.
template <class Owner>
struct StoredEntry {
  // Store keys are how saved games are found again: after a key is renamed, the old entry is no
  // longer read and its field loads as not done.
  std::string_view key;
  // Set for a plain int field and null for an array row; each row sets either this or array, never
  // both.
  int32_t Owner::*member;
  // Null for a plain int field. valueOf looks at this pointer first to decide which kind of row it
  // has.
  std::vector<int32_t> Owner::*array;
  // Stays 0 for a plain int field, which is why describeEntries can use element 0 as its sign to
  // list a field once.
  std::size_t element;
  fe::FieldInfo field;
};

// Leaves array null and element 0, so valueOf goes through member and describeEntries lists the
// field.
template <class Owner>
constexpr StoredEntry<Owner> stored(std::string_view key, int32_t Owner::*member, fe::FieldInfo field) {
  return {key, member, nullptr, 0, field};
}
// Leaves member null. Each element of an array gets a row and a key of its own, while all its rows
// carry the same field description.
template <class Owner>
constexpr StoredEntry<Owner> storedElement(std::string_view key, std::vector<int32_t> Owner::*array,
                                           std::size_t element, fe::FieldInfo field) {
  return {key, nullptr, array, element, field};
}

// A row for an int field: STORED(MoveManager, "KEY_T1OPEN", t1open).
#define STORED(Cls, key, member) stored<Cls>(key, &Cls::member, FE_FIELD(Cls, member))

// Returns a reference, so the same lookup serves reading, loading and clearing. The element index
// is not checked here: the row for KEY_PANEL2C reads Panel2_In[2] and relies on the array having
// at least 3 elements.
template <class Owner>
int32_t& valueOf(Owner& owner, const StoredEntry<Owner>& e) {
  return e.array ? (owner.*e.array)[e.element] : owner.*e.member;
}

// Only ever raises a field to 1 and never writes 0, so a field that was already set before the
// call stays set. Dropping progress held in memory is the work of clearEntries.
template <class Owner, std::size_t N>
void loadEntries(Owner& owner, const fe::KeyValueStore& store, const StoredEntry<Owner> (&table)[N]) {
  // Only exactly 1 counts as done: a missing entry, 0, 2 or -1 leave the field at 0.
  for (const StoredEntry<Owner>& e : table)
    if (store.getInt(e.key, 0) == 1) valueOf(owner, e) = 1;
}

// Writes every row; skips the writes when the store still has the revision it
// had right after the last writes and every value is the one written then, as
// the writes would change nothing.
template <class Owner, std::size_t N>
void writeEntries(Owner& owner, fe::KeyValueStore& store, const StoredEntry<Owner> (&table)[N],
                  WrittenProgress<N>& last) {
  // A last.revision of 0 means there is no earlier write to compare with, so the rows are written.
  // A store revision that has moved since then also forces the writes, even when the fields
  // themselves are unchanged, because an entry may have been altered by someone else.
  if (!owner.deriveEveryFrame && last.revision != 0 && store.revision() == last.revision) {
    // Stops at the first difference. If t3open goes from 0 to 1, the loop ends after i = 2 and all
    // 27 rows are written again, not just that one.
    bool same = true;
    for (std::size_t i = 0; i < N && same; ++i) same = valueOf(owner, table[i]) == last.values[i];
    if (same) return;
  }
  // Writes the raw value, whatever it is, although loading accepts only 1: a field holding 2 is
  // stored as 2 and comes back as not done.
  for (std::size_t i = 0; i < N; ++i) {
    // The remembered copy is taken first and then stored from, so last.values and the store cannot
    // disagree about a row.
    last.values[i] = valueOf(owner, table[i]);
    store.setInt(table[i].key, last.values[i]);
  }
  // Read after the loop, since the writes above may move the revision themselves. Taken before
  // them, it could look outdated on the next call and defeat the skip.
  last.revision = store.revision();
}

// Touches the fields only. The store follows at the next writeEntries, where a value that went
// from 1 to 0 differs from the remembered one and so forces the writes.
template <class Owner, std::size_t N>
void clearEntries(Owner& owner, const StoredEntry<Owner> (&table)[N]) {
  for (const StoredEntry<Owner>& e : table) valueOf(owner, e) = 0;
}

// For the item table this gives 65 fields from 69 rows: the six panel rows shrink to two, one for
// each array.
template <class Owner, std::size_t N>
void describeEntries(fe::ComponentType& t, const StoredEntry<Owner> (&table)[N]) {
  // An array field has one row per element but one field in the table.
  for (const StoredEntry<Owner>& e : table)
    if (e.element == 0) t.fields.push_back(e.field);
}

// clang-format off
constexpr StoredEntry<MoveManager> kMoveEntries[] = {
    STORED(MoveManager, "KEY_T1OPEN", t1open),
    STORED(MoveManager, "KEY_T2OPEN", t2open),
    STORED(MoveManager, "KEY_T3OPEN", t3open),
    STORED(MoveManager, "KEY_T4OPEN", t4open),
    STORED(MoveManager, "KEY_T5OPEN", t5open),
    STORED(MoveManager, "KEY_T6OPEN", t6open),
    STORED(MoveManager, "KEY_T7OPEN", t7open),
    STORED(MoveManager, "KEY_T8OPEN", t8open),
    STORED(MoveManager, "KEY_T9OPEN", t9open),
    STORED(MoveManager, "KEY_T10OPEN", t10open),
    STORED(MoveManager, "KEY_T11OPEN", t11open),
    STORED(MoveManager, "KEY_T12OPEN", t12open),
    STORED(MoveManager, "KEY_T13OPEN", t13open),
    STORED(MoveManager, "KEY_T14OPEN", t14open),
    STORED(MoveManager, "KEY_T15OPEN", t15open),
    STORED(MoveManager, "KEY_T16OPEN", t16open),
    STORED(MoveManager, "KEY_T17OPEN", t17open),
    STORED(MoveManager, "KEY_T18OPEN", t18open),
    STORED(MoveManager, "KEY_T19OPEN", t19open),
    STORED(MoveManager, "KEY_T20OPEN", t20open),
    STORED(MoveManager, "KEY_T21OPEN", t21open),
    STORED(MoveManager, "KEY_T22OPEN", t22open),
    STORED(MoveManager, "KEY_T23OPEN", t23open),
    STORED(MoveManager, "KEY_T24OPEN", t24open),
    STORED(MoveManager, "KEY_T25OPEN", t25open),
    STORED(MoveManager, "KEY_KAKURE", kakure_In),
    STORED(MoveManager, "KEY_HASIGO", hasigo_In),
};
// clang-format on
static_assert(std::size(kMoveEntries) == 27);

// The panel arrays are indexed 0 to 2 every frame, so the scene may not
// shorten them.
constexpr fe::FieldInfo kPanel1 = FE_FIELD_IMPL(ItemManager, Panel1_In, false, 3);
// Shared by the three KEY_PANEL2 rows; only the row with element 0 puts it into the field table.
constexpr fe::FieldInfo kPanel2 = FE_FIELD_IMPL(ItemManager, Panel2_In, false, 3);

// A row's position is also its index in the remembered values of writeEntries. Those are kept in
// memory and the store is addressed by key, so reordering rows does not affect saved data.
constexpr StoredEntry<ItemManager> kItemEntries[] = {
    STORED(ItemManager, "KEY_HAVEITEM1", haveItem1),
    STORED(ItemManager, "KEY_HAVEITEM2", haveItem2),
    STORED(ItemManager, "KEY_HAVEITEM3", haveItem3),
    STORED(ItemManager, "KEY_HAVEITEM4", haveItem4),
    STORED(ItemManager, "KEY_HAVEITEM5", haveItem5),
    STORED(ItemManager, "KEY_HAVEITEM6", haveItem6),
    STORED(ItemManager, "KEY_HAVEITEM7", haveItem7),
    STORED(ItemManager, "KEY_HAVEITEM8", haveItem8),
    STORED(ItemManager, "KEY_HAVEITEM9", haveItem9),
    STORED(ItemManager, "KEY_HAVEITEM10", haveItem10),
    STORED(ItemManager, "KEY_HAVEITEM11", haveItem11),
    STORED(ItemManager, "KEY_HAVEITEM12", haveItem12),
    STORED(ItemManager, "KEY_HAVEITEM13", haveItem13),
    STORED(ItemManager, "KEY_HAVEITEM14", haveItem14),
    STORED(ItemManager, "KEY_HAVEITEM15", haveItem15),
    STORED(ItemManager, "KEY_HAVEITEM16", haveItem16),
    STORED(ItemManager, "KEY_HAVEITEM17", haveItem17),
    STORED(ItemManager, "KEY_HAVEITEM18A", haveItem18a),
    STORED(ItemManager, "KEY_HAVEITEM18B", haveItem18b),
    STORED(ItemManager, "KEY_HAVEITEM19", haveItem19),
    STORED(ItemManager, "KEY_HAVEITEM20", haveItem20),
    STORED(ItemManager, "KEY_HAVEITEM21", haveItem21),
    STORED(ItemManager, "KEY_HAVEITEM22", haveItem22),
    STORED(ItemManager, "KEY_HAVEITEM23", haveItem23),
    STORED(ItemManager, "KEY_HAVEITEM24", haveItem24),
    STORED(ItemManager, "KEY_HAVEITEM25", haveItem25),
    STORED(ItemManager, "KEY_HAVEITEM26", haveItem26),
    STORED(ItemManager, "KEY_HAVEITEM27", haveItem27),
    STORED(ItemManager, "KEY_HAVEITEM28", haveItem28),
    STORED(ItemManager, "KEY_HAVEITEM29", haveItem29),
    STORED(ItemManager, "KEY_HAVEITEM30", haveItem30),
    STORED(ItemManager, "KEY_TANAOPEN", tanaopen_In),
    STORED(ItemManager, "KEY_TANAOPEN2", tanaopen2_In),
    STORED(ItemManager, "KEY_KEY", key_In),
    STORED(ItemManager, "KEY_KEY2", key2_In),
    STORED(ItemManager, "KEY_KEY3", key3_In),
    STORED(ItemManager, "KEY_FIRE", fire_In),
    STORED(ItemManager, "KEY_FIRE2", fire2_In),
    STORED(ItemManager, "KEY_WATER", water_In),
    STORED(ItemManager, "KEY_WATER2", water2_In),
    STORED(ItemManager, "KEY_YOGORE", yogore_In),
    STORED(ItemManager, "KEY_TOTTE", totte_In),
    STORED(ItemManager, "KEY_TOTTE2", totte2_In),
    STORED(ItemManager, "KEY_CANDLE", candle_In),
    STORED(ItemManager, "KEY_TAMA", tama_In),
    STORED(ItemManager, "KEY_TAMA2", tama2_In),
    STORED(ItemManager, "KEY_TAMA3", tama3_In),
    STORED(ItemManager, "KEY_TAMA4", tama4_In),
    STORED(ItemManager, "KEY_TAMA5", tama5_In),
    STORED(ItemManager, "KEY_TAMA6", tama6_In),
    STORED(ItemManager, "KEY_TAMA7", tama7_In),
    STORED(ItemManager, "KEY_TAMA8", tama8_In),
    STORED(ItemManager, "KEY_TAMA9", tama9_In),
    STORED(ItemManager, "KEY_TAMA10", tama10_In),
    storedElement<ItemManager>("KEY_PANEL1A", &ItemManager::Panel1_In, 0, kPanel1),
    storedElement<ItemManager>("KEY_PANEL1B", &ItemManager::Panel1_In, 1, kPanel1),
    storedElement<ItemManager>("KEY_PANEL1C", &ItemManager::Panel1_In, 2, kPanel1),
    storedElement<ItemManager>("KEY_PANEL2A", &ItemManager::Panel2_In, 0, kPanel2),
    storedElement<ItemManager>("KEY_PANEL2B", &ItemManager::Panel2_In, 1, kPanel2),
    storedElement<ItemManager>("KEY_PANEL2C", &ItemManager::Panel2_In, 2, kPanel2),
    STORED(ItemManager, "KEY_RAKUGAKI", rakugaki_In),
    STORED(ItemManager, "KEY_NEZI", nezi_In),
    STORED(ItemManager, "KEY_NEZI2", nezi2_In),
    STORED(ItemManager, "KEY_WINE", wine_In),
    STORED(ItemManager, "KEY_PENTI", penti_In),
    STORED(ItemManager, "KEY_KAMI", kami_In),
    STORED(ItemManager, "KEY_DAIZANEKO", daizaneko_In),
    STORED(ItemManager, "KEY_DAIZAOKE", daizaoke_In),
    STORED(ItemManager, "KEY_DAIZAOKEKARA", daizaokekara_In),
};
// The row count is also the size of writtenProgress: writeEntries deduces N from both, so adding a
// row without resizing that member does not compile.
static_assert(std::size(kItemEntries) == 69);

#undef STORED

}  // namespace

// Fields outside kMoveEntries, such as wallNo or BGMOFF_In, are not restored here.
void MoveManager::loadProgress() { loadEntries(*this, store(), kMoveEntries); }
void MoveManager::writeProgress() { writeEntries(*this, store(), kMoveEntries, writtenProgress); }
// Compares revisions only, not values: a field changed since the last writeProgress still gives
// true until the store itself moves on. It is false before the first write.
bool MoveManager::storeHoldsProgress() const {
  return writtenProgress.revision != 0 && store().revision() == writtenProgress.revision;
}
// Resets the 27 stored flags in memory and leaves the current view, the menu state and the store
// alone.
void MoveManager::All() { clearEntries(*this, kMoveEntries); }
// Adds fields only; the handler for All is registered in describeViews.
void MoveManager::describeProgress(fe::ComponentType& t) { describeEntries(t, kMoveEntries); }

void ItemManager::loadProgress() { loadEntries(*this, store(), kItemEntries); }
void ItemManager::writeProgress() { writeEntries(*this, store(), kItemEntries, writtenProgress); }
// The same test as in MoveManager, against this controller's own last write.
bool ItemManager::storeHoldsProgress() const {
  return writtenProgress.revision != 0 && store().revision() == writtenProgress.revision;
}
void ItemManager::All() { clearEntries(*this, kItemEntries); }

// Unlike its MoveManager counterpart, this also registers the handler for All.
void ItemManager::describeProgress(fe::ComponentType& t) {
  describeEntries(t, kItemEntries);
  t.handlers.push_back(FE_HANDLER(ItemManager, All));
}

}  // namespace game
