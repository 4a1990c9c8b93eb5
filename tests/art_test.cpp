// Every view drawn as what it is, checked as data and on the headless
// rendering: over every view of a new game and every settled state the
// committed playthrough passes through, each tap area lies on the drawing it
// names, captions are one per view and unique, a tap that leads to a view
// names that view's head noun, state pictures stay inside the part of the art
// they replace and out of the caption band, and shown texts fit their boxes,
// never cross each other and stand out from what lies behind them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/MoveManager.h"
#include "headless/Console.h"
#include "headless/HeadlessGame.h"
#include "loader/SceneLoader.h"
#include "platform/MemoryStore.h"
#include "sdl/Font.h"
#include "sdl/Offscreen.h"

namespace {

using namespace fe;
namespace fs = std::filesystem;

constexpr float kCaptionBand = 44;  // sprite units from the top of a view's picture
constexpr float kViewW = 700, kViewH = 600;
// A tap area whose pixels are this share of one colour, in the art alone, covers nothing drawn.
constexpr int kFlatPercent = 97;

struct Rect {
  float l = 0, t = 0, r = 0, b = 0;  // screen-like: y grows downwards
  float w() const { return r - l; }
  float h() const { return b - t; }
  float area() const { return std::max(0.0f, w()) * std::max(0.0f, h()); }
  bool contains(float x, float y) const { return x >= l && x <= r && y >= t && y <= b; }
  Rect meet(const Rect& o) const {
    return {std::max(l, o.l), std::max(t, o.t), std::min(r, o.r), std::min(b, o.b)};
  }
  bool inside(const Rect& o, float slack) const {
    return l >= o.l - slack && t >= o.t - slack && r <= o.r + slack && b <= o.b + slack;
  }
};

std::string show(const Rect& r) {
  std::ostringstream s;
  s << "[" << std::lround(r.l) << "," << std::lround(r.t) << " " << std::lround(r.w()) << "x"
    << std::lround(r.h()) << "]";
  return s.str();
}

// An object's box on the 720 x 1280 screen.
Rect screenBox(const GameObject& o) {
  Vec2 size = o.size();
  if (size.x == 0 && size.y == 0 && o.image() && o.image()->sprite)
    size = {o.image()->sprite->w, o.image()->sprite->h};
  const Vec3 p = o.worldPosition();
  return {p.x - size.x / 2 + kScreenWidth / 2, kScreenHeight / 2 - (p.y + size.y / 2),
          p.x + size.x / 2 + kScreenWidth / 2, kScreenHeight / 2 - (p.y - size.y / 2)};
}

Rect shapeBounds(const Shape& s) {
  if (s.kind != Shape::Kind::Polygon && s.kind != Shape::Kind::Line) return {s.x, s.y, s.x + s.w, s.y + s.h};
  Rect r{1e9f, 1e9f, -1e9f, -1e9f};
  const float pad = s.kind == Shape::Kind::Line ? s.thickness / 2 : 0;
  for (const Vec2& p : s.points)
    r = {std::min(r.l, p.x - pad), std::min(r.t, p.y - pad), std::max(r.r, p.x + pad),
         std::max(r.b, p.y + pad)};
  return r;
}

// A rectangle in a sprite's units, placed where the object shows the sprite.
Rect onScreen(const GameObject& o, const Rect& inSprite) {
  const Rect box = screenBox(o);
  const Sprite& sp = *o.image()->sprite;
  const float kx = sp.w > 0 ? box.w() / sp.w : 1, ky = sp.h > 0 ? box.h() / sp.h : 1;
  return {box.l + inSprite.l * kx, box.t + inSprite.t * ky, box.l + inSprite.r * kx, box.t + inSprite.b * ky};
}

Rect partBounds(const Sprite& sp, const Sprite::Part& part) {
  Rect r{1e9f, 1e9f, -1e9f, -1e9f};
  for (std::size_t i = part.first; i < part.first + part.count; ++i) {
    const Rect b = shapeBounds(sp.shapes[i]);
    r = {std::min(r.l, b.l), std::min(r.t, b.t), std::max(r.r, b.r), std::max(r.b, b.b)};
  }
  return r;
}

// Where a sprite's shapes draw, in its own units (an empty rectangle when nothing shows).
Rect inkBounds(const Sprite& sp) {
  Rect r{1e9f, 1e9f, -1e9f, -1e9f};
  for (const Shape& s : sp.shapes) {
    if (s.color.a == 0) continue;
    const Rect b = shapeBounds(s);
    r = {std::min(r.l, b.l), std::min(r.t, b.t), std::max(r.r, b.r), std::max(r.b, b.b)};
  }
  return r.l > r.r ? Rect{} : r;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string textOf(const Sprite* sp) {
  std::string t;
  if (sp)
    for (const Shape& s : sp->shapes)
      if (s.kind == Shape::Kind::Text) t += (t.empty() ? "" : " ") + s.text;
  return t;
}

// The caption's head noun: the last word before a comma or a bracket
// ("Sweets plate, left" -> "plate", "Open crate" -> "crate").
std::string headNoun(const std::string& caption) {
  std::string head = caption.substr(0, caption.find_first_of(",(:"));
  while (!head.empty() && head.back() == ' ') head.pop_back();
  return lower(head.substr(head.find_last_of(' ') == std::string::npos ? 0 : head.find_last_of(' ') + 1));
}

bool isLabelPlate(const GameObject& o) {
  if (!o.image() || !o.image()->sprite) return false;
  const std::string& n = o.image()->sprite->name;
  return n.rfind("hot_", 0) == 0 || n.rfind("use_", 0) == 0;
}

bool isStatePicture(const GameObject& o) {
  return o.image() && o.image()->sprite && o.image()->sprite->name.rfind("wo_", 0) == 0;
}

double luminance(double r, double g, double b) {
  auto lin = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

double luminance(uint32_t rgb) {
  return luminance(((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0);
}

double contrast(double la, double lb) { return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05); }

// What the checks found, by rule; each entry starts with the view's name.
struct Findings {
  std::map<std::string, std::set<std::string>> byRule;
  void add(const std::string& rule, const std::string& view, const std::string& what) {
    byRule[rule].insert(view + ": " + what);
  }
};

struct Counts {
  std::set<std::string> views, tapAreas, texts, statePictures, icons;
  int states = 0;
};

class ArtCheck {
 public:
  ArtCheck() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    font_ = std::make_unique<sdl::Font>(renderer_, sdl::kDefaultFontPath);
    camera_ = std::make_unique<sdl::OffscreenRenderer>();
    const SceneData& data = *scenes->scene("GameScene");
    for (const ObjectData& od : data.objects)
      if (!od.covers.empty()) covers_[od.name] = od.covers;
    for (const auto& [name, sprite] : data.sprites)
      for (const Shape& s : sprite->shapes)
        if (s.kind == Shape::Kind::Text) {
          allTexts_.push_back(const_cast<Shape*>(&s));  // this check's own copy of the scenes
          textAlpha_.push_back(s.color.a);
        }
  }
  // The checks' own copy of the scenes: hiding texts for a frame touches no other test.
  const std::shared_ptr<const SceneLibrary> scenes = HeadlessGame::readScenes(FE_TEST_DATA_DIR);
  ~ArtCheck() {
    camera_.reset();
    font_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  ArtCheck(const ArtCheck&) = delete;
  ArtCheck& operator=(const ArtCheck&) = delete;

  bool fontReady() const { return font_->hasGlyphs(); }

  // Checks the view the game shows now.
  void check(HeadlessGame& game, const std::string& view) {
    Engine& e = game.engine();
    const GameObject* viewObject = e.find("View_" + view).get();
    if (!viewObject) return;
    const Rect viewBox = screenBox(*viewObject);
    const GameObject* area = e.find("ViewArea").get();
    std::vector<const GameObject*> drawn;  // in drawing order, the view's own picture first
    bool seen = false;
    for (const auto& o : e.objects()) {
      if (o.get() == viewObject) seen = true;
      if (!seen || !o->activeInHierarchy()) continue;
      bool underArea = false;
      for (const GameObject* a = o.get(); a && !underArea; a = a->parent().get()) underArea = a == area;
      bool otherView = false;
      for (const GameObject* a = o.get(); a && !otherView; a = a->parent().get())
        otherView = a != viewObject && a->name().rfind("View_", 0) == 0;
      if (!underArea || otherView || screenBox(*o).meet(viewBox).area() <= 0) continue;
      if (o->image() || o->button()) drawn.push_back(o.get());
    }
    for (const GameObject* o : drawn)  // a fade still running: not a settled state
      if (o->image() && o->image()->sprite && o->image()->sprite->name.rfind("fade", 0) == 0 &&
          o->image()->sprite->name.find("_0") == std::string::npos)
        return;
    std::string signature = view;
    for (const GameObject* o : drawn)
      signature += "|" + o->name() + ":" + (o->image() && o->image()->sprite ? o->image()->sprite->name : "");
    if (!signatures_.insert(signature).second) return;
    ++counts.states;
    counts.views.insert(view);
    Console console(game, std::cout);
    const Rect band{viewBox.l, viewBox.t, viewBox.r, viewBox.t + kCaptionBand};

    for (std::size_t i = 0; i < drawn.size(); ++i) {
      const GameObject& o = *drawn[i];
      // Tap areas: a label plate (or a bare button) stands for a named part of the art beneath.
      if (o.button() && console.reachable(o) && (isLabelPlate(o) || !o.image() || !o.image()->sprite)) {
        counts.tapAreas.insert(o.name());
        const Rect tap = screenBox(o);
        auto named = covers_.find(o.name());
        if (named == covers_.end()) {
          findings.add("tap area names its drawing", view, o.name() + " names no part of the art");
        } else if (std::optional<Rect> part = findPart(drawn, i, named->second)) {
          if (part->area() <= 0)
            findings.add("tap area on its drawing", view,
                         o.name() + ": part '" + named->second + "' draws nothing");
          const bool centred = tap.contains((part->l + part->r) / 2, (part->t + part->b) / 2);
          const bool overlaps = tap.meet(*part).area() >= 0.5f * part->area();
          if ((!centred || !overlaps))
            findings.add("tap area on its drawing", view,
                         o.name() + " " + show(tap) + " misses part '" + named->second + "' " + show(*part));
        } else {
          findings.add("tap area names its drawing", view,
                       o.name() + " names part '" + named->second + "', which nothing beneath draws");
        }
      }
      if (!o.image() || !o.image()->sprite || o.image()->color.a == 0 || i == 0) continue;
      const Rect ink = onScreen(o, inkBounds(*o.image()->sprite));
      const Rect box = ink.meet(viewBox);
      if (box.area() > 0 && box.meet(band).area() > 0.5f)
        findings.add("caption band unchanged", view,
                     o.name() + " " + show(box) + " reaches the caption band");
      if (isStatePicture(o)) {
        counts.statePictures.insert(o.image()->sprite->name);
        // Words stand only where the world shows writing: a pickup's name tag, numbers painted on a thing.
        const std::string& pic = o.image()->sprite->name;
        if (pic.rfind("wo_Item", 0) != 0 && pic.rfind("wo_Hot_", 0) != 0)
          for (const Shape& sh : o.image()->sprite->shapes)
            if (sh.kind == Shape::Kind::Text && !std::all_of(sh.text.begin(), sh.text.end(), ::isdigit))
              findings.add("drawn, not written", view,
                           pic + " says \"" + sh.text + "\" instead of drawing it");
        const std::string& replaces = o.image()->sprite->replaces;
        if (replaces.empty()) {
          findings.add("state picture names its region", view, o.image()->sprite->name + " names no region");
        } else if (std::optional<Rect> part = findPart(drawn, i, replaces)) {
          if (!ink.inside(*part, 1.5f))
            findings.add(
                "state picture inside its region", view,
                o.image()->sprite->name + " " + show(ink) + " leaves '" + replaces + "' " + show(*part));
        } else {
          findings.add("state picture names its region", view,
                       o.image()->sprite->name + " replaces '" + replaces + "', which nothing beneath draws");
        }
      }
    }
    checkTexts(game, view, drawn, viewBox);
    checkPixels(game, view, drawn, viewBox);
  }

  // On the rendering: a tap area lies over something drawn (the frame without
  // texts and label plates is not one flat colour under it), and each inventory
  // icon's drawing stands apart from what lies behind it (a quarter of its pixels at 3:1 or more).
  void checkPixels(HeadlessGame& game, const std::string& view, const std::vector<const GameObject*>& drawn,
                   const Rect& viewBox) {
    Engine& e = game.engine();
    std::vector<std::pair<Image*, float>> hidden;
    auto hide = [&](GameObject* o) {
      if (o && o->image() && o->image()->color.a > 0) {
        hidden.push_back({o->image(), o->image()->color.a});
        o->image()->color.a = 0;
      }
    };
    auto restore = [&] {
      for (auto& [image, alpha] : hidden) image->color.a = alpha;
      hidden.clear();
    };
    std::vector<const GameObject*> taps;
    for (const GameObject* o : drawn)
      if (o->button() && isLabelPlate(*o) && Console(game, std::cout).reachable(*o)) taps.push_back(o);
    for (const GameObject* o : drawn)
      if (isLabelPlate(*o)) hide(e.find(o->name()).get());
    for (Shape* t : allTexts_) t->color.a = 0;
    const std::vector<uint8_t> art = camera_->render(e);
    for (std::size_t i = 0; i < allTexts_.size(); ++i) allTexts_[i]->color.a = textAlpha_[i];
    restore();
    for (const GameObject* o : taps) {
      const Rect r = screenBox(*o).meet(viewBox);
      std::map<uint32_t, int> tally;
      int total = 0;
      for (int y = static_cast<int>(std::ceil(r.t)); y < static_cast<int>(r.b); ++y)
        for (int x = static_cast<int>(std::ceil(r.l)); x < static_cast<int>(r.r); ++x, ++total)
          ++tally[pixelAt(art, x, y)];
      int most = 0;
      for (const auto& [colour, n] : tally) most = std::max(most, n);
      if (total > 0 && most * 100 >= total * kFlatPercent)
        findings.add("tap area over a drawing", view,
                     o->name() + " " + show(r) + " lies over one flat colour (" +
                         std::to_string(most * 100 / total) + "% of its pixels)");
    }

    std::vector<const GameObject*> icons;
    for (int slot = 1; slot <= 10; ++slot) {
      const GameObject* icon = e.find("Item" + std::to_string(slot) + "_Icon").get();
      if (icon && icon->activeInHierarchy() && icon->image() && icon->image()->sprite &&
          icon->image()->color.a > 0 && icon->image()->sprite->name != "slot_empty" && checkedIcons_.insert(icon->image()->sprite->name).second)
        icons.push_back(icon);
    }
    if (icons.empty()) return;
    // An icon drawn on a card of its own is measured against the card, otherwise against the slot.
    const std::vector<uint8_t> shown = camera_->render(e);
    std::vector<std::pair<Shape*, float>> drawing;
    for (const GameObject* icon : icons) {
      const Sprite& sp = *icon->image()->sprite;
      const Rect card = shapeBounds(sp.shapes.front());
      if (sp.shapes.size() > 1 && card.area() >= 0.8f * sp.w * sp.h) {
        for (std::size_t k = 1; k < sp.shapes.size(); ++k) {
          auto* shape = const_cast<Shape*>(&sp.shapes[k]);  // this check's own copy of the scenes
          drawing.push_back({shape, shape->color.a});
          shape->color.a = 0;
        }
      } else {
        hide(e.find(icon->name()).get());
      }
    }
    const std::vector<uint8_t> behind = camera_->render(e);
    for (auto& [shape, alpha] : drawing) shape->color.a = alpha;
    restore();
    for (const GameObject* icon : icons) {
      counts.icons.insert(icon->image()->sprite->name);
      const Rect r = screenBox(*icon);
      int changed = 0, apart = 0;
      for (int y = static_cast<int>(std::ceil(r.t)); y < static_cast<int>(r.b); ++y)
        for (int x = static_cast<int>(std::ceil(r.l)); x < static_cast<int>(r.r); ++x) {
          const uint32_t a = pixelAt(shown, x, y), b = pixelAt(behind, x, y);
          if (a == b) continue;
          ++changed;
          apart += contrast(luminance(a), luminance(b)) >= 3.0 ? 1 : 0;
        }
      if (changed == 0 || apart * 4 < changed)
        findings.add("icon contrast", view,
                     icon->image()->sprite->name + ": " + std::to_string(apart) + " of " +
                         std::to_string(changed) + " pixels at 3:1 against what lies behind");
    }
  }

  uint32_t pixelAt(const std::vector<uint8_t>& px, int x, int y) const {
    if (x < 0 || y < 0 || x >= camera_->width() || y >= camera_->height()) return 0;
    const std::size_t k = (static_cast<std::size_t>(y) * camera_->width() + x) * 4;
    return (uint32_t(px[k]) << 16) | (uint32_t(px[k + 1]) << 8) | px[k + 2];
  }

  // Captions: exactly one text in each view picture's caption band, unique over
  // the views, and the view's display name in the design notes' view list (the
  // one table of captions: "#### NAME — "Caption"").
  void checkCaptions(const SceneData& data) {
    std::map<std::string, std::string> table;
    std::ifstream notes(fs::path(FE_TEST_DATA_DIR).parent_path() / "docs" / "design.md");
    for (std::string line; std::getline(notes, line);) {
      const std::string mark = "#### ", dash = " \u2014 \"";
      const auto d = line.find(dash);
      if (line.rfind(mark, 0) != 0 || d == std::string::npos) continue;
      const auto end = line.find('"', d + dash.size());
      const std::string view = line.substr(mark.size(), d - mark.size());
      table[view] = line.substr(d + dash.size(), end - d - dash.size());
      const auto b = line.find("back: ", end);
      if (b != std::string::npos) backOf[view] = line.substr(b + 6, line.find_first_of(")", b) - b - 6);
    }
    std::map<std::string, std::string> captionOwner;
    for (const ObjectData& od : data.objects) {
      if (od.name.rfind("View_", 0) != 0 || od.parent != "ViewCanvas") continue;
      const std::string view = od.name.substr(5);
      std::vector<std::string> texts;
      if (od.image && od.image->sprite)
        for (const Shape& s : od.image->sprite->shapes)
          if (s.kind == Shape::Kind::Text && s.y < kCaptionBand) texts.push_back(s.text);
      if (texts.size() != 1) {
        findings.add("one caption per view", view,
                     std::to_string(texts.size()) + " texts in the caption band");
        continue;
      }
      checkBackdrop(view, *od.image->sprite);
      captions[view] = texts[0];
      if (table[view] != texts[0])
        findings.add("captions unique", view,
                     "\"" + texts[0] + "\" is not the design notes' \"" + table[view] + "\"");
      auto [it, fresh] = captionOwner.emplace(texts[0], view);
      if (!fresh)
        findings.add("captions unique", view, "\"" + texts[0] + "\" is also " + it->second + "'s caption");
    }
  }

  // The hut room and every view under it in the back map are indoors: no night sky, no stars.
  void checkBackdrop(const std::string& view, const Sprite& sp) {
    bool indoors = false;
    std::string v = view;
    for (int steps = 0; steps < 20 && !v.empty() && !indoors;
         ++steps) {  // the map has cycles (grounds and hut)
      indoors = v == "HEYA";
      v = backOf.count(v) ? backOf[v] : "";
    }
    if (!indoors) return;
    static const std::vector<std::string> kNight = {"#0d1433", "#141a3a", "#16204a", "#1b2340"};
    std::vector<bool> inPart(sp.shapes.size(),
                             false);  // drawn things (a painted night sky) are not the backdrop
    for (const Sprite::Part& p : sp.parts)
      for (std::size_t k = p.first; k < p.first + p.count; ++k) inPart[k] = true;
    for (std::size_t k = 0; k < sp.shapes.size(); ++k) {
      const Shape& sh = sp.shapes[k];
      if (inPart[k]) continue;
      const Rect b = shapeBounds(sh);
      char hex[8];
      std::snprintf(hex, sizeof hex, "#%02x%02x%02x", static_cast<int>(std::lround(sh.color.r * 255)),
                    static_cast<int>(std::lround(sh.color.g * 255)),
                    static_cast<int>(std::lround(sh.color.b * 255)));
      const bool night = sh.color.a > 0.9f && std::find(kNight.begin(), kNight.end(), hex) != kNight.end();
      if (night && sh.kind != Shape::Kind::Text && b.area() >= 0.2f * kViewW * kViewH)
        findings.add("indoor backdrop", view, std::string("night sky ") + hex + " behind an indoor view");
      if (sh.kind == Shape::Kind::Ellipse && sh.w <= 5 && sh.h <= 5)
        findings.add("indoor backdrop", view, "stars in an indoor view");
    }
  }

  // A tap that led from one view to another: its label names the new view.
  void checkLeadsTo(const GameObject& tapped, const std::string& from, const std::string& to) {
    if (!isLabelPlate(tapped) || from == to || !captions.count(to)) return;
    const std::string label = textOf(tapped.image()->sprite), noun = headNoun(captions[to]);
    ++leads;
    std::string stem = noun;
    if (stem.size() > 3 && stem.back() == 's') stem.pop_back();
    if (lower(label).find(stem) == std::string::npos)
      findings.add("label names the view it leads to", from,
                   tapped.name() + " \"" + label + "\" leads to " + to + " \"" + captions[to] +
                       "\" (head noun \"" + noun + "\")");
  }

  Findings findings;
  Counts counts;
  std::map<std::string, std::string> captions;
  std::map<std::string, std::string> backOf;  // the design notes' back map
  int leads = 0;

 private:
  // The named part in the pictures drawn beneath drawn[upTo], topmost first.
  std::optional<Rect> findPart(const std::vector<const GameObject*>& drawn, std::size_t upTo,
                               const std::string& name) const {
    for (std::size_t j = upTo; j-- > 0;) {
      const GameObject& o = *drawn[j];
      if (!o.image() || !o.image()->sprite) continue;
      for (const Sprite::Part& p : o.image()->sprite->parts)
        if (p.name == name) {
          bool visible = false;
          for (std::size_t k = p.first; k < p.first + p.count; ++k)
            visible = visible || o.image()->sprite->shapes[k].color.a > 0;
          return visible ? onScreen(o, partBounds(*o.image()->sprite, p)) : Rect{};
        }
    }
    return std::nullopt;
  }

  struct ShownText {
    std::string owner;
    const Shape* shape;
    Rect box, ink;
    double size;
  };

  static bool underViewArea(const GameObject& o) {
    for (const GameObject* a = &o; a; a = a->parent().get())
      if (a->name() == "ViewArea") return true;
    return false;
  }

  // Whether something drawn later hides the text.
  static bool coveredLater(const Engine& e, const std::string& owner, const Rect& ink) {
    bool after = false;
    for (const auto& o : e.objects()) {
      if (o->name() == owner) {
        after = true;
        continue;
      }
      if (!after || !o->activeInHierarchy() || !o->image() || !o->image()->sprite ||
          o->image()->color.a < 0.7f)
        continue;
      // Over the game: any opaque part of a panel hides the text; within the view only a solid
      // shape over all of it (a later label band over an earlier one).
      const bool inView = underViewArea(*o);
      for (const Shape& s : o->image()->sprite->shapes) {
        if (s.kind != Shape::Kind::Rect && s.kind != Shape::Kind::RoundRect) continue;
        const Rect r = onScreen(*o, shapeBounds(s));
        if (!inView && s.color.a >= 0.7f && r.meet(ink).area() > 0) return true;
        if (inView && s.color.a * o->image()->color.a >= 0.99f && ink.inside(r, 0)) return true;
      }
    }
    if (std::getenv("FE_ART_DEBUG")) {
      after = false;
      for (const auto& o : e.objects()) {
        if (o->name() == owner)
          after = true;
        else if (after && o->activeInHierarchy() && o->image() && screenBox(*o).meet(ink).area() > 0)
          std::cout << "  over " << owner << ": " << o->name() << "\n";
      }
    }
    return false;
  }

  // Where the renderer puts a text's glyphs: its width from the font, its height from the font's metrics.
  Rect inkOf(const Shape& s, const Rect& box, double scale) const {
    const float size = static_cast<float>(s.fontSize * scale);
    float width = 0, widest = 0;
    int lines = 1;
    for (unsigned char c : s.text) {
      if (c == '\n') {
        widest = std::max(widest, width), width = 0, ++lines;
        continue;
      }
      if ((c & 0xC0) == 0x80) continue;  // continuation bytes of UTF-8
      if (const sdl::Font::Glyph* g = font_->glyph(c < 0x80 ? c : '?', size)) width += g->advance * size;
    }
    widest = std::max(widest, width);
    const float lineHeight = (font_->ascent() - font_->descent() + font_->lineGap()) * size;
    const float height =
        (font_->ascent() - font_->descent()) * size + static_cast<float>(lines - 1) * lineHeight;
    float left = box.l;
    if (s.align == Shape::Align::Center)
      left += (box.w() - widest) / 2;
    else if (s.align == Shape::Align::Right)
      left += box.w() - widest;
    const float top = box.t + (box.h() - height) / 2;
    return {left, top, left + widest, top + height};
  }

  void checkTexts(HeadlessGame& game, const std::string& view, const std::vector<const GameObject*>& drawn,
                  const Rect& viewBox) {
    std::vector<ShownText> texts;
    for (const GameObject* o : drawn) {
      if (!o->image() || !o->image()->sprite || o->image()->color.a == 0) continue;
      const Sprite& sp = *o->image()->sprite;
      const double scale = sp.h > 0 ? screenBox(*o).h() / sp.h : 1;
      for (const Shape& s : sp.shapes) {
        if (s.kind != Shape::Kind::Text || s.text.empty() || s.color.a == 0) continue;
        const Rect box = onScreen(*o, {s.x, s.y, s.x + s.w, s.y + s.h});
        if (box.meet(viewBox).area() <= 0) continue;
        texts.push_back({o->name(), &s, box, inkOf(s, box, scale), s.fontSize * scale});
      }
    }
    // A text that something opaque drawn later lies over (a panel over the view) is not shown whole.
    std::erase_if(texts, [&](const ShownText& t) { return coveredLater(game.engine(), t.owner, t.ink); });
    for (const ShownText& t : texts) counts.texts.insert(t.owner + ":" + t.shape->text);
    for (const ShownText& t : texts)
      if (t.ink.w() > t.box.w() + 1 || t.ink.h() > t.box.h() + 1)
        findings.add(
            "text fits its box", view,
            "\"" + t.shape->text + "\" (" + t.owner + ") needs " + show(t.ink) + " in " + show(t.box));
    for (std::size_t i = 0; i < texts.size(); ++i)
      for (std::size_t j = i + 1; j < texts.size(); ++j)
        if (texts[i].ink.meet(texts[j].ink).area() > 1)
          findings.add("texts apart", view,
                       "\"" + texts[i].shape->text + "\" (" + texts[i].owner + ") crosses \"" +
                           texts[j].shape->text + "\" (" + texts[j].owner + ")");
    if (texts.empty()) return;
    // What lies behind the glyphs: the same frame drawn with every text hidden.
    // Each colour that fills a tenth of a text's box or more must stand apart from it.
    const std::vector<uint8_t> shown = camera_->render(game.engine());
    for (Shape* t : allTexts_) t->color.a = 0;
    const std::vector<uint8_t> px = camera_->render(game.engine());
    for (std::size_t i = 0; i < allTexts_.size(); ++i) allTexts_[i]->color.a = textAlpha_[i];
    for (const ShownText& t : texts) {
      const Rect r = t.ink.meet(viewBox);
      // A text whose pixels are the same with and without it is hidden under something drawn later.
      bool visible = false;
      for (int y = static_cast<int>(std::ceil(r.t)); y < static_cast<int>(r.b) && !visible; ++y)
        for (int x = static_cast<int>(std::ceil(r.l)); x < static_cast<int>(r.r) && !visible; ++x) {
          const std::size_t k = (static_cast<std::size_t>(y) * camera_->width() + x) * 4;
          visible = shown[k] != px[k] || shown[k + 1] != px[k + 1] || shown[k + 2] != px[k + 2];
        }
      if (!visible) continue;
      std::map<uint32_t, int> tally;
      int total = 0;
      for (int y = static_cast<int>(std::ceil(r.t)); y < static_cast<int>(r.b); ++y)
        for (int x = static_cast<int>(std::ceil(r.l)); x < static_cast<int>(r.r); ++x, ++total) {
          const std::size_t k = (static_cast<std::size_t>(y) * camera_->width() + x) * 4;
          ++tally[(uint32_t(px[k]) << 16) | (uint32_t(px[k + 1]) << 8) | px[k + 2]];
        }
      double worst = 99;
      for (const auto& [back, n] : tally) {
        if (n * 10 < total) continue;
        const double br = ((back >> 16) & 255) / 255.0, bg = ((back >> 8) & 255) / 255.0,
                     bb = (back & 255) / 255.0;
        const Color& c = t.shape->color;
        const double a = c.a;
        const double fr = c.r * a + br * (1 - a), fg = c.g * a + bg * (1 - a), fb = c.b * a + bb * (1 - a);
        worst = std::min(worst, contrast(luminance(fr, fg, fb), luminance(br, bg, bb)));
        if (std::getenv("FE_ART_DEBUG"))
          std::cout << view << " " << t.owner << " " << t.shape->text << " back " << std::hex << back
                    << std::dec << " n " << n << "/" << total << "\n";
      }
      const double needed = t.size >= 24 ? 3.0 : 4.5;
      if (worst < needed) {
        std::ostringstream m;
        m.precision(2);
        m << std::fixed << "\"" << t.shape->text << "\" (" << t.owner << ") " << worst << ":1, needs "
          << needed;
        findings.add("text contrast", view, m.str());
      }
    }
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<sdl::Font> font_;
  std::unique_ptr<sdl::OffscreenRenderer> camera_;
  std::map<std::string, std::string> covers_;
  std::set<std::string> signatures_;
  std::set<std::string> checkedIcons_;  // icon pictures are checked once, where they first show
  // Every text of the checked game's own copy of the scenes, to hide them for a frame.
  std::vector<Shape*> allTexts_;
  std::vector<float> textAlpha_;
};

std::string currentView(HeadlessGame& game) {
  const auto* mm = game.engine().find("MoveManager").getComponent<game::MoveManager>();
  return mm && mm->wallNo ? *mm->wallNo : "";
}

std::vector<std::string> viewNames(const SceneData& data) {
  std::vector<std::string> out;
  for (const ObjectData& od : data.objects)
    if (od.name.rfind("View_", 0) == 0 && od.parent == "ViewCanvas") out.push_back(od.name.substr(5));
  return out;
}

TEST(Art, EveryViewFreshAndAlongThePlaythroughIsDrawnAsWhatItIs) {
  ArtCheck art;
  ASSERT_TRUE(art.fontReady()) << "the checks measure text with " << sdl::kDefaultFontPath;
  const SceneData& data = *art.scenes->scene("GameScene");
  art.checkCaptions(data);
  const std::vector<std::string> views = viewNames(data);
  ASSERT_EQ(views.size(), 105u);

  {  // A new game: every view as it first looks.
    HeadlessGame game(std::make_unique<MemoryStore>(), art.scenes);
    game.engine().loadSceneNow("GameScene");
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) game.engine().runFrame();
    };
    frames(2);
    auto& mm = *game.engine().find("MoveManager").getComponent<game::MoveManager>();
    for (const std::string& v : views) {
      mm.wallNo = v;
      mm.Display();
      frames(2);
      art.check(game, v);
    }
  }
  {  // The committed playthrough: after every tap, once it has settled.
    HeadlessGame game(std::make_unique<MemoryStore>(), art.scenes);
    std::ostringstream out;
    Console console(game, out);
    std::ifstream script(fs::path(FE_TEST_DATA_DIR).parent_path() / "tests" / "scripts" /
                         "playthrough.console");
    ASSERT_TRUE(script);
    std::string line, tapped, from;
    for (int n = 1; std::getline(script, line); ++n) {
      if (line.rfind("tapon ", 0) == 0) {
        tapped = line.substr(6);
        from = game.engine().sceneName() == "GameScene" ? currentView(game) : "";
      }
      try {
        console.execute(line);
      } catch (const ConsoleError& e) {
        FAIL() << "playthrough line " << n << ": " << e.what();
      }
      if (line.rfind("wait", 0) != 0 || game.engine().sceneName() != "GameScene") continue;
      const std::string view = currentView(game);
      if (!tapped.empty()) {
        if (const GameObject* o = game.engine().find(tapped).get(); o && !from.empty())
          art.checkLeadsTo(*o, from, view);
        tapped.clear();
      }
      art.check(game, view);
    }
  }

  std::cout << "checked " << art.counts.views.size() << " views in " << art.counts.states
            << " states: " << art.counts.tapAreas.size() << " tap areas, " << art.counts.texts.size()
            << " texts, " << art.counts.statePictures.size() << " state pictures, " << art.counts.icons.size()
            << " item icons, " << art.leads
            << " taps between views\n";
  EXPECT_EQ(art.counts.views.size(), 105u);
  for (const auto& [rule, found] : art.findings.byRule) {
    std::string all;
    for (const std::string& f : found) all += "\n  " + f;
    if (!found.empty()) ADD_FAILURE() << rule << ": " << found.size() << all;
  }
}

}  // namespace

namespace {

// The art's names as the loader reads them: parts are runs of shapes drawn as
// usual, and every name a tap area or a state picture gives must exist beneath it.
TEST(ArtNames, PartsCoversAndReplacesAreReadAndChecked) {
  const std::string sprites = R"({"sprites": {
    "wall": {"size": [100, 100], "shapes": [{"rect": [0, 0, 100, 100], "color": "#000000"},
      {"part": "door", "shapes": [{"rect": [40, 40, 20, 60]}, {"ellipse": [55, 70, 4, 4]}]}]},
    "open_door": {"size": [20, 60], "replaces": "door", "shapes": [{"rect": [0, 0, 20, 60]}]}}})";
  auto parse = [&](const std::string& objects) {
    return parseScene("S", {{"s/a.json", sprites}, {"s/b.json", objects}}, ComponentRegistry{});
  };
  auto scene = parse(R"({"objects": [{"name": "Wall", "size": [100, 100], "image": {"sprite": "wall"}},
      {"name": "Hot", "parent": "Wall", "size": [50, 50], "covers": "door"},
      {"name": "Open", "parent": "Wall", "size": [20, 60], "image": {"sprite": "open_door"}}]})");
  const Sprite& wall = *scene->sprites.at("wall");
  ASSERT_EQ(wall.shapes.size(), 3u);
  ASSERT_EQ(wall.parts.size(), 1u);
  EXPECT_EQ(wall.parts[0].name, "door");
  EXPECT_EQ(wall.parts[0].first, 1u);
  EXPECT_EQ(wall.parts[0].count, 2u);
  EXPECT_EQ(scene->sprites.at("open_door")->replaces, "door");
  EXPECT_EQ(scene->objects[1].covers, "door");

  const std::vector<std::pair<std::string, const char*>> bad = {
      {R"({"objects": [{"name": "Wall", "image": {"sprite": "wall"}}, {"name": "Hot", "parent": "Wall", "covers": "dor"}]})",
       "s/b.json: object 'Hot': field 'covers': no picture beneath has a part 'dor'"},
      {R"({"objects": [{"name": "Hot", "covers": "door"}]})",
       "object 'Hot': field 'covers': no picture beneath"},
      {R"({"objects": [{"name": "Open", "image": {"sprite": "open_door"}}]})",
       "object 'Open': field 'image': sprite 'open_door' replaces 'door', which no picture beneath has"},
      {R"({"objects": [{"name": "Hot", "covers": 3}]})", "\"covers\" must name a part"},
  };
  for (const auto& [objects, message] : bad) {
    SCOPED_TRACE(message);
    try {
      parse(objects);
      ADD_FAILURE() << "accepted";
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
  const std::vector<std::pair<std::string, const char*>> badSprites = {
      {R"({"part": "p", "shapes": [{"part": "q", "shapes": [{"rect": [0, 0, 1, 1]}]}]})",
       "parts do not nest"},
      {R"({"part": "p", "shapes": []})", "part 'p' needs a non-empty \"shapes\" array"},
      {R"({"part": "", "shapes": [{"rect": [0, 0, 1, 1]}]})", "part needs a non-empty name"},
      {R"({"part": "first", "shapes": [{"rect": [0, 0, 1, 1]}]})", "part 'first' is given twice"},
      {R"({"part": "p", "shapes": [{"rect": [0, 0, 1, 1]}], "color": "#fff"})",
       "unknown sprite 'x': part key 'color'"},
  };
  for (const auto& [shape, message] : badSprites) {
    SCOPED_TRACE(message);
    const std::string two =
        R"({"sprites": {"x": {"size": [1, 1], "shapes": [{"part": "first", "shapes": [{"rect": [0, 0, 1, 1]}]}, )" +
        shape + "]}}}";
    try {
      parseScene("S", {{"s/a.json", two}}, ComponentRegistry{});
      ADD_FAILURE() << "accepted";
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
