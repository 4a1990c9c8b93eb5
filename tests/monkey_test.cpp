// Monkey play: seeded runs of random taps on whatever a finger can reach, with
// random waits, across the title, the game and the ending. After every frame
// the run checks what must always hold: stored flags are 0 or 1, the game
// shows a view of the grid and keeps its whole progress in the store, and no
// component holds a handle to a destroyed object.
//
// Random taps alone seldom open the last door, so some episodes start from a
// store where everything is done and lean towards the way to the door.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "game/MoveManager.h"
#include "game/views/ViewTables.h"
#include "progress_keys.h"
#include "services/AdMobBanner.h"
#include "test_support.h"

namespace {

using fe::test::testScenes;

constexpr int64_t kTotalFrames = 1'000'000;
// Independent monkeys; each has its own seed, game and share of the frames, so
// the outcome does not depend on how many threads run them.
constexpr int kMonkeys = 4;
constexpr uint32_t kSeed = 20240817;
constexpr int kMaxWaitFrames = 120;  // 2 s

constexpr const char* kDate2 = fe::test::kDate2Key;

// The way from the first view to the last door and from its link screen back
// to the title, tapped by preference in the ending episodes.
constexpr std::array<std::string_view, 6> kWayToTheDoor = {
    "ContinueButton", "Hot_AKawa", "Hot_AAAKeidai2", "Hot_AAAAMonhiki", "Hot_AAAALastpass", "AAPush_Another"};
constexpr std::string_view kBackButton = "Btn_Back";

// What a run reached, to show it went everywhere it should.
struct Reached {
  int64_t frames = 0;
  int64_t taps = 0;
  int gameScenes = 0;        // starts of the game scene
  int newGames = 0;          // wipes by the title
  int linkScreens = 0;       // the ending's link screen shown
  int titlesFromEnding = 0;  // the link screen led back to the title
  std::set<std::string> views;
  std::set<std::string> handlers;
};

// A memory store that counts its wipes.
struct WatchedStore : fe::MemoryStore {
  void deleteAll() override {
    ++wipes;
    MemoryStore::deleteAll();
  }
  int64_t wipes = 0;
};

// An object field of a live component, or an array of them.
struct WatchedRef {
  const fe::ObjectRef* ref = nullptr;
  const std::vector<fe::ObjectRef>* array = nullptr;
  const fe::Component* owner = nullptr;
  const char* field = nullptr;
};

class Monkey {
 public:
  Monkey(uint32_t seed, int64_t frames)
      : seed_(seed),
        budget_(frames),
        rng_(seed),
        game_(std::make_unique<WatchedStore>(), testScenes()),
        console_(game_, sink_),
        keys_(fe::test::progressKeys()) {
    for (const game::views::ViewCell& cell : game::views::viewGrid()) views_.insert(std::string(cell.name));
  }

  // Runs episodes until the frame budget is spent or a check fails.
  void run() {
    while (reached.frames < budget_ && failure.empty()) episode();
  }

  Reached reached;
  std::string failure;  // the first broken rule, with the way there

 private:
  enum class Start { KeepStore, EmptyStore, RandomProgress, AllDone };

  fe::Engine& engine() { return game_.engine(); }
  WatchedStore& store() { return static_cast<WatchedStore&>(game_.store()); }
  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  void episode() {
    const int r = uniform(0, 99);
    const Start start = r < 25   ? Start::AllDone
                        : r < 55 ? Start::RandomProgress
                        : r < 70 ? Start::EmptyStore
                                 : Start::KeepStore;
    if (start == Start::EmptyStore) store().deleteAll();
    if (start == Start::RandomProgress || start == Start::AllDone) {
      store().deleteAll();
      // A lowered ladder blocks most of the room, so random progress seldom has it.
      for (const std::string& k : keys_)
        store().setInt(k, start == Start::AllDone || chance(k == "KEY_HASIGO" ? 0.1 : 0.5) ? 1 : 0);
      store().setInt(kDate2, 1);
    }
    guided_ = start == Start::AllDone;
    note(std::string("episode ") + std::to_string(static_cast<int>(start)));
    // Now and then the game scene straight away, as a scene control would.
    engine().loadSceneNow(chance(0.1) ? "GameScene" : "TitleScene");
    sceneChanged();
    if (!check()) return;
    const int64_t end = std::min(budget_, reached.frames + uniform(6'000, 30'000));
    while (reached.frames < end && failure.empty()) {
      tapSomething();
      const int wait = chance(0.3) ? uniform(0, 5) : uniform(0, kMaxWaitFrames);
      for (int i = 0; i < wait && failure.empty(); ++i) frame();
    }
  }

