// Play without a pointer: synthetic key and controller events move the focus
// ring over the buttons a tap can reach, in reading order or by direction, and
// tap the focused one at its centre; the ring follows the view and hides on
// the next click. Every tap leaves a ripple.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "headless/HeadlessGame.h"
#include "loader/SceneLoader.h"
#include "platform/MemoryStore.h"
#include "sdl/SceneQueries.h"
#include "sdl/Viewport.h"
#include "sdl/WindowInput.h"

namespace {

using namespace fe;
using Move = sdl::FocusRing::Move;
constexpr sdl::WindowInput::Sizes kSizes{720, 1280, 720, 1280};

// mod carries the held modifiers, such as Shift for a backward Tab.
SDL_Event key(SDL_Keycode sym, Uint16 mod = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event pad(Uint8 button) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = button;
  return e;
}

// SDL's axes run from -32768 to 32767, with positive x to the right and positive y downwards, so
// -30000 on the y axis is a push up.
SDL_Event stick(Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

// Built to equal a recorded tap line character for character, newline included, with the centre
// rounded to whole pixels.
std::string centreTap(const GameObject& o) {
  const Vec3 p = o.worldPosition();
  const Vec2 s = sdl::worldToScreen(p.x, p.y);
  return "tap " + std::to_string(std::lround(s.x)) + " " + std::to_string(std::lround(s.y)) + "\n";
}

// The window's input over one engine, with the taps it made recorded.
struct Pad {
  explicit Pad(Engine& engine) : recorder(out, "S"), session(engine, &recorder), input(session) {}
  // Time is passed in, not read from a clock, so tests of the ripples choose their own moments.
  void send(const SDL_Event& e, double now = 0) { input.handle(e, now, kSizes); }
  const GameObject* focused() { return input.focus().focused(session.engine()); }
  // The taps since the last call, as console lines.
  std::string taps() {
    std::string s = out.str().substr(seen);
    seen = out.str().size();
    // Lines before the first tap are dropped but everything after it is kept, so comparing the
    // result with one centreTap also proves that no second tap followed.
    const auto firstTap = s.find("tap ");
    return firstTap == std::string::npos ? "" : s.substr(firstTap);
  }
  // Members are built in this order and each takes the one before: the recorder writes to out, the
  // session feeds the recorder, the input drives the session. Reordering them would hand on
  // objects not yet built.
  std::ostringstream out;
  sdl::SessionRecorder recorder;
  sdl::GameSession session;
  sdl::WindowInput input;
  // Starts past the recording's header line, 7 characters.
  std::size_t seen = std::string("load S\n").size();
};

// A grid of buttons: A B C on the top row (B a little lower, still that row),
// D below A, E below C, a button under a cover (a button itself) lower left;
// and the bar's back and menu buttons.
struct FakeMoves : Component {
  static const ComponentType& type() {
    // One static object, so the registry and componentType hand out the same type. It bears the
    // name and the two handlers that the scene's bindings below refer to.
    static const ComponentType t{
        "MoveManager",
        [] { return std::unique_ptr<Component>(new FakeMoves); },
        {},
        {FE_HANDLER(FakeMoves, PushButtonBack), FE_HANDLER(FakeMoves, AAAAMenu_open)}};
    return t;
  }
  const ComponentType& componentType() const override { return type(); }
  // Empty, because the tests look at the taps and not at their effect.
  void PushButtonBack() {}
  void AAAAMenu_open() {}
};

class Focus : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before parseScene, which is given the registry and needs MoveManager in it.
    registry.add(FakeMoves::type());
    library.add(parseScene("S", {{"s.json", R"({"objects": [
      {"name": "MoveManager", "components": {"MoveManager": {}}},
      {"name": "A", "pos": [-200, 300], "size": [80, 80], "button": []},
      {"name": "B", "pos": [0, 280], "size": [80, 80], "button": []},
      {"name": "C", "pos": [200, 300], "size": [80, 80], "button": []},
      {"name": "D", "pos": [-200, 0], "size": [80, 80], "button": []},
      {"name": "E", "pos": [200, -100], "size": [80, 80], "button": []},
      {"name": "Hidden", "pos": [-300, -330], "size": [80, 80], "button": []},
      {"name": "Cover", "pos": [-300, -330], "size": [100, 100], "image": {"color": "#000000"}, "button": []},
      {"name": "Back", "pos": [-300, -560], "size": [80, 80], "button": ["MoveManager.PushButtonBack"]},
      {"name": "Menu", "pos": [300, -560], "size": [80, 80], "button": ["MoveManager.AAAAMenu_open"]}]})"}},
                           registry));
    engine = std::make_unique<Engine>(library, EngineServices{});
    engine->loadSceneNow("S");
  }
  std::string name(const GameObject* o) { return o ? o->name() : "none"; }
  // Destroyed in reverse order, so the engine goes before the library it was built over.
  ComponentRegistry registry;
  SceneLibrary library;
  std::unique_ptr<Engine> engine;
};

