// Text glyphs baked once into a texture atlas (stb_truetype), at a few pixel
// sizes so small and large text both stay sharp. The atlas also holds a white
// block, so solid shapes and text can share one texture and one draw call.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace fe::sdl {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class Font {
 public:
  // A glyph at a font size of 1 pixel: the quad relative to the pen on the
  // baseline (y down), its atlas coordinates (0..1) and the pen advance.
  struct Glyph {
    float x0, y0, x1, y1;
    float s0, t0, s1, t1;
    float advance;
  };

  // Reads the font and makes the atlas texture for the renderer. When the font
  // cannot be read, hasGlyphs() is false (text draws nothing, with one warning
  // on the SDL log) and the texture holds only the white block.
  Font(SDL_Renderer* renderer, const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  SDL_Texture* texture() const { return texture_; }
  SDL_FPoint whiteTexel() const { return white_; }
  bool hasGlyphs() const { return !levels_.empty(); }

  // The glyph baked nearest above the pixel size it will be drawn at; '?' for
  // a character the atlas lacks; nullptr without glyphs.
  const Glyph* glyph(uint32_t codepoint, float pixelSize) const;
  // Vertical metrics at a font size of 1 pixel: ascent above the baseline
  // (positive), descent below it (negative), gap between lines.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineGap() const { return lineGap_; }

 private:
  struct Level {
    float pixelSize;
    std::vector<Glyph> glyphs;  // parallel to codepoints_
  };
  bool bake(SDL_Renderer* renderer, const std::vector<unsigned char>& ttf, int width, int height,
            const std::vector<float>& sizes);
  void makeWhiteOnly(SDL_Renderer* renderer);
  std::size_t indexOf(uint32_t codepoint) const;

  SDL_Texture* texture_ = nullptr;
  SDL_FPoint white_{0, 0};
  std::vector<int> codepoints_;  // sorted
  std::vector<Level> levels_;    // ascending pixel size
  std::size_t fallback_ = 0;
  float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0;
};

}  // namespace fe::sdl
