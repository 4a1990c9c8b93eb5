/*
 * Turns the JSON files of the scene folder into checked scene data, or throws an error that says
 * where the mistake is. Parsing records where keys stand and refuses repeated ones; passes over
 * the scene's files then read assets, objects, patches and field values in that order, so a later
 * pass can rely on names the earlier ones collected. A last step moves the components into their
 * objects and checks required fields, links, button bindings and art names. The library runs this
 * over the folder and keeps the results by scene name.
 */
#include "loader/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <type_traits>
#include <utility>

#include "platform/FieldVisit.h"

namespace fe {
namespace {

using nlohmann::json;

// A name as it can be read in a message: control characters, quotes,
// backslashes and anything beyond ASCII (invisible or look-alike letters)
// are escaped.
std::string shown(const std::string& name) {
  std::string out;
  char buf[16];
  for (std::size_t i = 0; i < name.size();) {
    const auto c = static_cast<unsigned char>(name[i]);
    // Printable ASCII passes as it is, save the backslash and the single quote: named puts single
    // quotes around the result, and an escape must not be confused with a backslash in the name.
    if (c >= 0x20 && c < 0x7F && c != '\\' && c != '\'') {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (c < 0x80) {
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
      ++i;
      continue;
    }
    // A whole UTF-8 sequence as one code point; a stray byte as itself.
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t cp = c & (0x3F >> extra);
    bool whole = extra > 0 && i + static_cast<std::size_t>(extra) < name.size() + 1;
    for (int k = 1; whole && k <= extra; ++k) {
      const std::size_t at = i + static_cast<std::size_t>(k);
      // A byte that is not of the form 10xxxxxx, or the end of the name, breaks the sequence; then
      // the lead byte is escaped alone and reading goes on at the next byte.
      whole = at < name.size() && (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80;
      if (whole) cp = (cp << 6) | (static_cast<unsigned char>(name[at]) & 0x3F);
    }
    if (whole) {
      std::snprintf(buf, sizeof buf, "\\u{%04X}", static_cast<unsigned>(cp));
      i += static_cast<std::size_t>(extra) + 1;
    } else {
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      ++i;
    }
    out += buf;
  }
  return out;
}

std::string named(const std::string& name) { return "'" + shown(name) + "'"; }

// Builds messages of the form "file: sprite 'S': object 'X': field 'Y': what (line N)".
struct Where {
  // Filled by position as {file, object, field, line, context}, so the order of the members
  // matters to the callers. Apart from the file, empty members are left out of the message.
  std::string file;
  std::string object;
  std::string field;
  int line = 0;         // 0: not known
  std::string context;  // "sprite 'a'", "clip 'b'": the asset a mistake is in
  [[noreturn]] void fail(const std::string& what) const {
    std::string m = file;
    if (!context.empty()) m += ": " + context;
    if (!object.empty()) m += ": object " + named(object);
    if (!field.empty()) m += ": field " + named(field);
    m += ": " + what;
    if (line > 0) m += " (line " + std::to_string(line) + ")";
    throw SceneError(m);
  }
};

// Names must be readable: no control characters (a NUL hides the rest).
void readableName(const std::string& name, const Where& at, const char* what) {
  // The cast matters where char is signed: bytes of UTF-8 letters would be negative and be taken
  // for control characters below 0x20.
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      at.fail(std::string(what) + " " + named(name) + " holds a control character");
}

// j must be an object, as key() throws on other iterators; the callers check that first. Keys come
// in sorted order, so the unknown one reported is the first by name, not the first in the file.
void onlyKeys(const json& j, std::initializer_list<const char*> allowed, const Where& at, const char* what) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || it.key() == a;
    if (!ok) at.fail(std::string("unknown ") + what + " key " + named(it.key()));
  }
}

// Scene numbers are screen units of the 720 x 1280 screen, seconds and hertz:
// each kind has the range a scene can sensibly use, and anything beyond is a
// typing mistake (values far off screen also strain the renderer).
constexpr double kLargestNumber = 1e9;  // field values without a kind of their own
constexpr double kExtent = 5120;        // four screen heights
constexpr double kPlace = 20000;        // objects may be parked well off screen
struct NumberRange {
  const char* what;
  double min, max;
};
// Looked up by the same text that names the number in messages, so a label here and at its call of
// number or numbers must stay equal. A label without a row falls back to plus or minus 1e9.
constexpr NumberRange kNumberRanges[] = {
    {"pos", -kPlace, kPlace},
    {"size", 0, kExtent},
    {"sprite size", 0, kExtent},
    {"shape bounds", -kExtent, kExtent},
    {"point", -kExtent, kExtent},
    {"corner radius", 0, kExtent},
    {"line width", 0, 1280},
    {"font size", 0, 1280},
    {"colour", 0, 1},
    {"freq", 0, 24000},
    {"to", 0, 24000},
    {"len", 0, 30},
    {"vol", 0, 1},
    {"attack", 0, 30},
    {"release", 0, 30},
};

std::string g(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

float number(const json& j, const Where& at, const char* what) {
  if (!j.is_number()) at.fail(std::string(what) + " must be a number");
  const double v = j.get<double>();
  double lo = -kLargestNumber, hi = kLargestNumber;
  for (const NumberRange& r : kNumberRanges)
    if (std::string_view(r.what) == what) lo = r.min, hi = r.max;
  // Written as a negated test so that NaN, which compares false, is refused too. A vol of 1.5
  // fails with the range 0 to 1.
  if (!(v >= lo && v <= hi)) at.fail(std::string(what) + " is out of range (" + g(lo) + " to " + g(hi) + ")");
  return static_cast<float>(v);
}

// Both limits on the length are inclusive, and the one label gives its range to each entry.
std::vector<float> numbers(const json& j, std::size_t minN, std::size_t maxN, const Where& at,
                           const char* what) {
  if (!j.is_array() || j.size() < minN || j.size() > maxN)
    at.fail(std::string(what) + " must be an array of " + std::to_string(minN) +
            (minN == maxN ? "" : " to " + std::to_string(maxN)) + " numbers");
  std::vector<float> out;
  for (const json& v : j) out.push_back(number(v, at, what));
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Color color(const json& j, const Where& at) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float ch[4] = {1, 1, 1, 1};
      bool ok = true;
      // Each step of 2 reads one channel. '#ff8000' gives ch[0] = 255/255 = 1, ch[1] = 128/255,
      // about 0.502, and ch[2] = 0; with 7 characters the loop ends there and alpha keeps its 1.
      for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = hexDigit(s[i + 1]), lo = s.size() > i + 2 ? hexDigit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0)
          ok = false;
        else
          ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) return {ch[0], ch[1], ch[2], ch[3]};
    }
    at.fail("colour " + named(s) + " must be #rrggbb or #rrggbbaa");
  }
  std::vector<float> v = numbers(j, 3, 4, at, "colour");
  return {v[0], v[1], v[2], v.size() > 3 ? v[3] : 1.0f};
}