  void frame() {
    engine().runFrame();
    ++reached.frames;
    if (scene_.expired()) {
      sceneChanged();
    } else {
      ++framesInScene_;
    }
    check();
  }

  // Caches what the checks and taps read of the scene shown now.
  void sceneChanged() {
    const auto& objects = engine().objects();
    scene_ = objects.empty() ? fe::ObjectRef() : objects.back()->ref();
    framesInScene_ = 0;
    buttons_.clear();
    inViews_.clear();
    onTheWay_.clear();
    back_.clear();
    refs_.clear();
    checkedAtWipe_ = -1;
    lastView_.clear();
    for (const auto& o : objects) {
      if (o->button()) buttons_.push_back(o.get());
      if (o->button() && underViewCanvas(*o)) inViews_.push_back(o.get());
      if (o->button() &&
          std::find(kWayToTheDoor.begin(), kWayToTheDoor.end(), o->name()) != kWayToTheDoor.end())
        onTheWay_.push_back(o.get());
      if (o->button() && o->name() == kBackButton) back_.push_back(o.get());
      for (const auto& c : o->components()) {
        for (const fe::FieldInfo& f : c->componentType().fields) {
          void* at = f.address(*c);
          if (f.kind == fe::FieldKind::Object)
            refs_.push_back({static_cast<const fe::ObjectRef*>(at), nullptr, c.get(), f.name});
          if (f.kind == fe::FieldKind::ObjectArray)
            refs_.push_back({nullptr, static_cast<const std::vector<fe::ObjectRef>*>(at), c.get(), f.name});
        }
      }
    }
    inGame_ = engine().sceneName() == "GameScene";
    moves_ = inGame_ ? engine().find("MoveManager").getComponent<game::MoveManager>() : nullptr;
    link_ = engine().find("OPENURL_Gamen").get();
    linkShown_ = false;
    if (inGame_) ++reached.gameScenes;
    if (engine().sceneName() == "TitleScene" && linkPressed_) ++reached.titlesFromEnding;
    linkPressed_ = false;
  }

  static bool underViewCanvas(const fe::GameObject& o) {
    for (const fe::GameObject* a = o.parent().get(); a; a = a->parent().get())
      if (a->name() == "ViewCanvas") return true;
    return false;
  }

  bool check() {
    const std::vector<fe::KeyTable::Entry>& entries = store().entries();
    const fe::KeyTable::Entry* e = entries.data();
    for (std::size_t i = 0, n = entries.size(); i < n; ++i) {
      if (e[i].value != 0 && e[i].value != 1 && e[i].key.compare(0, 4, "KEY_") == 0)
        return fail("store entry " + e[i].key + " holds " + std::to_string(e[i].value));
    }
    if (inGame_) {
      if (!moves_) return fail("no MoveManager in the game scene");
      const std::optional<std::string>& view = moves_->wallNo;
      if (!view || (*view != lastView_ && !views_.count(*view)))
        return fail("wallNo is '" + view.value_or("null") + "', not a view of the grid");
      if (*view != lastView_) reached.views.insert(lastView_ = *view);
      if (framesInScene_ > 0 && !checkProgressEntries()) return false;
    }
    const WatchedRef* w = refs_.data();
    for (std::size_t k = 0, count = refs_.size(); k < count; ++k, ++w) {
      bool expired = w->ref && w->ref->expired();
      if (w->array) {
        const fe::ObjectRef* r = w->array->data();
        for (std::size_t i = 0, n = w->array->size(); i < n && !expired; ++i) expired = r[i].expired();
      }
      if (expired)
        return fail(std::string(w->owner->componentType().name) + "." + w->field + " on '" +
                    w->owner->gameObject().name() + "' refers to a destroyed object");
    }
    const bool shown = link_ && link_->activeInHierarchy();
    if (shown && !linkShown_) ++reached.linkScreens;
    linkShown_ = shown;
    return true;
  }

