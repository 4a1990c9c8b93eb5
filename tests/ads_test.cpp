// The banner and full-screen advert drivers, the review hook and the
// touch-proof button, against the recording advert service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/MoveManager.h"
#include "headless/Recorders.h"
#include "loader/SceneLoader.h"
#include "platform/MemoryStore.h"
#include "registry/Registry.h"
#include "services/AdMobBanner.h"
#include "services/AdMobinterstitial.h"
#include "services/ReviewManager.h"
#include "test_support.h"
#include "title/TitleManager.h"

namespace {

using fe::test::GameFixture;
using Calls = std::vector<std::string>;

// Collects the drivers in the engine's object order, which the two-load test relies on to tell the
// kept driver from the new one. The pointers are borrowed and hold only while their objects live.
std::vector<game::AdMobBanner*> bannerDrivers(fe::Engine& e) {
  std::vector<game::AdMobBanner*> out;
  for (const auto& o : e.objects())
    if (auto* b = o->getComponent<game::AdMobBanner>()) out.push_back(b);
  return out;
}

// ---- banner ----

TEST(Banner, StaysUntilTheLastLockIsOpen) {
  GameFixture f("GameScene");
  // Both calls are recorded before any press, so loading the scene is enough to request the
  // banner.
  EXPECT_EQ(f.game.ads.calls, (Calls{"banner.create", "banner.load"}));
  auto& banner = f.component<game::AdMobBanner>("AdMobBanner");
  EXPECT_EQ(banner.conect.get(), f.engine().find("MoveManager").get());
  // The last lock is still closed, so this press must leave no trace; the exact list below would
  // show a destroy.
  banner.PushdestroyButton();
  banner.PushStartButton();
  EXPECT_EQ(f.game.ads.calls, (Calls{"banner.create", "banner.load", "banner.show"}));
  f.component<game::MoveManager>("MoveManager").t12open = 1;
  banner.PushdestroyButton();
  // The repeated press must not record a second destroy.
  banner.PushdestroyButton();
  banner.PushStartButton();  // nothing left to show
  EXPECT_EQ(f.game.ads.calls, (Calls{"banner.create", "banner.load", "banner.show", "banner.destroy"}));
}

// The driver outlives the game scene; the game scene's next load brings a
// second driver (and a new MoveManager) that must not make a second banner,
// and a press after it must read the MoveManager that lives now.
TEST(Banner, OneBannerAcrossTwoGameSceneLoads) {
  struct Case {
    const char* how;
    bool throughNewDriver;
  };
  for (const Case& c : {Case{"pressed on the kept driver", false}, Case{"pressed on the new one", true}}) {
    SCOPED_TRACE(c.how);
    GameFixture f("GameScene");
    game::AdMobBanner* kept = &f.component<game::AdMobBanner>("AdMobBanner");
    f.engine().loadSceneNow("TitleScene");
    // The title adds no driver of its own: the one found is the very object from the game scene.
    ASSERT_EQ(bannerDrivers(f.engine()), std::vector<game::AdMobBanner*>{kept});
    // Has no check of its own here; a stray call would upset the total at the end of the test.
    kept->PushdestroyButton();  // no MoveManager in the title: nothing
    f.engine().loadSceneNow("GameScene");
    f.frames(2);
    const std::vector<game::AdMobBanner*> drivers = bannerDrivers(f.engine());
    ASSERT_EQ(drivers.size(), 2u);
    EXPECT_EQ(drivers[0], kept);
    int creates = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const std::string& call : f.game.ads.calls) creates += call == "banner.create";
    EXPECT_EQ(creates, 1);

    auto& live = f.component<game::MoveManager>("MoveManager");
    live.t12open = 1;
    game::AdMobBanner* pressed = c.throughNewDriver ? drivers[1] : kept;
    pressed->PushdestroyButton();
    EXPECT_EQ(f.game.ads.calls.back(), "banner.destroy");
    // Checked on the kept driver in both cases: a press on the new one must also leave the kept
    // one pointing at the current MoveManager.
    EXPECT_EQ(kept->conect.get(), f.engine().find("MoveManager").get());
    // Both drivers are pressed again, so neither may destroy the banner a second time.
    drivers[1]->PushdestroyButton();
    kept->PushdestroyButton();
    EXPECT_EQ(f.game.ads.calls.back(), "banner.destroy");
    // Two banner calls, two from the title's full-screen advert and one destroy make 5; a repeated
    // destroy would make it 6.
    EXPECT_EQ(f.game.ads.calls.size(), 2u + 2u + 1u);  // banner, title advert, one destroy
  }
}

TEST(Banner, LinkScreenTitleButtonRemovesTheBannerOnceTheLastLockIsOpen) {
  GameFixture f("GameScene");
  f.component<game::MoveManager>("MoveManager").t12open = 1;
  f.engine().press(*f.engine().find("AAPush_Another").get());
  f.frames(1);
  EXPECT_EQ(f.engine().sceneName(), "TitleScene");
  // The order matters as well: the banner is gone before the title requests its own advert.
  EXPECT_EQ(f.game.ads.calls, (Calls{"banner.create", "banner.load", "banner.destroy", "interstitial.create",
                                     "interstitial.load"}));
}

// ---- full-screen advert ----

