// Drawing through SDL's software renderer without a display: colours, alpha,
// clipping, shapes, text, the letterbox, the hotspot outlines, and the real
// scenes' first screens.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>

#include "headless/HeadlessGame.h"
#include "loader/SceneLoader.h"
#include "platform/MemoryStore.h"
#include "sdl/Offscreen.h"
#include "sdl/SceneRenderer.h"
#include "sdl_video_test.h"

namespace {

using namespace fe;

// Equality is exact in each channel; where blending may round, compare with near() instead.
struct Rgb {
  int r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Lets a failed check print the colour as (r,g,b) rather than as raw bytes.
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// Pixels lie row by row without gaps, four bytes each with red first; the fourth byte is left out.
// At width 720 the point (1, 2) starts at byte (2 * 720 + 1) * 4 = 5764. x and y must lie inside
// the output.
Rgb pixel(const sdl::OffscreenRenderer& shot, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * shot.width() + x) * 4;
  const auto& p = shot.pixels();
  return {p[i], p[i + 1], p[i + 2]};
}

// Each channel may differ by up to the tolerance, the limit included; the differences are not
// added up.
bool near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

class Render : public fe::test::SdlVideoTest {
 protected:
  // Builds a one-scene engine from sprites and objects written as JSON.
  Engine& scene(const std::string& sprites, const std::string& objects) {
    library = std::make_unique<SceneLibrary>();
    // The two strings are pasted between the braces and the brackets, so callers pass
    // comma-separated entries without the outer pair.
    library->add(parseScene(
        "S", {{"s.json", R"({"sprites": {)" + sprites + R"(}, "objects": [)" + objects + "]}"}}, registry));
    engine = std::make_unique<Engine>(*library, EngineServices{});
    engine->loadSceneNow("S");
    // The reference holds until the next call of scene(), which replaces the engine.
    return *engine;
  }

