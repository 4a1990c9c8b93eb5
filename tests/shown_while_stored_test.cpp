// Objects shown while a stored key holds a value: the component on a small
// scene (at load, after a change of the store, its scene errors), and the
// hut's door drawn open once the brass key has opened its lock.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/views/ShownWhileStored.h"
#include "headless/Console.h"
#include "headless/Recorders.h"
#include "loader/SceneLoader.h"
#include "platform/Engine.h"
#include "platform/MemoryStore.h"
#include "test_support.h"

namespace {

using namespace fe;

// The follower's text must be a whole JSON object; the comma before it is already there. A starts
// hidden and B shown, so a test can tell that the component sets both states and does not just
// leave what the scene said.
std::unique_ptr<SceneData> sceneWith(const std::string& follower) {
  ComponentRegistry registry;
  registry.add(game::ShownWhileStored::type());
  return parseScene("S", {{"s.json", R"({"objects": [
      {"name": "A", "active": false, "size": [10, 10], "image": {"color": "#ff0000"}},
      {"name": "B", "size": [10, 10], "image": {"color": "#00ff00"}},
      )" + follower + "]}"}},
                    registry);
}

class ShownWhileStoredTest : public ::testing::Test {
 protected:
  void load(const std::string& follower) {
    library.add(sceneWith(follower));
    // The engine gets the store through the recorders, so a value set in the store by a test is
    // what the component reads.
    engine = std::make_unique<Engine>(library, recorders.over(store));
    ASSERT_TRUE(engine->loadSceneNow("S"));
  }
  bool shown(const char* name) { return engine->find(name).activeSelf(); }

  SceneLibrary library;
  MemoryStore store;
  RecordingServices recorders;
  // Declared last and so destroyed first, before the library, store and recorders it was built on.
  std::unique_ptr<Engine> engine;
};

constexpr const char* kFollowsTwo =
    R"({"name": "F", "components": {"ShownWhileStored": {"key": "KEY_X", "value": 2, "shown": ["A", "B"]}}})";

TEST_F(ShownWhileStoredTest, AtLoadTheObjectsAlreadyFollowTheStoredValue) {
  struct Case {
    const char* name;
    std::optional<int32_t> stored;
    bool shown;
  };
  // The value wanted is 2, so only a stored 2 shows the objects. An absent key and a stored 0 both
  // hide them, as does 1.
  for (const Case& c : std::vector<Case>{{"key absent", std::nullopt, false},
                                         {"the value", 2, true},
                                         {"another value", 1, false},
                                         {"absent reads as 0, not the value", 0, false}}) {
    SCOPED_TRACE(c.name);
    // The engine goes first because the library and the store it was built on are replaced next.
    // The store must be filled before load(), since the check is about what loading alone does.
    engine.reset();
    library = SceneLibrary{};
    store = MemoryStore{};
    if (c.stored) store.setInt("KEY_X", *c.stored);
    load(kFollowsTwo);
    // No frame has run yet, so a component that waited for its first update would show a wrong
    // picture for a moment.
    EXPECT_EQ(shown("A"), c.shown) << "before the first frame";
    EXPECT_EQ(shown("B"), c.shown) << "an object shown in the scene is hidden too";
  }
}

// A change of the store takes effect with the next frame. Going from 2 to 3 hides both objects
// again, so the value must match exactly; reaching it once or passing it is not enough.
TEST_F(ShownWhileStoredTest, FollowsTheStoreFrameByFrame) {
  load(kFollowsTwo);
  engine->runFrame();
  EXPECT_FALSE(shown("A"));
  store.setInt("KEY_X", 2);
  engine->runFrame();
  EXPECT_TRUE(shown("A"));
  EXPECT_TRUE(shown("B"));
  engine->runFrame();
  EXPECT_TRUE(shown("A")) << "and stays";
  store.setInt("KEY_X", 3);
  engine->runFrame();
  EXPECT_FALSE(shown("A"));
  EXPECT_FALSE(shown("B"));
}

