// Window events as game input: clicks and touches become taps on the
// reference screen (as a recording shows them), the back keys tap the back
// button, H and a two-finger long press show the hotspots.
#include <gtest/gtest.h>

#include <sstream>

#include "loader/SceneLoader.h"
#include "sdl/WindowInput.h"

namespace {

using namespace fe;
using Action = sdl::WindowInput::Action;

// SDL_Event is a union, so the braces zero it before the type and the button part are set. The
// default which of 0 stands for a real mouse; SDL_TOUCH_MOUSEID marks events that SDL makes from
// touches.
SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.x = x;
  e.button.y = y;
  e.button.button = button;
  e.button.which = which;
  return e;
}

// Finger positions are fractions of the window, so 0.5, 0.5 is the centre at any size. The id
// tells fingers apart: a down and its up must share it.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// A repeat other than 0 marks the key-downs the system sends while a key stays held.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    // BackButton has no position of its own, so it sits at Bar's (-300, -170). On the 720 x 1280
    // screen that is (360 - 300, 640 + 170) = (60, 810), the tap the back keys must give.
    library.add(parseScene("S", {{"s.json", R"({"objects": [
      {"name": "Bar", "pos": [-300, -170]},
      {"name": "BackButton", "parent": "Bar", "size": [80, 80], "button": []}]})"}},
                           registry));
    engine = std::make_unique<Engine>(library, EngineServices{});
    engine->loadSceneNow("S");
  }
  // Feeds the events to a fresh input and returns the taps it recorded.
  std::string taps(const std::vector<SDL_Event>& events, sdl::WindowInput::Sizes sizes) {
    std::ostringstream out;
    sdl::SessionRecorder rec(out, "S");
    sdl::GameSession session(*engine, &rec);
    sdl::WindowInput input(session);
    // All events carry time 0, so no long press can build up between them.
    for (const SDL_Event& e : events) input.handle(e, 0, sizes);
    // The recording opens with the line "load S"; cutting it off leaves just the tap lines, or
    // nothing when no tap was made.
    return out.str().substr(std::string("load S\n").size());
  }
  ComponentRegistry registry;
  SceneLibrary library;
  std::unique_ptr<Engine> engine;
};

TEST_F(Input, ClicksAndTouchesBecomeTaps) {
  // Sizes holds the window's width and height, then the output's. hiDpi has two pixels per window
  // unit, so a release at (181, 321) gives (362, 642). In square the screen is scaled by 1000 /
  // 1280 = 0.78125 and is 562.5 wide, leaving bars of 218.75 on each side: x 100 falls in the left
  // one.
  const sdl::WindowInput::Sizes hiDpi{360, 640, 720, 1280}, square{1000, 1000, 1000, 1000};
  struct Row {
    const char* what;
    std::vector<SDL_Event> events;
    sdl::WindowInput::Sizes sizes;
    std::string taps;
  } rows[] = {
      {"a click taps where it is released, in pixels of a dense display",
       {mouse(SDL_MOUSEBUTTONDOWN, 180, 320), mouse(SDL_MOUSEBUTTONUP, 181, 321)},
       hiDpi,
       "tap 362 642\n"},
      {"a drag is no tap",
       {mouse(SDL_MOUSEBUTTONDOWN, 10, 10), mouse(SDL_MOUSEBUTTONUP, 100, 100)},
       hiDpi,
       ""},
      {"a release without a press is no tap", {mouse(SDL_MOUSEBUTTONUP, 100, 100)}, hiDpi, ""},
      {"the right button does nothing",
       {mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT),
        mouse(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_RIGHT)},
       hiDpi,
       ""},
      {"mouse events made from touches are left to the touch",
       {mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
        mouse(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
       hiDpi,
       ""},
      {"a touch taps",
       {finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), finger(SDL_FINGERUP, 7, 0.5f, 0.5f)},
       hiDpi,
       "tap 360 640\n"},
      {"two fingers are a gesture, no tap",
       {finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 2, 0.2f, 0.2f),
        finger(SDL_FINGERUP, 2, 0.2f, 0.2f), finger(SDL_FINGERUP, 1, 0.5f, 0.5f)},
       hiDpi,
       ""},
      {"a click on the letterbox is dropped, the screen's centre is the window's",
       {mouse(SDL_MOUSEBUTTONDOWN, 100, 500), mouse(SDL_MOUSEBUTTONUP, 100, 500),
        mouse(SDL_MOUSEBUTTONDOWN, 500, 500), mouse(SDL_MOUSEBUTTONUP, 500, 500)},
       square,
       "tap 360 640\n"},
      {"the back keys tap the back button's centre",
       {key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYDOWN, SDLK_BACKSPACE), key(SDL_KEYDOWN, SDLK_ESCAPE, 1)},
       hiDpi,
       "tap 60 810\ntap 60 810\n"},
  };
  for (const Row& r : rows) EXPECT_EQ(taps(r.events, r.sizes), r.taps) << r.what;

  // Hiding the parent is enough: the button itself stays active, yet the back key must find it
  // hidden through its ancestor.
  engine->find("Bar").setActive(false);
  EXPECT_EQ(taps({key(SDL_KEYDOWN, SDLK_ESCAPE)}, hiDpi), "") << "a hidden back button";
}