  // Members are destroyed in reverse order: the engine goes first, then the library it was built
  // on, then the registry.
  ComponentRegistry registry;
  std::unique_ptr<SceneLibrary> library;
  std::unique_ptr<Engine> engine;
};

// What the output shows wherever nothing was drawn.
constexpr Rgb kBlack{0, 0, 0};

// Probes are output pixels; on a 720 x 1280 output the screen point (x, y)
// is pixel (x, y) and the world point (wx, wy) is pixel (360 + wx, 640 - wy).
TEST_F(Render, ObjectsDrawAsTheirImagesSay) {
  // Probes sit a few pixels to either side of an edge. A 200 x 100 object in the middle covers x
  // 260 to 460 and y 590 to 690, so (265, 595) is filled and (255, 640) is not.
  struct Probe {
    int x, y;
    Rgb expected;
  };
  // Two expected colours worked out: #ff8040 times #80ffff gives 80 80 40 in hex, and red with
  // alpha 0x80 over blue gives 255 * 128 / 255 = 128 red and 127 blue.
  struct Row {
    const char* what;
    std::string sprites, objects;
    // For the clipping row, Window covers x 260 to 460 and y 590 to 690 and Big starts at x 310,
    // so green may show from 310 to 460 across. The probes at 300 and 480 lie just beyond.
    std::vector<Probe> probes;
  } rows[] = {
      {"an image without a sprite fills its rectangle with its colour",
       "",
       R"({"name": "A", "size": [200, 100], "image": {"color": "#336699"}})",
       {{360, 640, {0x33, 0x66, 0x99}},
        {265, 595, {0x33, 0x66, 0x99}},
        {255, 640, kBlack},
        {360, 700, kBlack}}},
      {"shape colours are multiplied by the image colour",
       R"("s": {"size": [10, 10], "shapes": [{"rect": [0, 0, 10, 10], "color": "#ff8040"}]})",
       R"({"name": "A", "size": [100, 100], "image": {"sprite": "s", "color": "#80ffff"}})",
       {{360, 640, {0x80, 0x80, 0x40}}}},
      {"alpha blends over what lies below",
       "",
       R"({"name": "Below", "size": [300, 300], "image": {"color": "#0000ff"}},
          {"name": "Veil", "size": [300, 300], "image": {"color": "#ff000080"}},
          {"name": "Gone", "size": [100, 100], "image": {"color": "#00ff0000"}})",
       {{360, 640, {128, 0, 127}}}},
      {"later objects draw on top, children sit at their parents' offsets",
       "",
       R"({"name": "Back", "pos": [100, 100], "size": [200, 200], "image": {"color": "#ffffff"}},
          {"name": "Front", "parent": "Back", "pos": [50, 0], "size": [50, 50], "image": {"color": "#ff0000"}})",
       {{510, 540, {255, 0, 0}}, {400, 540, {255, 255, 255}}}},
      {"a hidden ancestor hides the object",
       "",
       R"({"name": "Box", "active": false}, {"name": "In", "parent": "Box", "size": [100, 100], "image": {}})",
       {{360, 640, kBlack}}},
      {"clipping ancestors cut their children",
       "",
       R"({"name": "Window", "pos": [0, 0], "size": [200, 100], "clip": true},
          {"name": "Inner", "parent": "Window", "pos": [0, 0]},
          {"name": "Big", "parent": "Inner", "pos": [100, 0], "size": [300, 300], "image": {"color": "#00ff00"}})",
       {{440, 640, {0, 255, 0}},
        {365, 610, {0, 255, 0}},
        {480, 640, kBlack},
        {440, 560, kBlack},
        {300, 640, kBlack}}},
      {"a sprite stretches to the object; the sprite's own size serves without one",
       R"("half": {"size": [10, 10], "shapes": [{"rect": [5, 0, 5, 10], "color": "#ffff00"}]})",
       R"({"name": "Wide", "pos": [0, 300], "size": [400, 100], "image": {"sprite": "half"}},
          {"name": "Native", "pos": [0, -300], "image": {"sprite": "half"}})",
       {{200, 340, kBlack}, {500, 340, {255, 255, 0}}, {358, 940, kBlack}, {362, 940, {255, 255, 0}}}},
      {"ellipses and round corners leave their bounding corners empty",
       R"("e": {"size": [100, 100], "shapes": [{"ellipse": [0, 0, 100, 100], "color": "#ff00ff"}]},
          "r": {"size": [100, 100], "shapes": [{"round": [0, 0, 100, 100], "r": 30, "color": "#00ffff"}]})",
       R"({"name": "E", "pos": [-150, 0], "size": [200, 200], "image": {"sprite": "e"}},
          {"name": "R", "pos": [150, 0], "size": [200, 200], "image": {"sprite": "r"}})",
       {{210, 640, {255, 0, 255}},
        {115, 545, kBlack},
        {510, 640, {0, 255, 255}},
        {413, 543, kBlack},
        {440, 640, {0, 255, 255}}}},
      {"a concave polygon keeps its notch; a line has its width",
       R"("p": {"size": [100, 100], "shapes": [{"poly": [[0, 0], [100, 0], [100, 100], [50, 40], [0, 100]],
                                                "color": "#ffffff"}]},
          "l": {"size": [100, 100], "shapes": [{"line": [[0, 50], [100, 50]], "width": 10, "color": "#ff0000"}]})",
       R"({"name": "P", "pos": [0, 300], "size": [200, 200], "image": {"sprite": "p"}},
          {"name": "L", "pos": [0, -300], "size": [200, 200], "image": {"sprite": "l"}})",
       {{360, 300, {255, 255, 255}},
        {360, 420, kBlack},
        {264, 430, {255, 255, 255}},
        {360, 940, {255, 0, 0}},
        {360, 950, kBlack}}},
      {"nothing is drawn outside the reference screen",
       "",
       R"({"name": "Huge", "size": [4000, 4000], "image": {"color": "#ffffff"}})",
       {{0, 0, {255, 255, 255}}, {719, 1279, {255, 255, 255}}}},
  };
  // One renderer serves all rows, so the black probes also fail if a picture leaves traces of the
  // one before.
  sdl::OffscreenRenderer shot;
  for (const Row& r : rows) {
    shot.render(scene(r.sprites, r.objects));
    for (const Probe& p : r.probes)
      EXPECT_TRUE(near(pixel(shot, p.x, p.y), p.expected, 2))
          << r.what << ": pixel " << p.x << "," << p.y << " is " << pixel(shot, p.x, p.y) << ", not "
          << p.expected;
  }
}

