/*
 * Rasterises a fixed set of characters at a few pixel sizes into one white texture whose alpha is
 * the glyph coverage, with solid rows below it for plain shapes. The constructor reads the font,
 * drops the characters it lacks and tries atlas layouts until one fits; when none does, a tiny
 * white texture and no levels remain. A character's index in the sorted codepoint list is also its
 * index in each level's glyphs, so that list must not change after a successful bake.
 */
#include "sdl/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace fe::sdl {
namespace {

// Rows of white under the glyphs; solid shapes sample their middle.
constexpr int kWhiteRows = 4;

std::vector<int> bakedCodepoints() {
  std::vector<int> cps;
  for (int c = 32; c <= 126; ++c) cps.push_back(c);
  for (int c = 160; c <= 255; ++c) cps.push_back(c);
  for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x2190, 0x2191, 0x2192,
                0x2193, 0x2460, 0x2461, 0x2462, 0x2463, 0x2464, 0x25A0, 0x25A1, 0x25B2, 0x25B6, 0x25BC,
                0x25C0, 0x25CB, 0x25CF, 0x2605, 0x2606, 0x2665, 0x266A, 0x266B, 0x2713, 0x2715})
    cps.push_back(c);
  // indexOf() searches by halving, so the list must stay ascending wherever characters are added
  // above.
  std::sort(cps.begin(), cps.end());
  return cps;
}

}  // namespace

Font::Font(SDL_Renderer* renderer, const std::string& path) : codepoints_(bakedCodepoints()) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bool ok = false;
  if (!ttf.empty()) {
    // A font cut down to the glyphs in use (the web page's) bakes only those,
    // into a smaller atlas; the others fall back to '?'.
    stbtt_fontinfo info;
    // A negative offset means the data is not a font stb_truetype knows; the pruning is then
    // skipped, and bake() makes the same test and returns false.
    const int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
    if (offset >= 0 && stbtt_InitFont(&info, ttf.data(), offset))
      std::erase_if(codepoints_, [&](int c) { return c != '?' && stbtt_FindGlyphIndex(&info, c) == 0; });
    // The full list has 95 + 96 + 32 = 223 characters and starts at 1024 rows; a font with fewer
    // than 128 of them tries 512 first.
    const int rows = codepoints_.size() < 128 ? 512 : 1024;
    // The first layout that fits wins. A failed bake() leaves the members alone, so the next can
    // be tried on the same object; the last one gives up the largest size for a narrower texture.
    ok = bake(renderer, ttf, 2048, rows, {18, 36, 72}) || bake(renderer, ttf, 2048, 1024, {18, 36, 72}) ||
         bake(renderer, ttf, 1024, 1024, {16, 32});
  }
  if (!ok) {
    SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "cannot use the font %s; text will not be drawn", path.c_str());
    levels_.clear();
    makeWhiteOnly(renderer);
  }
}

Font::~Font() {
  if (texture_) SDL_DestroyTexture(texture_);
}

