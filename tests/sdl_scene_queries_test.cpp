// What the window front end looks up in a scene: the back button for the
// keyboard, the buttons a tap can reach, the music loop and the first scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "loader/SceneLoader.h"
#include "platform/Engine.h"
#include "sdl/SceneQueries.h"
#include "sdl/Viewport.h"

namespace {

using namespace fe;

// Stands in for the game's controller: counts back presses and other presses.
struct FakeMoves : Component {
  // The fake is registered under the name "MoveManager", so the scenes below build it wherever
  // they name that component. The handler list ties entries such as "MoveManager.PushButtonBack"
  // to the methods here. A handler missing from that list could not be named by a scene's button.
  static const ComponentType& type() {
    static const ComponentType t{"MoveManager",
                                 [] { return std::unique_ptr<Component>(new FakeMoves); },
                                 {},
                                 {FE_HANDLER(FakeMoves, PushButtonBack), FE_HANDLER(FakeMoves, Other)}};
    return t;
  }
  const ComponentType& componentType() const override { return type(); }
  void PushButtonBack() { ++backs; }
  void Other() { ++others; }
  int backs = 0, others = 0;
};

// A touch-proof cover: taps fall through it.
struct PassThrough : Component {
  static const ComponentType& type() {
    static const ComponentType t{
        "PassThrough", [] { return std::unique_ptr<Component>(new PassThrough); }, {}, {}};
    return t;
  }
  const ComponentType& componentType() const override { return type(); }
  bool acceptsTouch() const override { return false; }
};

class SceneQueries : public ::testing::Test {
 protected:
  // Both arguments are spliced into raw JSON. The objects follow the MoveManager entry, so their
  // text must start with a comma. The extra text stands before the "objects" key, so it must end
  // with one. The component types are registered first because parseScene is given the registry to
  // look them up.
  void load(const std::string& objects, const std::string& extra = "") {
    registry.add(FakeMoves::type());
    registry.add(PassThrough::type());
    const std::string json = R"({)" + extra + R"("objects": [
      {"name": "MoveManager", "components": {"MoveManager": {}}})" +
                             objects + "]}";
    library.add(parseScene("S", {{"s.json", json}}, registry));
    engine = std::make_unique<Engine>(library, EngineServices{});
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(engine->loadSceneNow("S"));
  }
  // Valid only after load(), since both the engine and the component are used without a null
  // check.
  FakeMoves& moves() { return *engine->find("MoveManager").getComponent<FakeMoves>(); }
  ComponentRegistry registry;
  SceneLibrary library;
  // Declared after the library it is built on, so it is destroyed first.
  std::unique_ptr<Engine> engine;
};

// No object here is called BackButton, so the lookup has to go by handler. Arrow comes first and
// also has a button, but its handler is Other, so it must be passed over.
TEST_F(SceneQueries, BackButtonByNameElseByItsHandler) {
  load(R"(,
    {"name": "Bar", "pos": [-300, -170]},
    {"name": "Arrow", "parent": "Bar", "pos": [100, 0], "size": [80, 80], "button": ["MoveManager.Other"]},
    {"name": "Back", "parent": "Bar", "pos": [0, 0], "size": [80, 80], "button": ["MoveManager.PushButtonBack"]})");
  const GameObject* back = sdl::findBackButton(*engine);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->name(), "Back");
  const std::optional<Vec2> at = sdl::backButtonTapPoint(*engine);
  ASSERT_TRUE(at);
  // Back sits on its parent's centre, world (-300, -170). The screen's origin is the top left
  // corner and its y grows downwards, so the point is 360 - 300 = 60 across and 640 + 170 = 810
  // down.
  EXPECT_FLOAT_EQ(at->x, 360 - 300);
  EXPECT_FLOAT_EQ(at->y, 640 + 170);
  // The tap is only queued here; the frame that follows delivers it to the button.
  engine->queueTap(at->x, at->y);
  engine->runFrame();
  EXPECT_EQ(moves().backs, 1);
  EXPECT_EQ(moves().others, 0);
}

// Old has the real back handler and is listed first, yet the object named BackButton is chosen
// although it calls Other. The name outranks both handler and order.
TEST_F(SceneQueries, TheNamedBackButtonWinsAndNoneMeansNoTap) {
  SceneQueries::load(R"(,
    {"name": "Old", "size": [80, 80], "button": ["MoveManager.PushButtonBack"]},
    {"name": "BackButton", "pos": [0, -400], "size": [80, 80], "button": ["MoveManager.Other"]})");
  EXPECT_EQ(sdl::findBackButton(*engine)->name(), "BackButton");

  // A second scene whose one button has no handlers and another name, so neither way of looking
  // finds anything. It uses no components, so an empty registry is enough.
  ComponentRegistry r;
  SceneLibrary lib;
  lib.add(parseScene("Empty",
                     {{"e.json", R"({"objects": [{"name": "Thing", "size": [9, 9], "button": []}]})"}}, r));
  Engine bare(lib, EngineServices{});
  bare.loadSceneNow("Empty");
  EXPECT_EQ(sdl::findBackButton(bare), nullptr);
  EXPECT_FALSE(sdl::backButtonTapPoint(bare));
}

