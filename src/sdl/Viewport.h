// Where the reference screen lands in an output of some pixel size: scaled to
// fit, centred, the rest letterboxed.
#pragma once

#include "platform/Engine.h"
#include "platform/Types.h"

namespace fe::sdl {

struct Viewport {
  float x = 0, y = 0;  // top-left pixel of the reference screen
  float scale = 1;     // pixels per reference unit

  // Output pixel of a world point (origin at the screen centre, y up).
  Vec2 worldToPixel(float wx, float wy) const {
    return {x + (wx + kScreenWidth / 2) * scale, y + (kScreenHeight / 2 - wy) * scale};
  }
  // Reference-screen coordinates (origin top-left, y down) of an output pixel.
  Vec2 pixelToScreen(float px, float py) const { return {(px - x) / scale, (py - y) / scale}; }
};

inline Viewport fitReferenceScreen(int outputWidth, int outputHeight) {
  const float w = outputWidth > 0 ? static_cast<float>(outputWidth) : 1;
  const float h = outputHeight > 0 ? static_cast<float>(outputHeight) : 1;
  const float scale = w / kScreenWidth < h / kScreenHeight ? w / kScreenWidth : h / kScreenHeight;
  return {(w - kScreenWidth * scale) / 2, (h - kScreenHeight * scale) / 2, scale};
}

inline bool onReferenceScreen(Vec2 screen) {
  return screen.x >= 0 && screen.x <= kScreenWidth && screen.y >= 0 && screen.y <= kScreenHeight;
}

// Screen coordinates (taps) of a world point.
inline Vec2 worldToScreen(float wx, float wy) { return {wx + kScreenWidth / 2, kScreenHeight / 2 - wy}; }

}  // namespace fe::sdl