TEST_F(Focus, ReadingOrderIsRowsFromTheTopEachFromTheLeft) {
  std::vector<const GameObject*> order;
  // B sits at y 280, 20 below A and C, and still falls between them by x; D at 0 and E at -100
  // come after that row although D is left of B.
  sdl::FocusRing::readingOrder(*engine, order);
  std::string names;
  for (const GameObject* o : order) names += o->name() + " ";
  EXPECT_EQ(names, "A B C D E Cover Back Menu ");  // the covered button is left out, as `buttons` does
}

TEST_F(Focus, KeysMoveTheRingAndEnterTapsTheFocusedButton) {
  Pad p(*engine);
  EXPECT_EQ(p.focused(), nullptr) << "no ring before a key";
  // The first key of any kind only brings up the ring, on the first button in reading order.
  p.send(key(SDLK_RETURN));
  EXPECT_EQ(p.taps(), "") << "Enter without a ring only shows it";
  EXPECT_EQ(name(p.focused()), "A");
  struct Row {
    SDL_Event event;
    const char* to;
  } rows[] = {
      {key(SDLK_TAB), "B"},
      {key(SDLK_TAB), "C"},
      {key(SDLK_TAB, KMOD_LSHIFT), "B"},
      {key(SDLK_DOWN), "D"},
      {key(SDLK_RIGHT), "E"},
      {key(SDLK_UP), "C"},
      {key(SDLK_LEFT), "B"},
      {key(SDLK_LEFT), "A"},
      {key(SDLK_LEFT), "A"},                 // nothing further left
      {key(SDLK_TAB, KMOD_LSHIFT), "Menu"},  // wraps around
      {pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT), "Back"},
      {pad(SDL_CONTROLLER_BUTTON_DPAD_UP), "Cover"},
      {pad(SDL_CONTROLLER_BUTTON_DPAD_UP), "D"},
      {stick(SDL_CONTROLLER_AXIS_LEFTX, 30000), "E"},
      {stick(SDL_CONTROLLER_AXIS_LEFTX, 32000), "E"},
      {stick(SDL_CONTROLLER_AXIS_LEFTX, 0), "E"},
      {stick(SDL_CONTROLLER_AXIS_LEFTY, -30000), "C"},
  };
  // Each row starts where the last one ended, beginning at A, so the rows cannot be reordered. The
  // stick going from 30000 to 32000 and back to 0 is one push and makes one move, D to E; only the
  // next push, up, moves again.
  for (const Row& r : rows) {
    p.send(r.event);
    // The event is a union, so at most one of the two printed numbers means anything for a row.
    EXPECT_EQ(name(p.focused()), r.to)
        << "after key " << r.event.key.keysym.sym << " / pad " << int(r.event.cbutton.button);
  }
  // None of the 17 moves above may tap.
  EXPECT_EQ(p.taps(), "");
  p.send(key(SDLK_SPACE));
  EXPECT_EQ(p.taps(), centreTap(*engine->find("C").get()));
  p.send(pad(SDL_CONTROLLER_BUTTON_A));
  EXPECT_EQ(p.taps(), centreTap(*engine->find("C").get()));
  // The ring is still on C: this button taps Back wherever the focus is.
  p.send(pad(SDL_CONTROLLER_BUTTON_B));
  EXPECT_EQ(p.taps(), centreTap(*engine->find("Back").get())) << "B is back";
  p.send(pad(SDL_CONTROLLER_BUTTON_START));
  EXPECT_EQ(p.taps(), centreTap(*engine->find("Menu").get())) << "Start opens the menu";
}

TEST_F(Focus, TheRingFollowsTheViewAndHidesOnAClick) {
  Pad p(*engine);
  p.send(key(SDLK_TAB));
  p.send(key(SDLK_TAB));
  EXPECT_EQ(name(p.focused()), "B");
  // Hiding a button does not move the ring by itself; the test calls follow where a running window
  // would keep the ring up to date.
  engine->find("B").setActive(false);
  p.input.follow();
  EXPECT_EQ(name(p.focused()), "A") << "its button gone, the ring goes to the view's first";
  // With Cover gone too, the button beneath it can be reached and comes before the bar's two,
  // which lie lower.
  for (const char* n : {"A", "C", "D", "E", "Cover"}) engine->find(n).setActive(false);
  p.input.follow();
  EXPECT_EQ(name(p.focused()), "Hidden") << "uncovered, it is the view's first";
  engine->find("Hidden").setActive(false);
  p.input.follow();
  EXPECT_EQ(name(p.focused()), "Back") << "only the bar is left";

  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  p.send(click);
  EXPECT_EQ(p.focused(), nullptr);
  EXPECT_FALSE(p.input.focus().shown());
}