TEST_F(Render, TheLetterboxStaysBlack) {
  // The object is larger than the screen on all sides, so black in the output can come from the
  // letterbox alone.
  Engine& e = scene("", R"({"name": "Huge", "size": [4000, 4000], "image": {"color": "#ffffff"}})");
  // At 1000 x 1000 the scale is 0.78125 and the screen spans x 218.75 to 781.25, hence 216 is
  // black and 220 white. At 720 x 1600 the bars are 160 high, so the edge lies between 159 and
  // 161. 360 x 640 has the screen's proportions and no bars.
  struct Row {
    int w, h;
    std::vector<std::pair<int, int>> black, white;
  } rows[] = {
      {1000, 1000, {{5, 500}, {994, 500}, {216, 10}}, {{500, 500}, {220, 10}, {780, 990}}},
      {720, 1600, {{360, 10}, {360, 1590}, {360, 159}}, {{360, 161}, {360, 1439}}},
      {360, 640, {}, {{0, 0}, {359, 639}}},
  };
  for (const Row& r : rows) {
    sdl::OffscreenRenderer shot(r.w, r.h);
    shot.render(e);
    for (auto [x, y] : r.black)
      EXPECT_EQ(pixel(shot, x, y), kBlack) << r.w << "x" << r.h << " at " << x << "," << y;
    for (auto [x, y] : r.white)
      EXPECT_EQ(pixel(shot, x, y), (Rgb{255, 255, 255})) << r.w << "x" << r.h << " at " << x << "," << y;
  }
}

// Every shape at the largest sizes the loader accepts, magnified by the
// largest object over a small sprite, in the middle and at the edge of the
// screen: SDL gets only geometry it can draw, and what covers the middle of
// the screen still fills it.
TEST_F(Render, TheLargestAcceptedShapesDrawWithoutHarm) {
  // An object of 5120 over a sprite of 10 magnifies by 512, so a rect 5120 wide becomes 2,621,440
  // pixels wide. Starting at -2555 centres it on 5, the sprite's middle.
  struct Row {
    const char* what;
    std::string shape;
    // False for the far-off round rect, which ends at the sprite's top left corner, and for the
    // text, whose pixels are not checked.
    bool coversTheMiddle;
  } rows[] = {
      {"rect", R"({"rect": [-2555, -2555, 5120, 5120], "color": "#ff0000"})", true},
      {"round rect", R"({"round": [-2555, -2555, 5120, 5120], "r": 5120, "color": "#ff0000"})", true},
      {"round rect far off", R"({"round": [-5120, -5120, 5120, 5120], "r": 1, "color": "#ff0000"})", false},
      {"ellipse", R"({"ellipse": [-2555, -2555, 5120, 5120], "color": "#ff0000"})", true},
      {"polygon",
       R"({"poly": [[-5120, -5120], [5120, -5120], [5120, 5120], [-5120, 5120]], "color": "#ff0000"})", true},
      {"line",
       R"({"line": [[-5120, -5120], [5120, 5120], [-5120, 5120]], "width": 1280, "color": "#ff0000"})", true},
      {"text", R"({"text": "Aa", "at": [-5120, -5120, 5120, 5120], "size": 1280, "color": "#ff0000"})",
       false},
  };
  for (const Row& r : rows) {
    // At [2560, -2560] the object's top left corner lands on the middle of the screen; the last
    // two positions put the object itself wholly outside it.
    for (const char* pos : {"[0, 0]", "[2560, -2560]", "[20000, 20000]", "[-20000, 0]"}) {
      SCOPED_TRACE(std::string(r.what) + " at " + pos);
      Engine& e = scene(R"("big": {"size": [10, 10], "shapes": [)" + r.shape + "]}",
                        std::string(R"({"name": "Big", "pos": )") + pos +
                            R"(, "size": [5120, 5120], "image": {"sprite": "big"}})");
      sdl::OffscreenRenderer shot;
      shot.render(e);
      // The other positions only have to draw without failing. pos is turned into a string because
      // comparing two char pointers would compare addresses, not text.
      if (r.coversTheMiddle && std::string(pos) == "[0, 0]") {
        EXPECT_EQ(pixel(shot, 360, 640), (Rgb{255, 0, 0}));
      }
    }
  }
}

// A large shape cut into many triangles (some reaching off the screen) fills
// every pixel inside it: no seam where its pieces meet lets the ground below
// show through, at small, odd and large window sizes.
TEST_F(Render, LargeShapesHaveNoSeams) {
  // Sprite units are reference screen units here. inside() says whether a
  // point lies inside the shape by at least m.
  struct Row {
    const char* what;
    std::string shape;
    // m is given in sprite units and shrinks the shape, so pixels on the edge, which may be
    // blended, are left out of the count.
    std::function<bool(float x, float y, float m)> inside;
  } rows[] = {
      {"round rect", R"({"round": [60, 200, 600, 700], "r": 80, "color": "#ff0000"})",
       [](float x, float y, float m) {
         // Clamping gives the nearest point of the inner rectangle between the corner centres;
         // inside means at most 80 - m from it. (600, 850) is nearest to (580, 820), 36 away, so
         // it is in. (65, 205) is 106 away from (140, 280), so it is out.
         const float cx = std::clamp(x, 140.0f, 580.0f), cy = std::clamp(y, 280.0f, 820.0f);
         return std::hypot(x - cx, y - cy) <= 80 - m && x >= 60 + m && x <= 660 - m && y >= 200 + m &&
                y <= 900 - m;
       }},
      {"ellipse", R"({"ellipse": [40, 150, 640, 900], "color": "#ff0000"})",
       [](float x, float y, float m) {
         // The box gives the centre (360, 600) and half axes of 320 and 450. Shortening both by m
         // keeps the test about m away from the edge.
         const float u = (x - 360) / (320 - m), v = (y - 600) / (450 - m);
         return u * u + v * v <= 1;
       }},
      {"polygon reaching off the screen",
       R"({"poly": [[360, -200], [900, 400], [600, 1100], [120, 1400], [-100, 500]], "color": "#ff0000"})",
       [](float x, float y, float m) {
         // These must be the same corners, in the same order, as in the shape above.
         const float p[][2] = {{360, -200}, {900, 400}, {600, 1100}, {120, 1400}, {-100, 500}};
         for (int k = 0; k < 5; ++k) {
           const float *a = p[k], *b = p[(k + 1) % 5];
           const float ex = b[0] - a[0], ey = b[1] - a[1];
           // The cross product divided by the edge's length is the signed distance from the edge,
           // positive inside because the corners run clockwise with y pointing down. For the first
           // edge and (360, 600) it is 540 * 800 / 807, about 535. The polygon is convex, so
           // failing at one edge is enough to be outside.
           if ((ex * (y - a[1]) - ey * (x - a[0])) / std::hypot(ex, ey) < m) return false;
         }
         return true;
       }},
  };
  for (const Row& r : rows) {
    // The blue ground lies right under the red shape, so a gap or a half-covered pixel shows up as
    // something other than pure red.
    Engine& e = scene(R"("s": {"size": [720, 1280], "shapes": [)" + r.shape + "]}",
                      R"({"name": "Ground", "size": [720, 1280], "image": {"color": "#0000ff"}},
                         {"name": "Shape", "size": [720, 1280], "image": {"sprite": "s"}})");
    // The scales are 1, 0.78125, 2 and 1.125, so the pieces meet both on whole pixels and between
    // them.
    for (auto [w, h] : {std::pair{720, 1280}, {1000, 1000}, {1440, 2560}, {2560, 1440}}) {
      sdl::OffscreenRenderer shot(w, h);
      shot.render(e);
      const sdl::Viewport view = sdl::fitReferenceScreen(w, h);
      // Dividing by the scale turns pixels into screen units: at 0.78125 the margin is 2.56.
      const float margin = 2 / view.scale;  // two output pixels
      int inside = 0, seams = 0;
      std::string first;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // The half moves from the pixel's corner to its centre.
          const Vec2 p = view.pixelToScreen(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
          // Besides the shape's own edge this skips the letterbox and the screen's border, where a
          // shape reaching further is cut off.
          if (p.x < margin || p.y < margin || p.x > kScreenWidth - margin || p.y > kScreenHeight - margin ||
              !r.inside(p.x, p.y, margin))
            continue;
          ++inside;
          if (pixel(shot, x, y) == Rgb{255, 0, 0}) continue;
          // The old value of the counter is tested, so the text keeps the first seam while the
          // count goes on.
          if (seams++ == 0)
            first = std::to_string(x) + "," + std::to_string(y) + " is " +
                    ::testing::PrintToString(pixel(shot, x, y));
        }
      // Guards against an empty check: if inside() turned nearly everything down, zero seams would
      // prove nothing. At scale 1 more than 720 * 1280 / 4 = 230400 pixels must have been looked
      // at.
      EXPECT_GT(inside, kScreenWidth * kScreenHeight * view.scale * view.scale / 4)
          << r.what << " at " << w << "x" << h;
      EXPECT_EQ(seams, 0) << r.what << " at " << w << "x" << h << ": pixel " << first;
    }
  }
}

// A thin sloped line whose ends reach just past its clip keeps its width all
// along, though it is cut there.
TEST_F(Render, AThinLineCutAtItsClipKeepsItsWidth) {
  // Board and Window have the same size and place, so the line's ends lie on the clip's edge and
  // its thickness takes their corners past it.
  Engine& e = scene(R"("s": {"size": [700, 600], "shapes": [
                           {"line": [[0, 208], [700, 210]], "width": 3, "color": "#ff0000"}]})",
                    R"({"name": "Ground", "size": [720, 1280], "image": {"color": "#0000ff"}},
                       {"name": "Window", "pos": [0, 230], "size": [700, 600], "clip": true},
                       {"name": "Board", "parent": "Window", "size": [700, 600], "image": {"sprite": "s"}})");
  sdl::OffscreenRenderer shot;
  shot.render(e);
  // The board spans pixels 10..710 across, 110..710 down.
  for (int x = 12; x < 708; x += 4) {
    int width = 0;
    // The line runs from y 318 to 320 in pixels, so these rows hold its whole thickness with room
    // to spare. Only pure red counts: a blended pixel makes the line too thin.
    for (int y = 305; y < 335; ++y) width += pixel(shot, x, y) == Rgb{255, 0, 0} ? 1 : 0;
    EXPECT_EQ(width, 3) << "the line at x " << x << " is " << width << " pixels wide";
  }
}

TEST_F(Render, TextIsDrawnInItsColourAndAlignment) {
  // The two texts have a half of the box each and different colours, so one cannot be counted as
  // the other.
  const std::string sprites = R"("t": {"size": [300, 100], "shapes": [
      {"text": "KEIDAI", "at": [0, 0, 300, 50], "size": 40, "align": "left", "color": "#ffff00"},
      {"text": "end", "at": [0, 50, 300, 50], "size": 40, "align": "right", "color": "#00ffff"}]})";
  Engine& e = scene(sprites, R"({"name": "T", "size": [300, 100], "image": {"sprite": "t"}})");
  sdl::OffscreenRenderer shot;
  shot.render(e);
  // The box spans pixels 210..510 across, 590..690 down.
  auto count = [&](int x0, int x1, int y0, int y1, Rgb colour) {
    int n = 0;
    // The upper ends are left out, so neighbouring areas share no pixels. The wide tolerance also
    // takes in slightly blended edges of the letters.
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += near(pixel(shot, x, y), colour, 40) ? 1 : 0;
    return n;
  };
  // The thresholds only ask for a fair amount of ink, as the exact count depends on the font.
  EXPECT_GT(count(210, 360, 590, 640, {255, 255, 0}), 200);  // left-aligned on the left
  EXPECT_EQ(count(420, 510, 590, 640, {255, 255, 0}), 0);
  EXPECT_GT(count(420, 510, 640, 690, {0, 255, 255}), 100);  // right-aligned on the right
  EXPECT_EQ(count(210, 360, 640, 690, {0, 255, 255}), 0);

  // Without a font the shapes still draw.
  sdl::OffscreenRenderer noFont(720, 1280, "/nonexistent/font.ttf");
  // scene() replaces the engine here, so e from above must not be used any more.
  noFont.render(scene(R"("s": {"size": [10, 10], "shapes": [{"rect": [0, 0, 10, 10], "color": "#ff0000"},
                                                            {"text": "x", "at": [0, 0, 10, 10]}]})",
                      R"({"name": "S", "size": [100, 100], "image": {"sprite": "s"}})"));
  EXPECT_EQ(pixel(noFont, 360, 640), (Rgb{255, 0, 0}));
}