// The tap point is given even when something lies over the button. The tap then goes through the
// usual hit test, so No_Back, 200 by 100 on the same centre and listed later, takes it, and the
// keyboard gets no further than a finger would.
TEST_F(SceneQueries, ACoveredBackButtonStaysCovered) {
  load(R"(,
    {"name": "BackButton", "pos": [0, -400], "size": [80, 80], "button": ["MoveManager.PushButtonBack"]},
    {"name": "No_Back", "pos": [0, -400], "size": [200, 100], "button": []})");
  const std::optional<Vec2> at = sdl::backButtonTapPoint(*engine);
  ASSERT_TRUE(at);
  engine->queueTap(at->x, at->y);
  engine->runFrame();
  EXPECT_EQ(moves().backs, 0);
  // With the cover gone, the very same point reaches the button, which shows that the cover alone
  // stopped the first tap.
  engine->find("No_Back").setActive(false);
  engine->queueTap(at->x, at->y);
  engine->runFrame();
  EXPECT_EQ(moves().backs, 1);
}

// BackButton is active itself but its parent is not, so the whole chain of parents must count.
// Were a point still given, the tap would land on Hot_Below, which lies in the same place, and
// press something the player never asked for.
TEST_F(SceneQueries, AHiddenBackButtonGivesNoTap) {
  load(R"(,
    {"name": "Bar", "active": false},
    {"name": "BackButton", "parent": "Bar", "size": [80, 80], "button": ["MoveManager.PushButtonBack"]},
    {"name": "Hot_Below", "size": [200, 200], "button": ["MoveManager.Other"]})");
  EXPECT_FALSE(sdl::backButtonTapPoint(*engine));
  engine->find("Bar").setActive(true);
  EXPECT_TRUE(sdl::backButtonTapPoint(*engine));
}

// Each object but Plain, Cover and Behind fails for one reason. Under shares its centre with the
// larger Cover. OffScreen lies at 360 + 900 = 1260, beyond the 720 wide screen. Window shows x
// from -100 to 100, while ClippedAway spans 250 to 350. Behind stays reachable because Glass,
// though on top, lets taps through.
TEST_F(SceneQueries, ReachableButtonsAreShownOnScreenAndOnTopAtTheirCentre) {
  load(R"(,
    {"name": "Plain", "pos": [-200, 400], "size": [100, 100], "button": []},
    {"name": "Under", "pos": [200, 400], "size": [100, 100], "button": []},
    {"name": "Cover", "pos": [200, 400], "size": [150, 150], "button": []},
    {"name": "Hidden", "active": false},
    {"name": "InHidden", "parent": "Hidden", "size": [100, 100], "button": []},
    {"name": "OffScreen", "pos": [900, 0], "size": [100, 100], "button": []},
    {"name": "Window", "pos": [0, -300], "size": [200, 200], "clip": true},
    {"name": "ClippedAway", "parent": "Window", "pos": [300, 0], "size": [100, 100], "button": []},
    {"name": "Behind", "pos": [0, -300], "size": [100, 100], "button": []},
    {"name": "Glass", "pos": [0, -300], "size": [180, 180], "button": [], "components": {"PassThrough": {}}},
    {"name": "NoButton", "pos": [-200, -500], "size": [100, 100]})");
  std::vector<const GameObject*> found;
  sdl::reachableButtons(*engine, found);
  std::vector<std::string> names;
  for (const GameObject* o : found) names.push_back(o->name());
  // The comparison is of whole vectors, so the order counts too: buttons come back in the order
  // the scene lists them.
  EXPECT_EQ(names, (std::vector<std::string>{"Plain", "Cover", "Behind"}));
}