TEST_F(Input, KeysForTheWindowComeBackAsActions) {
  // These events are judged by the action returned, so the session needs no recorder.
  sdl::GameSession session(*engine, nullptr);
  sdl::WindowInput input(session);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  struct Row {
    SDL_Event event;
    Action action;
  } rows[] = {{quit, Action::Quit},
              {key(SDL_KEYDOWN, SDLK_m), Action::ToggleSound},
              {key(SDL_KEYDOWN, SDLK_m, 1), Action::None},
              {key(SDL_KEYDOWN, SDLK_F11), Action::ToggleFullscreen},
              {key(SDL_KEYDOWN, SDLK_x), Action::None}};
  // The repeated M must give None, or holding the key would switch the sound on and off again and
  // again.
  for (const Row& r : rows) EXPECT_EQ(input.handle(r.event, 0, {720, 1280, 720, 1280}), r.action);
}

TEST_F(Input, HotspotsShowWhileHIsHeldAndAfterATwoFingerLongPress) {
  sdl::GameSession session(*engine, nullptr);
  sdl::WindowInput input(session);
  const sdl::WindowInput::Sizes s{720, 1280, 720, 1280};
  EXPECT_FALSE(input.revealing(0));
  input.handle(key(SDL_KEYDOWN, SDLK_h), 0, s);
  EXPECT_TRUE(input.revealing(0.1));
  // Letting go of H hides the hotspots at once, without the linger that follows a long press.
  input.handle(key(SDL_KEYUP, SDLK_h), 0.2, s);
  EXPECT_FALSE(input.revealing(0.2));

  input.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), 1.0, s);
  // The press is timed from the second finger: at 1.3 just 0.2 s have passed since 1.1, too few to
  // count.
  input.handle(finger(SDL_FINGERDOWN, 2, 0.6f, 0.5f), 1.1, s);
  EXPECT_FALSE(input.revealing(1.3));
  EXPECT_TRUE(input.revealing(1.1 + sdl::WindowInput::kLongPress));
  // The linger is counted from 1.8, when the first of the two fingers lifts. The checks below
  // stand 0.1 s before and after its end.
  input.handle(finger(SDL_FINGERUP, 2, 0.6f, 0.5f), 1.8, s);
  input.handle(finger(SDL_FINGERUP, 1, 0.5f, 0.5f), 1.9, s);
  EXPECT_TRUE(input.revealing(1.8 + sdl::WindowInput::kRevealLinger - 0.1));
  EXPECT_FALSE(input.revealing(1.8 + sdl::WindowInput::kRevealLinger + 0.1));

  // A short two-finger touch shows nothing.
  input.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), 10, s);
  input.handle(finger(SDL_FINGERDOWN, 2, 0.6f, 0.5f), 10, s);
  // Finger 1 stays down, so the check also shows that one remaining finger does not carry the
  // press on.
  input.handle(finger(SDL_FINGERUP, 2, 0.6f, 0.5f), 10.2, s);
  EXPECT_FALSE(input.revealing(10.3));
}

}  // namespace
