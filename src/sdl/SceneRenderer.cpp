/*
 * Turns the scene into a draw list and the draw list into batched triangles for SDL. prepare()
 * must run before each draw(): it sets the viewport, screen box and items that draw() walks, and
 * compares the new list with the one last drawn. The shape, text and overlay methods only append
 * to a shared batch of vertices, indices and shape starts. A change of clip, a large batch or the
 * end of drawing calls flush(), which has clipGeometry() cut the batch and then submits it. Solid
 * fills sample the font texture's white texel, so shapes and text share one draw call.
 */
#include "sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "sdl/SceneQueries.h"

namespace fe::sdl {
namespace {

constexpr float kPi = 3.14159265358979f;
// Vertices gathered before a draw call is forced (keeps one batch bounded).
constexpr std::size_t kBatchVertices = 60000;
// Twice the area in pixels of the largest triangle handed to SDL (a 128-pixel
// square's worth): SDL's software renderer is exact well beyond it.
constexpr float kLargestTriangle2 = 2 * 128 * 128;
// Side in pixels of the grid cells triangles are cut to (pieces stay within that bound).
constexpr float kCell = 128;

// Clamping comes first so the rounded value fits a byte: 0.5 gives 127.5 and rounds to 128, and
// 1.7 gives 255.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Adding 127 before the division rounds to the nearest value. A tint of 255 leaves a channel as it
// is, since (255 * t + 127) / 255 is t, and a factor of 0 gives exactly 0, which the alpha tests
// rely on.
SDL_Color multiply(const Color& c, SDL_Color tint) {
  return {static_cast<Uint8>((channel(c.r) * tint.r + 127) / 255),
          static_cast<Uint8>((channel(c.g) * tint.g + 127) / 255),
          static_cast<Uint8>((channel(c.b) * tint.b + 127) / 255),
          static_cast<Uint8>((channel(c.a) * tint.a + 127) / 255)};
}

// Twice the signed area of the triangle o, a, b. With y pointing down it is positive for a
// clockwise turn, negative for the other way and zero when the points are in line.
float cross(SDL_FPoint o, SDL_FPoint a, SDL_FPoint b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Next code point of UTF-8 text; malformed bytes read as U+FFFD.
uint32_t nextCodepoint(const std::string& s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  // Read without a bounds check, so the caller must pass i below the size. The increment here also
  // means every call moves forward, even on malformed text.
  const unsigned char b0 = byte(i++);
  if (b0 < 0x80) return b0;
  // The lead byte tells how many bytes follow; 0x80 to 0xBF can only continue a sequence, so one
  // found here is malformed.
  int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further
  // bytes. For C3 A9 that is 3, then (3 << 6) | 0x29 = 0xE9.
  uint32_t cp = b0 & (0x3F >> extra);
  for (; extra > 0; --extra) {
    // The offending byte is not consumed, so the next call starts on it. A line break after a
    // cut-off sequence therefore still counts as a line break.
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

}  // namespace

// The renderer is borrowed, not owned. The buffers are members so that their storage is reused
// from frame to frame.
SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const std::string& fontPath)
    : renderer_(renderer), font_(renderer, fontPath) {
  vertices_.reserve(4096);
  indices_.reserve(8192);
  points_.reserve(256);
  ring_.reserve(256);
}

// The comparison is always with the list last drawn, so calling this several times without a
// draw() does not lose a change. Order counts too: two objects that swap places in the list make
// it differ.
bool SceneRenderer::prepare(const Engine& engine, const Overlay& overlay) {
  SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
  viewport_ = fitReferenceScreen(outputW_, outputH_);
  // World coordinates have their origin in the middle of the screen and y pointing up, so the top
  // left corner is minus half the width and plus half the height.
  const Vec2 tl = viewport_.worldToPixel(-kScreenWidth / 2, kScreenHeight / 2);
  const Vec2 br = viewport_.worldToPixel(kScreenWidth / 2, -kScreenHeight / 2);
  screen_ = {tl.x, tl.y, br.x, br.y};

  items_.clear();
  for (const auto& owned : engine.objects()) {
    const GameObject* o = owned.get();  // read only: a writable image would count as written
    if (!o->image() || !o->activeInHierarchy()) continue;
    Box clip;
    if (!clipFor(*o, clip)) continue;
    const Box box = objectBox(*o);
    // Objects wholly outside their clip, or fully transparent, never enter the list, so changes to
    // them cause no redraw. The item keeps the uncut box, because the sprite must be stretched
    // over the whole box and not over its visible part.
    const Box visible{std::max(box.left, clip.left), std::max(box.top, clip.top),
                      std::min(box.right, clip.right), std::min(box.bottom, clip.bottom)};
    if (visible.empty() || o->image()->color.a <= 0) continue;
    items_.push_back({Item::Kind::Object, o, o->image()->sprite, o->image()->color, box, clip});
  }
  gatherOverlay(engine, overlay);
  return !drawnValid_ || outputW_ != drawnW_ || outputH_ != drawnH_ || items_ != drawn_;
}

// Appended after the objects, so the overlay is painted over them: hotspots first, then the focus
// ring, then the ripples.
void SceneRenderer::gatherOverlay(const Engine& engine, const Overlay& overlay) {
  if (overlay.hotspots) {
    reachableButtons(engine, buttons_);
    for (const GameObject* o : buttons_) {
      Box clip;
      if (clipFor(*o, clip)) items_.push_back({Item::Kind::Hotspot, o, nullptr, {}, objectBox(*o), clip});
    }
  }
  // The focus ring is clipped to the screen alone, so it stays whole even where a clipping
  // ancestor cuts its button.
  if (overlay.focus)
    items_.push_back({Item::Kind::Focus, overlay.focus, nullptr, {}, objectBox(*overlay.focus), screen_});
  // The radius goes from 16 to 72 reference units and the alpha from 0.55 to 0; at progress 0.5
  // they are 44 units and 0.275.
  for (const Ripple& r : overlay.ripples) {
    // Grows from a fingertip to about a thumb's width while it fades.
    const float radius = (16 + 56 * r.progress) * viewport_.scale;
    // Ripple positions count from the top left with y down, so they are shifted by half the screen
    // and flipped into world coordinates before the viewport maps them.
    const Vec2 c = viewport_.worldToPixel(r.at.x - kScreenWidth / 2, kScreenHeight / 2 - r.at.y);
    items_.push_back({Item::Kind::Ripple,
                      nullptr,
                      nullptr,
                      {1, 1, 1, 0.55f * (1 - r.progress)},
                      {c.x - radius, c.y - radius, c.x + radius, c.y + radius},
                      screen_});
  }
}

// Ignores whether prepare() found a change and always redraws.
void SceneRenderer::draw(const Engine& engine, bool revealHotspots) {
  Overlay overlay;
  overlay.hotspots = revealHotspots;
  prepare(engine, overlay);
  draw();
}

void SceneRenderer::draw() {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // SDL's clip has just been removed, so the remembered one is reset as well. An empty rectangle
  // equals no clip that clipFor() accepts; with last frame's value left here, setClip() could take
  // the clip for already set and skip it.
  clip_ = {0, 0, 0, 0};
  for (const Item& item : items_) {
    setClip(item.clip);
    switch (item.kind) {
      case Item::Kind::Object:
        drawObject(*item.object, item.box);
        break;
      case Item::Kind::Hotspot:
        drawHotspot(item.box);
        break;
      case Item::Kind::Focus:
        drawFocus(item.box);
        break;
      case Item::Kind::Ripple:
        drawRipple(item.box, {kFocusColor.r, kFocusColor.g, kFocusColor.b, channel(item.color.a)});
        break;
    }
  }
  // The last batch belongs to the clip still in force, so it must go out before the clip is
  // removed.
  flush();
  SDL_RenderSetClipRect(renderer_, nullptr);
  // The list just drawn becomes the one to compare with, and the older list's storage is reused.
  // items_ now holds that older list, so another draw() needs a prepare() first.
  drawn_.swap(items_);
  drawnValid_ = true;
  drawnW_ = outputW_;
  drawnH_ = outputH_;
}

// Relies on the viewport and screen box from the last prepare(). The sprite is not entered in the
// draw list, so prepare() does not notice when it changes.
void SceneRenderer::drawOverlay(const Sprite& sprite, float x, float y) {
  const Vec2 a = viewport_.worldToPixel(x - kScreenWidth / 2, kScreenHeight / 2 - y);
  const Vec2 b = viewport_.worldToPixel(x + sprite.w - kScreenWidth / 2, kScreenHeight / 2 - y - sprite.h);
  // draw() removed SDL's clip but clip_ still holds the last item's; the reset makes setClip()
  // apply the screen again.
  clip_ = {0, 0, 0, 0};
  setClip(screen_);
  // The scale comes from the two mapped corners. A side of zero length would divide by zero, so it
  // gets a scale of 1.
  const Frame f{a.x, a.y, sprite.w > 0 ? (b.x - a.x) / sprite.w : 1,
                sprite.h > 0 ? (b.y - a.y) / sprite.h : 1};
  for (const Shape& s : sprite.shapes) drawShape(s, f, SDL_Color{255, 255, 255, 255});
  flush();
  SDL_RenderSetClipRect(renderer_, nullptr);
}

// The world position is the centre of the box. The sprite's size steps in only when both sides of
// the object's size are zero; an object with one zero side keeps it and gets an empty box.
SceneRenderer::Box SceneRenderer::objectBox(const GameObject& o) const {
  Vec2 size = o.size();
  const Image* image = o.image();
  if (size.x == 0 && size.y == 0 && image && image->sprite) size = {image->sprite->w, image->sprite->h};
  const Vec3 p = o.worldPosition();
  const Vec2 a = viewport_.worldToPixel(p.x - size.x / 2, p.y + size.y / 2);
  const Vec2 b = viewport_.worldToPixel(p.x + size.x / 2, p.y - size.y / 2);
  return {a.x, a.y, b.x, b.y};
}

// Intersects the screen with each clipping ancestor. The walk starts at the parent, so an object's
// own clipsChildren() does not cut the object itself.
bool SceneRenderer::clipFor(const GameObject& o, Box& clip) const {
  clip = screen_;
  for (const GameObject* a = o.parent().get(); a; a = a->parent().get()) {
    if (!a->clipsChildren()) continue;
    const Box r = objectBox(*a);
    clip = {std::max(clip.left, r.left), std::max(clip.top, r.top), std::min(clip.right, r.right),
            std::min(clip.bottom, r.bottom)};
  }
  // Rounds just as setClip() does, so an accepted clip is at least one pixel wide and high there.
  // A clip from 10.2 to 10.4 rounds to 10 on both sides and is refused.
  const long x0 = std::lround(clip.left), y0 = std::lround(clip.top);
  return std::lround(clip.right) > x0 && std::lround(clip.bottom) > y0;
}

void SceneRenderer::setClip(const Box& clip) {
  const int x0 = static_cast<int>(std::lround(clip.left)), y0 = static_cast<int>(std::lround(clip.top));
  // The edges are rounded and then subtracted, so boxes that share an edge share its pixel
  // boundary. From 0.4 to 10.6 the width is 11 - 0 = 11, where rounding the width itself would
  // give 10.
  const SDL_Rect r{x0, y0, static_cast<int>(std::lround(clip.right)) - x0,
                   static_cast<int>(std::lround(clip.bottom)) - y0};
  if (r.x == clip_.x && r.y == clip_.y && r.w == clip_.w && r.h == clip_.h) return;
  // SDL applies one clip to a whole draw call, so triangles gathered under the old clip must be
  // sent before it changes. Items with equal clips in a row skip this and share a batch.
  flush();
  clip_ = r;
  SDL_RenderSetClipRect(renderer_, &clip_);
}

void SceneRenderer::drawObject(const GameObject& o, const Box& box) {
  const Image& image = *o.image();
  const SDL_Color tint{channel(image.color.r), channel(image.color.g), channel(image.color.b),
                       channel(image.color.a)};
  // prepare() lets through any alpha above zero, but a very small one such as 0.001 still rounds
  // to 0 here.
  if (tint.a == 0) return;
  const Sprite* sprite = image.sprite;
  if (!sprite) {
    rect(box.left, box.top, box.right, box.bottom, tint);
    return;
  }
  const float w = box.right - box.left, h = box.bottom - box.top;
  // Stretches the sprite to the box on each axis by itself: 100 units over 250 pixels give kx =
  // 2.5. A sprite side of zero length takes the viewport's scale, which avoids dividing by zero.
  const Frame f{box.left, box.top, sprite->w > 0 ? w / sprite->w : viewport_.scale,
                sprite->h > 0 ? h / sprite->h : viewport_.scale};
  for (const Shape& s : sprite->shapes) {
    // Checked between shapes only, so a batch can exceed the limit by one shape. A flush inside a
    // shape would empty vertices_ while the shape still holds indices into it.
    if (vertices_.size() > kBatchVertices) flush();
    drawShape(s, f, tint);
  }
}

void SceneRenderer::drawShape(const Shape& s, const Frame& f, SDL_Color tint) {
  const SDL_Color color = multiply(s.color, tint);
  if (color.a == 0) return;
  // Marks where this shape's indices begin, so clipGeometry() can choose one way of cutting for
  // all its triangles. A shape that adds nothing just leaves two equal starts.
  shapeStarts_.push_back(indices_.size());
  const SDL_FPoint a = f.at(s.x, s.y), b = f.at(s.x + s.w, s.y + s.h);
  switch (s.kind) {
    case Shape::Kind::Rect:
      rect(a.x, a.y, b.x, b.y, color);
      break;
    case Shape::Kind::RoundRect: {
      const float pw = std::fabs(b.x - a.x), ph = std::fabs(b.y - a.y);
      // A radius is held to half the side, so the arcs of neighbouring corners meet at most and
      // never overlap.
      const float rx = std::min(s.radius * std::fabs(f.kx), pw / 2),
                  ry = std::min(s.radius * std::fabs(f.ky), ph / 2);
      if (rx < 0.5f || ry < 0.5f) {
        rect(a.x, a.y, b.x, b.y, color);
        break;
      }
      const float left = std::min(a.x, b.x), top = std::min(a.y, b.y), right = left + pw, bottom = top + ph;
      // About one segment for every 3 pixels of radius: 30 pixels give 30 / 3 + 2 = 12 for each
      // corner.
      const int segments = std::clamp(static_cast<int>(std::max(rx, ry) / 3) + 2, 2, 16);
      const SDL_FPoint centres[4] = {
          {left + rx, top + ry}, {right - rx, top + ry}, {right - rx, bottom - ry}, {left + rx, bottom - ry}};
      points_.clear();
      for (int corner = 0; corner < 4; ++corner) {
        // With y down, the angle pi points left and 3 pi / 2 points up, so the first corner runs
        // from the left side to the top and the points go clockwise. Each arc includes both its
        // ends; the straight sides are the steps from one arc to the next.
        const float start = kPi + static_cast<float>(corner) * kPi / 2;
        for (int k = 0; k <= segments; ++k) {
          const float t = start + static_cast<float>(k) * (kPi / 2) / static_cast<float>(segments);
          points_.push_back({centres[corner].x + std::cos(t) * rx, centres[corner].y + std::sin(t) * ry});
        }
      }
      fan({(left + right) / 2, (top + bottom) / 2}, color);
      break;
    }
    case Shape::Kind::Ellipse: {
      const float rx = std::fabs(b.x - a.x) / 2, ry = std::fabs(b.y - a.y) / 2;
      // The outline is about pi * (rx + ry) long, so this puts a point roughly every 4 pixels:
      // radii of 50 give 78 points.
      const int n = std::clamp(static_cast<int>(kPi * (rx + ry) / 4), 16, 160);
      points_.clear();
      for (int k = 0; k < n; ++k) {
        const float t = 2 * kPi * static_cast<float>(k) / static_cast<float>(n);
        points_.push_back({(a.x + b.x) / 2 + std::cos(t) * rx, (a.y + b.y) / 2 + std::sin(t) * ry});
      }
      fan({(a.x + b.x) / 2, (a.y + b.y) / 2}, color);
      break;
    }
    case Shape::Kind::Polygon:
      points_.clear();
      for (const Vec2& p : s.points) points_.push_back(f.at(p.x, p.y));
      polygon(color);
      break;
    case Shape::Kind::Line: {
      // Half the thickness times the mean of the two scales: thickness 4 at scale 2 on both axes
      // gives 4 * 4 / 4 = 4, half of an 8-pixel line.
      const float half = s.thickness * (std::fabs(f.kx) + std::fabs(f.ky)) / 4;
      if (half <= 0) break;
      for (std::size_t i = 0; i + 1 < s.points.size(); ++i) {
        const SDL_FPoint p = f.at(s.points[i].x, s.points[i].y),
                         q = f.at(s.points[i + 1].x, s.points[i + 1].y);
        const float dx = q.x - p.x, dy = q.y - p.y, len = std::sqrt(dx * dx + dy * dy);
        // Repeated points have no direction and would divide by zero. No joint is lost, as a
        // following segment starts at the same place and draws it.
        if (len <= 0) continue;
        // The segment's normal, scaled to half the thickness, gives the offset to either side.
        const float nx = -dy / len * half, ny = dx / len * half;
        quad({p.x + nx, p.y + ny}, {q.x + nx, q.y + ny}, {q.x - nx, q.y - ny}, {p.x - nx, p.y - ny}, color);
        // The first segment has no earlier one to join, so the ends of the line stay flat.
        if (i == 0) continue;
        // A round joint closes the gap between this segment and the last.
        points_.clear();
        const int n = std::clamp(static_cast<int>(half), 8, 32);
        for (int k = 0; k < n; ++k) {
          const float t = 2 * kPi * static_cast<float>(k) / static_cast<float>(n);
          points_.push_back({p.x + std::cos(t) * half, p.y + std::sin(t) * half});
        }
        fan(p, color);
      }
      break;
    }
    case Shape::Kind::Text:
      drawText(s, f, color);
      break;
  }
}

void SceneRenderer::drawText(const Shape& s, const Frame& f, SDL_Color color) {
  if (!font_.hasGlyphs() || s.text.empty()) return;
  const SDL_FPoint a = f.at(s.x, s.y), b = f.at(s.x + s.w, s.y + s.h);
  const float sizeX = s.fontSize * std::fabs(f.kx), sizeY = s.fontSize * std::fabs(f.ky);
  if (sizeY < 0.5f || sizeX < 0.5f) return;
  int lines = 1;
  for (char c : s.text) lines += c == '\n' ? 1 : 0;
  const float lineHeight = (font_.ascent() - font_.descent() + font_.lineGap()) * sizeY;
  const float textHeight =
      (font_.ascent() - font_.descent()) * sizeY + static_cast<float>(lines - 1) * lineHeight;
  // Centres the block of lines in the shape's box; text taller than the box sticks out equally at
  // both ends. With ascent 0.8, descent -0.2, gap 0.1, size 20 and 3 lines, a line step is 22 and
  // the block 20 + 44 = 64, so in a box 100 high the first baseline lies 18 + 16 = 34 below the
  // top.
  float baseline = std::min(a.y, b.y) + (std::fabs(b.y - a.y) - textHeight) / 2 + font_.ascent() * sizeY;
  const float left = std::min(a.x, b.x), boxWidth = std::fabs(b.x - a.x);

  std::size_t begin = 0;
  // The comparison includes the size itself so that an empty last line, after a final line break,
  // still takes its turn. The last line sets begin to the size plus one, which ends the loop.
  while (begin <= s.text.size()) {
    std::size_t end = s.text.find('\n', begin);
    if (end == std::string::npos) end = s.text.size();
    float width = 0;
    // The line is measured before it is placed, since its start depends on its width. Both passes
    // must skip the same code points, or centred and right-aligned text would shift.
    for (std::size_t i = begin; i < end;) {
      const uint32_t cp = nextCodepoint(s.text, i);
      if (cp == '\r') continue;
      if (const Font::Glyph* g = font_.glyph(cp, sizeY)) width += g->advance * sizeX;
    }
    float pen = left;
    if (s.align == Shape::Align::Center)
      pen += (boxWidth - width) / 2;
    else if (s.align == Shape::Align::Right)
      pen += boxWidth - width;
    for (std::size_t i = begin; i < end;) {
      const uint32_t cp = nextCodepoint(s.text, i);
      if (cp == '\r') continue;
      const Font::Glyph* g = font_.glyph(cp, sizeY);
      if (!g) continue;
      // A glyph without width draws nothing but still moves the pen on.
      if (g->x1 > g->x0) {
        const float x0 = pen + g->x0 * sizeX, x1 = pen + g->x1 * sizeX;
        const float y0 = baseline + g->y0 * sizeY, y1 = baseline + g->y1 * sizeY;
        // Laid out like quad(), with the glyph's texture coordinates in place of the white texel.
        // The same index order lets clipGeometry() recognise it as a rectangle.
        const int v = vertex({x0, y0}, color, {g->s0, g->t0});
        vertex({x1, y0}, color, {g->s1, g->t0});
        vertex({x1, y1}, color, {g->s1, g->t1});
        vertex({x0, y1}, color, {g->s0, g->t1});
        indices_.insert(indices_.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
      }
      pen += g->advance * sizeX;
    }
    baseline += lineHeight;
    begin = end + 1;
  }
}

// The border lies inside the box. The side strips run between the top and bottom strips, so no
// corner is covered twice, which would show with a translucent colour.
void SceneRenderer::outline(const Box& b, float line, SDL_Color color) {
  rect(b.left, b.top, b.right, b.top + line, color);
  rect(b.left, b.bottom - line, b.right, b.bottom, color);
  rect(b.left, b.top + line, b.left + line, b.bottom - line, color);
  rect(b.right - line, b.top + line, b.right, b.bottom - line, color);
}

void SceneRenderer::drawHotspot(const Box& b) {
  SDL_Color fill = kHotspotColor;
  fill.a = 56;
  rect(b.left, b.top, b.right, b.bottom, fill);
  // At least 2 pixels, so the outline stays visible on a small output.
  outline(b, std::max(2.0f, 3 * viewport_.scale), kHotspotColor);
}

// A light ring inside a dark one, so it reads on any picture.
void SceneRenderer::drawFocus(const Box& b) {
  // Both rings lie outside the box and leave the button uncovered. With a line of 4 and a left
  // edge at 100, the light ring covers 96 to 100 and the dark one 92 to 96.
  const float line = std::max(2.0f, 4 * viewport_.scale);
  const Box outer{b.left - 2 * line, b.top - 2 * line, b.right + 2 * line, b.bottom + 2 * line};
  const Box inner{b.left - line, b.top - line, b.right + line, b.bottom + line};
  outline(outer, line, {0, 0, 0, 200});
  outline(inner, line, kFocusColor);
}

void SceneRenderer::drawRipple(const Box& b, SDL_Color color) {
  const float outer = (b.right - b.left) / 2;
  const float width = std::max(2.0f, 5 * viewport_.scale);
  // A ring is made of loose triangles, so it is registered as a shape of its own; otherwise it
  // would share the cutting chosen for the shape before it.
  shapeStarts_.push_back(indices_.size());
  // On a small output the minimum width can exceed the radius; the inner radius then stops at zero
  // and the ring becomes a disc.
  ring({(b.left + b.right) / 2, (b.top + b.bottom) / 2}, std::max(0.0f, outer - width), outer, color);
}

// The returned index is valid only until the next flush(), which empties the batch.
int SceneRenderer::vertex(SDL_FPoint p, SDL_Color c, SDL_FPoint uv) {
  vertices_.push_back({p, c, uv});
  return static_cast<int>(vertices_.size() - 1);
}

// Corners go round the outline in order. clipGeometry() recognises rectangles by this index
// pattern, so the two must change together.
void SceneRenderer::quad(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_FPoint d, SDL_Color color) {
  const int v = vertex(a, color);
  vertex(b, color);
  vertex(c, color);
  vertex(d, color);
  indices_.insert(indices_.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
}

void SceneRenderer::rect(float x0, float y0, float x1, float y1, SDL_Color color) {
  quad({x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, color);
}

// Joins the centre to each side of the outline in points_, so every side must be visible from the
// centre. The remainder closes the loop from the last point to the first; fewer than three points
// draw nothing.
void SceneRenderer::fan(SDL_FPoint centre, SDL_Color color) {
  const int n = static_cast<int>(points_.size());
  if (n < 3) return;
  const int c = vertex(centre, color);
  for (const SDL_FPoint& p : points_) vertex(p, color);
  for (int k = 0; k < n; ++k) indices_.insert(indices_.end(), {c, c + 1 + k, c + 1 + (k + 1) % n});
}

void SceneRenderer::ring(SDL_FPoint centre, float inner, float outer, SDL_Color color) {
  // About one segment for every 2 pixels of radius: 60 pixels give 30.
  const int n = std::clamp(static_cast<int>(outer / 2), 24, 96);
  const int base = static_cast<int>(vertices_.size());
  for (int k = 0; k < n; ++k) {
    const float t = 2 * kPi * static_cast<float>(k) / static_cast<float>(n);
    vertex({centre.x + std::cos(t) * outer, centre.y + std::sin(t) * outer}, color);
    vertex({centre.x + std::cos(t) * inner, centre.y + std::sin(t) * inner}, color);
  }
  for (int k = 0; k < n; ++k) {
    // Outer and inner points alternate, so step k has its outer point at base + 2k and its inner
    // one right after. With 24 steps the last pairs 46 with 0 and closes the ring.
    const int a = base + 2 * k, b = base + 2 * ((k + 1) % n);
    indices_.insert(indices_.end(), {a, b, a + 1, b, b + 1, a + 1});
  }
}

void SceneRenderer::polygon(SDL_Color color) {
  const int n = static_cast<int>(points_.size());
  if (n < 3) return;
  const int base = static_cast<int>(vertices_.size());
  for (const SDL_FPoint& p : points_) vertex(p, color);
  float area = 0;
  for (int k = 0; k < n; ++k) {
    const SDL_FPoint& p = points_[static_cast<std::size_t>(k)];
    const SDL_FPoint& q = points_[static_cast<std::size_t>((k + 1) % n)];
    area += p.x * q.y - q.x * p.y;
  }
  // The sum is twice the signed area. Multiplying the later tests by its sign makes a convex
  // corner positive whichever way the points run.
  const float sign = area >= 0 ? 1.0f : -1.0f;
  auto at = [&](int k) { return points_[static_cast<std::size_t>(k)]; };
  ring_.clear();
  for (int k = 0; k < n; ++k) ring_.push_back(k);
  // Ear clipping: cut off a convex corner with no other corner inside, again
  // and again. A polygon that crosses itself ends in a plain fan.
  while (ring_.size() > 3) {
    const std::size_t m = ring_.size();
    bool cut = false;
    for (std::size_t k = 0; k < m && !cut; ++k) {
      const int ia = ring_[(k + m - 1) % m], ib = ring_[k], ic = ring_[(k + 1) % m];
      const float turn = cross(at(ia), at(ib), at(ic)) * sign;
      // A corner that bends inwards can't be cut off. One that is exactly straight passes both
      // tests and is removed below without a triangle, as it adds no area.
      if (turn < 0) continue;
      if (turn > 0) {
        bool inside = false;
        for (int j : ring_) {
          if (j == ia || j == ib || j == ic) continue;
          const SDL_FPoint p = at(j);
          // The tests are strict, so a point lying on an edge or repeating a corner does not block
          // the cut.
          if (cross(at(ia), at(ib), p) * sign > 0 && cross(at(ib), at(ic), p) * sign > 0 &&
              cross(at(ic), at(ia), p) * sign > 0) {
            inside = true;
            break;
          }
        }
        if (inside) continue;
        // For (0,0), (4,0), (4,4), (2,1) the doubled area is 12. The corner at (0,0) is cut first
        // with doubled area 4, and the three points left form the last triangle with 8.
        indices_.insert(indices_.end(), {base + ia, base + ib, base + ic});
      }
      // One corner goes in each round and the scan then starts afresh, because removing it changes
      // its neighbours' turns. The loop therefore ends after at most n - 3 rounds.
      ring_.erase(ring_.begin() + static_cast<std::ptrdiff_t>(k));
      cut = true;
    }
    // No corner could be cut, so the loop would never end; the fan below takes what is left.
    // Normally that is three points and one triangle.
    if (!cut) break;
  }
  for (std::size_t k = 1; k + 1 < ring_.size(); ++k)
    indices_.insert(indices_.end(), {base + ring_[0], base + ring_[k], base + ring_[k + 1]});
}

// SDL's software renderer computes a triangle's texture coordinates in 32-bit
// fixed point and overflows (reading far outside the texture) on triangles of
// about a screen or more, and geometry far off screen costs it dearly. So
// geometry reaches it clipped to the clip rectangle and cut small: rectangles
// (two triangles of a quad, which it copies as a whole) are cut to the
// rectangle, other triangles are cut along the clip rectangle's sides and a
// grid of lines fixed on the output, each piece between them drawn as a fan;
// any with a non-finite corner is dropped. Two triangles sharing an edge cut it
// at the same points, bit for bit, so no piece of one ends in the middle of a
// piece of the other: the rasterizer leaves pixels unfilled along such a
// T-junction.
void SceneRenderer::clipGeometry() {
  // Without a clip in force the screen is used, rounded outwards so that partly covered edge
  // pixels are kept.
  const Box c{static_cast<float>(clip_.w > 0 ? clip_.x : std::floor(screen_.left)),
              static_cast<float>(clip_.h > 0 ? clip_.y : std::floor(screen_.top)),
              clip_.w > 0 ? static_cast<float>(clip_.x + clip_.w) : std::ceil(screen_.right),
              clip_.h > 0 ? static_cast<float>(clip_.y + clip_.h) : std::ceil(screen_.bottom)};
  auto inside = [&](const SDL_FPoint& p) {
    return p.x >= c.left && p.x <= c.right && p.y >= c.top && p.y <= c.bottom;
  };
  auto at = [&](std::size_t i) -> const SDL_Vertex& {
    return vertices_[static_cast<std::size_t>(indices_[i])];
  };
  auto area2 = [](const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& d) {
    return std::fabs((b.position.x - a.position.x) * (d.position.y - a.position.y) -
                     (b.position.y - a.position.y) * (d.position.x - a.position.x));
  };
  // A rectangle as quad() lays it out: a, b, d and then a, d, e.
  auto isRect = [&](std::size_t t) {
    if (t + 5 >= indices_.size() || indices_[t + 3] != indices_[t] || indices_[t + 4] != indices_[t + 2])
      return false;
    const SDL_FPoint &a = at(t).position, &b = at(t + 1).position, &d = at(t + 2).position,
                     &e = at(t + 5).position;
    // Exact comparison works because rect() and drawText() copy the same floats into the corners.
    // The quad of a slanted line fails here and is cut as two plain triangles.
    return a.y == b.y && b.x == d.x && d.y == e.y && e.x == a.x;
  };
  // Rectangles only need clamping. The other triangles of a shape are all cut
  // alike: along the clip rectangle's sides when one reaches outside it, and
  // along the grid too when one is large; so no two sharing an edge cut it
  // differently, and a shape that needs less cutting keeps more of its outline
  // exactly as it was laid out.
  cutShapes_.assign(shapeStarts_.size() + 1, Cut::None);
  bool clampRects = false, cutTriangles = false;
  // After the inner loop, shape is the number of starts at or before t. With starts 0 and 6,
  // triangle 3 belongs to entry 1 and triangle 6 to entry 2; entry 0 serves triangles before the
  // first start.
  for (std::size_t t = 0, shape = 0; t + 2 < indices_.size(); t += 3) {
    while (shape < shapeStarts_.size() && shapeStarts_[shape] <= t) ++shape;
    const bool within = inside(at(t).position) && inside(at(t + 1).position) && inside(at(t + 2).position);
    if (isRect(t)) {
      clampRects = clampRects || !within || !inside(at(t + 5).position);
      // Together with the loop's own step this passes over both triangles of the rectangle.
      t += 3;
      continue;
    }
    Cut& cut = cutShapes_[shape];
    // A shape's cut is only ever raised: one large triangle sets the grid for the whole shape,
    // whatever its others need. Legs of 200 by 200 give 40000, above the limit of 32768.
    if (area2(at(t), at(t + 1), at(t + 2)) > kLargestTriangle2)
      cut = Cut::Grid;
    else if (!within && cut == Cut::None)
      cut = Cut::Sides;
    cutTriangles = cutTriangles || cut != Cut::None;
  }
  // A batch wholly inside with only small triangles goes out as it is. A non-finite corner fails
  // inside(), so such a batch always goes on to the second pass, which drops the triangle.
  if (!clampRects && !cutTriangles) return;

  clippedVertices_.clear();
  clippedIndices_.clear();
  // The cut lines across one axis: the clip rectangle's sides and the grid lines between them.
  auto lines = [](float lo, float hi, std::vector<float>& out) {
    out.assign(1, lo);
    // Grid lines are multiples of the cell size on the output, whatever the clip. From 100 to 500
    // the lines are 100, 128, 256, 384 and 500; starting at 128, the first grid line is 256, so
    // the side is not repeated.
    for (float g = (std::floor(lo / kCell) + 1) * kCell; g < hi; g += kCell) out.push_back(g);
    out.push_back(hi);
  };
  lines(c.left, c.right, xLines_);
  lines(c.top, c.bottom, yLines_);
  const float xSides[] = {c.left, c.right}, ySides[] = {c.top, c.bottom};
  std::span<const float> rows = yLines_;
  // Cuts the convex polygon `rest` at `line` on one axis: `below` gets the part
  // before the line, `rest` keeps the part after it. A new corner is worked out
  // from the end of its edge that comes first by x, then y, whichever polygon
  // the edge belongs to and whichever way round it is walked.
  auto split = [&](std::vector<SDL_Vertex>& rest, bool vertical, float line, std::vector<SDL_Vertex>& below) {
    auto coord = [vertical](const SDL_Vertex& v) { return vertical ? v.position.x : v.position.y; };
    below.clear();
    scratch_.clear();
    for (std::size_t k = 0; k < rest.size(); ++k) {
      const SDL_Vertex &p = rest[k], &q = rest[(k + 1) % rest.size()];
      const float cp = coord(p), cq = coord(q);
      // A corner exactly on the line goes to both parts. The crossing test below is strict, so no
      // second copy of that corner is made.
      if (cp <= line) below.push_back(p);
      if (cp >= line) scratch_.push_back(p);
      if ((cp < line && cq > line) || (cp > line && cq < line)) {
        const bool forward =
            p.position.x < q.position.x || (p.position.x == q.position.x && p.position.y < q.position.y);
        const SDL_Vertex &from = forward ? p : q, &to = forward ? q : p;
        // The ends lie strictly on opposite sides, so the divisor is not zero. The coordinate is
        // then set to the line itself, because rounding in mix() could leave it slightly off and
        // later comparisons are exact.
        SDL_Vertex m = mix(from, to, (line - coord(from)) / (coord(to) - coord(from)));
        (vertical ? m.position.x : m.position.y) = line;
        below.push_back(m);
        scratch_.push_back(m);
      }
    }
    rest.swap(scratch_);
  };
  // Hands `take` each piece of the convex polygon `rest` between two
  // neighbouring lines on one axis; what lies outside the first and last line
  // is dropped. `rest` is used up.
  auto slice = [&](std::vector<SDL_Vertex>& rest, bool vertical, std::span<const float> cuts,
                   std::vector<SDL_Vertex>& piece, auto&& take) {
    float lo = std::numeric_limits<float>::infinity(), hi = -lo;
    for (const SDL_Vertex& v : rest) {
      lo = std::min(lo, vertical ? v.position.x : v.position.y);
      hi = std::max(hi, vertical ? v.position.x : v.position.y);
    }
    for (std::size_t k = 0; k < cuts.size(); ++k) {
      if (cuts[k] <= lo) continue;
      if (cuts[k] >= hi) {
        if (k > 0) take(rest);
        return;
      }
      split(rest, vertical, cuts[k], piece);
      if (k > 0) take(piece);
    }
  };
  // Slivers of no area (a corner on a cut line is in the pieces on both sides)
  // are left out: SDL's rasterizer fills wrong pixels for some.
  auto fanOut = [&](const std::vector<SDL_Vertex>& piece) {
    const int base = static_cast<int>(clippedVertices_.size());
    clippedVertices_.insert(clippedVertices_.end(), piece.begin(), piece.end());
    for (std::size_t k = 1; k + 1 < piece.size(); ++k)
      if (area2(piece[0], piece[k], piece[k + 1]) > 0)
        clippedIndices_.insert(clippedIndices_.end(),
                               {base, base + static_cast<int>(k), base + static_cast<int>(k) + 1});
  };
  // Runs inside the outer slice, which still holds polygon_ and column_, so the rows need a buffer
  // of their own. scratch_ can be shared, as split() is done with it before a piece is handed on.
  auto cutColumn = [&](std::vector<SDL_Vertex>& column) { slice(column, false, rows, cell_, fanOut); };
  for (std::size_t t = 0, shape = 0; t + 2 < indices_.size(); t += 3) {
    while (shape < shapeStarts_.size() && shapeStarts_[shape] <= t) ++shape;
    // These refer into vertices_, which stays unchanged in this pass; the output gathers in
    // separate buffers until the swap at the end.
    const SDL_Vertex &a = at(t), &b = at(t + 1), &d = at(t + 2);
    bool finite = true;
    for (const SDL_Vertex* v : {&a, &b, &d})
      finite = finite && std::isfinite(v->position.x) && std::isfinite(v->position.y);
    if (!finite) continue;
    if (isRect(t)) {
      const SDL_Vertex& e = at(t + 5);
      // Corners a and d are opposite each other, so clamping these two gives the whole cut
      // rectangle.
      const float x0 = std::clamp(a.position.x, c.left, c.right),
                  x1 = std::clamp(d.position.x, c.left, c.right),
                  y0 = std::clamp(a.position.y, c.top, c.bottom),
                  y1 = std::clamp(d.position.y, c.top, c.bottom);
      t += 3;
      // A rectangle wholly outside collapses onto a side of the clip and is dropped.
      if (x0 == x1 || y0 == y1) continue;
      // Texture coordinates follow x and y, as for every quad this renderer makes.
      auto u = [&](float x) {
        // Moves the texture coordinate along with the cut edge, so a glyph is cropped and not
        // squeezed: x from 0 to 100 over 0.2 to 0.6, cut at 25, gives 0.3.
        return a.position.x == d.position.x
                   ? a.tex_coord.x
                   : a.tex_coord.x +
                         (d.tex_coord.x - a.tex_coord.x) * (x - a.position.x) / (d.position.x - a.position.x);
      };
      auto v = [&](float y) {
        return a.position.y == d.position.y
                   ? a.tex_coord.y
                   : a.tex_coord.y +
                         (d.tex_coord.y - a.tex_coord.y) * (y - a.position.y) / (d.position.y - a.position.y);
      };
      const int base = static_cast<int>(clippedVertices_.size());
      clippedVertices_.insert(
          clippedVertices_.end(),
          {SDL_Vertex{{x0, y0}, a.color, {u(x0), v(y0)}}, SDL_Vertex{{x1, y0}, b.color, {u(x1), v(y0)}},
           SDL_Vertex{{x1, y1}, d.color, {u(x1), v(y1)}}, SDL_Vertex{{x0, y1}, e.color, {u(x0), v(y1)}}});
      clippedIndices_.insert(clippedIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      continue;
    }
    polygon_.assign({a, b, d});
    const bool grid = cutShapes_[shape] == Cut::Grid;
    // cutColumn reads rows when it runs, so this must be set before slice() is called below.
    rows = grid ? std::span<const float>(yLines_) : ySides;
    if (cutShapes_[shape] == Cut::None)
      fanOut(polygon_);
    else
      slice(polygon_, true, grid ? std::span<const float>(xLines_) : xSides, column_, cutColumn);
  }
  // The old batch's storage becomes the next output buffer. The indices now refer to the new
  // vertices, so both must be swapped together.
  vertices_.swap(clippedVertices_);
  indices_.swap(clippedIndices_);
}

// Blends position, colour and texture coordinates alike, so a cut does not change how the triangle
// looks. Colours round to the nearest byte: 10 to 20 at 0.25 gives 12.5 and so 13.
SDL_Vertex SceneRenderer::mix(const SDL_Vertex& a, const SDL_Vertex& b, float u) {
  auto f = [u](float p, float q) { return p + (q - p) * u; };
  auto byte = [u](Uint8 p, Uint8 q) {
    return static_cast<Uint8>(
        std::lround(static_cast<float>(p) + (static_cast<float>(q) - static_cast<float>(p)) * u));
  };
  return {{f(a.position.x, b.position.x), f(a.position.y, b.position.y)},
          {byte(a.color.r, b.color.r), byte(a.color.g, b.color.g), byte(a.color.b, b.color.b),
           byte(a.color.a, b.color.a)},
          {f(a.tex_coord.x, b.tex_coord.x), f(a.tex_coord.y, b.tex_coord.y)}};
}

void SceneRenderer::flush() {
  if (!indices_.empty() && font_.texture()) {
    clipGeometry();
    // Clipping can remove every triangle, so the batch is checked again.
    if (!indices_.empty())
      SDL_RenderGeometry(renderer_, font_.texture(), vertices_.data(), static_cast<int>(vertices_.size()),
                         indices_.data(), static_cast<int>(indices_.size()));
  }
  // All three are emptied together, drawn or not: indices point into the vertices and shape starts
  // into the indices. Without a font texture the batch is dropped.
  vertices_.clear();
  indices_.clear();
  shapeStarts_.clear();
}

}  // namespace fe::sdl