std::vector<Vec2> points(const json& j, const Where& at) {
  if (!j.is_array() || j.size() < 2) at.fail("points must be an array of at least two [x, y]");
  std::vector<Vec2> out;
  for (const json& p : j) {
    std::vector<float> v = numbers(p, 2, 2, at, "point");
    out.push_back({v[0], v[1]});
  }
  return out;
}

// The value a name stands for, from a table of names; any other value fails.
template <class E>
E oneOf(const json& j, std::initializer_list<std::pair<std::string_view, E>> names, const Where& at,
        const std::string& otherwise) {
  // A value that is no string skips the search and ends in the same message as an unknown name.
  if (j.is_string())
    for (const auto& [name, value] : names)
      if (j.get<std::string>() == name) return value;
  at.fail(otherwise);
}

// The kind is the first of the kind keys that is present, in the order tested here. The onlyKeys
// call of the branch then refuses a second kind: a shape with both 'rect' and 'ellipse' is read as
// a rect and fails on 'ellipse'.
Shape shape(const json& j, const Where& at) {
  if (!j.is_object()) at.fail("a shape must be an object");
  Shape s;
  if (j.contains("color")) s.color = color(j["color"], at);
  auto bounds = [&](const json& b) {
    std::vector<float> v = numbers(b, 4, 4, at, "shape bounds");
    s.x = v[0], s.y = v[1], s.w = v[2], s.h = v[3];
  };
  if (j.contains("rect")) {
    s.kind = Shape::Kind::Rect;
    bounds(j["rect"]);
    onlyKeys(j, {"rect", "color"}, at, "shape");
  } else if (j.contains("round")) {
    s.kind = Shape::Kind::RoundRect;
    bounds(j["round"]);
    s.radius = j.contains("r") ? number(j["r"], at, "corner radius") : 8;
    onlyKeys(j, {"round", "r", "color"}, at, "shape");
  } else if (j.contains("ellipse")) {
    s.kind = Shape::Kind::Ellipse;
    bounds(j["ellipse"]);
    onlyKeys(j, {"ellipse", "color"}, at, "shape");
  } else if (j.contains("poly")) {
    s.kind = Shape::Kind::Polygon;
    s.points = points(j["poly"], at);
    onlyKeys(j, {"poly", "color"}, at, "shape");
  } else if (j.contains("line")) {
    s.kind = Shape::Kind::Line;
    s.points = points(j["line"], at);
    s.thickness = j.contains("width") ? number(j["width"], at, "line width") : 2;
    onlyKeys(j, {"line", "width", "color"}, at, "shape");
  } else if (j.contains("text")) {
    s.kind = Shape::Kind::Text;
    if (!j["text"].is_string()) at.fail("text must be a string");
    s.text = j["text"].get<std::string>();
    if (!j.contains("at")) at.fail("text needs \"at\": [x, y, w, h]");
    bounds(j["at"]);
    if (j.contains("size")) s.fontSize = number(j["size"], at, "font size");
    if (j.contains("align"))
      s.align = oneOf<Shape::Align>(
          j["align"],
          {{"left", Shape::Align::Left}, {"center", Shape::Align::Center}, {"right", Shape::Align::Right}},
          at, "align must be \"left\", \"center\" or \"right\"");
    onlyKeys(j, {"text", "at", "size", "align", "color"}, at, "shape");
  } else {
    at.fail("a shape needs one of rect, round, ellipse, poly, line, text");
  }
  return s;
}

Tone tone(const json& j, const Where& at) {
  if (!j.is_object()) at.fail("a tone must be an object");
  onlyKeys(j, {"wave", "freq", "to", "len", "vol", "attack", "release"}, at, "tone");
  Tone t;
  if (j.contains("wave"))
    t.wave = oneOf<Tone::Wave>(j["wave"],
                               {{"sine", Tone::Wave::Sine},
                                {"square", Tone::Wave::Square},
                                {"triangle", Tone::Wave::Triangle},
                                {"saw", Tone::Wave::Saw},
                                {"noise", Tone::Wave::Noise}},
                               at, "wave must be sine, square, triangle, saw or noise");
  if (j.contains("freq")) t.freq = number(j["freq"], at, "freq");
  if (j.contains("to")) t.freqEnd = number(j["to"], at, "to");
  if (j.contains("len")) t.length = number(j["len"], at, "len");
  if (j.contains("vol")) t.volume = number(j["vol"], at, "vol");
  if (j.contains("attack")) t.attack = number(j["attack"], at, "attack");
  if (j.contains("release")) t.release = number(j["release"], at, "release");
  // The range table lets a len of 0 through, so the lower bound is tightened here; the test also
  // covers the default length when len is absent.
  if (t.length <= 0 || t.length > 30) at.fail("len must be above 0 and at most 30 seconds");
  return t;
}

