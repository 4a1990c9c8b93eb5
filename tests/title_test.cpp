// The title scene on its real data: what new game and continue do to the store
// and the scene, the confirmation panel, the covers and the privacy link; the
// cover components on a scene of their own.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "headless/Recorders.h"
#include "loader/SceneLoader.h"
#include "platform/Engine.h"
#include "platform/MemoryStore.h"
#include "registry/Registry.h"
#include "test_support.h"
#include "title/CoverFade.h"
#include "title/TitleManager.h"

namespace {

using game::TitleManager;
using Store = std::map<std::string, int32_t, std::less<>>;

// Puts one title scene in a known state. The store is filled before the load because
// TitleManager's Date2 must already reflect KEY_DATE2 when the presses begin. Clearing the
// recorded sounds afterwards means each expected sound list counts only what the test itself sets
// off.
struct Title {
  explicit Title(const Store& stored) {
    for (const auto& [key, value] : stored) f.store().setInt(key, value);
    f.engine().loadSceneNow("TitleScene");
    f.game.audio.played.clear();
  }
  TitleManager& tm() { return f.component<TitleManager>("TitleManager"); }
  // The screen point at the centre of an object, for taps.
  std::pair<float, float> screenOf(const std::string& name) {
    // World coordinates have their origin at the screen's centre with y pointing up, while taps
    // count from the top left corner with y pointing down. An object at world (0, 0) therefore
    // maps to half the width and half the height, and a higher world y gives a smaller screen y.
    const fe::Vec3 p = f.engine().find(name).get()->worldPosition();
    return {p.x + fe::kScreenWidth / 2, fe::kScreenHeight / 2 - p.y};
  }
  bool tap(const std::string& name) {
    auto [x, y] = screenOf(name);
    return f.engine().tap(x, y);
  }
  // Built without a scene name, so nothing loads until the constructor above has filled the store.
  fe::test::GameFixture f;
};

// Holds progress keys besides KEY_DATE2, so a new game that fails to wipe old progress shows up in
// the store comparison.
const Store kStoredGame = {{"KEY_DATE2", 1}, {"KEY_T1OPEN", 1}, {"KEY_HAVEITEM3", 1}};

TEST(TitleTest, StartPressesChangeTheStoreAndLoadTheGameFiveSecondsLater) {
  using Press = void (TitleManager::*)();
  struct Case {
    const char* name;
    Store stored;
    std::vector<Press> presses;
    // TitleManager's own field after the presses, which can differ from the store: with KEY_DATE2
    // stored as 2, continue leaves the field 0 and the store at 2.
    int32_t date2;
    bool panelShown;
    std::vector<std::string> sounds;
    Store after;  // the store right after the presses
    bool starts;  // "GameScene" replaces the title 5 s after the last press
  };
  // A started new game leaves this one key and nothing else, whatever was stored before.
  const Store kFresh = {{"KEY_DATE2", 1}};
  const Press kNew = &TitleManager::PushNewGame, kYes = &TitleManager::NewGameCheck_Yes,
              kNo = &TitleManager::NewGameCheck_No, kContinue = &TitleManager::PushLoadGame;
  // clang-format off
  const std::vector<Case> cases = {
      {"fresh install, continue", {}, {kContinue}, 0, false, {}, {}, false},
      {"fresh install, new game", {}, {kNew}, 1, false, {"GAME"}, kFresh, true},
      {"stored game, new game asks first", kStoredGame, {kNew}, 1, true, {"push2"}, kStoredGame, false},
      {"stored game, refused", kStoredGame, {kNew, kNo}, 1, false, {"push2", "push2"}, kStoredGame, false},
      {"stored game, accepted", kStoredGame, {kNew, kYes}, 1, false, {"push2", "GAME"}, kFresh, true},
      {"stored game, continue", kStoredGame, {kContinue}, 1, false, {"GAME"}, kStoredGame, true},
      {"continue while the panel is open", kStoredGame, {kNew, kContinue}, 1, false, {"push2", "GAME"},
       kStoredGame, true},
      // Only 1 marks a stored game.
      {"KEY_DATE2 2, continue", {{"KEY_DATE2", 2}}, {kContinue}, 0, false, {}, {{"KEY_DATE2", 2}}, false},
      {"KEY_DATE2 2, new game", {{"KEY_DATE2", 2}, {"KEY_T5OPEN", 1}}, {kNew}, 1, false, {"GAME"}, kFresh, true},
  };
  // clang-format on

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Title t(c.stored);
    TitleManager& tm = t.tm();
    // Any stored value but 1 reads as 0, the same as a missing key.
    EXPECT_EQ(tm.Date2, c.stored.count("KEY_DATE2") && c.stored.at("KEY_DATE2") == 1 ? 1 : 0);
    for (Press p : c.presses) (tm.*p)();
    EXPECT_EQ(tm.Date2, c.date2);
    EXPECT_EQ(tm.NewGameCheck.activeSelf(), c.panelShown);
    // The closing cover is up exactly when a start is under way, so it doubles as the immediate
    // sign that the press was accepted.
    EXPECT_EQ(tm.Fadewall.activeSelf(), c.starts);
    EXPECT_EQ(t.f.game.audio.played, c.sounds);
    EXPECT_EQ(t.f.store().values(), c.after);

    // The clock runs at 60 frames a second, so 5 s is 300 frames. Checking after 299 and again
    // after one more pins the load to the exact frame; cases that don't start must still show the
    // title then.
    t.f.frames(299);
    EXPECT_EQ(t.f.engine().sceneName(), "TitleScene");
    t.f.frames(1);
    EXPECT_EQ(t.f.engine().sceneName(), c.starts ? "GameScene" : "TitleScene");
  }
}