TEST_F(Focus, EveryTapLeavesABriefRipple) {
  Pad p(*engine);
  p.send(key(SDLK_TAB));
  p.send(key(SDLK_RETURN), 1.0);
  const sdl::Overlay now = p.input.overlay(1.0);
  ASSERT_EQ(now.ripples.size(), 1u);
  // Asked at the very time of the tap, so the ripple has not advanced yet.
  EXPECT_EQ(now.ripples[0].progress, 0.0f);
  EXPECT_EQ(name(now.focus), "A");
  // Half-way through, progress is well above 0; at exactly kDuration the ripple is already gone.
  EXPECT_GT(p.input.overlay(1.0 + sdl::TapRipples::kDuration / 2).ripples.at(0).progress, 0.4f);
  EXPECT_TRUE(p.input.overlay(1.0 + sdl::TapRipples::kDuration).ripples.empty());
  EXPECT_EQ(p.taps(), centreTap(*engine->find("A").get())) << "the ripple is no tap of its own";

  // Escape taps the back button, so with that button inactive there is nothing to tap.
  engine->find("Back").setActive(false);
  p.send(key(SDLK_ESCAPE), 2.0);
  EXPECT_TRUE(p.input.overlay(2.0).ripples.empty()) << "no tap, no ripple";
}

// Over the real scenes' first views: Tab reaches every button the console's
// `buttons` lists, each once in a round, and Enter taps each at its centre;
// the D-pad reaches every one of them too.
TEST(FocusOnTheRealScenes, EveryReachableButtonCanBeFocusedAndTapped) {
  // Read once and handed to every game below, since the last loop starts a new game for each
  // button.
  const auto scenes = HeadlessGame::readScenes(FE_TEST_DATA_DIR);
  for (const char* scene : {"TitleScene", "GameScene"}) {
    SCOPED_TRACE(scene);
    HeadlessGame game(std::make_unique<MemoryStore>(), scenes);
    Engine& e = game.engine();
    ASSERT_TRUE(e.loadSceneNow(scene));
    for (int i = 0; i < 300; ++i) e.runFrame();  // past the opening fades
    std::vector<const GameObject*> reachable;
    sdl::reachableButtons(e, reachable);
    ASSERT_FALSE(reachable.empty());
    // Buttons are compared by address, which works only within this one game; the fresh games
    // further down compare names instead.
    const std::set<const GameObject*> all(reachable.begin(), reachable.end());

    Pad p(e);
    // The first Tab shows the ring on the first button. The loop then notes the focus before each
    // further Tab, so n rounds note n buttons, and one visited twice would leave another missing
    // from the set.
    p.send(key(SDLK_TAB));
    std::set<const GameObject*> seen;
    for (std::size_t i = 0; i < reachable.size(); ++i) {
      seen.insert(p.focused());
      p.send(key(SDLK_TAB));
    }
    EXPECT_EQ(seen, all) << "a round of Tab";

    // A search outwards from the current button: byPad holds all those reached so far, frontier
    // those reached in the last round, whose four directions are still to be tried. A button
    // enters the frontier once, so the search ends.
    std::set<const GameObject*> byPad{p.focused()}, frontier{p.focused()};
    while (!frontier.empty()) {
      std::set<const GameObject*> next;
      for (const GameObject* from : frontier)
        for (Uint8 b : {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                        SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN}) {
          while (p.focused() != from) p.send(key(SDLK_TAB));
          // The press before may have moved the ring, so Tab first brings it back to the button
          // being tried. That waits for ever unless Tab reaches every button, which the round
          // above checks.
          p.send(pad(b));
          if (byPad.insert(p.focused()).second) next.insert(p.focused());
        }
      frontier = next;
    }
    EXPECT_EQ(byPad, all) << "the D-pad";

    for (const GameObject* button : reachable) {
      // A tap may change the view, so each button is tapped in a game of its own, brought to the
      // same first view.
      HeadlessGame fresh(std::make_unique<MemoryStore>(), scenes);
      Engine& f = fresh.engine();
      ASSERT_TRUE(f.loadSceneNow(scene));
      for (int i = 0; i < 300; ++i) f.runFrame();
      Pad q(f);
      q.send(key(SDLK_TAB));
      // The bound ends the search after little more than one round when the name never comes up;
      // the assertion below then reports it.
      for (std::size_t i = 0; i <= reachable.size() && q.focused()->name() != button->name(); ++i)
        q.send(key(SDLK_TAB));
      ASSERT_EQ(q.focused()->name(), button->name());
      // The expected line and the target are taken before Enter, because the tap may move or hide
      // the button.
      const std::string expected = centreTap(*q.focused());
      const GameObject* target = q.focused();
      const Vec3 c = target->worldPosition();
      const Vec2 s = sdl::worldToScreen(c.x, c.y);
      // The rounded centre must hit the button itself and not something drawn over it; otherwise
      // the recorded tap could match while another object received it.
      EXPECT_EQ(f.hitTest(std::round(s.x), std::round(s.y)), target) << button->name();
      q.send(key(SDLK_RETURN));
      EXPECT_EQ(q.taps(), expected) << button->name();
    }
  }
}

}  // namespace
