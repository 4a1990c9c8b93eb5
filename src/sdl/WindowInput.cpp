#include "sdl/WindowInput.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "sdl/SceneQueries.h"
#include "sdl/Viewport.h"

namespace fe::sdl {
namespace {

bool near(Vec2 a, Vec2 b) {
  return std::fabs(a.x - b.x) <= WindowInput::kTapSlop && std::fabs(a.y - b.y) <= WindowInput::kTapSlop;
}

}  // namespace

Vec2 WindowInput::fromWindow(float x, float y, const Sizes& s) const {
  const float px = x * static_cast<float>(s.outputW) / static_cast<float>(std::max(s.windowW, 1));
  const float py = y * static_cast<float>(s.outputH) / static_cast<float>(std::max(s.windowH, 1));
  return fitReferenceScreen(s.outputW, s.outputH).pixelToScreen(px, py);
}

Vec2 WindowInput::fromTouch(float x, float y, const Sizes& s) const {
  return fitReferenceScreen(s.outputW, s.outputH)
      .pixelToScreen(x * static_cast<float>(s.outputW), y * static_cast<float>(s.outputH));
}

WindowInput::Action WindowInput::handle(const SDL_Event& ev, double now, const Sizes& sizes) {
  switch (ev.type) {
    case SDL_QUIT:
      return Action::Quit;
    case SDL_KEYDOWN:
      if (ev.key.repeat) return Action::None;
      switch (ev.key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
          if (std::optional<Vec2> p = backButtonTapPoint(session_.engine())) session_.tap(*p);
          return Action::None;
        case SDLK_m:
          return Action::ToggleMute;
        case SDLK_F11:
          return Action::ToggleFullscreen;
        case SDLK_h:
          revealKey_ = true;
          return Action::None;
        default:
          return Action::None;
      }
    case SDL_KEYUP:
      if (ev.key.keysym.sym == SDLK_h) revealKey_ = false;
      return Action::None;
    case SDL_MOUSEBUTTONDOWN:
      // Touches also arrive as mouse events; they are handled as fingers.
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return Action::None;
      mouseDown_ = true;
      mouseAt_ = fromWindow(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y), sizes);
      return Action::None;
    case SDL_MOUSEBUTTONUP: {
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return Action::None;
      const Vec2 at = fromWindow(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y), sizes);
      if (mouseDown_ && near(at, mouseAt_)) session_.tap(at);
      mouseDown_ = false;
      return Action::None;
    }
    case SDL_FINGERDOWN:
      if (++fingers_ == 1) {
        gesture_ = false;
        soloFinger_ = ev.tfinger.fingerId;
        fingerAt_ = fromTouch(ev.tfinger.x, ev.tfinger.y, sizes);
      } else {
        gesture_ = true;
        if (twoFingersSince_ < 0) twoFingersSince_ = now;
      }
      return Action::None;
    case SDL_FINGERUP: {
      fingers_ = std::max(0, fingers_ - 1);
      const Vec2 at = fromTouch(ev.tfinger.x, ev.tfinger.y, sizes);
      if (!gesture_ && ev.tfinger.fingerId == soloFinger_ && near(at, fingerAt_)) session_.tap(at);
      if (fingers_ < 2) {
        if (twoFingersSince_ >= 0 && now - twoFingersSince_ >= kLongPress) revealUntil_ = now + kRevealLinger;
        twoFingersSince_ = -1;
      }
      return Action::None;
    }
    default:
      return Action::None;
  }
}

bool WindowInput::revealing(double now) {
  if (twoFingersSince_ >= 0 && now - twoFingersSince_ >= kLongPress) revealUntil_ = now + kRevealLinger;
  return revealKey_ || now < revealUntil_;
}

}  // namespace fe::sdl