TEST(TitleTest, CoversFadeTheTitleInAndTheScreenOutBeforeTheGameLoads) {
  Title t({});
  TitleManager& tm = t.tm();
  EXPECT_TRUE(tm.Fadeinwall.activeSelf());
  EXPECT_FALSE(tm.Fadewall.activeSelf());
  // The opening cover goes 2.5 s after the scene starts, fully clear by then.
  t.f.frames(149);
  EXPECT_TRUE(tm.Fadeinwall.activeSelf());
  // The fade has to finish before the cover is switched off, or the title would jump in brightness
  // on frame 150 (2.5 s).
  EXPECT_EQ(tm.Fadeinwall.color().a, 0.0f);
  t.f.frames(1);
  EXPECT_FALSE(tm.Fadeinwall.activeSelf());

  tm.PushNewGame();
  // One frame is enough for the alpha to leave 0, and the upper bound shows that it rises
  // gradually instead of jumping to dark.
  t.f.frames(1);
  EXPECT_GT(tm.Fadewall.color().a, 0.0f);
  EXPECT_LT(tm.Fadewall.color().a, 0.1f);
  t.f.frames(298);  // the last title frame: fully dark
  EXPECT_EQ(tm.Fadewall.color().a, 1.0f);
}

TEST(TitleTest, TapsReachTheButtonsAndTheCoversSwallowThem) {
  Title t(kStoredGame);
  TitleManager& tm = t.tm();
  // Half a second in, well before the opening cover goes at 2.5 s.
  t.f.frames(30);
  t.tap("NewGameButton");  // under the opening cover: nothing
  EXPECT_FALSE(tm.NewGameCheck.activeSelf());
  // Brings the total to 3 s, past the end of the opening cover, so the same tap now reaches the
  // button.
  t.f.wait(2.5);

  t.tap("NewGameButton");
  EXPECT_TRUE(tm.NewGameCheck.activeSelf());
  t.tap("NewGameNo");
  EXPECT_FALSE(tm.NewGameCheck.activeSelf());
  t.tap("NewGameButton");
  t.tap("NewGameYes");
  EXPECT_EQ(t.f.store().values(), (Store{{"KEY_DATE2", 1}}));
  // Four accepted taps: open the panel, refuse, open again, accept. The tap made under the opening
  // cover left no sound.
  EXPECT_EQ(t.f.game.audio.played, (std::vector<std::string>{"push2", "push2", "push2", "GAME"}));

  // Once a start is under way the closing cover takes every tap.
  t.f.frames(1);
  t.tap("ContinueButton");
  t.tap("NewGameButton");
  EXPECT_FALSE(tm.NewGameCheck.activeSelf());
  EXPECT_EQ(t.f.game.audio.played.size(), 4u);
}

TEST(TitleTest, PrivacyLinkOpensTheConfiguredPage) {
  Title t({});
  // Read from the scene data, so the test holds for whatever page is configured, provided it is
  // https.
  const std::string url = t.tm().privacyUrl;
  EXPECT_EQ(url.rfind("https://", 0), 0u);
  // The opening cover swallows taps for the first 2.5 s.
  t.f.wait(2.5);
  t.tap("PrivacyButton");
  EXPECT_EQ(t.f.game.browser.opened, std::vector<std::string>{url});
  EXPECT_EQ(t.f.engine().sceneName(), "TitleScene");
  // Following the link must not write anything that could later be taken for a stored game.
  EXPECT_TRUE(t.f.store().values().empty());
}

