// The river, pinwheel and fireworks loops on the real scene data, on the
// simulated clock (frames of 1/60 s; a step lands on the first frame at or
// after its due time).
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/MoveManager.h"
#include "test_support.h"

namespace {

using game::MoveManager;

class AmbientTest : public ::testing::Test {
 protected:
  // The scene start runs the river and pinwheels; where it has not (yet) done
  // so, start the loop here at the same moment, scene time 0.
  void startUnlessRunning(const char* stepPrefix, void (MoveManager::*loop)(int32_t)) {
    for (const fe::Engine::PendingCall& c : f.engine().pendingCalls())
      if (c.name && std::strncmp(c.name, stepPrefix, std::strlen(stepPrefix)) == 0) return;
    (mm.*loop)(0);
  }
  static int indexOf(const fe::Sprite* s, const std::vector<const fe::Sprite*>& set) {
    for (std::size_t i = 0; i < set.size(); ++i)
      if (set[i] == s) return static_cast<int>(i);
    return -1;
  }

  fe::test::GameFixture f{"GameScene"};
  MoveManager& mm = f.component<MoveManager>("MoveManager");
};

TEST_F(AmbientTest, RiverCyclesItsThreeFramesEveryFifthFrame) {
  ASSERT_EQ(f.engine().frameCount(), 0);
  startUnlessRunning("Kawa_", &MoveManager::riverStep);
  // 0.08 s is 4.8 frames, so each frame of the river stays for 5 frames.
  for (int frame = 0; frame < 120; ++frame) {
    const int expected = (frame / 5 + 1) % 3;  // 1, 2, 0, 1, 2, 0 ...
    ASSERT_EQ(indexOf(mm.Kawa_Go.sprite(), mm.Kawa_Sp), expected) << "frame " << frame;
    f.frames(1);
  }
}

TEST_F(AmbientTest, PinwheelsTurnInLockstepWithTheMiddleTwoOnTheOtherSet) {
  ASSERT_EQ(mm.Kazaguruma_Go.size(), 5u);
  startUnlessRunning("Kazaguruma_Mawaru_", &MoveManager::pinwheelStep);
  const std::array<const std::vector<const fe::Sprite*>*, 5> sets = {
      &mm.KazagurumaL_Sp, &mm.KazagurumaL_Sp, &mm.KazagurumaR_Sp, &mm.KazagurumaR_Sp, &mm.KazagurumaL_Sp};
  // 0.1 s is exactly 6 frames.
  for (int frame = 0; frame < 120; ++frame) {
    const int expected = (frame / 6 + 1) % 8;  // 1 .. 7, 0, 1 ...
    for (std::size_t wheel = 0; wheel < sets.size(); ++wheel)
      ASSERT_EQ(indexOf(mm.Kazaguruma_Go[wheel].sprite(), *sets[wheel]), expected)
          << "frame " << frame << " wheel " << wheel;
    f.frames(1);
  }
}

// One fireworks cycle measured from HANABI_0: each burst shows for 2.5 s; the
// cycle starts again at 8.9 s. All these times fall on whole frames.
struct Burst {
  double on, off;
};
const std::array<Burst, 5> kBursts = {{{2.5, 5.0}, {3.4, 5.9}, {4.2, 6.7}, {5.0, 7.5}, {5.9, 8.4}}};
constexpr double kCycle = 8.9;

int frameAt(double seconds) { return static_cast<int>(seconds * 60 + 0.5); }

TEST(FireworksTest, ShowEachBurstOnItsTimelineWhateverTheView) {
  for (const char* view : {"YANE", "KEIDAI"}) {
    SCOPED_TRACE(view);
    fe::test::GameFixture g{"GameScene"};
    MoveManager& m = g.component<MoveManager>("MoveManager");
    const std::array<fe::ObjectRef, 5> shown = {m.PHanabi1_Go, m.PHanabi2_Go, m.PHanabi3_Go, m.PHanabi4_Go,
                                                m.PHanabi5_Go};
    m.wallNo = view;
    m.fireworkStep(0);
    // Two cycles: the second repeats the first.
    for (int frame = 0; frame <= frameAt(2 * kCycle); ++frame) {
      for (std::size_t n = 0; n < kBursts.size(); ++n) {
        bool expected = false;
        for (double start : {0.0, kCycle})
          expected = expected ||
                     (frame >= frameAt(start + kBursts[n].on) && frame < frameAt(start + kBursts[n].off));
        ASSERT_EQ(shown[n].activeSelf(), expected) << "frame " << frame << " burst " << n + 1;
      }
      g.frames(1);
    }
  }
}

TEST(FireworksTest, SoundOnlyOnTheRoofAtTheMomentOfTheirStep) {
  struct Case {
    const char* before;                               // view when HANABI_0 runs
    const char* after;                                // view from 1 s on, when HANABI_1 runs
    std::vector<std::pair<int, std::string>> sounds;  // frame, clip
  };
  const std::vector<Case> cases = {
      {"YANE", "YANE", {{0, "Hanabi1_Oto"}, {150, "Hanabi2_Oto"}, {534, "Hanabi1_Oto"}}},
      {"YANE", "KEIDAI", {{0, "Hanabi1_Oto"}}},
      {"KOYA", "YANE", {{150, "Hanabi2_Oto"}, {534, "Hanabi1_Oto"}}},
      {"KEIDAI", "KOYA", {}},
      {"yane", "yane", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " then " + c.after);
    fe::test::GameFixture g{"GameScene"};
    MoveManager& m = g.component<MoveManager>("MoveManager");
    std::vector<std::string>& played = g.game.audio.played;
    std::vector<std::pair<int, std::string>> heard;
    auto listen = [&](int frame) {
      for (const std::string& clip : played)
        if (clip.rfind("Hanabi", 0) == 0) heard.emplace_back(frame, clip);
      played.clear();
    };
    played.clear();
    m.wallNo = c.before;
    m.fireworkStep(0);
    listen(0);
    for (int frame = 1; frame <= frameAt(kCycle) + 10; ++frame) {
      if (frame == 60) m.wallNo = c.after;
      g.frames(1);
      listen(frame);
    }
    EXPECT_EQ(heard, c.sounds);
  }
}

TEST_F(AmbientTest, SecondFireworksStartRunsASecondCycleBesideTheFirst) {
  mm.wallNo = "YANE";
  mm.fireworkStep(0);
  f.frames(frameAt(1.0));
  mm.fireworkStep(0);
  f.game.audio.played.clear();
  // First cycle's burst 1 at 2.5 s, the second cycle's at 3.5 s.
  f.frames(frameAt(1.5));
  EXPECT_TRUE(mm.PHanabi1_Go.activeSelf());
  f.frames(frameAt(1.0));
  std::vector<std::string> bursts;
  for (const std::string& clip : f.game.audio.played)
    if (clip == "Hanabi2_Oto") bursts.push_back(clip);
  EXPECT_EQ(bursts.size(), 2u);
}

}  // namespace
