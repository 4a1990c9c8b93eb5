// The alpha of a cover whose fade lasts fadetime seconds.
#pragma once

namespace game {

// time / fadetime held within 0..1, so a cover stays fully clear or fully
// opaque once its fade is over; a fadetime of 0 or less fades at once.
inline float coverAlpha(float time, float fadetime) {
  if (fadetime <= 0) return time > 0 ? 1.0f : 0.0f;
  const float a = time / fadetime;
  return a < 0 ? 0.0f : (a > 1 ? 1.0f : a);
}

}  // namespace game