TEST_F(Render, HotspotOutlinesMarkOnlyTheButtonsATapCanReach) {
  // Cover comes last and so lies on top of the smaller Under, taking its taps. It is black like
  // the background, so the outline is what the probes can find.
  Engine& e = scene("", R"(
      {"name": "Open", "pos": [-200, 0], "size": [100, 100], "button": []},
      {"name": "Under", "pos": [200, 0], "size": [100, 100], "button": []},
      {"name": "Cover", "pos": [200, 0], "size": [200, 200], "image": {"color": "#000000"}, "button": []})");
  sdl::OffscreenRenderer shot;
  shot.render(e, true);
  const Rgb outline{sdl::kHotspotColor.r, sdl::kHotspotColor.g, sdl::kHotspotColor.b};
  // Open's centre is at pixel 360 - 200 = 160 and its left edge at 110, so 111 lies within the
  // outline. The same sum puts the other two edges at 510 and 460.
  EXPECT_EQ(pixel(shot, 111, 640), outline);  // the left edge of Open
  EXPECT_NE(pixel(shot, 511, 640), outline);  // the left edge of Under, below Cover
  EXPECT_EQ(pixel(shot, 461, 640), outline);  // the left edge of Cover
  shot.render(e, false);
  EXPECT_EQ(pixel(shot, 111, 640), kBlack);
}

