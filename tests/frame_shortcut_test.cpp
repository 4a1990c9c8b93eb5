// The controllers skip their per-frame rules on a frame that provably would
// change nothing. Two games fed the same input, one that skips and one that
// runs the rules whole every frame, must agree on every object and every store
// entry after every frame: over the committed playthrough, and over random taps
// mixed with direct writes to fields, objects and the store.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"
#include "game/views/ShownWhileStored.h"
#include "progress_keys.h"
#include "test_support.h"

namespace {

using fe::test::testScenes;

const std::filesystem::path kScripts =
    std::filesystem::path(FE_TEST_DATA_DIR).parent_path() / "tests" / "scripts";

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Game {
  Game() : game(std::make_unique<fe::MemoryStore>(), testScenes()), console(game, out) {}
  fe::Engine& engine() { return game.engine(); }
  fe::MemoryStore& store() { return static_cast<fe::MemoryStore&>(game.store()); }
  template <class C>
  C* controller(const char* name) {
    return engine().find(name).getComponent<C>();
  }
  fe::HeadlessGame game;
  std::ostringstream out;
  fe::Console console;
};

bool sameBits(const fe::Vec3& a, const fe::Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class Twins {
 public:
  // A console line on both games (a wait runs frame by frame, compared).
  void line(const std::string& text) {
    if (text.rfind("wait ", 0) == 0) {
      const double seconds = std::stod(text.substr(5));
      frames(static_cast<int>(std::llround(seconds / fast.engine().step())));
      return;
    }
    fast.console.execute(text);
    full.console.execute(text);
  }
  void frames(int n) {
    for (int i = 0; i < n && !::testing::Test::HasFailure(); ++i) frame();
  }
  void frame() {
    // A scene load makes new controllers: tell each before its first frame.
    if (auto* m = full.controller<game::MoveManager>("MoveManager")) m->deriveEveryFrame = true;
    if (auto* i = full.controller<game::ItemManager>("ItemManager")) i->deriveEveryFrame = true;
    for (const auto& o : full.engine().objects())
      for (const auto& c : o->components())
        if (auto* s = dynamic_cast<game::ShownWhileStored*>(c.get())) s->deriveEveryFrame = true;
    fast.engine().runFrame();
    full.engine().runFrame();
    ++frameCount;
    countSkips(fast.controller<game::MoveManager>("MoveManager"), moves_);
    countSkips(fast.controller<game::ItemManager>("ItemManager"), items_);
    compare();
  }
  // How often the fast game's controllers skipped their rules, over every
  // controller it had.
  uint64_t skipped() const { return skipped_; }

  void compare() {
    const auto& a = fast.engine().objects();
    const auto& b = full.engine().objects();
    ASSERT_EQ(a.size(), b.size()) << "frame " << frameCount;
    for (std::size_t k = 0; k < a.size(); ++k) {
      const fe::GameObject& x = *a[k];
      const fe::GameObject& y = *b[k];
      const std::string where =
          "frame " + std::to_string(frameCount) + " (" + context + "), object " + x.name();
      ASSERT_EQ(x.name(), y.name()) << where;
      ASSERT_EQ(x.activeSelf(), y.activeSelf()) << where;
      ASSERT_TRUE(sameBits(x.localPosition(), y.localPosition())) << where;
      ASSERT_EQ(x.image() != nullptr, y.image() != nullptr) << where;
      if (x.image()) {
        ASSERT_EQ(x.image()->sprite, y.image()->sprite) << where;
        ASSERT_EQ(x.image()->color, y.image()->color) << where;
      }
    }
    ASSERT_EQ(fast.store().values(), full.store().values())
        << "frame " << frameCount << " (" << context << ")";
  }

  Game fast, full;
  int64_t frameCount = 0;
  std::string context;

 private:
  struct Seen {
    const void* controller = nullptr;
    uint64_t skips = 0;
  };
  template <class C>
  void countSkips(const C* c, Seen& seen) {
    if (!c) return;
    const uint64_t now = c->ruleInputs().skips();
    skipped_ += c == seen.controller ? now - seen.skips : now;
    seen = {c, now};
  }
  Seen moves_, items_;
  uint64_t skipped_ = 0;
};

TEST(FrameShortcut, TheCommittedPlaythroughShowsTheSameEveryFrame) {
  Twins t;
  std::istringstream script(slurp(kScripts / "playthrough.console"));
  std::string text;
  for (int n = 1; std::getline(script, text) && !::testing::Test::HasFailure(); ++n) {
    if (text.empty() || text[0] == '#') continue;
    t.context = "line " + std::to_string(n) + ": " + text;
    t.line(text);
  }
  // Most frames of a playthrough are waits: the shortcut must have been taken.
  EXPECT_GT(t.skipped(), static_cast<uint64_t>(t.frameCount)) << "of " << t.frameCount << " frames";
}

// The figure of the frame benchmark, as a check: a mid-game frame left idle
// takes the shortcut and allocates nothing.
TEST(FrameShortcut, AnIdleMidGameFrameSkipsTheRulesAndAllocatesNothing) {
  Game g;
  std::istringstream script(slurp(kScripts / "playthrough_first_half.console"));
  std::ostringstream err;
  ASSERT_EQ(g.console.run(script, err), 0) << err.str();
  for (int i = 0; i < 10; ++i) g.engine().runFrame();
  const uint64_t before = g.controller<game::ItemManager>("ItemManager")->ruleInputs().skips();
  fe::test::startCountingAllocations();
  for (int i = 0; i < 600; ++i) g.engine().runFrame();
  EXPECT_EQ(fe::test::stopCountingAllocations(), 0u);
  EXPECT_EQ(g.controller<game::ItemManager>("ItemManager")->ruleInputs().skips(), before + 600);
}

// One kind of outside change, made on a settled game whose rules are being
// skipped: the next frame must show what the whole rules show.
struct OutsideWrite {
  const char* what;
  void (*write)(Game& g);
  void (*before)(Game& g) = nullptr;  // a state set up before the game settles
};

void hideObject(Game& g, const char* name) { g.engine().find(name).setActive(false); }

const OutsideWrite kOutsideWrites[] = {
    {"a pickup spot hidden", [](Game& g) { hideObject(g, "Item1_Ari"); }},
    {"a world object shown", [](Game& g) { g.engine().find("Tama_Go").setActive(true); }},
    {"the selection frame moved", [](Game& g) { g.engine().find("Item_Flame").setLocalPosition(1, 2, 3); }},
    {"a frame position set to -0",
     [](Game& g) {
       const fe::Vec3 p = g.engine().find("PMove_Go").localPosition();
       g.engine().find("PMove_Go").setLocalPosition(p.x, -0.0f * p.y, p.z);
     }},
    {"an icon given another picture",
     [](Game& g) { g.engine().find("Item1_Icon").setSprite(g.engine().find("Item2_Icon").sprite()); }},
    {"an item flag set", [](Game& g) { g.controller<game::ItemManager>("ItemManager")->haveItem1 = 1; }},
    {"a lock flag set", [](Game& g) { g.controller<game::MoveManager>("MoveManager")->t11open = 1; }},
    {"an array element set", [](Game& g) { g.controller<game::ItemManager>("ItemManager")->Coin_In[1] = 2; }},
    {"a picture array element changed",
     [](Game& g) {
       auto* im = g.controller<game::ItemManager>("ItemManager");
       im->item1[0] = im->item2[1];
     }},
    {"a handle pointed at another object",
     [](Game& g) {
       g.controller<game::ItemManager>("ItemManager")->Item1_Ari = g.engine().find("Item2_Ari");
     }},
    {"the view named", [](Game& g) { g.controller<game::MoveManager>("MoveManager")->wallNo = "YANE"; }},
    {"the walkthrough page turned",
     [](Game& g) {
       auto* mm = g.controller<game::MoveManager>("MoveManager");
       mm->Kouryaku_Go.setSprite(mm->Kouryaku_Sp[25]);
     }},
    {"the bow selected on the target stall",
     [](Game& g) { g.controller<game::ItemManager>("ItemManager")->item_Flame_Set = 8; },
     [](Game& g) {
       auto* im = g.controller<game::ItemManager>("ItemManager");
       im->haveItem18a = im->haveItem18b = 1;
       g.controller<game::MoveManager>("MoveManager")->wallNo = "MATO";
     }},
    {"the cat stood on the pedestal with the ladder lowered",
     [](Game& g) { g.controller<game::ItemManager>("ItemManager")->daizaneko_In = 1; },
     [](Game& g) { g.controller<game::MoveManager>("MoveManager")->hasigo_In = 1; }},
    {"a picture shown by a stored key hidden", [](Game& g) { hideObject(g, "Item5_Icon_Water"); }},
    {"a stored key's shower given another key",
     [](Game& g) { g.console.execute("set PoolCoin_Shown.key KEY_HAVEITEM3"); }},
    {"a stored key's shower given another value",
     [](Game& g) { g.console.execute("set PoolCoin_Shown.value 1"); }},
    {"a stored entry changed", [](Game& g) { g.store().setInt("KEY_HAVEITEM3", 1); }},
    {"the store wiped", [](Game& g) { g.store().deleteAll(); }},
};

TEST(FrameShortcut, AnOutsideChangeShowsOnTheNextFrame) {
  for (const OutsideWrite& w : kOutsideWrites) {
    SCOPED_TRACE(w.what);
    Twins t;
    t.context = w.what;
    t.line("load GameScene");
    if (w.before) {
      w.before(t.fast);
      w.before(t.full);
    }
    t.frames(10);
    const uint64_t before = t.skipped();
    t.frames(2);
    ASSERT_EQ(t.skipped(), before + 4) << "a settled frame skips both controllers' rules";
    w.write(t.fast);
    w.write(t.full);
    t.frame();
    t.frames(3);
    if (::testing::Test::HasFailure()) return;
  }
}

// Random play: taps on reachable buttons, waits, and direct writes to the
// controllers' int, array, handle, picture and view fields, to objects and to
// the store, each made alike on both games.
class RandomWriter {
 public:
  RandomWriter(Twins& t, uint32_t seed) : t_(t), rng_(seed) {}

  void step() {
    switch (pick(10)) {
      case 0:
      case 1:
      case 2:
      case 3:
        tap();
        break;
      case 4:
        writeField();
        break;
      case 5:
        writeObject();
        break;
      case 6:
        writeStore();
        break;
      default:
        t_.frames(1 + pick(20));
        break;
    }
  }

 private:
  uint32_t pick(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(rng_); }
  int32_t flagValue() { return pick(8) == 0 ? 2 : static_cast<int32_t>(pick(2)); }

  void tap() {
    std::vector<std::string> names;
    for (const auto& o : t_.fast.engine().objects())
      if (o->button() && t_.fast.console.reachable(*o)) names.push_back(o->name());
    if (names.empty()) return t_.frames(1);
    t_.context = "tapon " + names[pick(static_cast<uint32_t>(names.size()))];
    t_.line(t_.context);
  }

  // The same field of the same controller in both games, as the scene names it.
  void writeField() {
    const char* owner = pick(2) ? "MoveManager" : "ItemManager";
    fe::GameObject* a = t_.fast.engine().find(owner).get();
    fe::GameObject* b = t_.full.engine().find(owner).get();
    if (!a || !b || a->components().empty()) return;
    fe::Component& ca = *a->components()[0];
    fe::Component& cb = *b->components()[0];
    const auto& fields = ca.componentType().fields;
    // Most writes go to the int fields: the flags the rules test.
    const fe::FieldInfo* chosen = &fields[pick(static_cast<uint32_t>(fields.size()))];
    for (int tries = 0; tries < 4 && chosen->kind != fe::FieldKind::Int; ++tries)
      chosen = &fields[pick(static_cast<uint32_t>(fields.size()))];
    const fe::FieldInfo& f = *chosen;
    // The links between the controllers must name controllers.
    if (std::string_view(f.name).rfind("conect", 0) == 0) return;
    t_.context = std::string("write ") + owner + "." + f.name;
    const auto& objects = t_.fast.engine().objects();
    const std::size_t other = pick(static_cast<uint32_t>(objects.size()));
    switch (f.kind) {
      case fe::FieldKind::Int: {
        const int32_t v = flagValue();
        *static_cast<int32_t*>(f.address(ca)) = v;
        *static_cast<int32_t*>(f.address(cb)) = v;
        break;
      }
      case fe::FieldKind::IntArray: {
        auto& va = *static_cast<std::vector<int32_t>*>(f.address(ca));
        auto& vb = *static_cast<std::vector<int32_t>*>(f.address(cb));
        if (va.empty()) return;
        const std::size_t i = pick(static_cast<uint32_t>(va.size()));
        va[i] = vb[i] = flagValue();
        break;
      }
      case fe::FieldKind::Object:
        *static_cast<fe::ObjectRef*>(f.address(ca)) = objects[other]->ref();
        *static_cast<fe::ObjectRef*>(f.address(cb)) = t_.full.engine().objects()[other]->ref();
        break;
      case fe::FieldKind::ObjectArray: {
        auto& va = *static_cast<std::vector<fe::ObjectRef>*>(f.address(ca));
        auto& vb = *static_cast<std::vector<fe::ObjectRef>*>(f.address(cb));
        if (va.empty()) return;
        const std::size_t i = pick(static_cast<uint32_t>(va.size()));
        va[i] = objects[other]->ref();
        vb[i] = t_.full.engine().objects()[other]->ref();
        break;
      }
      case fe::FieldKind::SpriteArray: {
        auto& va = *static_cast<std::vector<const fe::Sprite*>*>(f.address(ca));
        auto& vb = *static_cast<std::vector<const fe::Sprite*>*>(f.address(cb));
        if (va.empty()) return;
        // The scenes are shared, so a picture of one game is one of the other.
        const std::size_t i = pick(static_cast<uint32_t>(va.size()));
        va[i] = vb[i] = va[pick(static_cast<uint32_t>(va.size()))];
        break;
      }
      case fe::FieldKind::OptString: {
        static const char* const kViews[] = {"KEIDAI", "YANE", "KOYA", "MATO", "NOWHERE"};
        const std::string line = std::string("set ") + owner + "." + f.name + " " + kViews[pick(5)];
        t_.fast.console.execute(line);
        t_.full.console.execute(line);
        break;
      }
      default:
        return;
    }
  }

  // Half the writes go to objects a controller names, which the rules may set.
  std::size_t objectToWrite() {
    const auto& objects = t_.fast.engine().objects();
    if (pick(2)) {
      const char* owner = pick(2) ? "MoveManager" : "ItemManager";
      if (fe::GameObject* o = t_.fast.engine().find(owner).get()) {
        fe::Component& c = *o->components()[0];
        std::vector<fe::GameObject*> named;
        for (const fe::FieldInfo& f : c.componentType().fields)
          if (f.kind == fe::FieldKind::Object)
            if (fe::GameObject* n = static_cast<fe::ObjectRef*>(f.address(c))->get()) named.push_back(n);
        if (!named.empty()) {
          fe::GameObject* n = named[pick(static_cast<uint32_t>(named.size()))];
          for (std::size_t k = 0; k < objects.size(); ++k)
            if (objects[k].get() == n) return k;
        }
      }
    }
    return pick(static_cast<uint32_t>(objects.size()));
  }

  void writeObject() {
    const auto& objects = t_.fast.engine().objects();
    const std::size_t k = objectToWrite();
    fe::GameObject& a = *objects[k];
    fe::GameObject& b = *t_.full.engine().objects()[k];
    t_.context = "object write " + a.name();
    switch (pick(3)) {
      case 0: {
        const bool shown = pick(2);
        a.setActive(shown);
        b.setActive(shown);
        break;
      }
      case 1: {
        const fe::Vec3 p{static_cast<float>(pick(3)) * 500.0f - 500.0f, pick(2) ? -0.0f : 0.0f, 0};
        a.setLocalPosition(p);
        b.setLocalPosition(p);
        break;
      }
      default: {
        const fe::GameObject& from = *objects[pick(static_cast<uint32_t>(objects.size()))];
        const fe::Sprite* s = from.image() ? from.image()->sprite : nullptr;
        a.ref().setSprite(s);
        b.ref().setSprite(s);
        break;
      }
    }
  }

  void writeStore() {
    const auto& keys = fe::test::progressKeys();
    const std::string line = pick(40) == 0 ? std::string("store set KEY_OTHER 1")
                                           : "store set " + keys[pick(static_cast<uint32_t>(keys.size()))] +
                                                 " " + std::to_string(flagValue());
    t_.context = line;
    t_.line(line);
  }

  Twins& t_;
  std::mt19937 rng_;
};

struct RandomCase {
  const char* start;  // a committed script played first, or a scene loaded
  uint32_t seed;
};

TEST(FrameShortcut, RandomTapsAndOutsideWritesShowTheSameEveryFrame) {
  const RandomCase cases[] = {
      {"GameScene", 1}, {"GameScene", 2}, {"playthrough_first_half", 3}, {"TitleScene", 4}};
  for (const RandomCase& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " seed " + std::to_string(c.seed));
    Twins t;
    if (std::filesystem::exists(kScripts / (std::string(c.start) + ".console"))) {
      std::istringstream script(slurp(kScripts / (std::string(c.start) + ".console")));
      for (std::string text; std::getline(script, text);)
        if (!text.empty() && text[0] != '#') t.line(text);
    } else {
      t.line(std::string("load ") + c.start);
    }
    RandomWriter writer(t, c.seed);
    for (int i = 0; i < 2000 && !::testing::Test::HasFailure(); ++i) writer.step();
    if (::testing::Test::HasFailure()) return;
    EXPECT_GT(t.skipped(), 0u);
  }
}

}  // namespace