  // The 96 progress entries, and the title's when set, and nothing else. Only
  // a wipe removes entries, so while neither the wipes nor the count changed
  // the keys checked last are still the keys held.
  bool checkProgressEntries() {
    const std::size_t expected = keys_.size() + (store().contains(kDate2) ? 1 : 0);
    if (store().count() != expected)
      return fail("store holds " + std::to_string(store().count()) + " entries, not " +
                  std::to_string(expected));
    if (store().wipes == checkedAtWipe_) return true;
    for (const std::string& k : keys_)
      if (!store().contains(k)) return fail("store lacks " + k);
    checkedAtWipe_ = store().wipes;
    return true;
  }

  // A uniform pick among the reachable buttons of the list, or null. The first
  // reachable one of a shuffled list is such a pick, and costs few hit tests.
  fe::GameObject* pickReachable(const std::vector<fe::GameObject*>& from) {
    reachable_.clear();
    for (fe::GameObject* o : from)
      if (o->activeInHierarchy()) reachable_.push_back(o);
    std::shuffle(reachable_.begin(), reachable_.end(), rng_);
    for (fe::GameObject* o : reachable_)
      if (console_.reachable(*o)) return o;
    return nullptr;
  }

  // The reachable button of the list tapped least so far, so that the run
  // tries what it has not tried yet.
  fe::GameObject* pickLeastTapped(const std::vector<fe::GameObject*>& from) {
    fe::GameObject* best = nullptr;
    int fewest = 0;
    for (fe::GameObject* o : from) {
      if (!o->activeInHierarchy() || !console_.reachable(*o)) continue;
      const int n = tapsOn_[o->name()] * 4 + uniform(0, 3);
      if (!best || n < fewest) {
        best = o;
        fewest = n;
      }
    }
    return best;
  }

  // Taps a reachable button, now and then a random point. Half the taps go to
  // the picture itself, so that the run gets around the views rather than
  // spending itself on the inventory and the menu; a guided episode mostly
  // follows the way to the door, going back when it has strayed.
  void tapSomething() {
    if (chance(0.03)) {
      const float x = static_cast<float>(uniform(0, static_cast<int>(fe::kScreenWidth) - 1));
      const float y = static_cast<float>(uniform(0, static_cast<int>(fe::kScreenHeight) - 1));
      note("tap point " + std::to_string(x) + " " + std::to_string(y));
      engine().tap(x, y);
      ++reached.taps;
      return;
    }
    fe::GameObject* pick = nullptr;
    if (guided_ && chance(0.6)) {
      pick = pickReachable(onTheWay_);
      if (!pick && chance(0.5)) pick = pickReachable(back_);
    }
    if (!pick && chance(0.5)) pick = chance(0.5) ? pickLeastTapped(inViews_) : pickReachable(inViews_);
    if (!pick) pick = pickReachable(buttons_);
    if (!pick) return;
    const fe::Vec2 at = fe::Console::centreOnScreen(*pick);
    std::string bound;
    for (const fe::Binding& b : pick->button()->bindings) {
      bound += " " + b.objectName + "." + b.handlerName;
      reached.handlers.insert(b.handlerName);
      linkPressed_ = linkPressed_ || b.handlerName == "AAPush_Another";
      if (b.handlerName == "NewGameCheck_Yes" ||
          (b.handlerName == "PushNewGame" && store().getInt(kDate2, 0) != 1))
        ++reached.newGames;
    }
    ++tapsOn_[pick->name()];
    note("tap " + pick->name() + bound);
    engine().tap(at.x, at.y);
    ++reached.taps;
  }

  void note(std::string what) {
    trail_.push_back("frame " + std::to_string(reached.frames) + ": " + std::move(what));
    if (trail_.size() > 30) trail_.pop_front();
  }

  bool fail(const std::string& what) {
    std::ostringstream os;
    os << "seed " << seed_ << ", frame " << reached.frames << ", scene " << engine().sceneName() << ": "
       << what << "\nlast steps:\n";
    for (const std::string& s : trail_) os << "  " << s << "\n";
    failure = os.str();
    return false;
  }

