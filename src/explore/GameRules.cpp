/*
 * Answers the explorer's questions about the game without changing it. Some answers come from the
 * handler and object names alone, matched against fixed tables; the others read the live
 * MoveManager, ItemManager and ButtonPassManager components, looked up by object name in the
 * engine. Slots are numbered 1 to 10 throughout, and 0 stands for no slot or no stage. Nothing is
 * kept between calls but the constant tables, so the functions may be called in any order.
 */
#include "explore/GameRules.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace fe::explore {
namespace {

constexpr const char* kAmbientPrefixes[] = {"Kawa_", "Kazaguruma_Mawaru_", "HANABI"};

// Each item use and the stage of each slot it is meant for.
struct UseRow {
  // Compared whole, not as a prefix, unlike the handler names in the panel table.
  const char* handler;
  int slot;
  int stage;
};

// A handler has one row per slot it is meant for: Push_Coin_1 fits slots 7 and 8 at stage 1 and
// slot 9 at stage 2. Keep each handler and slot pair unique, because meantStage stops at the first
// match.
constexpr UseRow kUses[] = {
    {"Gatya_coin", 1, 1},    {"Gatya_coin", 6, 1},   {"Gatya2_coin", 1, 2},  {"ATineri_ari", 1, 2},
    {"ASentan_ari", 2, 1},   {"ASentan_ari", 4, 1},  {"AHutaura_ari", 2, 1}, {"AOrb_ari", 2, 2},
    {"AOrb_ari", 3, 3},      {"AKugi_ari", 3, 1},    {"ATatami_ari", 3, 1},  {"AKey2_ari", 3, 2},
    {"ANezi_ari", 4, 2},     {"AKey_ari", 5, 1},     {"AFire_ari", 5, 2},    {"AFire2_ari", 5, 2},
    {"AKumi_ari", 5, 3},     {"ATubo_ari", 5, 3},    {"ADaiza", 5, 3},       {"ADaiza", 7, 2},
    {"ANeko_ari", 7, 2},     {"Push_Coin_1", 7, 1},  {"Push_Coin_1", 8, 1},  {"Push_Coin_1", 9, 2},
    {"Push_Coin_2", 7, 1},   {"Push_Coin_2", 8, 1},  {"Push_Coin_2", 9, 2},  {"Push_Coin_3", 7, 1},
    {"Push_Coin_3", 8, 1},   {"Push_Coin_3", 9, 2},  {"AYumi_ari", 8, 2},    {"ARenti_ari", 8, 3},
    {"ANezi2_ari", 8, 3},    {"ATumami_ari", 9, 1},  {"AKey3_ari", 9, 3},    {"AHandol_ari", 10, 2},
    {"AAEura2", 10, 1},      {"AAPush_Tentou2_1", 8, 2}, {"AAPush_Tentou2_2", 8, 2}, {"AAPush_Tentou2_3", 8, 2},
    {"AAPush_Tentou2_4", 8, 2},
};

// Stage of each entry of a slot's picture array: entry 0 is empty; slot 4's
// entry 3 is the handle joined to the bit (item 24 is never placed); slot 8's
// entries 2 to 4 are the halves of the bow set.
int stageOfEntry(int slot, std::size_t entry) {
  if (entry == 0) return 0;
  // Entries 2, 3 and 4 all count as stage 2 and entry 5 as stage 3; anything beyond has no stage
  // and gives 0.
  if (slot == 8) return entry == 1 ? 1 : entry <= 4 ? 2 : entry == 5 ? 3 : 0;
  if (slot == 4) return entry == 1 ? 1 : entry <= 3 ? 2 : 0;
  return entry <= 3 ? static_cast<int>(entry) : 0;
}

// The callers test the result for null before they use it, and answer false, 0 or an unmarked list
// when the component is absent.
template <class C>
const C* componentOf(const Engine& engine, const char* objectName) {
  return engine.find(objectName).template getComponent<C>();
}

// Slot 1..10's icon and the pictures it may show.
struct SlotPictures {
  ObjectRef icon;
  // Points into the ItemManager itself, so it must not outlive that component.
  const std::vector<const Sprite*>* pictures;
};
SlotPictures slotPictures(const game::ItemManager& im, int slot) {
  const SlotPictures slots[] = {{im.Item1_Icon, &im.item1}, {im.Item2_Icon, &im.item2}, {im.Item3_Icon, &im.item3},
                                {im.Item4_Icon, &im.item4}, {im.Item5_Icon, &im.item5}, {im.Item6_Icon, &im.item6},
                                {im.Item7_Icon, &im.item7}, {im.Item8_Icon, &im.item8}, {im.Item9_Icon, &im.item9},
                                {im.Item10_Icon, &im.item10}};
  // There is no range check here: slot must be 1 to 10, which both callers test first.
  return slots[slot - 1];
}

}  // namespace

