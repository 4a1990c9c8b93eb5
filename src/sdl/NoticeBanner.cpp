/*
 * Lays out a panel with wrapped text when a notice arrives and draws it over the scene until its
 * time is up. notice() has no clock, so it only marks the display as not started, and the first
 * draw() stamps the time. A newer notice replaces the current one and starts the time again.
 */
#include "sdl/NoticeBanner.h"

#include <algorithm>

namespace fe::sdl {
namespace {

// The banner spans the reference screen near its top, below an advert.
constexpr float kLeft = 20, kTop = 150, kWidth = 680;
constexpr float kFontSize = 24, kLineHeight = 32, kPadding = 14;
constexpr std::size_t kCharsPerLine = 52;
constexpr std::size_t kMostLines = 5;

// Breaks text at spaces into lines of about kCharsPerLine characters.
std::string wrapped(const std::string& text, std::size_t& lines) {
  std::string out, line;
  lines = 0;
  std::size_t i = 0;
  while (i < text.size() && lines < kMostLines) {
    std::size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(i, end - i);
    // The 1 is the joining space: a line of 45 takes a word of 6 (52) but not one of 7. A longer
    // word than the limit stays whole on its own line.
    if (!line.empty() && line.size() + 1 + word.size() > kCharsPerLine) {
      out += (lines ? "\n" : "") + line;
      ++lines;
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    i = end + 1;
  }
  // Adds the unfinished last line; text beyond kMostLines is dropped.
  if (!line.empty() && lines < kMostLines) {
    out += (lines ? "\n" : "") + line;
    ++lines;
  }
  return out;
}

}  // namespace

void NoticeBanner::notice(std::string_view text) {
  text_ = std::string(text);
  shownAt_ = -1;
  std::size_t lines = 0;
  const std::string body = wrapped(text_, lines);
  // Two lines give 2 * 32 + 2 * 14 = 92 units.
  const float height = static_cast<float>(lines) * kLineHeight + 2 * kPadding;
  sprite_ = Sprite{};
  sprite_.name = "notice";
  sprite_.w = kWidth;
  sprite_.h = height;
  Shape back;
  back.kind = Shape::Kind::RoundRect;
  back.color = {0.1f, 0.05f, 0.05f, 0.88f};
  back.w = kWidth, back.h = height, back.radius = 12;
  Shape words;
  words.kind = Shape::Kind::Text;
  words.color = {1, 0.93f, 0.8f, 1};
  words.x = kPadding, words.y = kPadding, words.w = kWidth - 2 * kPadding, words.h = height - 2 * kPadding;
  words.text = body;
  words.fontSize = kFontSize;
  words.align = Shape::Align::Left;
  sprite_.shapes = {back, words};
}

void NoticeBanner::draw(SceneRenderer& renderer, double now) {
  if (!showing(now)) return;
  if (shownAt_ < 0) shownAt_ = now;
  renderer.drawOverlay(sprite_, kLeft, kTop);
}

}  // namespace fe::sdl