// Where things are in a file, for messages: the line of each sprite and clip
// key, of each entry of "objects" (its first key) and of each patched object.
struct FileLines {
  std::map<std::string, int> sprites, clips, patches;
  std::map<std::size_t, int> objects;
};

// The line of every key of a JSON text, in the order of the text.
std::vector<int> keyLines(const std::string& text) {
  // The JSON library's callback reports keys without their place in the text, so the lines are
  // found by a separate scan. It pairs up with the parser by count: the n-th key here is the n-th
  // key event in parseFile.
  std::vector<int> lines;
  int line = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') ++line;
    if (text[i] != '"') continue;
    const int at = line;
    // Skips to the closing quote. The character after a backslash is passed over, so an escaped
    // quote does not end the string.
    for (++i; i < text.size() && text[i] != '"'; ++i)
      if (text[i] == '\\')
        ++i;
      else if (text[i] == '\n')
        ++line;
    // A string with a colon after it is a key; a string value is followed by a comma or a closing
    // bracket. The line noted is that of the opening quote.
    std::size_t j = i + 1;
    while (j < text.size() && (text[j] == ' ' || text[j] == '\t' || text[j] == '\r' || text[j] == '\n')) ++j;
    if (j < text.size() && text[j] == ':') lines.push_back(at);
  }
  return lines;
}

// Parses a scene file, refusing a key given twice in one object (JSON would
// keep the last silently) and noting the lines of what messages name.
json parseFile(const SceneFile& f, FileLines& out) {
  // One open object or array. The stack of these is the path from the root to the value being
  // read; index counts the finished entries of an array, which makes it the position of the entry
  // in progress.
  struct Level {
    bool object;
    std::string name;  // the key or index this container sits under
    std::set<std::string> keys;
    std::string last;
    std::size_t index = 0;
  };
  const std::vector<int> lines = keyLines(f.text);
  std::size_t nextKey = 0;
  std::vector<Level> stack;
  auto callback = [&](int, json::parse_event_t event, json& parsed) {
    using E = json::parse_event_t;
    switch (event) {
      case E::object_start:
      case E::array_start: {
        std::string name;
        if (!stack.empty())
          name = stack.back().object ? stack.back().last : std::to_string(stack.back().index);
        stack.push_back({event == E::object_start, name, {}, {}, 0});
        break;
      }
      case E::key: {
        const int line = nextKey < lines.size() ? lines[nextKey] : 0;
        ++nextKey;
        Level& top = stack.back();
        const std::string key = parsed.get<std::string>();
        // The set holds the keys of this one object, so the same key in a sibling or nested object
        // is accepted. The throw passes out through the parser.
        if (!top.keys.insert(key).second)
          Where{f.path, "", "", line, ""}.fail("key " + named(key) + " is given twice in one JSON object");
        top.last = key;
        // Depth 2 is a key directly inside a top-level section: in {"sprites": {"a": {}}} the
        // stack holds the root and 'sprites' when 'a' arrives.
        if (stack.size() == 2) {
          if (top.name == "sprites") out.sprites.emplace(key, line);
          if (top.name == "clips") out.clips.emplace(key, line);
          if (top.name == "patch") out.patches.emplace(key, line);
        }
        // Depth 3 with an array under the root is a key of an entry of 'objects'. emplace keeps
        // the first line, so later keys of the same entry change nothing; an entry without keys
        // gets no line.
        if (stack.size() == 3 && stack[1].name == "objects" && !stack[1].object)
          out.objects.emplace(stack[1].index, line);
        break;
      }
      case E::object_end:
      case E::array_end:
        stack.pop_back();
        // After the pop the top is the parent, and a container that ends inside an array finishes
        // one of its entries, as a plain value does below.
        if (!stack.empty() && !stack.back().object) ++stack.back().index;
        break;
      case E::value:
        if (!stack.empty() && !stack.back().object) ++stack.back().index;
        break;
    }
    // True keeps the value in the parsed document; false would drop it.
    return true;
  };
  return json::parse(f.text, callback);
}

struct PendingComponent {
  std::string file;
  // Position in scene_->objects, where finish puts the data.
  std::size_t objectIndex;
  ComponentData data;
  // Fields given so far by the object or by patches; this catches a second setting and lets finish
  // find required fields that were left out.
  std::set<std::string> setFields;
};

class Parser {
 public:
  // Serves one run, as run hands scene_ to the caller at the end. The registry must outlive the
  // parsed scene, whose components point at its types.
  Parser(const std::string& name, const ComponentRegistry& registry)
      : registry_(registry), scene_(std::make_unique<SceneData>()) {
    scene_->name = name;
  }

