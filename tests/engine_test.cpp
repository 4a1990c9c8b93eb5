// The engine model: handles, delayed calls and their clock, frames, hit testing
// and scene loads, on a small scene built in the test.
#include <gtest/gtest.h>

#include "headless/Recorders.h"
#include "loader/SceneLoader.h"
#include "platform/Engine.h"
#include "platform/FieldVisit.h"
#include "platform/MemoryStore.h"

namespace {

using namespace fe;

// A component that logs what happens to it, with a few delayed steps.
struct Probe : Component {
  // Describes the type to the registry: its name, a factory, the fields a scene may set and the
  // handlers a button may name. The field other is optional, and q and b leave it out. Step2 and
  // Step3 are not listed, yet FE_INVOKE can still schedule them.
  static const ComponentType& type() {
    static const ComponentType t{"Probe",
                                 [] { return std::unique_ptr<Component>(new Probe); },
                                 {FE_FIELD_OPT(Probe, other), FE_FIELD(Probe, tag)},
                                 {FE_HANDLER(Probe, Ping), FE_HANDLER(Probe, Later), FE_HANDLER(Probe, Keep),
                                  FE_HANDLER(Probe, Leave)}};
    return t;
  }
  const ComponentType& componentType() const override { return type(); }
  void Awake() override { log() += tag + ".awake "; }
  void Start() override { log() += tag + ".start "; }
  void Update(float) override { ++updates; }
  void Ping() { log() += tag + ".ping@" + std::to_string(engine().frameCount()) + " "; }
  // Ping is scheduled first but due last, and the other two are due together, so the log shows
  // both orderings: by due time, then by scheduling.
  void Later() {
    FE_INVOKE(Ping, 1.0);
    FE_INVOKE(Step2, 0.5);
    FE_INVOKE(Step3, 0.5);
  }
  void Step2() { log() += "step2@" + std::to_string(engine().frameCount()) + " "; }
  void Step3() { log() += "step3@" + std::to_string(engine().frameCount()) + " "; }
  void Keep() { keepAcrossLoads(); }
  void Leave() { loadScene("B"); }
  // One log shared by every Probe and Batched in the process. It outlives each engine, so a test
  // must clear it before comparing.
  static std::string& log() {
    static std::string s;
    return s;
  }
  ObjectRef other;
  std::string tag;
  int updates = 0;
};

// Refuses touches for the object it sits on, so a tap must pass through to the button below.
struct Blocker : Component {
  static const ComponentType& type() {
    static const ComponentType t{"Blocker", [] { return std::unique_ptr<Component>(new Blocker); }, {}, {}};
    return t;
  }
  const ComponentType& componentType() const override { return type(); }
  bool acceptsTouch() const override { return false; }
};

class EngineTest : public ::testing::Test {
 protected:
  // The types must be registered before the scenes are parsed, since parseScene looks up the
  // component names through the registry.
  void SetUp() override {
    Probe::log().clear();
    registry.add(Probe::type());
    registry.add(Blocker::type());
    // p hangs under root, so hiding root hides p but not q. The three buttons share one position
    // with sizes 100, 50 and 20, the smallest on top.
    library.add(parseScene("A", {{"a.json", R"({
      "objects": [
        {"name": "root", "pos": [100, 0]},
        {"name": "p", "parent": "root", "components": {"Probe": {"tag": "p", "other": "q"}}},
        {"name": "q", "components": {"Probe": {"tag": "q"}}},
        {"name": "under", "pos": [0, 0], "size": [100, 100], "button": ["p.Ping"]},
        {"name": "over", "pos": [0, 0], "size": [50, 50], "button": ["q.Ping", "p.Ping"]},
        {"name": "ghost", "pos": [0, 0], "size": [20, 20], "button": ["q.Ping"], "components": {"Blocker": {}}}
      ]})"}}, registry));
    library.add(parseScene("B", {{"b.json", R"({"objects": [{"name": "b", "components": {"Probe": {"tag": "b"}}}]})"}},
                           registry));
    engine = std::make_unique<Engine>(library, recorders.over(store));
  }
  // The name must belong to an object with a Probe in the current scene; otherwise this
  // dereferences a null pointer.
  Probe& probe(const char* name) { return *engine->find(name).getComponent<Probe>(); }

  ComponentRegistry registry;
  SceneLibrary library;
  MemoryStore store;
  RecordingServices recorders;
  // Declared last so that it is destroyed first, before the library, store and recorders it was
  // built on.
  std::unique_ptr<Engine> engine;
};

TEST_F(EngineTest, LoadRunsAwakeForAllThenStartForAll) {
  ASSERT_TRUE(engine->loadSceneNow("A"));
  EXPECT_EQ(Probe::log(), "p.awake q.awake p.start q.start ");
  // p comes before q in the scene, so references must be resolved after all objects exist.
  EXPECT_EQ(probe("p").other.get(), engine->find("q").get());
  // A failed load reports false and leaves the current scene in place.
  EXPECT_FALSE(engine->loadSceneNow("Nope"));
  EXPECT_EQ(engine->sceneName(), "A");
}

TEST_F(EngineTest, DelayedCallsRunOnTheFrameTheyAreDueInDueThenSchedulingOrder) {
  engine->loadSceneNow("A");
  Probe::log().clear();
  probe("p").Later();  // scheduled at time 0
  // At 60 frames a second, 0.5 s falls on frame 30 and 1.0 s on frame 60.
  for (int i = 0; i < 60; ++i) engine->runFrame();
  EXPECT_EQ(Probe::log(), "step2@30 step3@30 p.ping@60 ");
}

TEST_F(EngineTest, HandlesReadEmptyAndCallsDieWhenTheirSceneIsLeft) {
  engine->loadSceneNow("A");
  ObjectRef q = engine->find("q");
  probe("p").Later();
  engine->loadSceneNow("B");
  EXPECT_FALSE(q);
  EXPECT_EQ(q.getComponent<Probe>(), nullptr);
  q.setActive(false);  // harmless on an empty handle
  // Cleared after the load, because b has already logged its awake and start.
  Probe::log().clear();
  // 90 frames are 1.5 s, past the longest delay of 1.0 s, so a call that had survived would show
  // up in the log.
  for (int i = 0; i < 90; ++i) engine->runFrame();
  EXPECT_EQ(Probe::log(), "");
}

TEST_F(EngineTest, KeptObjectsSurviveLoadsAndKeepTheirCalls) {
  engine->loadSceneNow("A");
  probe("p").Keep();  // keeps p (and its parent stays a dangling-free empty ref)
  probe("p").Later();
  engine->loadSceneNow("B");
  ASSERT_TRUE(engine->find("p"));
  EXPECT_FALSE(probe("p").other);  // q died with scene A
  Probe::log().clear();
  // No frame ran before the load, so the kept calls still fall due on frames 30 and 60.
  for (int i = 0; i < 60; ++i) engine->runFrame();
  EXPECT_EQ(Probe::log(), "step2@30 step3@30 p.ping@60 ");
}

TEST_F(EngineTest, SceneLoadAskedByHandlerAppliesAtTheEndOfTheFrame) {
  engine->loadSceneNow("A");
  probe("p").Leave();
  EXPECT_EQ(engine->sceneName(), "A");
  engine->runFrame();
  EXPECT_EQ(engine->sceneName(), "B");
}

TEST_F(EngineTest, TapHitsTheTopmostButtonThatAcceptsTouchesAndPressesAllBindings) {
  engine->loadSceneNow("A");
  Probe::log().clear();
  // Screen centre is world (0, 0): "ghost" refuses, "over" takes it.
  EXPECT_TRUE(engine->tap(360, 640));
  // The bindings run in the order the scene lists them, q before p, and at once: the frame count
  // is still 0.
  EXPECT_EQ(Probe::log(), "q.ping@0 p.ping@0 ");
  Probe::log().clear();
  // Measured from the shared centre, "over" reaches 25 and "under" 50, so 40 lies between them.
  EXPECT_TRUE(engine->tap(360 + 40, 640));  // outside "over", inside "under"
  EXPECT_EQ(Probe::log(), "p.ping@0 ");
  engine->find("under").setActive(false);
  // With "under" hidden no button is left at this point, and the tap reports that nothing took it.
  EXPECT_FALSE(engine->tap(360 + 40, 640));
}

TEST_F(EngineTest, UpdatesRunOncePerFrameOnShownObjectsOnly) {
  engine->loadSceneNow("A");
  engine->runFrame();
  engine->find("root").setActive(false);
  engine->runFrame();
  // p missed the second frame because its parent was hidden, though p itself was never switched
  // off.
  EXPECT_EQ(probe("p").updates, 1);
  EXPECT_EQ(probe("q").updates, 2);
  EXPECT_DOUBLE_EQ(engine->time(), 2.0 / 60.0);
}

// A type that updates its instances in runs: each run is logged as the tags
// it was handed, and each shown member as it is updated.
struct Batched : Component {
  // The extra last argument hands the type's updates to updateRun, which gets many components in
  // one call.
  static const ComponentType& type() {
    static const ComponentType t{"Batched",
                                 [] { return std::unique_ptr<Component>(new Batched); },
                                 {FE_FIELD(Batched, tag)},
                                 {},
                                 &Batched::updateRun};
    return t;
  }
  const ComponentType& componentType() const override { return type(); }
  // The cast holds because a run contains components of this one type only. Hidden members are
  // handed over too, so the run has to test activeInHierarchy itself.
  static void updateRun(Component* const* components, std::size_t count, float) {
    Probe::log() += "[";
    for (std::size_t i = 0; i < count; ++i) {
      auto& b = static_cast<Batched&>(*components[i]);
      if (b.gameObject().activeInHierarchy()) Probe::log() += b.tag;
    }
    Probe::log() += "] ";
  }
  std::string tag;
};

TEST(EngineRuns, ARunIsTheComponentsOfOneTypeThatFollowOneAnotherInSceneOrder) {
  Probe::log().clear();
  ComponentRegistry registry;
  registry.add(Probe::type());
  registry.add(Batched::type());
  SceneLibrary library;
  library.add(parseScene("R", {{"r.json", R"({
      "objects": [
        {"name": "a", "components": {"Batched": {"tag": "a"}}},
        {"name": "b", "components": {"Batched": {"tag": "b"}}},
        {"name": "p", "components": {"Probe": {"tag": "p"}}},
        {"name": "c", "active": false, "components": {"Batched": {"tag": "c"}}},
        {"name": "d", "components": {"Batched": {"tag": "d"}}}
      ]})"}},
                         registry));
  MemoryStore store;
  RecordingServices recorders;
  Engine engine(library, recorders.over(store));
  ASSERT_TRUE(engine.loadSceneNow("R"));
  // Drops what p logged on awake and start, leaving only the runs of the one frame.
  Probe::log().clear();
  engine.runFrame();
  // The probe between them splits the runs; the hidden member is handed over
  // and passed by the run itself.
  EXPECT_EQ(Probe::log(), "[ab] [d] ");
  // A type without a run function still gets its own Update, once in the same frame.
  EXPECT_EQ(engine.find("p").getComponent<Probe>()->updates, 1);
}

// The visitor hands each kind the type whose kind it is, so a field is never
// read as another type.
TEST(FieldVisit, EachKindIsVisitedAsItsOwnType) {
  // Walks the enum by number, so it relies on Int being first and ClipArray last with no gaps. A
  // kind added after ClipArray would go untested until this bound moves.
  for (int k = static_cast<int>(fe::FieldKind::Int); k <= static_cast<int>(fe::FieldKind::ClipArray); ++k) {
    const auto kind = static_cast<fe::FieldKind>(k);
    SCOPED_TRACE(fe::fieldKindName(kind));
    // The visitor receives a tag whose nested type is the field's C++ type; mapping that type back
    // must give the kind it started from.
    EXPECT_EQ(fe::visitKind(kind, [](auto type) { return fe::fieldKindOf<typename decltype(type)::type>(); }),
              kind);
    // Array kinds are recognised by "array" in their printed name, so renaming a kind can break
    // this check.
    EXPECT_EQ(fe::visitKind(kind, [](auto type) { return fe::kIsArrayField<typename decltype(type)::type>; }),
              std::string(fe::fieldKindName(kind)).find("array") != std::string::npos);
  }
}

}  // namespace
