// Every public handler of the game is reachable: bound to at least one button
// of a scene, or named below as reached by code only, with the reason. (That
// every binding names a real public handler is checked by the loader.)
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "test_support.h"

namespace {

// Collects every handler that a scene button can call, as "Type.handler" names, and compares that
// set with the handlers the component types publish. A published handler passes if it is bound,
// listed in the table here, or matched by a left-out panel prefix. A handler of a left-out panel
// must also stay unbound, whereas a table entry may be bound as well without failing. A last pass
// goes the other way and looks up each table entry among the published handlers, so a renamed or
// removed handler cannot linger in the table.
const std::map<std::string, const char*>& reachedByCodeOnly() {
  // Being static, the table is built once and outlives the call, which keeps the returned
  // reference valid. The text beside each name is the reason that failure messages can print.
  static const std::map<std::string, const char*> handlers = {
      {"MoveManager.Display", "every view change calls it"},
      {"MoveManager.All", "a maintenance control; no button of the game clears progress"},
      {"MoveManager.AAAFADE_0", "started by the back map, hotspots, checks 9 and 11 and the ladder"},
      {"MoveManager.AAAFADE2_0", "started by the ladder"},
      {"MoveManager.AApushButton_Door", "the last door's hotspot starts the ending"},
      {"MoveManager.AButton_Pass_Open10", "the crank's last turn step checks the crank box"},
      {"MoveManager.CLEAR_Display", "a timed step of the ending"},
      {"MoveManager.congratulation", "a timed step of the ending"},
      {"MoveManager.OPENURL", "a timed step of the ending"},
      {"MoveManager.AAAAKouryaku_Open", "the walkthrough button and the answered question open it"},
      {"ItemManager.All", "a maintenance control; no button of the game clears progress"},
      {"ItemManager.Push_Item5Get", "the box in the close-up hands it over"},
      {"ItemManager.Push_Item8Get", "the first capsule-toy machine hands it over"},
      {"ItemManager.Push_Item14Get", "item use hands it over"},
      {"ItemManager.Push_Item23Get", "the shot at the target hands it over"},
      {"ItemManager.Push_Item24Get", "left out: item 24 is never placed"},
      {"ItemManager.ASet_1", "left out: no rule reads the set spots"},
      {"ItemManager.ASet_2", "left out: no rule reads the set spots"},
      {"ItemManager.ASet_3", "left out: no rule reads the set spots"},
      {"ItemManager.ASet_4", "left out: no rule reads the set spots"},
      {"ItemManager.ASet_5", "left out: no rule reads the set spots"},
      {"ItemManager.ASet_6", "left out: no rule reads the set spots"},
      {"ItemManager.ASet_Miss", "left out: no rule reads the set spots"},
      {"ItemManager.ADaizaNeko_Miss", "left out: taking the cat off would pull the ladder up"},
      {"ItemManager.ADaizaoke_Miss", "left out: nothing needs to come off the pedestal"},
      {"ItemManager.ADaizaokekara_Miss", "left out: nothing needs to come off the pedestal"},
      {"ItemManager.Flame_Display", "the per-frame update and the item uses place the frame"},
      {"ButtonPassManager.Tentou2_Miss", "a timed reset after a wrong target order"},
      {"TitleManager.GAMESCENE", "a timed step after a start press"},
      {"TitleManager.FadeinDelete", "a timed step of the title's opening fade"},
      {"AdMobinterstitial.INTER", "shown 4.5 s after a start press"},
      {"AdMobinterstitial.RequestInterstitial", "the title's start requests the advert"},
      // Left unbound on purpose.
      {"MoveManager.AAABack2", "only sets a flag that nothing reads"},
      {"MoveManager.AABgmOnOff", "only flips a music flag that nothing reads; the switch uses AAAABGM_ONOFF"},
  };
  return handlers;
}

// Panels whose values no unlock check reads stay out of the scenes, and so
// does the second colour panel's reset: its dials step round to any picture.
bool leftOutPanel(const std::string& handler) {
  // Entries match from the start of the full name, because rfind with position 0 can find a prefix
  // nowhere else. One entry therefore covers a whole family: "ButtonPassManager.Push_Tika3_" takes
  // in every handler whose name continues after the underscore. A new handler that begins like one
  // of these is treated as left out too.
  for (const char* prefix : {"ButtonPassManager.Push_Candle_", "ButtonPassManager.Candle_Miss",
                             "ButtonPassManager.Iroiro2_Miss",
                             "ButtonPassManager.Push_Change", "ButtonPassManager.Push_Tika3_",
                             "ButtonPassManager.Push_Tika4_", "ButtonPassManager.ButtonPass3_"})
    if (handler.rfind(prefix, 0) == 0) return true;
  return false;
}

TEST(Bindings, EveryPublicHandlerIsBoundOrReachedByCode) {
  auto scenes = fe::test::testScenes();
  std::set<std::string> bound;
  for (const std::string& name : scenes->names()) {
    const fe::SceneData& scene = *scenes->scene(name);
    // The index is completed before any binding is followed, since a button may name an object
    // that comes later in the scene. It points into the scene's own object list, so it is rebuilt
    // for each scene.
    std::map<std::string, const fe::ObjectData*> byName;
    for (const fe::ObjectData& o : scene.objects) byName[o.name] = &o;
    for (const fe::ObjectData& o : scene.objects) {
      if (!o.button) continue;
      for (const fe::BindingData& b : *o.button)
        for (const fe::ComponentData& c : byName.at(b.objectName)->components)
          if (c.type->handler(b.handlerName)) bound.insert(std::string(c.type->name) + "." + b.handlerName);
    }
  }
  for (const fe::ComponentType* type : fe::gameComponents().all()) {
    for (const fe::HandlerInfo& h : type->handlers) {
      const std::string name = std::string(type->name) + "." + h.name;
      const bool codeOnly = reachedByCodeOnly().count(name) || leftOutPanel(name);
      // Being bound is enough even for a listed handler, so adding a button for one does not break
      // this check.
      EXPECT_TRUE(bound.count(name) || codeOnly) << name << " is bound to no button and not listed";
      EXPECT_FALSE(bound.count(name) && leftOutPanel(name)) << name << " belongs to a panel left out";
    }
  }
  for (const auto& [name, why] : reachedByCodeOnly()) {
    // Stays false unless some type publishes exactly this name, so a misspelt entry fails here
    // with its reason printed.
    bool exists = false;
    for (const fe::ComponentType* type : fe::gameComponents().all())
      for (const fe::HandlerInfo& h : type->handlers) exists = exists || name == std::string(type->name) + "." + h.name;
    EXPECT_TRUE(exists) << name << " is listed but is no public handler (" << why << ")";
  }
}

}  // namespace