  std::unique_ptr<SceneData> run(const std::vector<SceneFile>& files) {
    if (files.empty()) throw SceneError("scene '" + scene_->name + "': no scene files");
    std::vector<json> docs;
    for (const SceneFile& f : files) {
      json j;
      try {
        // The lines are kept by path, for the later passes to look up.
        j = parseFile(f, lines_[f.path]);
      } catch (const json::exception& e) {  // parse errors and numbers too large to read
        throw SceneError(f.path + ": malformed JSON: " + e.what());
      }
      Where at{f.path, "", "", 0, ""};
      if (!j.is_object()) at.fail("a scene file must hold a JSON object");
      onlyKeys(j, {"sprites", "clips", "objects", "patch", "comment"}, at, "top-level");
      docs.push_back(std::move(j));
    }
    // Each pass goes through the whole list of files before the next begins, so an object may use
    // a sprite from a later file, and a field may name an object from one. Swapping the passes
    // breaks the lookups: readPatches needs objectIndex_, and readFieldValues trusts the structure
    // that readObjects and readPatches have checked.
    for (std::size_t i = 0; i < files.size(); ++i) readAssets(files[i].path, docs[i]);
    for (std::size_t i = 0; i < files.size(); ++i) readObjects(files[i].path, docs[i]);
    for (std::size_t i = 0; i < files.size(); ++i) readPatches(files[i].path, docs[i]);
    for (std::size_t i = 0; i < files.size(); ++i) readFieldValues(files[i].path, docs[i]);
    finish();
    return std::move(scene_);
  }

 private:
  void readAssets(const std::string& file, const json& doc) {
    // Indexing a const json with an absent key is undefined behaviour, so contains is asked first.
    if (doc.contains("sprites")) {
      const json& sprites = doc["sprites"];
      if (!sprites.is_object()) Where{file, "", "", 0, ""}.fail("\"sprites\" must be an object");
      for (auto it = sprites.begin(); it != sprites.end(); ++it) {
        const std::string what = "sprite " + named(it.key());
        const Where at{file, "", "", lineIn(lines_[file].sprites, it.key()), ""};
        // at serves messages that name the sprite themselves; inside adds the name as context for
        // the number and shape readers, which do not know it.
        const Where inside{file, "", "", at.line, what};
        readableName(it.key(), at, "sprite");
        // Within a file parseFile has refused repeats; this catches the same name in two files of
        // a scene.
        if (scene_->sprites.count(it.key())) at.fail("duplicate " + what);
        const json& sj = it.value();
        if (!sj.is_object()) at.fail(what + " must be an object");
        onlyKeys(sj, {"size", "shapes", "replaces"}, at, (what + " ").c_str());
        auto sp = std::make_unique<Sprite>();
        sp->name = it.key();
        if (!sj.contains("size")) at.fail(what + " needs \"size\": [w, h]");
        std::vector<float> size = numbers(sj["size"], 2, 2, inside, "sprite size");
        sp->w = size[0], sp->h = size[1];
        if (sj.contains("shapes")) {
          if (!sj["shapes"].is_array()) at.fail(what + ": \"shapes\" must be an array");
          for (const json& s : sj["shapes"]) readShapeOrPart(*sp, s, at, inside);
        }
        if (sj.contains("replaces")) readReplaces(*sp, sj["replaces"], at);
        // The map owns each sprite through a pointer, so addresses given out by spriteByName stay
        // good while the map grows.
        scene_->sprites.emplace(it.key(), std::move(sp));
      }
    }
    if (doc.contains("clips")) {
      const json& clips = doc["clips"];
      if (!clips.is_object()) Where{file, "", "", 0, ""}.fail("\"clips\" must be an object");
      for (auto it = clips.begin(); it != clips.end(); ++it) {
        const std::string what = "clip " + named(it.key());
        const Where at{file, "", "", lineIn(lines_[file].clips, it.key()), ""};
        const Where inside{file, "", "", at.line, what};
        readableName(it.key(), at, "clip");
        if (scene_->clips.count(it.key())) at.fail("duplicate " + what);
        const json& cj = it.value();
        if (!cj.is_object()) at.fail(what + " must be an object");
        onlyKeys(cj, {"tones", "loop"}, at, (what + " ").c_str());
        auto clip = std::make_unique<SoundClip>();
        clip->name = it.key();
        if (!cj.contains("tones") || !cj["tones"].is_array() || cj["tones"].empty())
          at.fail(what + " needs a non-empty \"tones\" array");
        for (const json& t : cj["tones"]) clip->tones.push_back(tone(t, inside));
        if (cj.contains("loop")) {
          if (!cj["loop"].is_boolean()) at.fail(what + ": \"loop\" must be true or false");
          clip->loop = cj["loop"].get<bool>();
        }
        scene_->clips.emplace(it.key(), std::move(clip));
      }
    }
  }