// A null name is not ambient. The match is on the beginning of the name, case included.
bool isAmbientCall(const char* name) {
  for (const char* prefix : kAmbientPrefixes)
    if (name && std::strncmp(name, prefix, std::strlen(prefix)) == 0) return true;
  return false;
}

// The result runs parallel to engine.objects(): entry i speaks for object i. Without a MoveManager
// nothing is marked.
std::vector<bool> ambientObjects(const Engine& engine) {
  const auto& objects = engine.objects();
  std::vector<bool> skip(objects.size(), false);
  const auto* m = componentOf<game::MoveManager>(engine, "MoveManager");
  if (!m) return skip;
  std::vector<ObjectRef> refs{m->Kawa_Go,      m->PHanabi1_Go, m->PHanabi2_Go,
                              m->PHanabi3_Go,  m->PHanabi4_Go, m->PHanabi5_Go};
  refs.insert(refs.end(), m->Kazaguruma_Go.begin(), m->Kazaguruma_Go.end());
  for (const ObjectRef& r : refs) {
    const GameObject* o = r.get();
    if (!o) continue;
    // Marked objects are left out of a state's identity, so a button on one could offer different
    // taps in states taken for the same. Stopping here keeps that assumption checked.
    if (o->button())
      throw std::runtime_error("the ambient object '" + o->name() + "' has a button");
    // Matches by address rather than name, so another object of the same name stays unmarked.
    for (std::size_t i = 0; i < objects.size(); ++i)
      if (objects[i].get() == o) skip[i] = true;
  }
  return skip;
}

bool startsOver(std::string_view objectName, std::string_view handlerName) {
  return objectName == "TitleManager" && (handlerName == "PushNewGame" || handlerName == "NewGameCheck_Yes");
}

bool isMenuHandler(std::string_view objectName, std::string_view handlerName) {
  constexpr std::string_view kMenu[] = {
      "AAAAMenu_open",      "AAAAMenu_close",     "AAAABGM_ONOFF",      "AABgmOnOff",
      "AAAAKouryaku_Check", "AAAAKouryaku_Minai", "AAAAKouryaku_Miru",  "AAAAKouryaku_Open",
      "AAAAKouryaku_Close", "AAAAKouryakuPage1",  "AAAAKouryakuPage2"};
  if (objectName == "AdMobBanner" && handlerName == "PushStartButton") return true;  // rides on the menu button
  if (objectName != "MoveManager") return false;
  for (std::string_view h : kMenu)
    if (handlerName == h) return true;
  return false;
}

bool atEnding(const Engine& engine) {
  const auto* m = componentOf<game::MoveManager>(engine, "MoveManager");
  const GameObject* link = m ? m->OPENURL_Gamen.get() : nullptr;
  // Asks for the whole parent chain to be active: a link switched on under a hidden parent is not
  // yet the ending.
  return link && link->activeInHierarchy();
}

int selectedSlot(const Engine& engine) {
  const auto* im = componentOf<game::ItemManager>(engine, "ItemManager");
  return im ? im->item_Flame_Set : 0;
}

// Finds the stage by looking up the icon's current sprite in the slot's picture array. Slot 8
// showing entry 4 gives 2. An empty slot, an unlisted picture and a slot out of range all give 0.
int shownStage(const Engine& engine, int slot) {
  const auto* im = componentOf<game::ItemManager>(engine, "ItemManager");
  if (!im || slot < 1 || slot > 10) return 0;
  const SlotPictures s = slotPictures(*im, slot);
  const Sprite* shown = s.icon.sprite();
  const auto& entries = *s.pictures;
  for (std::size_t e = 0; e < entries.size(); ++e)
    if (entries[e] == shown) return stageOfEntry(slot, e);
  return 0;
}

