// Snapshots: restore, then run, gives frame for frame what the original run
// gives: every object, every component field and every store entry.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "platform/Snapshot.h"
#include "test_support.h"

namespace fe::test {
namespace {

// Everything visible from outside the snapshot code: objects, every field of
// every component read through the tables as the console prints them, pending
// calls and the store.
std::string dump(HeadlessGame& game) {
  std::ostringstream out;
  std::ostringstream ignored;
  Console console(game, ignored);
  Engine& e = game.engine();
  out << e.sceneName() << " t=" << e.frameCount() << "\n";
  for (const auto& o : e.objects()) {
    const Vec3 p = o->localPosition();
    out << o->name() << " " << o->activeSelf() << " " << p.x << "," << p.y << "," << p.z;
    if (const Image* im = o->image())
      out << " " << (im->sprite ? im->sprite->name : "-") << " " << im->color.a;
    out << "\n";
    for (const auto& c : o->components())
      for (const FieldInfo& f : c->componentType().fields) {
        const bool array = f.kind == FieldKind::IntArray || f.kind == FieldKind::FloatArray ||
                           f.kind == FieldKind::ObjectArray || f.kind == FieldKind::SpriteArray ||
                           f.kind == FieldKind::ClipArray;
        if (array || e.find(o->name()).get() != o.get()) continue;
        out << "  " << f.name << "=" << console.valueOf(o->name() + "." + f.name) << "\n";
      }
  }
  for (const auto& call : e.pendingCalls()) out << "call " << call.name << " " << call.due << "\n";
  auto& store = static_cast<MemoryStore&>(game.store());
  for (const auto& [k, v] : store.values()) out << k << "=" << v << "\n";
  return out.str();
}

// One step of play: a tap on a random reachable button, then a few frames.
struct Step {
  int button;  // index into the reachable buttons, modulo their count
  int frames;
};

void play(HeadlessGame& game, const Step& step) {
  std::ostringstream ignored;
  Console console(game, ignored);
  std::vector<GameObject*> buttons;
  for (const auto& o : game.engine().objects())
    if (console.reachable(*o)) buttons.push_back(o.get());
  if (!buttons.empty()) {
    const Vec2 c = Console::centreOnScreen(*buttons[static_cast<std::size_t>(step.button) % buttons.size()]);
    game.engine().tap(c.x, c.y);
  }
  for (int i = 0; i < step.frames; ++i) game.engine().runFrame();
}

std::vector<Step> randomSteps(unsigned seed, int count) {
  std::mt19937 rng(seed);
  std::vector<Step> steps;
  for (int i = 0; i < count; ++i)
    steps.push_back({static_cast<int>(rng() % 1000), static_cast<int>(rng() % 3 == 0 ? rng() % 200 : rng() % 20)});
  return steps;
}

TEST(Snapshot, RestoredGameRunsFrameForFrameAsTheOriginal) {
  for (unsigned seed : {1u, 2u, 3u}) {
    HeadlessGame original(std::make_unique<MemoryStore>(), testScenes());
    original.engine().loadSceneNow("TitleScene");
    const std::vector<Step> steps = randomSteps(seed, 400);
    std::size_t next = 0;
    auto& originalStore = static_cast<MemoryStore&>(original.store());
    // Snapshots at several moments, one of them on the title, the others in
    // the middle of whatever sequences the taps started.
    for (std::size_t at : {3u, 60u, 200u}) {
      while (next < at) play(original, steps[next++]);
      const Snapshot snap = Snapshot::capture(original.engine(), &originalStore);
      HeadlessGame copy(std::make_unique<MemoryStore>(), testScenes());
      ASSERT_TRUE(snap.restore(copy.engine(), &static_cast<MemoryStore&>(copy.store())));
      ASSERT_EQ(dump(copy), dump(original)) << "seed " << seed << " step " << at;
      for (std::size_t k = next; k < next + 12 && k < steps.size(); ++k) {
        Step step = steps[k];
        const int frames = step.frames;
        step.frames = 0;
        play(original, step);
        play(copy, step);
        for (int f = 0; f < frames; ++f) {
          original.engine().runFrame();
          copy.engine().runFrame();
          ASSERT_EQ(dump(copy), dump(original)) << "seed " << seed << " step " << k << " frame " << f;
        }
      }
      // Back to the moment of the snapshot in the original engine itself. A
      // scene change in between may have kept objects the snapshot lacks:
      // then the restore says so instead of guessing.
      const Snapshot later = Snapshot::capture(original.engine(), &originalStore);
      const bool sceneChanged = original.engine().sceneName() != snap.sceneName();
      if (!snap.restore(original.engine(), &originalStore)) {
        EXPECT_TRUE(sceneChanged);
        break;
      }
      EXPECT_EQ(Snapshot::capture(original.engine(), &originalStore), snap);
      ASSERT_TRUE(later.restore(original.engine(), &originalStore));
      EXPECT_EQ(Snapshot::capture(original.engine(), &originalStore), later);
    }
  }
}

// A delayed step is a routine and the value it gets: a step restored in the
// middle of a fade goes on from its own step, not from the routine's first.
TEST(Snapshot, APendingStepGoesOnWithItsOwnValue) {
  HeadlessGame original(std::make_unique<MemoryStore>(), testScenes());
  original.engine().loadSceneNow("GameScene");
  original.engine().runFrame();
  callHandler(*original.engine().find("MoveManager").getComponent<Component>(), "AAAFADE_0");
  for (int i = 0; i < 11; ++i) original.engine().runFrame();
  bool midFade = false;
  for (const auto& call : original.engine().pendingCalls())
    midFade = midFade || std::string(call.name) == "FADE_6";
  ASSERT_TRUE(midFade);
  const Snapshot snap =
      Snapshot::fromBytes(Snapshot::capture(original.engine(), &static_cast<MemoryStore&>(original.store())).toBytes());
  HeadlessGame copy(std::make_unique<MemoryStore>(), testScenes());
  ASSERT_TRUE(snap.restore(copy.engine(), &static_cast<MemoryStore&>(copy.store())));
  for (int f = 0; f < 60; ++f) {
    ASSERT_EQ(dump(copy), dump(original)) << "frame " << f;
    original.engine().runFrame();
    copy.engine().runFrame();
  }
}

TEST(Snapshot, CarriesPendingCallsAndStateOutsideTheTables) {
  HeadlessGame game(std::make_unique<MemoryStore>(), testScenes());
  auto& store = static_cast<MemoryStore&>(game.store());
  game.engine().loadSceneNow("TitleScene");
  for (int i = 0; i < 30; ++i) game.engine().runFrame();  // the opening cover fades (state outside its table)
  const Snapshot snap = Snapshot::capture(game.engine(), &store);
  const std::string before = dump(game);
  const std::size_t pending = game.engine().pendingCalls().size();
  ASSERT_GT(pending, 0u);
  for (int i = 0; i < 600; ++i) game.engine().runFrame();
  store.setInt("KEY_EXTRA", 5);
  ASSERT_TRUE(snap.restore(game.engine(), &store));
  EXPECT_EQ(dump(game), before);
  EXPECT_EQ(game.engine().pendingCalls().size(), pending);
  EXPECT_FALSE(store.contains("KEY_EXTRA"));
  // The cover goes on fading from where it was: same alpha as a run that never stopped.
  HeadlessGame straight(std::make_unique<MemoryStore>(), testScenes());
  straight.engine().loadSceneNow("TitleScene");
  for (int i = 0; i < 60; ++i) straight.engine().runFrame();
  for (int i = 0; i < 30; ++i) game.engine().runFrame();
  EXPECT_EQ(dump(game), dump(straight));
}

TEST(Snapshot, IdentityIgnoresTheClockButNotTheState) {
  HeadlessGame game(std::make_unique<MemoryStore>(), testScenes());
  auto& store = static_cast<MemoryStore&>(game.store());
  game.engine().loadSceneNow("TitleScene");
  for (int i = 0; i < 400; ++i) game.engine().runFrame();  // the opening cover has faded
  const IdentityFilter keepAll;
  IdentityFilter noCalls;
  noCalls.skipCall = [](const char*) { return true; };
  const auto rest = Snapshot::identity(game.engine(), &store, keepAll);
  for (int i = 0; i < 7; ++i) game.engine().runFrame();
  EXPECT_EQ(Snapshot::identity(game.engine(), &store, keepAll), rest) << "an idle frame changes only the clock";
  store.setInt("KEY_T1OPEN", 1);
  EXPECT_NE(Snapshot::identity(game.engine(), &store, keepAll), rest);
  store.deleteAll();
  EXPECT_EQ(Snapshot::identity(game.engine(), &store, keepAll), rest);
  game.engine().tap(360, 820);  // new game: its cover and the scene change are pending calls
  EXPECT_NE(Snapshot::identity(game.engine(), &store, keepAll), Snapshot::identity(game.engine(), &store, noCalls));
}

TEST(Snapshot, IdentityLeavesOutTheFieldsAndPicturesItIsTold) {
  HeadlessGame game(std::make_unique<MemoryStore>(), testScenes());
  Engine& e = game.engine();
  ASSERT_TRUE(e.loadSceneNow("GameScene"));
  const auto& objects = e.objects();
  std::size_t holder = objects.size(), dial = objects.size();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (objects[i]->name() == "ButtonPassManager") holder = i;
    if (objects[i]->name() == "Hot_APush_Iroiro1_1") dial = i;
  }
  ASSERT_LT(holder, objects.size());
  ASSERT_LT(dial, objects.size());
  Component& c = *objects[holder]->components()[0];
  const auto& fields = c.componentType().fields;
  std::size_t lamps = 0;
  while (lamps < fields.size() && std::string(fields[lamps].name) != "Tentou1_In") ++lamps;
  ASSERT_LT(lamps, fields.size());
  IdentityFilter filter;
  filter.skipFields = {IdentityFilter::fieldKey(holder, 0, lamps)};
  filter.skipImage.assign(objects.size(), false);
  filter.skipImage[dial] = true;
  const IdentityFilter keepAll;
  const auto before = Snapshot::identity(e, nullptr, filter), all = Snapshot::identity(e, nullptr, keepAll);
  (*static_cast<std::vector<int32_t>*>(fields[lamps].address(c)))[2] = 1;
  Image image = *objects[dial]->image();
  image.sprite = nullptr;
  objects[dial]->setImage(image);
  EXPECT_EQ(Snapshot::identity(e, nullptr, filter), before);
  EXPECT_NE(Snapshot::identity(e, nullptr, keepAll), all);
  objects[dial]->setActive(!objects[dial]->activeSelf());
  EXPECT_NE(Snapshot::identity(e, nullptr, filter), before) << "whether the dial is shown stays in";
}

// Putting back only the parts a tap changed (what the explorer does between
// the taps of one state) must leave the engine as a full restore does, also
// after direct writes to objects and fields and when the identity the change
// was seen through left parts out; and the game must go on alike.
TEST(Snapshot, RestoringOnlyWhatChangedGivesTheFullRestore) {
  for (unsigned seed : {4u, 5u, 6u}) {
    std::mt19937 rng(seed);
    HeadlessGame game(std::make_unique<MemoryStore>(), testScenes());
    HeadlessGame twin(std::make_unique<MemoryStore>(), testScenes());
    auto& store = static_cast<MemoryStore&>(game.store());
    auto& twinStore = static_cast<MemoryStore&>(twin.store());
    Engine& e = game.engine();
    e.loadSceneNow("TitleScene");
    const std::vector<Step> steps = randomSteps(seed, 300);
    std::size_t next = 0;
    for (std::size_t at : {5u, 80u, 200u}) {
      while (next < at) play(game, steps[next++]);
      const Snapshot snap = Snapshot::capture(e, &store);
      std::vector<uint8_t> base, now;
      StateMarks baseMarks, nowMarks;
      Snapshot::captureParts(e, base, baseMarks);
      for (int round = 0; round < 12; ++round) {
        play(game, steps[(next + static_cast<std::size_t>(round)) % steps.size()]);
        if (e.sceneName() != snap.sceneName()) break;
        // Writes from outside the game's own code.
        const auto& objects = e.objects();
        std::vector<Component*> components;
        for (const auto& o : objects)
          for (const auto& c : o->components()) components.push_back(c.get());
        for (int k = 0; k < 3; ++k) {
          GameObject& o = *objects[rng() % objects.size()];
          o.setActive(!o.activeSelf());
          Component& c = *components[rng() % components.size()];
          for (const FieldInfo& f : c.componentType().fields)
            if (f.kind == FieldKind::Int) *static_cast<int32_t*>(f.address(c)) += 1;
        }
        // Seen through an identity that leaves things out, or whole.
        if (round % 2 == 0) {
          IdentityFilter filter;
          filter.skipObject.assign(objects.size(), false);
          filter.skipImage.assign(objects.size(), false);
          for (int k = 0; k < 20; ++k) {
            filter.skipObject[rng() % objects.size()] = true;
            filter.skipImage[rng() % objects.size()] = true;
          }
          for (std::size_t i = 0; i < objects.size(); ++i)
            for (std::size_t c = 0; c < objects[i]->components().size(); ++c)
              if (rng() % 4 == 0) filter.skipFields.push_back(IdentityFilter::fieldKey(i, c, 0));
          Snapshot::identity(e, &store, filter, now, &nowMarks);
        } else {
          Snapshot::captureParts(e, now, nowMarks);
        }
        ASSERT_TRUE(snap.restoreChanged(e, &store, base, baseMarks, now, nowMarks)) << "seed " << seed;
        ASSERT_EQ(Snapshot::capture(e, &store), snap) << "seed " << seed << " step " << at << " round " << round;
        ASSERT_TRUE(snap.restore(twin.engine(), &twinStore));
        for (int f = 0; f < 10; ++f) {
          e.runFrame();
          twin.engine().runFrame();
          ASSERT_EQ(dump(game), dump(twin)) << "seed " << seed << " step " << at << " frame " << f;
        }
        ASSERT_TRUE(snap.restore(e, &store));
      }
      // Parts of another moment are not this snapshot's: nothing is done.
      play(game, steps[next]);
      const Snapshot other = Snapshot::capture(e, &store);
      if (e.sceneName() == snap.sceneName() && !(other == snap)) {
        std::vector<uint8_t> otherParts;
        StateMarks otherMarks;
        Snapshot::captureParts(e, otherParts, otherMarks);
        if (otherParts != base) {
          EXPECT_FALSE(snap.restoreChanged(e, &store, otherParts, otherMarks, otherParts, otherMarks));
          EXPECT_EQ(Snapshot::capture(e, &store), other);
        }
      }
      ASSERT_TRUE(snap.restore(e, &store));
    }
  }
}

}  // namespace
}  // namespace fe::test