TEST(TitleTest, ConsoleStartsANewGameFromTheTitle) {
  fe::test::GameFixture f;
  // Only the scene and store get lines print, which gives the two lines expected. The wait of 5 s
  // is just long enough for the delayed load to happen.
  EXPECT_EQ(f.console("load TitleScene\ncall TitleManager.PushNewGame\nwait 5\nscene\nstore get KEY_DATE2\n"),
            "GameScene\n1\n");
}

// The covers on a scene of their own, so the fade lengths are the test's.
class CoverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration comes first because the scene parser is handed the registry to resolve the
    // component names in the JSON.
    registry::registerComponents(registry);
    library.add(fe::parseScene("Covers", {{"covers.json", R"({
      "sprites": {"black": {"size": [10, 10], "shapes": [{"rect": [0, 0, 10, 10], "color": "#000000"}]}},
      "objects": [
        {"name": "In", "image": {"sprite": "black", "color": "#336699ff"}, "components": {"fadein": {"fadetime": 0.5}}},
        {"name": "Out", "active": false, "image": {"sprite": "black", "color": "#33669900"},
         "components": {"fadeout": {"fadetime": 0.5}}},
        {"name": "InAtOnce", "image": {"sprite": "black"}, "components": {"fadein": {"fadetime": 0}}},
        {"name": "OutAtOnce", "image": {"sprite": "black", "color": "#ffffff00"},
         "components": {"fadeout": {"fadetime": 0}}}
      ]})"}},
                               registry));
    // The engine receives the addresses of the fixture's own services, so these must outlive it.
    engine = std::make_unique<fe::Engine>(library, fe::EngineServices{&store, &audio, &browser, &ads});
    engine->loadSceneNow("Covers");
  }
  float alpha(const char* name) { return engine->find(name).color().a; }
  void seconds(double s) {
    // Rounds to whole frames at 60 a second: 0.25 s gives 15 frames, and adding 0.5 before the
    // cast keeps a product just under 15 from becoming 14.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine->runFrame();
  }

  fe::ComponentRegistry registry;
  fe::SceneLibrary library;
  fe::MemoryStore store;
  fe::RecordingAudio audio;
  fe::RecordingBrowser browser;
  fe::RecordingAds ads;
  // Declared last so that it is destroyed first, while the library and the services it was given
  // still exist.
  std::unique_ptr<fe::Engine> engine;
};

TEST_F(CoverTest, AlphaFollowsTheFadeAndStaysClampedOnceItIsOver) {
  // The fade-out cover is shown 1 s in: its fade starts then, not at scene start.
  struct Case {
    double at;  // seconds since scene start
    // Expected alphas of the covers In and Out.
    float in, out;
  };
  const std::vector<Case> cases = {
      {0.25, 0.5f, 0.0f}, {0.5, 0.0f, 0.0f}, {1.0, 0.0f, 0.0f},
      {1.25, 0.0f, 0.5f}, {1.5, 0.0f, 1.0f}, {4.0, 0.0f, 1.0f},
  };
  double now = 0;
  bool outShown = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    // Runs once, at the first row later than 1 s. That row is 1.25: Out is shown at 1.0, 15 more
    // frames pass, and 0.25 s of a 0.5 s fade gives alpha 0.5. Had the fade counted from scene
    // start, it would already be 1.
    if (!outShown && c.at > 1.0) {
      seconds(1.0 - now);
      now = 1.0;
      engine->find("Out").setActive(true);
      outShown = true;
    }
    seconds(c.at - now);
    now = c.at;
    EXPECT_NEAR(alpha("In"), c.in, 1e-4);
    // The tolerance above would accept a slightly negative alpha; this bound and the one for Out
    // do not.
    EXPECT_GE(alpha("In"), 0.0f);
    EXPECT_NEAR(alpha("Out"), c.out, 1e-4);
    EXPECT_LE(alpha("Out"), 1.0f);
  }
  // Only the alpha changes.
  const fe::Color in = engine->find("In").color();
  EXPECT_NEAR(in.r, 0x33 / 255.0f, 1e-6);
  EXPECT_NEAR(in.g, 0x66 / 255.0f, 1e-6);
  EXPECT_NEAR(in.b, 0x99 / 255.0f, 1e-6);
  // Neither cover hides itself.
  EXPECT_TRUE(engine->find("In").activeSelf());
  EXPECT_TRUE(engine->find("Out").activeSelf());
}

TEST_F(CoverTest, ZeroFadetimeEndsTheFadeAtOnce) {
  // A single frame must reach the end value exactly. Dividing elapsed time by a fadetime of 0
  // could otherwise yield infinity or NaN, and NaN fails the equality.
  engine->runFrame();
  EXPECT_EQ(alpha("InAtOnce"), 0.0f);
  EXPECT_EQ(alpha("OutAtOnce"), 1.0f);
}

}  // namespace