bool isItemUse(std::string_view objectName, std::string_view handlerName) {
  if (objectName != "ItemManager" && objectName != "MoveManager" && objectName != "ButtonPassManager") return false;
  for (const UseRow& row : kUses)
    if (handlerName == row.handler) return true;
  return false;
}

// Returns 0 when the handler is not meant for the slot: ADaiza gives 2 for slot 7 but 0 for slot
// 1. shownStage gives 0 for an empty slot too, so equal values mean a fitting use only when they
// are not 0.
int meantStage(std::string_view handlerName, int slot) {
  for (const UseRow& row : kUses)
    if (handlerName == row.handler && row.slot == slot) return row.stage;
  return 0;
}

const std::vector<PanelRule>& panelRules() {
  // The numbered handler prefix must come first in its list, since panelEntry reads only that one.
  // Only the lamp panels give the two trailing numbers; the other rows take the defaults.
  static const std::vector<PanelRule> kPanels = {
      {"lamps 1", {"APush_Tentou1_"}, {"Tentou1_In", "Tentou1_Go"}, "t6open", 1, 0},
      {"lamps 3", {"AAPush_Tentou3_"}, {"Tentou3_In", "Tentou3_Go"}, "t7open", 1, 1},
      {"lamps 4", {"APush_Tentou4_"}, {"Tentou4_In", "Tentou4_Go"}, "t12open", 1, 2},
      {"symbols 1", {"Push_Change1_"}, {"Change1_Go"}, "t1open"},
      {"symbols 2", {"Push_Change2_"}, {"Change2_Go"}, "t1open"},
      {"symbols 3", {"Push_Change3_"}, {"Change3_Go"}, "t1open"},
      {"symbols 4", {"Push_Change4_"}, {"Change4_Go"}, "t1open"},
      {"symbols 5", {"Push_Change5_"}, {"Change5_Go"}, "t1open"},
      {"colours 1", {"APush_Iroiro1_"}, {"Iroiro1_Go"}, "t4open"},
      {"colours 2", {"APush_Iroiro2_", "Iroiro2_Miss"}, {"Iroiro2_Go"}, "t5open"},
      {"colours 3", {"AAPush_Iroiro3_"}, {"Iroiro3_Go", "Iroiroc_Go"}, "t11open"},
      {"candles", {"Push_Candle_", "Candle_Miss"}, {"Candle_In", "Candle_Go"}, "t1open"},
  };
  return kPanels;
}

bool isPanelHandler(const PanelRule& panel, std::string_view objectName, std::string_view handlerName) {
  if (objectName != "ButtonPassManager") return false;
  // substr clips at the end of a shorter name, so such a name simply fails to match.
  for (const char* prefix : panel.handlers)
    if (handlerName.substr(0, std::strlen(prefix)) == prefix) return true;
  return false;
}

bool showsPattern(const Engine& engine, const PanelRule& panel) {
  const auto* buttons = componentOf<game::ButtonPassManager>(engine, "ButtonPassManager");
  // A negative lampRow marks a panel without a lamp row, and is tested first so that it never
  // reaches lampRowSolved.
  return panel.lampRow >= 0 && buttons && buttons->lampRowSolved(panel.lampRow);
}

// Turns the number at the end of a handler name into a zero-based index: for "lamps 1",
// APush_Tentou1_3 gives 2. Anything but one or two digits, or the number 0, gives -1.
int panelEntry(const PanelRule& panel, std::string_view objectName, std::string_view handlerName) {
  if (panel.opensAt == 0 || objectName != "ButtonPassManager" || panel.handlers.empty()) return -1;
  const std::string_view prefix = panel.handlers[0];
  if (handlerName.substr(0, prefix.size()) != prefix) return -1;
  const std::string_view number = handlerName.substr(prefix.size());
  if (number.empty() || number.size() > 2) return -1;
  int k = 0;
  for (char c : number) {
    if (c < '0' || c > '9') return -1;
    k = k * 10 + (c - '0');
  }
  return k >= 1 ? k - 1 : -1;
}