  void readObjects(const std::string& file, const json& doc) {
    if (!doc.contains("objects")) return;
    const json& objects = doc["objects"];
    if (!objects.is_array()) Where{file, "", "", 0, ""}.fail("\"objects\" must be an array");
    for (std::size_t entry = 0; entry < objects.size(); ++entry) {
      const json& oj = objects[entry];
      const auto line = lines_[file].objects.find(entry);
      Where at{file, "", "", line == lines_[file].objects.end() ? 0 : line->second, ""};
      if (!oj.is_object()) at.fail("an object must be a JSON object");
      if (!oj.contains("name") || !oj["name"].is_string() || oj["name"].get<std::string>().empty())
        at.fail("an object needs a non-empty \"name\"");
      ObjectData od;
      od.name = oj["name"].get<std::string>();
      readableName(od.name, at, "object name");
      at.object = od.name;
      objectLine_.emplace(od.name, at.line);
      onlyKeys(oj,
               {"name", "parent", "active", "pos", "size", "clip", "image", "button", "components", "covers"},
               at, "object");
      // Names are unique over the files of a scene, as parents, bindings, fields and patches refer
      // to objects by name alone.
      if (objectIndex_.count(od.name)) at.fail("duplicate object name");
      if (oj.contains("parent")) {
        if (!oj["parent"].is_string()) at.fail("\"parent\" must be an object name");
        od.parent = oj["parent"].get<std::string>();
        // objectIndex_ holds the objects read so far, in file order, and this one joins it further
        // down, so an object cannot be its own parent and chains of parents have no loops.
        // ancestorHasPart relies on that to end.
        if (!objectIndex_.count(od.parent))
          at.fail("parent " + named(od.parent) + " is not an object defined before it");
      }
      if (oj.contains("active")) {
        if (!oj["active"].is_boolean()) at.fail("\"active\" must be true or false");
        od.active = oj["active"].get<bool>();
      }
      if (oj.contains("pos")) {
        std::vector<float> p = numbers(oj["pos"], 2, 3, at, "pos");
        od.position = {p[0], p[1], p.size() > 2 ? p[2] : 0.0f};
      }
      if (oj.contains("size")) {
        std::vector<float> s = numbers(oj["size"], 2, 2, at, "size");
        od.size = {s[0], s[1]};
      }
      if (oj.contains("clip")) {
        if (!oj["clip"].is_boolean()) at.fail("\"clip\" must be true or false");
        od.clipsChildren = oj["clip"].get<bool>();
      }
      if (oj.contains("image")) {
        const json& ij = oj["image"];
        if (!ij.is_object()) at.fail("\"image\" must be an object");
        onlyKeys(ij, {"sprite", "color"}, at, "image");
        Image img;
        // A null sprite is the same as none. The image is still made, so its colour is kept.
        if (ij.contains("sprite") && !ij["sprite"].is_null()) img.sprite = spriteByName(ij["sprite"], at);
        if (ij.contains("color")) img.color = color(ij["color"], at);
        od.image = img;
      }
      if (oj.contains("button")) {
        const json& bj = oj["button"];
        if (!bj.is_array()) at.fail("\"button\" must be an array of \"Object.Handler\"");
        std::vector<BindingData> bindings;
        for (const json& b : bj) {
          const std::string s = b.is_string() ? b.get<std::string>() : "";
          // Splits at the first dot. Whether the object and the handler exist is left to finish,
          // as both may come later in the files.
          const auto dot = s.find('.');
          if (dot == std::string::npos || dot == 0 || dot + 1 == s.size())
            at.fail("button binding must be \"Object.Handler\"");
          bindings.push_back({s.substr(0, dot), s.substr(dot + 1)});
        }
        // A tap must be able to land on it.
        const Vec2 area = od.size.x != 0 || od.size.y != 0 || !od.image || !od.image->sprite
                              ? od.size
                              : Vec2{od.image->sprite->w, od.image->sprite->h};
        // A size with a non-zero part is taken as given; [0, 0] falls back to the sprite's own
        // size. With an 80 by 40 sprite, [0, 0] passes as 80 by 40 and [100, 0] fails.
        if (!(area.x > 0 && area.y > 0)) at.fail("a button needs a size above 0 in both directions");
        od.button = std::move(bindings);
        // The object is not in the list yet, so the present length is the index it will get.
        buttonFile_.push_back({file, scene_->objects.size()});
      }
      if (oj.contains("covers")) readCovers(od, oj["covers"], file, at);
      const std::size_t index = scene_->objects.size();
      objectIndex_.emplace(od.name, index);
      // Grows in step with scene_->objects, one entry an object, so the two share indexes.
      objectFile_.push_back(file);
      if (oj.contains("components")) {
        const json& cj = oj["components"];
        if (!cj.is_object()) at.fail("\"components\" must be an object of type: fields");
        for (auto it = cj.begin(); it != cj.end(); ++it) addComponent(file, index, od.name, it.key(), at);
      }
      // Moved last, as od.name is still read above.
      scene_->objects.push_back(std::move(od));
    }
  }

  void addComponent(const std::string& file, std::size_t index, const std::string& object,
                    const std::string& typeName, const Where& at) {
    const ComponentType* type = registry_.find(typeName);
    if (!type) at.fail("unknown component " + named(typeName));
    for (const PendingComponent& pc : components_)
      if (pc.objectIndex == index && pc.data.type == type)
        at.fail("component " + named(typeName) + " given twice");
    (void)object;
    // Notes the type with no fields yet; readFieldValues fills them once the names are known.
    components_.push_back({file, index, {type, {}}, {}});
  }

  void readPatches(const std::string& file, const json& doc) {
    if (!doc.contains("patch")) return;
    const json& pj = doc["patch"];
    Where at{file, "", "", 0, ""};
    if (!pj.is_object()) at.fail("\"patch\" must be an object of object: {component: fields}");
    // Checks the names only and sets nothing. readFieldValues goes over the same entries later and
    // uses the lookups without testing them.
    for (auto it = pj.begin(); it != pj.end(); ++it) {
      at.object = it.key();
      at.line = lineIn(lines_[file].patches, it.key());
      auto found = objectIndex_.find(it.key());
      if (found == objectIndex_.end()) at.fail("patch names an unknown object");
      if (!it.value().is_object()) at.fail("patch must map component names to fields");
      for (auto ct = it.value().begin(); ct != it.value().end(); ++ct) {
        if (!componentOf(found->second, ct.key()))
          at.fail("patch names component " + named(ct.key()) + ", which the object does not have");
      }
    }
  }