TEST_F(SceneQueries, MusicPlaysWhileItsObjectIsShownAndSoundIsOn) {
  load(R"(,
    {"name": "Player"},
    {"name": "BGM", "parent": "Player"})",
       R"("clips": {"BGM": {"tones": [{"freq": 440, "len": 1}]}, "Other": {"tones": [{"len": 0.1}]}},)");
  // Kept as a pointer, since the rows check that this very clip is returned and not merely some
  // clip. The scene's second clip, Other, must not be picked.
  const SoundClip* bgm = library.scene("S")->clips.at("BGM").get();
  // Only the first row plays. In the last one BGM is active itself but its parent Player is
  // hidden, and that silences it just as hiding BGM does.
  struct Row {
    bool playerShown, bgmShown, muted;
    bool plays;
  } rows[] = {{true, true, false, true},
              {true, true, true, false},
              {true, false, false, false},
              {false, true, false, false}};
  for (const Row& r : rows) {
    engine->find("Player").setActive(r.playerShown);
    engine->find("BGM").setActive(r.bgmShown);
    EXPECT_EQ(sdl::musicToPlay(*engine, library, r.muted), r.plays ? bgm : nullptr)
        << r.playerShown << r.bgmShown << r.muted;
  }
}

// One scene has the object without a clip, the other the clip without an object. Sound is on in
// both, so the missing half is the only reason for silence.
TEST(SceneQueriesMusic, NoMusicWithoutTheObjectOrTheClip) {
  ComponentRegistry r;
  SceneLibrary lib;
  lib.add(parseScene("NoClip", {{"a.json", R"({"objects": [{"name": "BGM"}]})"}}, r));
  lib.add(parseScene("NoObject",
                     {{"b.json", R"({"clips": {"BGM": {"tones": [{"len": 1}]}}, "objects": []})"}}, r));
  Engine engine(lib, EngineServices{});
  for (const char* scene : {"NoClip", "NoObject"}) {
    engine.loadSceneNow(scene);
    EXPECT_EQ(sdl::musicToPlay(engine, lib, false), nullptr) << scene;
  }
}

// TitleScene wins although it is added second. With neither known scene in the library the answer
// is an empty string rather than just any scene.
TEST(SceneQueriesStart, TitleFirstThenTheGame) {
  struct Row {
    std::vector<std::string> scenes;
    std::string start;
  } rows[] = {{{"GameScene", "TitleScene"}, "TitleScene"}, {{"GameScene"}, "GameScene"}, {{"Other"}, ""}};
  for (const Row& row : rows) {
    ComponentRegistry r;
    SceneLibrary lib;
    for (const std::string& s : row.scenes) lib.add(parseScene(s, {{s + ".json", R"({"objects": []})"}}, r));
    EXPECT_EQ(sdl::startScene(lib), row.start);
  }
}

// The 720 by 1280 screen is scaled by the smaller of the two ratios and centred. For 1920x1080
// that is 1080 / 1280 = 0.84375, giving a width of 607.5 and a left bar of (1920 - 607.5) / 2 =
// 656.25, written here as 960 - 303.75.
TEST(SceneQueriesViewport, LetterboxedMappingBothWays) {
  struct Row {
    int w, h;
    float x, y, scale;
  } rows[] = {{720, 1280, 0, 0, 1},
              {360, 640, 0, 0, 0.5f},
              {1000, 1280, 140, 0, 1},
              {720, 1480, 0, 100, 1},
              {1920, 1080, 960 - 303.75f, 0, 1080.0f / 1280}};
  for (const Row& r : rows) {
    const sdl::Viewport v = sdl::fitReferenceScreen(r.w, r.h);
    EXPECT_NEAR(v.x, r.x, 1e-3) << r.w << "x" << r.h;
    EXPECT_NEAR(v.y, r.y, 1e-3) << r.w << "x" << r.h;
    EXPECT_NEAR(v.scale, r.scale, 1e-6) << r.w << "x" << r.h;
    const Vec2 centre = v.worldToPixel(0, 0);
    EXPECT_NEAR(centre.x, r.w / 2.0, 1e-3);
    EXPECT_NEAR(centre.y, r.h / 2.0, 1e-3);
    // World coordinates start at the centre and screen coordinates at the top left corner, so the
    // world's origin comes back as (360, 640) at every window size.
    const Vec2 back = v.pixelToScreen(centre.x, centre.y);
    EXPECT_NEAR(back.x, 360, 1e-3);
    EXPECT_NEAR(back.y, 640, 1e-3);
    // Only sizes with a bar of at least a pixel are checked; elsewhere one pixel to the left would
    // be outside the window itself.
    if (v.x >= 1) {
      EXPECT_FALSE(sdl::onReferenceScreen(v.pixelToScreen(v.x - 1, centre.y))) << "left bar of " << r.w;
    }
    if (v.y >= 1) {
      EXPECT_FALSE(sdl::onReferenceScreen(v.pixelToScreen(centre.x, v.y - 1))) << "top bar of " << r.h;
    }
  }
}

}  // namespace
