/*
 * Translates SDL events into taps on the session, focus moves, or an Action returned to the
 * caller. Mouse and finger positions are converted to reference units on press and again on
 * release, and become a tap only if the two are close. Keys and controller buttons get their tap
 * point from the focus ring or a scene query. Handling events also updates the two-finger timer
 * and the H key state, which overlay() reads through revealing(), so both must be given the same
 * clock.
 */
#include "sdl/WindowInput.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "sdl/SceneQueries.h"
#include "sdl/Viewport.h"

namespace fe::sdl {
namespace {

bool near(Vec2 a, Vec2 b) {
  // Each axis is tested alone: a shift of (20, 20) still counts as a tap, one of (25, 0) does not.
  return std::fabs(a.x - b.x) <= WindowInput::kTapSlop && std::fabs(a.y - b.y) <= WindowInput::kTapSlop;
}

}  // namespace

Vec2 WindowInput::fromWindow(float x, float y, const Sizes& s) const {
  // Mouse positions come in window points. In an 800-point window with 1600 output pixels, x = 100
  // is pixel 200. The max() avoids dividing by a zero window size.
  const float px = x * static_cast<float>(s.outputW) / static_cast<float>(std::max(s.windowW, 1));
  const float py = y * static_cast<float>(s.outputH) / static_cast<float>(std::max(s.windowH, 1));
  return fitReferenceScreen(s.outputW, s.outputH).pixelToScreen(px, py);
}

Vec2 WindowInput::fromTouch(float x, float y, const Sizes& s) const {
  // SDL gives finger positions as fractions of the window from 0 to 1, so the window size is not
  // needed.
  return fitReferenceScreen(s.outputW, s.outputH)
      .pixelToScreen(x * static_cast<float>(s.outputW), y * static_cast<float>(s.outputH));
}

WindowInput::~WindowInput() {
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
}

void WindowInput::tap(std::optional<Vec2> at, double now) {
  // No point means no button to tap. The ripple appears only when the session's tap() returns
  // true.
  if (at && session_.tap(*at)) ripples_.add(*at, now);
}

WindowInput::Action WindowInput::key(const SDL_KeyboardEvent& key, double now) {
  using Move = FocusRing::Move;
  Engine& engine = session_.engine();
  // Moving the focus may repeat while the key is held; the rest may not.
  static constexpr std::pair<SDL_Keycode, Move> kArrows[] = {
      {SDLK_LEFT, Move::Left}, {SDLK_RIGHT, Move::Right}, {SDLK_UP, Move::Up}, {SDLK_DOWN, Move::Down}};
  if (key.keysym.sym == SDLK_TAB) {
    move(key.keysym.mod & KMOD_SHIFT ? Move::Previous : Move::Next);
    return Action::None;
  }
  for (const auto& [code, direction] : kArrows)
    if (key.keysym.sym == code) {
      move(direction);
      return Action::None;
    }
  // Placed after Tab and the arrows so that those repeat, and before the rest so that a held Enter
  // taps once and a held M toggles once.
  if (key.repeat) return Action::None;
  switch (key.keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
      // With no ring showing, the first press only brings it up, so nothing unseen is tapped.
      if (focus_.shown())
        tap(focus_.tapPoint(engine), now);
      else
        focus_.move(engine, Move::Next);
      return Action::None;
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
      tap(backButtonTapPoint(engine), now);
      return Action::None;
    case SDLK_m:
      return Action::ToggleSound;
    case SDLK_F11:
      return Action::ToggleFullscreen;
    case SDLK_h:
      revealKey_ = true;
      return Action::None;
    default:
      return Action::None;
  }
}

void WindowInput::controllerButton(Uint8 button, double now) {
  using Move = FocusRing::Move;
  Engine& engine = session_.engine();
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return move(Move::Left);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return move(Move::Right);
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return move(Move::Up);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return move(Move::Down);
    case SDL_CONTROLLER_BUTTON_A:
      if (focus_.shown())
        tap(focus_.tapPoint(engine), now);
      else
        move(Move::Next);
      return;
    case SDL_CONTROLLER_BUTTON_B:
      return tap(backButtonTapPoint(engine), now);
    case SDL_CONTROLLER_BUTTON_START:
      return tap(menuButtonTapPoint(engine), now);
    default:
      return;
  }
}