  // The pointer leads into components_ and would dangle if the vector grew; after readObjects
  // nothing is added to it.
  PendingComponent* componentOf(std::size_t objectIndex, const std::string& typeName) {
    for (PendingComponent& pc : components_)
      if (pc.objectIndex == objectIndex && typeName == pc.data.type->name) return &pc;
    return nullptr;
  }

  // Field values are read after every object and asset is known, so a field
  // may name an object defined later or in another file.
  void readFieldValues(const std::string& file, const json& doc) {
    if (doc.contains("objects")) {
      for (const json& oj : doc["objects"]) {
        if (!oj.contains("components")) continue;
        const std::string name = oj["name"].get<std::string>();
        // This lookup and the dereference below cannot miss: readObjects has added the object and
        // its components.
        const std::size_t index = objectIndex_.at(name);
        for (auto it = oj["components"].begin(); it != oj["components"].end(); ++it)
          setFields(file, *componentOf(index, it.key()), name, it.value());
      }
    }
    if (doc.contains("patch")) {
      const json& pj = doc["patch"];
      for (auto it = pj.begin(); it != pj.end(); ++it) {
        const std::size_t index = objectIndex_.at(it.key());
        for (auto ct = it.value().begin(); ct != it.value().end(); ++ct)
          setFields(file, *componentOf(index, ct.key()), it.key(), ct.value());
      }
    }
  }

