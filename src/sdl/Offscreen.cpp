/*
 * Draws engine frames into a memory surface, reads them back as RGBA bytes and saves such bytes as
 * a PNG. Surface, renderer and scene each depend on the one before, so they are released in
 * reverse order.
 */
#include "sdl/Offscreen.h"

#include <stb/stb_image_write.h>

#include <stdexcept>

namespace fe::sdl {

OffscreenRenderer::OffscreenRenderer(int width, int height, const std::string& fontPath)
    : width_(width), height_(height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface_) throw std::runtime_error(std::string("cannot make a drawing surface: ") + SDL_GetError());
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    // The destructor does not run when a constructor throws, so the surface is freed here.
    SDL_FreeSurface(surface_);
    throw std::runtime_error(std::string("cannot make a software renderer: ") + SDL_GetError());
  }
  scene_ = std::make_unique<SceneRenderer>(renderer_, fontPath);
  pixels_.resize(static_cast<std::size_t>(width) * height * 4);
}

OffscreenRenderer::~OffscreenRenderer() {
  scene_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

// The returned buffer belongs to this object and is overwritten by the next call; copy it to keep
// a frame.
const std::vector<uint8_t>& OffscreenRenderer::render(const Engine& engine, bool revealHotspots) {
  scene_->draw(engine, revealHotspots);
  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels_.data(), width_ * 4);
  for (std::size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;  // the screen is opaque
  return pixels_;
}

std::string writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  // A short buffer is refused because the PNG writer would read past its end.
  if (rgba.size() < static_cast<std::size_t>(width) * height * 4) return "no picture to write to " + path;
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) return "cannot write " + path;
  return "";
}

}  // namespace fe::sdl