// The first screens of the real scenes: something is drawn, and the game
// scene shows its first view.
TEST_F(Render, TheRealScenesDrawTheirFirstScreen) {
  // A new store in memory starts the game without any saved progress.
  HeadlessGame game(std::make_unique<MemoryStore>(), FE_TEST_DATA_DIR);
  sdl::OffscreenRenderer shot;
  for (const char* name : {"TitleScene", "GameScene"}) {
    Engine& e = game.engine();
    if (!e.loadSceneNow(name)) continue;
    for (int i = 0; i < 3; ++i) e.runFrame();
    bool drawable = false;
    // Having an image is not enough: the object must also be active with all its ancestors and lie
    // on the screen, or the picture could rightly be empty.
    for (const auto& o : e.objects())
      drawable = drawable || (o->image() && o->activeInHierarchy() && e.onScreen(*o));
    if (!drawable) {
      std::cout << name << " shows nothing yet; not checked\n";
      continue;
    }
    shot.render(e);
    std::set<std::tuple<int, int, int>> colours;
    // A grid over the middle of the screen, 45 by 80 samples; one differing sample is enough to
    // pass.
    for (int y = 320; y < 960; y += 8)
      for (int x = 180; x < 540; x += 8) {
        const Rgb c = pixel(shot, x, y);
        colours.insert({c.r, c.g, c.b});
      }
    EXPECT_GT(colours.size(), 1u) << name << " draws one flat colour in the middle";
  }

  // Here a missing scene is a failure, unlike in the loop above, which passes over it.
  ASSERT_TRUE(game.engine().loadSceneNow("GameScene"));
  game.engine().runFrame();
  const GameObject* view = game.engine().find("View_KEIDAI").get();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->image() && view->image()->sprite);
  // The largest rectangle of the first view's picture shows in its colour.
  const Shape* biggest = nullptr;
  // Size is compared by area, and of equal rectangles the first one stays.
  for (const Shape& s : view->image()->sprite->shapes)
    if (s.kind == Shape::Kind::Rect && (!biggest || s.w * s.h > biggest->w * biggest->h)) biggest = &s;
  ASSERT_NE(biggest, nullptr) << "the first view has no rectangle to look for";
  const Color c = biggest->color;
  // Channels run from 0 to 1; adding a half rounds to the nearest byte, so 0.5 becomes 128. The
  // image's own colour is not multiplied in, so this holds while the view is drawn untinted and
  // opaque.
  const Rgb expected{static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                     static_cast<int>(c.b * 255 + 0.5f)};
  shot.render(game.engine());
  int seen = 0;
  for (int y = 0; y < 1280; y += 4)
    for (int x = 0; x < 720; x += 4) seen += near(pixel(shot, x, y), expected, 3) ? 1 : 0;
  EXPECT_GT(seen, 100) << "no " << expected << " on the game scene's first screen";
}

}  // namespace

