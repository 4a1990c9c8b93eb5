// Draws the running scene with an SDL renderer: the reference screen scaled to
// fit the output with black bars, every shown object with an image in scene
// order, each inside its clipping ancestors and never outside the screen.
//
// An image with a sprite draws the sprite's shapes stretched to the object's
// size (the sprite's own size when the object has none), each shape's colour
// multiplied by the image colour; an image without a sprite fills the object's
// rectangle with the image colour.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "sdl/Font.h"
#include "sdl/Viewport.h"

namespace fe::sdl {

// Colour of the outlines that show where a tap lands.
inline constexpr SDL_Color kHotspotColor{255, 214, 0, 255};
// Colour of the keyboard and gamepad focus ring, and of the tap ripple.
inline constexpr SDL_Color kFocusColor{255, 255, 255, 255};

// A tap's ripple: where (reference screen) and how far along (0 to 1).
struct Ripple {
  Vec2 at;
  float progress;
  friend bool operator==(const Ripple& a, const Ripple& b) {
    return a.at.x == b.at.x && a.at.y == b.at.y && a.progress == b.progress;
  }
};

// What the front end draws over the scene: none of it is a scene object.
struct Overlay {
  bool hotspots = false;              // outline every button a tap could reach
  const GameObject* focus = nullptr;  // the focus ring's button, when shown
  std::vector<Ripple> ripples;
};

class SceneRenderer {
 public:
  explicit SceneRenderer(SDL_Renderer* renderer, const std::string& fontPath = kDefaultFontPath);

  // Gathers the frame's draw list (every object to draw with its picture,
  // colour, place and clip, and the overlay) for the next draw(). Returns
  // whether it differs from the list last drawn, or the output size changed:
  // when it does not, the picture on screen is still the right one.
  bool prepare(const Engine& engine, const Overlay& overlay);
  // Clears the whole output to black and draws what the last prepare()
  // gathered; the engine must not have changed in between. Does not present.
  void draw();
  // Both of the above. With revealHotspots the buttons a tap could reach get
  // an outline on top.
  void draw(const Engine& engine, bool revealHotspots);
  // Forgets the last drawn list, so the next prepare() reports a change
  // (after the window's contents were lost).
  void invalidate() { drawn_.clear(), drawnValid_ = false; }
  const Viewport& viewport() const { return viewport_; }
  // After draw(): draws the sprite at its own size with its top left corner at
  // (x, y) of the 720 x 1280 reference screen (y down), over everything.
  void drawOverlay(const Sprite& sprite, float x, float y);

 private:
  struct Box {
    float left, top, right, bottom;
    bool empty() const { return right <= left || bottom <= top; }
    friend bool operator==(const Box&, const Box&) = default;
  };
  // One entry of the draw list. An object's picture is its sprite (scene
  // data, never changed while the scene runs) and its colour, so these fields
  // say all that its pixels depend on. A ripple is a ring filling its box, in
  // its colour.
  struct Item {
    enum class Kind : uint8_t { Object, Hotspot, Focus, Ripple } kind;
    const GameObject* object;
    const Sprite* sprite;
    Color color;
    Box box, clip;
    friend bool operator==(const Item&, const Item&) = default;
  };
  struct Frame {  // sprite units to output pixels for one object
    float x, y, kx, ky;
    SDL_FPoint at(float sx, float sy) const { return {x + sx * kx, y + sy * ky}; }
  };

  Box objectBox(const GameObject& o) const;
  bool clipFor(const GameObject& o, Box& clip) const;
  void setClip(const Box& clip);
  void drawObject(const GameObject& o, const Box& box);
  void drawShape(const Shape& s, const Frame& f, SDL_Color tint);
  void drawText(const Shape& s, const Frame& f, SDL_Color color);
  void gatherOverlay(const Engine& engine, const Overlay& overlay);
  void drawHotspot(const Box& b);
  void drawFocus(const Box& b);
  void drawRipple(const Box& b, SDL_Color color);
  void outline(const Box& b, float line, SDL_Color color);

  // Geometry, appended to the current batch.
  int vertex(SDL_FPoint p, SDL_Color c, SDL_FPoint uv);
  int vertex(SDL_FPoint p, SDL_Color c) { return vertex(p, c, font_.whiteTexel()); }
  void quad(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_FPoint d, SDL_Color color);
  void rect(float x0, float y0, float x1, float y1, SDL_Color color);
  void fan(SDL_FPoint centre, SDL_Color color);  // over points_
  void ring(SDL_FPoint centre, float inner, float outer, SDL_Color color);
  void polygon(SDL_Color color);  // over points_, any simple polygon
  void clipGeometry();
  static SDL_Vertex mix(const SDL_Vertex& a, const SDL_Vertex& b, float u);
  void flush();

  SDL_Renderer* renderer_;
  Font font_;
  Viewport viewport_;
  Box screen_{};
  SDL_Rect clip_{0, 0, 0, 0};
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<SDL_FPoint> points_;
  std::vector<int> ring_;
  std::vector<int> clippedIndices_;
  std::vector<std::size_t> shapeStarts_;           // where in indices_ each shape of the batch begins
  enum class Cut : uint8_t { None, Sides, Grid };  // how a shape's triangles are cut
  std::vector<Cut> cutShapes_;
  std::vector<SDL_Vertex> clippedVertices_, polygon_, column_, cell_, scratch_;
  std::vector<float> xLines_, yLines_;
  std::vector<const GameObject*> buttons_;
  std::vector<Item> items_, drawn_;
  bool drawnValid_ = false;
  int outputW_ = 0, outputH_ = 0, drawnW_ = -1, drawnH_ = -1;
};

}  // namespace fe::sdl