TEST(Interstitial, ShownFourAndAHalfSecondsAfterThePressThatFitsTheStoredGame) {
  struct Case {
    int32_t date2;
    bool second;  // Push_Interstitial_2 instead of Push_Interstitial
    bool shown;
  };
  // The first button shows the advert only at 0 and the second only at 1. The rows with 2 show
  // that both compare with an exact value, not just with zero or non-zero.
  const std::vector<Case> cases = {{0, false, true}, {1, false, false}, {1, true, true},
                                   {0, true, false}, {2, false, false}, {2, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.date2) + (c.second ? " second" : " first"));
    GameFixture f("TitleScene");
    EXPECT_EQ(f.game.ads.calls, (Calls{"interstitial.create", "interstitial.load"}));
    auto& title = f.component<game::TitleManager>("TitleManager");
    auto& ad = f.component<game::AdMobinterstitial>("AdMobinterstitial");
    title.Date2 = c.date2;
    c.second ? ad.Push_Interstitial_2() : ad.Push_Interstitial();
    // 5 fits neither button, so a driver that read Date2 late would fail the two rows that expect
    // an advert.
    title.Date2 = 5;  // read at the press, not when the advert is due
    // One frame short of the delay: 270 frames make 4.5 s, so a frame is 1/60 s and nothing may be
    // shown yet.
    f.frames(269);
    EXPECT_EQ(f.game.ads.calls.size(), 2u);
    f.frames(1);  // 4.5 s
    if (c.shown) {
      EXPECT_EQ(f.game.ads.calls, (Calls{"interstitial.create", "interstitial.load", "interstitial.show"}));
    } else {
      EXPECT_EQ(f.game.ads.calls.size(), 2u);
    }
    // A shown advert is not replaced during the same title visit.
    f.wait(10);
    EXPECT_EQ(f.game.ads.calls.size(), c.shown ? 3u : 2u);
  }
}

// Three create and load pairs are expected: from the fixture's title load, from the explicit
// request and from the second title load. The last check wants the driver tied to the TitleManager
// of the current visit.
TEST(Interstitial, EachTitleVisitAndEachRequestLoadsAFreshAdvert) {
  GameFixture f("TitleScene");
  f.component<game::AdMobinterstitial>("AdMobinterstitial").RequestInterstitial();
  f.engine().loadSceneNow("TitleScene");
  EXPECT_EQ(f.game.ads.calls, (Calls{"interstitial.create", "interstitial.load", "interstitial.create",
                                     "interstitial.load", "interstitial.create", "interstitial.load"}));
  EXPECT_EQ(f.component<game::AdMobinterstitial>("AdMobinterstitial").conect.get(),
            f.engine().find("TitleManager").get());
}

// ---- review hook ----

TEST(Review, WaitsTenSecondsOnlyWhileTheDoorIsOne) {
  // 0 and 2 lie on either side of 1, so a test for non-zero or for at least 1 would fail here.
  for (int32_t door : {0, 1, 2}) {
    SCOPED_TRACE(door);
    GameFixture f("GameScene");
    f.component<game::MoveManager>("MoveManager").door = door;
    // Lists the delays, counted from the given time, of the pending calls to PushButtonReview_1.
    // Other delayed calls of the scene are passed over, so they cannot disturb the result.
    auto due = [&f](double from) {
      std::vector<double> out;
      for (const auto& call : f.engine().pendingCalls())
        if (std::string(call.name) == "PushButtonReview_1") out.push_back(call.due - from);
      return out;
    };
    const double t0 = f.engine().time();
    f.component<game::ReviewManager>("ReviewManager").PushButtonReview_0();
    EXPECT_EQ(due(t0), door == 1 ? std::vector<double>{10.0} : std::vector<double>{});
    f.wait(10);
    // The call has left the queue after its 10 s and has not been queued again.
    EXPECT_TRUE(due(t0).empty());
  }
}

// ---- touch-proof button ----

TEST(IgnoreTouch, LetsTheButtonBehindTakeTheTouch) {
  // Builds a small scene in memory instead of using the fixture. Both buttons are centred on the
  // same point, with the smaller "proof" listed after "behind", and their handlers leave different
  // advert calls, so the record tells which one took the touch.
  fe::ComponentRegistry registry;
  registry::registerComponents(registry);
  fe::SceneLibrary library;
  library.add(fe::parseScene("Touch", {{"touch.json", R"({
    "objects": [
      {"name": "Ads", "components": {"AdMobinterstitial": {"Android_Interstitial": "unit"}}},
      {"name": "behind", "pos": [0, 0], "size": [200, 200], "button": ["Ads.INTER"]},
      {"name": "proof", "pos": [0, 0], "size": [100, 100], "button": ["Ads.RequestInterstitial"],
       "components": {"IgnoreTouch": {}}}
    ]})"}},
                             registry));
  // The engine gets plain pointers to these services, so they are declared before it and outlive
  // it.
  fe::MemoryStore store;
  fe::RecordingAudio audio;
  fe::RecordingBrowser browser;
  fe::RecordingAds ads;
  fe::Engine engine(library, fe::EngineServices{&store, &audio, &browser, &ads});
  ASSERT_TRUE(engine.loadSceneNow("Touch"));
  EXPECT_TRUE(engine.tap(360, 640));  // the screen centre, inside both
  // The show comes from the button behind. Had "proof" taken the touch, a second create and load
  // would stand here instead.
  EXPECT_EQ(ads.calls, (Calls{"interstitial.create", "interstitial.load", "interstitial.show"}));
  engine.find("behind").setActive(false);
  // With "behind" inactive, only "proof" lies under the point, and the tap must report that
  // nothing took it.
  EXPECT_FALSE(engine.tap(360, 640));
}

}  // namespace