// A still screen is drawn once: prepare() says whether the picture changed,
// by the draw list (what is drawn, where, in what colour and clip) and the
// front end's overlay, and the output size.
TEST_F(Render, OnlyAChangedPictureIsDrawnAgain) {
  Engine& e = scene(R"("s": {"size": [10, 10], "shapes": [{"rect": [0, 0, 10, 10], "color": "#ff0000"}]},
                       "t": {"size": [10, 10], "shapes": [{"rect": [0, 0, 10, 10], "color": "#00ff00"}]})",
                    R"({"name": "A", "size": [100, 100], "image": {"sprite": "s"}, "button": []},
                       {"name": "Box", "pos": [0, 300], "size": [100, 100], "button": []},
                       {"name": "Clip", "pos": [0, -300], "size": [50, 50], "clip": true},
                       {"name": "B", "parent": "Clip", "size": [100, 100], "image": {"sprite": "s"}})");
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  {
    // The view lives in an inner block so that it is gone before the renderer it draws with is
    // destroyed.
    sdl::SceneRenderer view(renderer);
    const sdl::Overlay still;
    // Follows the front end's order: prepare() compares and remembers the picture, then draw()
    // puts it out. The result is what prepare() said.
    const auto redraws = [&](const sdl::Overlay& overlay) {
      const bool changed = view.prepare(e, overlay);
      view.draw();
      return changed;
    };
    EXPECT_TRUE(redraws(still)) << "the first picture";
    EXPECT_FALSE(redraws(still));
    e.runFrame();
    EXPECT_FALSE(redraws(still)) << "a frame that changed nothing";

    // Both references are taken while the objects are active and are kept through all the changes,
    // including the hiding of A.
    ObjectRef a = e.find("A"), clip = e.find("Clip");
    struct Row {
      const char* what;
      // The changes add up, so the order matters: "shown" is a change only because "hidden" came
      // before it.
      std::function<void()> change;
    } rows[] = {
        {"moved", [&] { a.setLocalPosition(10, 0, 0); }},
        {"recoloured",
         [&] {
           a.setColor({1, 1, 1, 0.5f});
         }},
        {"another sprite", [&] { a.setSprite(library->scene("S")->sprites.at("t").get()); }},
        {"hidden", [&] { a.setActive(false); }},
        {"shown", [&] { a.setActive(true); }},
        {"its clip moved", [&] { clip.setLocalPosition(10, -300, 0); }},
    };
    for (const Row& r : rows) {
      r.change();
      EXPECT_TRUE(redraws(still)) << r.what;
      // The second call shows that the changed picture was remembered; otherwise each later frame
      // would be drawn anew.
      EXPECT_FALSE(redraws(still)) << r.what << ", then nothing";
    }

    sdl::Overlay hotspots;
    hotspots.hotspots = true;
    EXPECT_TRUE(redraws(hotspots));
    EXPECT_FALSE(redraws(hotspots));
    e.find("Box").setActive(false);  // no picture of its own, but an outline fewer
    EXPECT_TRUE(redraws(hotspots));

    sdl::Overlay focus;
    // The draw list is the same as before; the overlay alone must make the difference.
    focus.focus = a.get();
    EXPECT_TRUE(redraws(focus));
    EXPECT_FALSE(redraws(focus));
    focus.focus = e.find("Clip").get();
    EXPECT_TRUE(redraws(focus)) << "the ring moved";

    sdl::Overlay ripple;
    // A ripple is a point on the screen and its progress. Below only the progress changes, which
    // must be enough for a redraw.
    ripple.ripples = {{{360, 640}, 0.0f}};
    EXPECT_TRUE(redraws(ripple));
    ripple.ripples[0].progress = 0.5f;
    EXPECT_TRUE(redraws(ripple)) << "a ripple moves every frame";
    EXPECT_TRUE(redraws(still)) << "and is wiped when done";
    EXPECT_FALSE(redraws(still));

    // Nothing in the scene or overlay has changed, so the redraw comes purely from forgetting the
    // remembered picture.
    view.invalidate();
    EXPECT_TRUE(redraws(still)) << "after the window lost its contents";
  }
  // The renderer draws into the surface, so it has to go first.
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