void WindowInput::stick(Uint8 axis, Sint16 value) {
  if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
  Sint16& at = stickAt_[axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1];
  // stickAt_ holds the last value that caused a move, or 0 once the stick has rested. Values
  // 21000, 15000, 5000, 25000 move the focus at 21000 and 25000: 15000 is not yet rest, and 5000
  // rearms the axis. A swing straight to the opposite side does nothing until the stick has passed
  // through rest.
  const bool wasPushed = at <= -kStickPush || at >= kStickPush;
  if (wasPushed && value > -kStickRest && value < kStickRest) at = 0;
  if (wasPushed || (value > -kStickPush && value < kStickPush)) return;
  at = value;
  using Move = FocusRing::Move;
  if (axis == SDL_CONTROLLER_AXIS_LEFTX)
    move(value < 0 ? Move::Left : Move::Right);
  else
    move(value < 0 ? Move::Up : Move::Down);
}

WindowInput::Action WindowInput::handle(const SDL_Event& ev, double now, const Sizes& sizes) {
  switch (ev.type) {
    case SDL_QUIT:
      return Action::Quit;
    case SDL_KEYDOWN:
      return key(ev.key, now);
    case SDL_KEYUP:
      if (ev.key.keysym.sym == SDLK_h) revealKey_ = false;
      return Action::None;
    case SDL_CONTROLLERDEVICEADDED:
      // Here cdevice.which is a device index; in the removal event it is an instance id, which is
      // why that case compares joystick ids.
      if (SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which)) controllers_.push_back(c);
      return Action::None;
    case SDL_CONTROLLERDEVICEREMOVED:
      std::erase_if(controllers_, [&](SDL_GameController* c) {
        const bool gone = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == ev.cdevice.which;
        if (gone) SDL_GameControllerClose(c);
        return gone;
      });
      return Action::None;
    case SDL_CONTROLLERBUTTONDOWN:
      controllerButton(ev.cbutton.button, now);
      return Action::None;
    case SDL_CONTROLLERAXISMOTION:
      stick(ev.caxis.axis, ev.caxis.value);
      return Action::None;
    case SDL_MOUSEBUTTONDOWN:
      // Touches also arrive as mouse events; they are handled as fingers.
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return Action::None;
      focus_.hide();
      mouseDown_ = true;
      mouseAt_ = fromWindow(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y), sizes);
      return Action::None;
    case SDL_MOUSEBUTTONUP: {
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return Action::None;
      const Vec2 at = fromWindow(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y), sizes);
      // A release counts only after a press seen here, and mouseDown_ is cleared even when the
      // pointer was dragged.
      if (mouseDown_ && near(at, mouseAt_)) tap(at, now);
      mouseDown_ = false;
      return Action::None;
    }
    case SDL_FINGERDOWN:
      focus_.hide();
      // gesture_ is cleared only when a finger lands with no other down. After a second finger has
      // touched, lifting either one is not a tap, even if the first never moved.
      if (++fingers_ == 1) {
        gesture_ = false;
        soloFinger_ = ev.tfinger.fingerId;
        fingerAt_ = fromTouch(ev.tfinger.x, ev.tfinger.y, sizes);
      } else {
        gesture_ = true;
        // A third finger leaves the start time as it was.
        if (twoFingersSince_ < 0) twoFingersSince_ = now;
      }
      return Action::None;
    case SDL_FINGERUP: {
      // The clamp keeps a stray release from making the count negative, which would stop the next
      // finger from being seen as the first.
      fingers_ = std::max(0, fingers_ - 1);
      const Vec2 at = fromTouch(ev.tfinger.x, ev.tfinger.y, sizes);
      if (!gesture_ && ev.tfinger.fingerId == soloFinger_ && near(at, fingerAt_)) tap(at, now);
      if (fingers_ < 2) {
        // Covers a long press that ends before revealing() has noticed it. Fingers down at 10.0
        // and one lifted at 10.6 show the hotspots until 12.6.
        if (twoFingersSince_ >= 0 && now - twoFingersSince_ >= kLongPress) revealUntil_ = now + kRevealLinger;
        twoFingersSince_ = -1;
      }
      return Action::None;
    }
    default:
      return Action::None;
  }
}

Overlay WindowInput::overlay(double now) {
  Overlay o;
  o.hotspots = revealing(now);
  o.focus = focus_.focused(session_.engine());
  o.ripples = ripples_.at(now);
  return o;
}

bool WindowInput::revealing(double now) {
  // While the fingers stay down each call pushes the end further out, so the linger time runs from
  // about the moment they lift.
  if (twoFingersSince_ >= 0 && now - twoFingersSince_ >= kLongPress) revealUntil_ = now + kRevealLinger;
  return revealKey_ || now < revealUntil_;
}

}  // namespace fe::sdl