  uint32_t seed_;
  int64_t budget_;
  std::mt19937 rng_;
  std::ostringstream sink_;
  fe::HeadlessGame game_;
  fe::Console console_;
  std::vector<std::string> keys_;
  std::set<std::string, std::less<>> views_;
  bool guided_ = false;
  fe::ObjectRef scene_;  // the newest object: reads as expired once its scene is gone
  int64_t framesInScene_ = 0;
  bool inGame_ = false;
  game::MoveManager* moves_ = nullptr;
  fe::GameObject* link_ = nullptr;  // the ending's link screen, in the game scene
  bool linkShown_ = false;
  bool linkPressed_ = false;  // the link screen's title button, since the last load
  std::vector<fe::GameObject*> buttons_, inViews_, onTheWay_, back_, reachable_;
  std::vector<WatchedRef> refs_;  // every object field of the live components
  int64_t checkedAtWipe_ = -1;
  std::string lastView_;
  std::deque<std::string> trail_;
  std::unordered_map<std::string, int> tapsOn_;  // by button name, over the whole run
};

// Cores this process may run on (a CI runner's limit, taskset), not all the
// machine has.
unsigned usableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
  return std::thread::hardware_concurrency();
}

TEST(MonkeyPlay, AMillionFramesOfRandomTapsKeepTheGameSound) {
  std::vector<std::unique_ptr<Monkey>> monkeys;
  for (int i = 0; i < kMonkeys; ++i)
    monkeys.push_back(std::make_unique<Monkey>(kSeed + static_cast<uint32_t>(i), kTotalFrames / kMonkeys));
  const unsigned threads = std::max(1u, std::min<unsigned>(kMonkeys, usableCores()));
  for (std::size_t first = 0; first < monkeys.size(); first += threads) {
    std::vector<std::thread> running;
    for (std::size_t i = first; i < std::min(monkeys.size(), first + threads); ++i)
      running.emplace_back([&m = *monkeys[i]] { m.run(); });
    for (std::thread& t : running) t.join();
  }
  Reached all;
  for (const auto& m : monkeys) {
    if (!m->failure.empty()) ADD_FAILURE() << m->failure;
    all.frames += m->reached.frames;
    all.taps += m->reached.taps;
    all.gameScenes += m->reached.gameScenes;
    all.newGames += m->reached.newGames;
    all.linkScreens += m->reached.linkScreens;
    all.titlesFromEnding += m->reached.titlesFromEnding;
    all.views.insert(m->reached.views.begin(), m->reached.views.end());
    all.handlers.insert(m->reached.handlers.begin(), m->reached.handlers.end());
  }
  EXPECT_GE(all.frames, kTotalFrames);
  EXPECT_GT(all.newGames, 0);
  EXPECT_GT(all.gameScenes, 0);
  EXPECT_GT(all.linkScreens, 0);
  EXPECT_GT(all.titlesFromEnding, 0);
  std::cout << "monkey: " << all.frames << " frames, " << all.taps << " taps, " << all.gameScenes
            << " game scenes, " << all.newGames << " new games, " << all.linkScreens << " endings, "
            << all.titlesFromEnding << " back to the title, " << all.views.size() << " views, "
            << all.handlers.size() << " handlers\n";
}

// The banner driver outlives the game scene; leaving the scene must not leave
// it holding the MoveManager that died with it.
TEST(MonkeyFinds, TheKeptBannerHoldsNoHandleIntoTheSceneThatEnded) {
  fe::test::GameFixture f("GameScene");
  f.frames(1);
  auto* banner = &f.component<game::AdMobBanner>("AdMobBanner");
  ASSERT_TRUE(banner->conect);
  f.engine().press(*f.engine().find("AAPush_Another").get());
  f.frames(1);
  ASSERT_EQ(f.engine().sceneName(), "TitleScene");
  ASSERT_EQ(&f.component<game::AdMobBanner>("AdMobBanner"), banner);
  EXPECT_FALSE(banner->conect.expired());
  EXPECT_FALSE(banner->conect);
}

}  // namespace