  void setFields(const std::string& file, PendingComponent& pc, const std::string& object,
                 const json& fields) {
    Where at{file, object, "", lineIn(objectLine_, object), ""};
    if (!fields.is_object())
      at.fail(std::string("fields of component '") + pc.data.type->name + "' must be an object");
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      at.field = it.key();
      const FieldInfo* info = pc.data.type->field(it.key());
      if (!info) at.fail(std::string("unknown field of component '") + pc.data.type->name + "'");
      if (info->linkObject)
        at.fail(std::string("is not set by the scene: ") + pc.data.type->name + " finds the object " +
                named(info->linkObject) + " by name at start");
      // A patch can add a field the object left out but not replace one it gave, whichever file
      // comes first.
      if (!pc.setFields.insert(it.key()).second) at.fail("field set twice");
      pc.data.fields.push_back({info, value(*info, it.value(), at)});
    }
  }

  FieldValue::Value value(const FieldInfo& info, const json& j, const Where& at) {
    auto expect = [&](bool ok) {
      if (!ok) at.fail(std::string("wrong type: expected ") + fieldKindName(info.kind));
    };
    auto toInt = [&](const json& v) {
      // A number written as 3.0 is no integer to the JSON library and fails here.
      expect(v.is_number_integer());
      const auto n = v.get<int64_t>();
      if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
        at.fail("value out of the 32-bit range");
      if (n < info.minValue || n > info.maxValue)
        at.fail("value " + std::to_string(n) + " is not a state this field can take (" +
                std::to_string(info.minValue) + " to " + std::to_string(info.maxValue) + ")");
      return static_cast<int32_t>(n);
    };
    auto toObject = [&](const json& v) {
      expect(v.is_string());
      const std::string n = v.get<std::string>();
      if (!objectIndex_.count(n)) at.fail("unknown object " + named(n));
      // Stays a name, since the scene holds descriptions of objects and the one meant may stand
      // anywhere in the files.
      return FieldValue::ObjectName{n};
    };
    auto toSprite = [&](const json& v) {
      expect(v.is_string());
      return spriteByName(v, at);
    };
    auto toClip = [&](const json& v) -> const SoundClip* {
      expect(v.is_string());
      auto it = scene_->clips.find(v.get<std::string>());
      if (it == scene_->clips.end()) at.fail("unknown clip " + named(v.get<std::string>()));
      return it->second.get();
    };
    // One value of type T, or one entry of an array of T.
    auto element = [&](auto type, const json& v) {
      using T = typename decltype(type)::type;
      // The tag carries the field type T without a value of it. The result may be of another type:
      // an ObjectRef field yields an ObjectName.
      if constexpr (std::is_same_v<T, int32_t>) {
        return toInt(v);
      } else if constexpr (std::is_same_v<T, float>) {
        expect(v.is_number());
        // 'value' has no row in kNumberRanges, so the wide default range applies.
        return number(v, at, "value");
      } else if constexpr (std::is_same_v<T, bool>) {
        expect(v.is_boolean());
        return v.get<bool>();
      } else if constexpr (std::is_same_v<T, std::string>) {
        expect(v.is_string());
        return v.get<std::string>();
      } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        expect(v.is_string() || v.is_null());
        return v.is_null() ? std::optional<std::string>{} : std::optional<std::string>{v.get<std::string>()};
      } else if constexpr (std::is_same_v<T, ObjectRef>) {
        return toObject(v);
      } else if constexpr (std::is_same_v<T, const Sprite*>) {
        return toSprite(v);
      } else {
        // A field type with no branch above stops the build here instead of being read as a clip.
        static_assert(std::is_same_v<T, const SoundClip*>);
        return toClip(v);
      }
    };
    return visitKind(info.kind, [&](auto type) -> FieldValue::Value {
      using T = typename decltype(type)::type;
      if constexpr (kIsArrayField<T>) {
        expect(j.is_array());
        if (j.size() < info.minLength)
          at.fail("array has " + std::to_string(j.size()) + " entries, needs at least " +
                  std::to_string(info.minLength));
        const std::type_identity<typename T::value_type> entry;
        // The entry type is whatever element returns for T, so an array of ObjectRef becomes a
        // vector of ObjectName. minLength is a lower bound; longer arrays pass.
        std::vector<decltype(element(entry, j))> out;
        for (const json& v : j) out.push_back(element(entry, v));
        return out;
      } else {
        return element(type, j);
      }
    });
  }

  const Sprite* spriteByName(const json& j, const Where& at) {
    if (!j.is_string()) at.fail("a sprite must be named by a string");
    auto it = scene_->sprites.find(j.get<std::string>());
    if (it == scene_->sprites.end()) at.fail("unknown sprite " + named(j.get<std::string>()));
    return it->second.get();
  }

  void finish() {
    std::vector<const ComponentType*> types;  // of components_, in order
    for (PendingComponent& pc : components_) {
      // Required link fields are left to checkLinks, as setFields refuses a value for them.
      ObjectData& od = scene_->objects[pc.objectIndex];
      for (const FieldInfo& f : pc.data.type->fields)
        if (f.required && !f.linkObject && !pc.setFields.count(f.name))
          Where{pc.file, od.name, f.name, lineIn(objectLine_, od.name), ""}.fail(
              std::string("required field of component '") + pc.data.type->name + "' is not set");
      // Saved before the move on the next line, since checkLinks runs when pc.data has been
      // emptied into the object.
      types.push_back(pc.data.type);
      od.components.push_back(std::move(pc.data));
    }
    // From here on the checks read the components out of the objects, so the loop above has to be
    // complete: a link or binding may point to a later object.
    checkLinks(types);
    checkArtNames();
    for (const auto& [file, index] : buttonFile_) {
      const ObjectData& od = scene_->objects[index];
      for (const BindingData& b : *od.button) {
        Where at{file, od.name, "", lineIn(objectLine_, od.name), ""};
        auto it = objectIndex_.find(b.objectName);
        if (it == objectIndex_.end()) at.fail("button binding names unknown object " + named(b.objectName));
        bool found = false;
        for (const ComponentData& cd : scene_->objects[it->second].components)
          found = found || cd.type->handler(b.handlerName) != nullptr;
        if (!found)
          at.fail("button binding names " + named(b.objectName + "." + b.handlerName) +
                  ", which is not a public handler of that object");
      }
    }
  }

  // Every required link of a component names an object of the scene that
  // carries the component type the link expects.
  void checkLinks(const std::vector<const ComponentType*>& types) const {
    // types runs parallel to components_. An optional link is skipped, so it may name an object
    // the scene lacks.
    for (std::size_t i = 0; i < components_.size(); ++i) {
      const PendingComponent& pc = components_[i];
      const ObjectData& od = scene_->objects[pc.objectIndex];
      const ComponentType& type = *types[i];
      for (const FieldInfo& f : type.fields) {
        if (!f.linkObject || !f.required) continue;
        const Where at{pc.file, od.name, f.name, lineIn(objectLine_, od.name), ""};
        const std::string needs = std::string(type.name) + " needs the object " + named(f.linkObject) +
                                  ", which it finds by name at start";
        const auto it = objectIndex_.find(f.linkObject);
        if (it == objectIndex_.end()) at.fail(needs + ": the scene has no object of that name");
        bool found = false;
        for (const ComponentData& cd : scene_->objects[it->second].components)
          found = found || std::string_view(cd.type->name) == f.linkType;
        if (!found) at.fail(needs + ": that object has no " + f.linkType + " component");
      }
    }
  }

  int lineOf(const std::string& objectName) const { return lineIn(objectLine_, objectName); }

  // 0 stands for an unknown line, and Where::fail leaves it out of the message.
  static int lineIn(const std::map<std::string, int>& lines, const std::string& key) {
    const auto it = lines.find(key);
    return it == lines.end() ? 0 : it->second;
  }

  // --- Names in the art: parts of sprites, what a tap area covers, what a
  // state picture replaces. Only the art's checks read them; drawing ignores them.

  // A shape, or {"part": NAME, "shapes": [...]}: a named run of shapes (not nested).
  // Shapes' own mistakes are told where inside names the sprite.
  void readShapeOrPart(Sprite& sp, const json& j, const Where& at, const Where& inside) {
    if (!j.is_object() || !j.contains("part")) {
      sp.shapes.push_back(shape(j, inside));
      return;
    }
    const std::string what = "sprite '" + sp.name + "': part";
    onlyKeys(j, {"part", "shapes"}, at, what.c_str());
    if (!j["part"].is_string() || j["part"].get<std::string>().empty())
      at.fail(what + " needs a non-empty name");
    // A part is a range in the sprite's flat list of shapes, not a list of its own. If two shapes
    // are in place and the part adds three, first is 2 and count becomes 5 - 2 = 3.
    Sprite::Part part{j["part"].get<std::string>(), sp.shapes.size(), 0};
    for (const Sprite::Part& p : sp.parts)
      if (p.name == part.name) at.fail(what + " '" + part.name + "' is given twice");
    if (!j.contains("shapes") || !j["shapes"].is_array() || j["shapes"].empty())
      at.fail(what + " '" + part.name + "' needs a non-empty \"shapes\" array");
    for (const json& s : j["shapes"]) {
      // Caught here for a clearer message; shape would refuse it as having no known kind or as an
      // unknown key.
      if (s.is_object() && s.contains("part")) at.fail(what + " '" + part.name + "': parts do not nest");
      sp.shapes.push_back(shape(s, inside));
    }
    part.count = sp.shapes.size() - part.first;
    sp.parts.push_back(std::move(part));
  }

  void readReplaces(Sprite& sp, const json& j, const Where& at) {
    if (!j.is_string() || j.get<std::string>().empty())
      at.fail("sprite '" + sp.name + "': \"replaces\" must name a part of the picture beneath");
    // Kept unchecked, because the sprite does not know where it will be shown; checkArtNames tests
    // it for each object that has it as its image.
    sp.replaces = j.get<std::string>();
  }

  void readCovers(ObjectData& od, const json& j, const std::string& file, const Where& at) {
    if (!j.is_string() || j.get<std::string>().empty())
      at.fail("\"covers\" must name a part of the art beneath");
    od.covers = j.get<std::string>();
    // Called before the object is added, so the length is its index.
    artNamesFile_.push_back({file, scene_->objects.size()});
  }

  // Whether an ancestor of the object shows a sprite with that part.
  bool ancestorHasPart(const ObjectData& od, const std::string& part) const {
    // Starts at the parent, so the object's own sprite does not count.
    for (std::string p = od.parent; !p.empty();) {
      const ObjectData& a = scene_->objects[objectIndex_.at(p)];
      if (a.image && a.image->sprite)
        for (const Sprite::Part& sp : a.image->sprite->parts)
          if (sp.name == part) return true;
      p = a.parent;
    }
    return false;
  }

  void checkArtNames() const {
    for (const auto& [file, index] : artNamesFile_) {
      const ObjectData& od = scene_->objects[index];
      if (!ancestorHasPart(od, od.covers))
        Where{file, od.name, "covers", lineOf(od.name), ""}.fail("no picture beneath has a part '" +
                                                                 od.covers + "'");
    }
    // Goes by objects rather than sprites, so a sprite used twice must fit in both places and one
    // that is no object's image is not tested.
    for (std::size_t i = 0; i < scene_->objects.size(); ++i) {
      const ObjectData& od = scene_->objects[i];
      const Sprite* sp = od.image ? od.image->sprite : nullptr;
      if (sp && !sp->replaces.empty() && !ancestorHasPart(od, sp->replaces))
        Where{objectFile_[i], od.name, "image", lineOf(od.name), ""}.fail(
            "sprite '" + sp->name + "' replaces '" + sp->replaces + "', which no picture beneath has");
    }
  }

  // File and object index of the objects with covers; buttonFile_ holds the same for buttons.
  std::vector<std::pair<std::string, std::size_t>> artNamesFile_;

  const ComponentRegistry& registry_;
  std::unique_ptr<SceneData> scene_;
  std::map<std::string, FileLines> lines_;  // by file
  std::map<std::string, int> objectLine_;   // by object name
  // Position of each object in scene_->objects, filled as they are read.
  std::map<std::string, std::size_t, std::less<>> objectIndex_;
  std::vector<std::string> objectFile_;
  std::vector<std::pair<std::string, std::size_t>> buttonFile_;
  // finish moves the data out of the entries but keeps the entries, whose file and objectIndex
  // checkLinks still reads.
  std::vector<PendingComponent> components_;
};