// The component's JSON has no "value" here, and a stored 1 is enough to show A.
TEST_F(ShownWhileStoredTest, TheValueIsOneUnlessGiven) {
  store.setInt("KEY_X", 1);
  load(R"({"name": "F", "components": {"ShownWhileStored": {"key": "KEY_X", "shown": ["A"]}}})");
  EXPECT_TRUE(shown("A"));
}

// The cases are a missing key, a missing list, an empty list, an unknown object and a key of the
// wrong type. All must be refused while the scene is parsed, as no engine is built here.
TEST(ShownWhileStoredScene, ErrorsNameTheFieldThatIsWrong) {
  struct Case {
    const char* follower;
    const char* says;
  };
  for (const Case& c : std::vector<Case>{
           {R"({"name": "F", "components": {"ShownWhileStored": {"shown": ["A"]}}})", "key"},
           {R"({"name": "F", "components": {"ShownWhileStored": {"key": "KEY_X"}}})", "shown"},
           {R"({"name": "F", "components": {"ShownWhileStored": {"key": "KEY_X", "shown": []}}})", "shown"},
           {R"({"name": "F", "components": {"ShownWhileStored": {"key": "KEY_X", "shown": ["Nope"]}}})",
            "Nope"},
           {R"({"name": "F", "components": {"ShownWhileStored": {"key": 3, "shown": ["A"]}}})", "key"},
       }) {
    SCOPED_TRACE(c.follower);
    try {
      sceneWith(c.follower);
      // Reached only if parsing did not throw, which would mean a faulty scene got through.
      ADD_FAILURE() << "accepted";
    } catch (const SceneError& e) {
      const std::string what = e.what();
      // The message must give the file as well as the field or object, so that whoever edits the
      // scene can find the spot.
      EXPECT_NE(what.find("s.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
}

// ---- the hut's door ----

struct HutDoor : ::testing::Test, test::GameFixture {
  HutDoor() : GameFixture("GameScene") {}
  // Asks what a tap on the middle of the door would hit, without pressing it. The position is
  // taken from HutDoor_Open even while that object is hidden, so the same point is tested before
  // and after the lock opens.
  const GameObject* tapOnDoor() {
    const Vec2 c = Console::centreOnScreen(*engine().find("HutDoor_Open").get());
    return engine().hitTest(c.x, c.y);
  }
};

TEST_F(HutDoor, IsDrawnOpenOnceTheKeyOpenedItsLockAndTheTapStillLeadsIn) {
  // Turns the view to the hut's wall first. Without that, the checks on the whole hierarchy could
  // fail because the wall is out of view and not because of the door.
  console("set MoveManager.wallNo KOYA\ncall MoveManager.Display\nframes 2\n");
  EXPECT_FALSE(engine().find("HutDoor_Open").get()->activeInHierarchy());
  EXPECT_FALSE(engine().find("HutDoor_OpenLabel").get()->activeInHierarchy());
  ASSERT_NE(tapOnDoor(), nullptr);
  EXPECT_EQ(tapOnDoor()->name(), "Hot_AAKagiana");

  // Sets the lock's progress directly instead of playing up to it; the frames that follow let the
  // door catch up.
  console("set ItemManager.key_In 1\nframes 2\n");
  EXPECT_TRUE(engine().find("HutDoor_Open").get()->activeInHierarchy());
  EXPECT_TRUE(engine().find("HutDoor_OpenLabel").get()->activeInHierarchy());
  ASSERT_NE(tapOnDoor(), nullptr);
  // The picture lies over the spot that leads into the hut. If it took taps, opening the door
  // would block the way in.
  EXPECT_EQ(tapOnDoor()->name(), "Hot_AAKagiana") << "the open door takes no tap of its own";
}

TEST_F(HutDoor, AContinuedGameShowsItOpenFromTheFirstFrame) {
  // The stored value is set before the scene is loaded again, as when a saved game is continued.
  // No frame runs before the check.
  store().setInt("KEY_KEY", 1);
  ASSERT_TRUE(engine().loadSceneNow("GameScene"));
  // Asks for the door's own state, not that of its parents, since the hut's wall need not be in
  // view after loading.
  EXPECT_TRUE(engine().find("HutDoor_Open").activeSelf());
}

}  // namespace