// Judges by the handler name alone, whatever object it belongs to.
bool touchesNoPanel(std::string_view handlerName) {
  constexpr std::string_view kOthers[] = {"APush_Tika",   "Push_Tika", "TIKA",       "AAPush_Tentou2_",
                                          "Tentou2_Miss", "Button1_",  "ButtonPass", "AButtonPass"};
  for (std::string_view prefix : kOthers)
    if (handlerName.substr(0, prefix.size()) == prefix) return true;
  return false;
}

// Taps that touch the selection are made from every state of a merged class, the others once. A
// wrong true only costs extra work, while a wrong false could lose moves, so unknown objects and
// unlisted ItemManager handlers answer true.
bool touchesSelection(std::string_view objectName, std::string_view handlerName) {
  // Per component: the handlers (by name prefix) that touch the selection,
  // or, for ItemManager, the few that do not.
  constexpr std::string_view kMoveReaders[] = {"AAEura2"};
  constexpr std::string_view kPadReaders[] = {"Push_Candle_", "Candle_", "AAPush_Tentou2_"};
  constexpr std::string_view kItemOthers[] = {"Push_Item",  "Gatya_on_",        "Gatya2_on_",      "Gatya_Get",
                                              "ASet_Miss",  "ADaizaNeko_Miss",  "ADaizaoke_Miss", "ADaizaokekara_Miss",
                                              "Push_About_Item_End"};
  auto starts = [handlerName](std::string_view prefix) { return handlerName.substr(0, prefix.size()) == prefix; };
  auto any = [&starts](const auto& prefixes) {
    for (std::string_view prefix : prefixes)
      if (starts(prefix)) return true;
    return false;
  };
  if (objectName == "MoveManager") return any(kMoveReaders);
  if (objectName == "ButtonPassManager") return any(kPadReaders);
  if (objectName == "AdMobBanner" || objectName == "ReviewManager") return false;
  // The Push_Item test must stay ahead of the list, which holds that same prefix: Push_Item1Get
  // falls through to it and gives false. PushItem1sentaku has no underscore, matches nothing and
  // gives true.
  if (objectName == "ItemManager") {
    // Push_Item1Get ... are pickups; the selectors are PushItem1sentaku ...
    if (starts("Push_Item") && !handlerName.ends_with("Get")) return true;
    return !any(kItemOthers);
  }
  return true;
}

int selectorSlot(std::string_view objectName, std::string_view handlerName) {
  if (objectName != "ItemManager") return 0;
  // Whole names are compared, so slot 1 cannot be mistaken for slot 10.
  for (int k = 1; k <= 10; ++k)
    if (handlerName == "PushItem" + std::to_string(k) + "sentaku") return k;
  return 0;
}

bool slotHoldsPicture(const Engine& engine, int slot) {
  const auto* im = componentOf<game::ItemManager>(engine, "ItemManager");
  if (!im || slot < 1 || slot > 10) return false;
  const SlotPictures s = slotPictures(*im, slot);
  // Entry 0 is the empty picture. Unlike shownStage, a picture missing from the array still counts
  // as held.
  return !s.pictures->empty() && s.icon.sprite() != (*s.pictures)[0];
}

// Hashes the values of integer and integer array fields in object, component and field order, so
// digests compare only between engines that list these alike. Fields of other kinds do not count,
// and equal digests do not prove equal states.
uint64_t progressDigest(const Engine& engine) {
  uint64_t h = 1469598103934665603ull;
  // The cast to 32 bits unsigned keeps a negative value from spreading its sign into the upper
  // half of the hash.
  auto mix = [&h](int32_t v) { h = (h ^ static_cast<uint32_t>(v)) * 1099511628211ull; };
  for (const auto& o : engine.objects())
    for (const auto& c : o->components())
      for (const FieldInfo& f : c->componentType().fields) {
        if (f.kind == FieldKind::Int) {
          // The selected slot is left out, so states that differ only in the selection get the
          // same digest.
          if (std::strcmp(f.name, "item_Flame_Set") != 0) mix(*static_cast<const int32_t*>(f.address(*c)));
        } else if (f.kind == FieldKind::IntArray) {
          for (int32_t v : *static_cast<const std::vector<int32_t>*>(f.address(*c))) mix(v);
        }
      }
  return h;
}

}  // namespace fe::explore
