// The banner over the game that shows the player a notice (a save that cannot
// be written, a save moved aside, storage full or refused) for a few seconds.
#pragma once

#include <string>
#include <string_view>

#include "platform/Notices.h"
#include "platform/Types.h"
#include "sdl/SceneRenderer.h"

namespace fe::sdl {

class NoticeBanner : public NoticeSink {
 public:
  static constexpr double kShownSeconds = 8;

  void notice(std::string_view text) override;
  // Draws the latest notice over what the renderer drew, until it has been
  // shown for kShownSeconds of the window's real time (now).
  void draw(SceneRenderer& renderer, double now);
  // Whether a notice is on screen (or waits for its first frame).
  bool showing(double now) const {
    return !text_.empty() && (shownAt_ < 0 || now - shownAt_ < kShownSeconds);
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  double shownAt_ = -1;  // the first frame that showed it; -1: not yet
  Sprite sprite_;
};

}  // namespace fe::sdl