// Packs every size into one coverage map, makes the texture from it, then fills the metrics and
// levels. Members are written only after the last step that can fail, so a false return leaves the
// font as it was.
bool Font::bake(SDL_Renderer* renderer, const std::vector<unsigned char>& ttf, int width, int height,
                const std::vector<float>& sizes) {
  stbtt_fontinfo info;
  const int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset)) return false;

  std::vector<unsigned char> coverage(static_cast<std::size_t>(width) * height, 0);
  stbtt_pack_context pack;
  // The padding of one texel between glyphs keeps linear filtering from picking up a neighbour's
  // edge.
  if (!stbtt_PackBegin(&pack, coverage.data(), width, height, width, 1, nullptr)) return false;
  const int n = static_cast<int>(codepoints_.size());
  std::vector<std::vector<stbtt_packedchar>> packed(sizes.size(),
                                                    std::vector<stbtt_packedchar>(codepoints_.size()));
  std::vector<stbtt_pack_range> ranges(sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    ranges[i] = {};
    ranges[i].font_size = sizes[i];
    ranges[i].array_of_unicode_codepoints = codepoints_.data();
    ranges[i].num_chars = n;
    ranges[i].chardata_for_range = packed[i].data();
  }
  const int fitted =
      stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
  // Ends the packing before the result is checked, so its working memory is freed on failure too.
  // One character that does not fit at one size fails the whole bake.
  stbtt_PackEnd(&pack);
  if (!fitted) return false;

  const int texHeight = height + kWhiteRows;
  std::vector<uint32_t> rgba(static_cast<std::size_t>(width) * texHeight);
  SDL_PixelFormat* fmt = SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32);
  if (!fmt) return false;
  // White with the coverage as alpha; the alpha channel's place computed once.
  const uint32_t white = SDL_MapRGBA(fmt, 255, 255, 255, 0);
  // RGBA32 fixes the byte order, so the shift depends on the machine: 24 on little-endian, where a
  // coverage of 128 gives 0x80ffffff, and 0 on big-endian.
  const uint32_t shift = fmt->Ashift;
  SDL_FreeFormat(fmt);
  for (std::size_t i = 0; i < coverage.size(); ++i) rgba[i] = white | (uint32_t{coverage[i]} << shift);
  for (std::size_t i = coverage.size(); i < rgba.size(); ++i) rgba[i] = white | (uint32_t{255} << shift);
  SDL_Texture* tex =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, texHeight);
  if (!tex) return false;
  SDL_UpdateTexture(tex, nullptr, rgba.data(), width * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);

  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  // At this scale ascent minus descent is 1: font units of 1500 and -500 become 0.75 and -0.25.
  // Callers multiply by the font size they draw at.
  const float unit = stbtt_ScaleForPixelHeight(&info, 1.0f);
  ascent_ = static_cast<float>(ascent) * unit;
  descent_ = static_cast<float>(descent) * unit;
  lineGap_ = static_cast<float>(gap) * unit;

  levels_.clear();
  // Atlas coordinates divide by the full texture height, white rows included, not by the height
  // the glyphs were packed into.
  const float w = static_cast<float>(width), h = static_cast<float>(texHeight);
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    Level level{sizes[i], {}};
    for (const stbtt_packedchar& p : packed[i]) {
      // Packed offsets are in pixels at the baked size; an advance of 18 at size 36 is stored as
      // 0.5.
      const float k = 1.0f / sizes[i];
      level.glyphs.push_back({p.xoff * k, p.yoff * k, p.xoff2 * k, p.yoff2 * k, p.x0 / w, p.y0 / h, p.x1 / w,
                              p.y1 / h, p.xadvance * k});
    }
    levels_.push_back(std::move(level));
  }
  // The constructor never prunes '?', so this index is valid after a bake.
  fallback_ = indexOf('?');
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = tex;
  // The middle of the white rows, two texels from their edges, so filtering blends only white.
  // With 512 packed rows, t is 514 / 516.
  white_ = {(kWhiteRows / 2.0f) / w, (static_cast<float>(height) + kWhiteRows / 2.0f) / h};
  return true;
}

void Font::makeWhiteOnly(SDL_Renderer* renderer) {
  const uint32_t white[kWhiteRows * kWhiteRows] = {
      0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu,
      0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu};
  texture_ =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kWhiteRows, kWhiteRows);
  if (texture_) {
    SDL_UpdateTexture(texture_, nullptr, white, kWhiteRows * 4);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  }
  white_ = {0.5f, 0.5f};
}

// Returns codepoints_.size() for a character that is not in the list; glyph() relies on that to
// fall back.
std::size_t Font::indexOf(uint32_t codepoint) const {
  auto it = std::lower_bound(codepoints_.begin(), codepoints_.end(), static_cast<int>(codepoint));
  if (it == codepoints_.end() || *it != static_cast<int>(codepoint)) return codepoints_.size();
  return static_cast<std::size_t>(it - codepoints_.begin());
}

const Font::Glyph* Font::glyph(uint32_t codepoint, float pixelSize) const {
  if (levels_.empty()) return nullptr;
  std::size_t i = indexOf(codepoint);
  if (i >= codepoints_.size()) i = fallback_;
  if (i >= codepoints_.size()) return nullptr;
  const Level* level = &levels_.back();
  for (const Level& l : levels_) {
    // A level may be enlarged by about a ninth before the next is taken. With 18, 36 and 72, text
    // at 38 needs 34.2 and uses 36, while 42 needs 37.8 and uses 72. Beyond the largest, the last
    // level is stretched.
    if (l.pixelSize >= pixelSize * 0.9f) {
      level = &l;
      break;
    }
  }
  return &level->glyphs[i];
}

}  // namespace fe::sdl
