// The window's frame on SDL's dummy video driver: a still screen is presented
// once, what the front end draws over it (the focus ring) counts as a change,
// and M and the game's menu switch show one sound state, for music and
// effects alike.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "headless/HeadlessGame.h"
#include "loader/SceneLoader.h"
#include "platform/MemoryStore.h"
#include "sdl/SceneQueries.h"
#include "sdl/WindowLoop.h"

namespace {

using namespace fe;

class Window : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // SDL picks its video driver while the subsystem starts, so the variable must be set before
    // that.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }
  // SDL has one event queue for the whole process. Keys or window events left by an earlier test
  // would otherwise reach the next loop and cause an extra present.
  void SetUp() override { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }

  std::unique_ptr<sdl::WindowLoop> open(const SceneLibrary& scenes, const std::string& start) {
    // The setup carries addresses, not copies. The tests therefore declare their scenes before the
    // loop, and the store is a member of the fixture, so both outlive it.
    sdl::WindowSetup setup;
    setup.scenes = &scenes;
    setup.startScene = start;
    setup.store = &store;
    return std::make_unique<sdl::WindowLoop>(setup);
  }
  // The event only waits in the queue; the next frame() acts on it. Clearing the struct first also
  // leaves the repeat flag at 0, so it counts as a fresh press.
  static void press(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    SDL_PushEvent(&e);
  }
  MemoryStore store;
};

TEST_F(Window, AStillScreenIsPresentedOnce) {
  ComponentRegistry registry;
  SceneLibrary scenes;
  scenes.add(parseScene("S", {{"s.json", R"({"objects": [
      {"name": "A", "size": [100, 100], "image": {"color": "#ff0000"}, "button": []}]})"}},
                        registry));
  auto loop = open(scenes, "S");
  loop->frame();
  EXPECT_TRUE(loop->presented());
  // Nothing in the scene moves, so the picture is the same each time and must not be presented
  // again.
  for (int i = 0; i < 3; ++i) {
    loop->frame();
    EXPECT_FALSE(loop->presented()) << "frame " << i;
  }
  // Tab gives the scene's only button the focus. The scene itself is unchanged, so this present
  // comes from the ring alone, and the frame after it is still again.
  press(SDLK_TAB);
  loop->frame();
  EXPECT_TRUE(loop->presented()) << "the focus ring shows";
  loop->frame();
  EXPECT_FALSE(loop->presented());
  // Here neither scene nor ring has changed, but the window needs its picture back, so the
  // comparison with the last frame must be overridden.
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  SDL_PushEvent(&exposed);
  loop->frame();
  EXPECT_TRUE(loop->presented()) << "the window's contents were lost";
}

TEST_F(Window, MAndTheMenusSoundSwitchShowOneStateForAllSound) {
  const auto scenes = HeadlessGame::readScenes(FE_TEST_DATA_DIR);
  auto loop = open(*scenes, "GameScene");
  Engine& e = loop->engine();
  loop->frame();
  // The result is an optional: false means the scene has a switch and it is on. An empty one is
  // not equal to false, so this also checks that the switch was found.
  ASSERT_EQ(sdl::musicSwitchOff(e), false);
  EXPECT_TRUE(loop->soundOn());
  EXPECT_FALSE(loop->audio().muted());

  press(SDLK_m);
  loop->frame();
  EXPECT_FALSE(loop->soundOn());
  EXPECT_TRUE(loop->audio().muted()) << "M silences the effects as well as the music";
  EXPECT_EQ(sdl::musicSwitchOff(e), true) << "the menu says sound off after M";
  // The menu has one object for each state, and exactly one of them may be active after M.
  EXPECT_TRUE(e.find("BGMOFF_Go").activeSelf());
  EXPECT_FALSE(e.find("BGMON_Go").activeSelf());

  // This goes straight to the engine, behind the loop's back. The loop has to notice the changed
  // switch in its next frame and take over its state.
  e.press(*e.find("AAAABGM_ONOFF").get());  // the menu's switch, as a tap presses it
  loop->frame();
  EXPECT_TRUE(loop->soundOn()) << "the switch turned it on for M too";
  EXPECT_FALSE(loop->audio().muted());
  EXPECT_EQ(sdl::musicSwitchOff(e), false);
  // A second frame without input shows that loop and switch have settled and do not flip each
  // other back.
  loop->frame();
  EXPECT_EQ(sdl::musicSwitchOff(e), false) << "and it stays";

  e.press(*e.find("AAAABGM_ONOFF").get());
  loop->frame();
  EXPECT_FALSE(loop->soundOn()) << "the switch alone turns all sound off";
  EXPECT_TRUE(loop->audio().muted());
  // Sound was last turned off by the switch and not by M, so M has to start from the shared state
  // to turn it on.
  press(SDLK_m);
  loop->frame();
  EXPECT_TRUE(loop->soundOn());
  EXPECT_EQ(sdl::musicSwitchOff(e), false) << "M after the switch flips it back";

  press(SDLK_m);
  loop->frame();
  ASSERT_FALSE(loop->soundOn());
  // The fresh scene says on while the loop says off. Here the loop's state must win, unlike after
  // a press of the switch, or every visit would undo the player's choice.
  ASSERT_TRUE(e.loadSceneNow("GameScene"));  // a new visit starts with the switch on
  loop->frame();
  EXPECT_FALSE(loop->soundOn());
  EXPECT_TRUE(loop->audio().muted());
  EXPECT_EQ(sdl::musicSwitchOff(e), true) << "the switch follows the player's choice";
}

TEST_F(Window, MSilencesTheTitleWhichHasNoSwitch) {
  const auto scenes = HeadlessGame::readScenes(FE_TEST_DATA_DIR);
  auto loop = open(*scenes, "TitleScene");
  loop->frame();
  // The title has no switch to read or set, so the choice is held by the loop alone until a scene
  // with a switch is loaded and made to show it.
  ASSERT_FALSE(sdl::musicSwitchOff(loop->engine()).has_value());
  press(SDLK_m);
  loop->frame();
  EXPECT_TRUE(loop->audio().muted());
  ASSERT_TRUE(loop->engine().loadSceneNow("GameScene"));
  loop->frame();
  EXPECT_TRUE(loop->audio().muted()) << "the game scene keeps the title's choice";
  EXPECT_EQ(sdl::musicSwitchOff(loop->engine()), true);
}

}  // namespace
