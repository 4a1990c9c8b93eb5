// Drawing without a display: a software renderer on a memory surface, and the
// PNG writer behind the console's screenshot command.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "sdl/SceneRenderer.h"

namespace fe::sdl {

class OffscreenRenderer {
 public:
  // Throws std::runtime_error when SDL cannot make the surface or renderer.
  OffscreenRenderer(int width = static_cast<int>(kScreenWidth), int height = static_cast<int>(kScreenHeight),
                    const std::string& fontPath = kDefaultFontPath);
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  // Draws the engine's current frame; returns its pixels, RGBA row by row.
  const std::vector<uint8_t>& render(const Engine& engine, bool revealHotspots = false);
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }

 private:
  int width_, height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneRenderer> scene_;
  std::vector<uint8_t> pixels_;
};

// Writes RGBA pixels as a PNG; returns "" or a message naming the file.
std::string writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace fe::sdl