// Binary mode keeps the bytes as they are, with no change of line endings.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw SceneError(p.string() + ": cannot be read");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// The files are read in the order given, which decides which objects count as defined before
// others.
std::unique_ptr<SceneData> parseScene(const std::string& name, const std::vector<SceneFile>& files,
                                      const ComponentRegistry& registry) {
  return Parser(name, registry).run(files);
}

// A folder is one scene made of its .json files; a single .json file is a scene named by its stem,
// so 'menu.json' and a folder 'menu' collide and are refused. Other entries are skipped. A folder
// without .json files reaches parseScene with an empty list and fails there.
void SceneLibrary::loadDirectory(const std::string& dataDir, const ComponentRegistry& registry) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(dataDir) / "scenes";
  std::error_code ec;
  if (!fs::is_directory(root, ec)) throw SceneError(root.string() + ": no scene folder");
  std::vector<fs::directory_entry> entries;
  for (const auto& e : fs::directory_iterator(root, ec)) entries.push_back(e);
  // Directory order is up to the file system; sorting keeps the loading order, and with it the
  // first error reported, the same from run to run.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.path() < b.path(); });
  for (const auto& e : entries) {
    std::vector<SceneFile> files;
    std::string name;
    if (e.is_directory()) {
      name = e.path().filename().string();
      std::vector<fs::path> paths;
      for (const auto& f : fs::directory_iterator(e.path()))
        if (f.path().extension() == ".json") paths.push_back(f.path());
      // Here the order has meaning: a parent must stand in the same or an earlier file, so file
      // names decide which objects can be parents.
      std::sort(paths.begin(), paths.end());
      for (const auto& p : paths)
        files.push_back({(fs::path("scenes") / name / p.filename()).string(), readFile(p)});
    } else if (e.path().extension() == ".json") {
      name = e.path().stem().string();
      files.push_back({(fs::path("scenes") / e.path().filename()).string(), readFile(e.path())});
    } else {
      continue;
    }
    if (scenes_.count(name)) throw SceneError("scene '" + name + "' is defined twice");
    add(parseScene(name, files, registry));
  }
}

void SceneLibrary::add(std::unique_ptr<SceneData> scene) {
  // Copied before the move, which leaves scene empty. A scene of the same name is replaced;
  // loadDirectory refuses that case itself beforehand.
  std::string name = scene->name;
  scenes_[name] = std::move(scene);
}

// The library keeps ownership; the pointer is null for an unknown name.
const SceneData* SceneLibrary::scene(std::string_view name) const {
  auto it = scenes_.find(name);
  return it == scenes_.end() ? nullptr : it->second.get();
}

std::vector<std::string> SceneLibrary::names() const {
  std::vector<std::string> out;
  for (const auto& [n, s] : scenes_) out.push_back(n);
  return out;
}

}  // namespace fe
