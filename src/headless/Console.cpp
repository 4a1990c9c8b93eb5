/*
 * Runs the text commands that drive a headless game: a line is split into words, the first word
 * picks an entry of a command map, and that entry's lambda checks its arguments and acts on the
 * engine, the store or the recorders. Paths such as OBJ.field[i] go through one resolver that
 * turns them into a live component field, shared by the read, write and object commands. Mistakes
 * are thrown as exceptions; the script runner turns the first one into a numbered error line and
 * stops. The built-in lambdas hold references to the console and its engine, so the game must
 * outlive the console.
 */
#include "headless/Console.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/FieldVisit.h"

namespace fe {
namespace {

// Marked noreturn, so value-returning helpers such as resolve may end in a call to it without a
// return.
[[noreturn]] void fail(const std::string& what) { throw ConsoleError(what); }

// A wait longer than an hour of game time is a slip of the keyboard ("wait
// 7E7" would run four billion frames).
constexpr double kLongestWait = 3600;

// Empty words never come out: blanks at the end of a line leave j equal to i, and nothing is
// added. execute relies on this when it looks at the first character of the first word. A carriage
// return counts as a blank, so scripts with CRLF line endings read the same.
std::vector<std::string> split(std::string_view line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    if (j > i) out.emplace_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// strtoll stops at the first character it cannot use, so the end pointer must reach the
// terminator: '12x' is refused rather than read as 12. errno is cleared first because a success
// does not reset it, and an old ERANGE would condemn a good number.
long long toInteger(const std::string& s, const char* what) {
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0' || errno == ERANGE) fail(std::string(what) + " must be an integer: '" + s + "'");
  return v;
}

double toNumber(const std::string& s, const char* what) {
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (s.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v))
    fail(std::string(what) + " must be a number: '" + s + "'");
  if (std::fabs(v) > 1e9) fail(std::string(what) + " is out of range: '" + s + "'");
  return v;
}

int32_t toInt32(const std::string& s) {
  long long v = toInteger(s, "value");
  if (v < INT32_MIN || v > INT32_MAX) fail("value out of the 32-bit range: '" + s + "'");
  return static_cast<int32_t>(v);
}

std::string g(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// The command's own name is a[0], so n arguments mean n + 1 words.
void needArgs(const Console::Args& a, std::size_t n, const char* usage) {
  if (a.size() != n + 1) fail(std::string("usage: ") + usage);
}

std::string nameOf(const ObjectRef& r) {
  GameObject* o = r.get();
  return o ? o->name() : "null";
}

}  // namespace

// World positions have their origin at the middle of the screen with y upwards; taps count from
// the top left with y downwards. On a 720 by 1280 screen the world point (100, 200) becomes (460,
// 440).
Vec2 Console::centreOnScreen(const GameObject& o) {
  const Vec3 w = o.worldPosition();
  return {w.x + kScreenWidth / 2, kScreenHeight / 2 - w.y};
}

// tapon repeats these tests one at a time to name the one that failed, so a change here belongs
// there too.
bool Console::reachable(const GameObject& o) const {
  if (!o.button() || !o.activeInHierarchy() || !game_.engine().onScreen(o)) return false;
  const Vec2 c = centreOnScreen(o);
  return game_.engine().hitTest(c.x, c.y) == &o;
}

// A resolved path. The pointers refer to live engine objects and are meant for use within the
// command that asked; index has a meaning when indexed is true, and resolve has then checked it
// against the array's length.
struct Console::FieldPath {
  GameObject* object;
  Component* component;
  const FieldInfo* field;
  bool indexed;
  std::size_t index;
};

// Cuts at the first dot, so an object whose name holds a dot cannot be reached by such a path. For
// 'Board.cells[3]' the object is 'Board' and the field text 'cells[3]'; the bracket sits at
// position 5 of 8 characters, so the index is the 8 - 5 - 2 = 1 character after it, '3'.
Console::FieldPath Console::resolve(const std::string& path) const {
  const auto dot = path.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == path.size())
    fail("a path must be OBJ.field or OBJ.field[i]: '" + path + "'");
  const std::string objName = path.substr(0, dot);
  std::string field = path.substr(dot + 1);
  bool indexed = false;
  std::size_t index = 0;
  if (const auto br = field.find('['); br != std::string::npos) {
    if (field.back() != ']') fail("malformed index in '" + path + "'");
    const long long i = toInteger(field.substr(br + 1, field.size() - br - 2), "index");
    if (i < 0) fail("index out of range in '" + path + "'");
    indexed = true;
    index = static_cast<std::size_t>(i);
    field = field.substr(0, br);
  }
  GameObject* obj = game_.engine().find(objName).get();
  if (!obj) fail("unknown object '" + objName + "'");
  // Components are tried in order and the first with a field of this name wins; a field of the
  // same name on a later component is out of reach.
  for (const auto& c : obj->components()) {
    if (const FieldInfo* f = c->componentType().field(field)) {
      FieldPath fp{obj, c.get(), f, indexed, index};
      // The length of an array field; none for other fields.
      const std::optional<std::size_t> length = visitField(*f, *c, [](auto& v) -> std::optional<std::size_t> {
        if constexpr (kIsArrayField<std::decay_t<decltype(v)>>) return v.size();
        return std::nullopt;
      });
      if (indexed && !length) fail("field '" + field + "' of '" + objName + "' is not an array");
      if (indexed && index >= *length)
        fail("index " + std::to_string(index) + " out of range for '" + objName + "." + field + "' of length " +
             std::to_string(*length));
      return fp;
    }
  }
  fail("unknown field '" + field + "' on object '" + objName + "'");
}

namespace {

// How get prints a value, or one entry of an array.
std::string shown(int32_t v) { return std::to_string(v); }
std::string shown(float v) { return g(v); }
std::string shown(bool v) { return v ? "1" : "0"; }
std::string shown(const std::string& v) { return v; }
std::string shown(const std::optional<std::string>& v) { return v ? *v : "null"; }
std::string shown(const ObjectRef& v) { return nameOf(v); }
std::string shown(const Sprite* v) { return v ? v->name : "null"; }
std::string shown(const SoundClip* v) { return v ? v->name : "null"; }

}  // namespace

std::string Console::valueOf(const std::string& path) const {
  FieldPath fp = resolve(path);
  return visitField(*fp.field, *fp.component, [&](const auto& v) -> std::string {
    if constexpr (kIsArrayField<std::decay_t<decltype(v)>>) {
      if (fp.indexed) return shown(v[fp.index]);
      std::string s;
      for (std::size_t i = 0; i < v.size(); ++i) s += (i ? " " : "") + shown(v[i]);
      return s;
    } else {
      return shown(v);
    }
  });
}

// The field's address is untyped, so the kind is compared before the cast: a single reference must
// come without an index and an array of them with one. A null reference is an error here, whereas
// valueOf prints it as 'null'.
GameObject& Console::objectAt(const std::string& path) const {
  if (!path.empty() && path[0] == '#') {
    GameObject* o = game_.engine().find(path.substr(1)).get();
    if (!o) fail("unknown object '" + path.substr(1) + "'");
    return *o;
  }
  FieldPath fp = resolve(path);
  void* at = fp.field->address(*fp.component);
  ObjectRef ref;
  if (fp.field->kind == FieldKind::Object && !fp.indexed) {
    ref = *static_cast<ObjectRef*>(at);
  } else if (fp.field->kind == FieldKind::ObjectArray && fp.indexed) {
    ref = (*static_cast<std::vector<ObjectRef>*>(at))[fp.index];
  } else {
    fail("'" + path + "' is not an object field");
  }
  GameObject* o = ref.get();
  if (!o) fail("'" + path + "' refers to no object");
  return *o;
}

// Empties the list as it reads it, so sounds, urls and ads print what was recorded since they were
// last asked; a second call straight after prints '-'.
std::string Console::join(std::vector<std::string>& items) {
  std::string s;
  for (std::size_t i = 0; i < items.size(); ++i) s += (i ? " " : "") + items[i];
  items.clear();
  return s.empty() ? "-" : s;
}

Console::Console(HeadlessGame& game, std::ostream& out) : game_(game), out_(out) {
  Engine& e = game_.engine();
  addCommand("load", [this, &e](const Args& a) {
    needArgs(a, 1, "load SCENE");
    if (!e.loadSceneNow(a[1])) fail("unknown scene '" + a[1] + "'");
  });
  addCommand("frames", [&e](const Args& a) {
    needArgs(a, 1, "frames N");
    long long n = toInteger(a[1], "N");
    if (n < 0) fail("N must not be negative");
    for (long long i = 0; i < n; ++i) e.runFrame();
  });
  addCommand("wait", [&e](const Args& a) {
    needArgs(a, 1, "wait S");
    double s = toNumber(a[1], "S");
    if (s < 0) fail("S must not be negative");
    if (s > kLongestWait) fail("S must be at most " + g(kLongestWait) + " seconds (an hour of game time): '" + a[1] + "'");
    // Rounds to whole frames: at 60 frames a second 'wait 0.5' runs 30, 'wait 0.01' (0.6 of a
    // frame) runs 1 and 'wait 0.005' (0.3) runs none.
    const auto n = static_cast<long long>(std::llround(s / e.step()));
    for (long long i = 0; i < n; ++i) e.runFrame();
  });
  addCommand("call", [this](const Args& a) {
    needArgs(a, 1, "call OBJ.HANDLER");
    const auto dot = a[1].find('.');
    if (dot == std::string::npos) fail("usage: call OBJ.HANDLER");
    const std::string objName = a[1].substr(0, dot), handler = a[1].substr(dot + 1);
    GameObject* obj = game_.engine().find(objName).get();
    if (!obj) fail("unknown object '" + objName + "'");
    for (const auto& c : obj->components()) {
      if (const HandlerInfo* h = c->componentType().handler(handler)) {
        h->call(*c);
        return;
      }
    }
    fail("unknown handler '" + handler + "' on object '" + objName + "'");
  });
  // Asks for a button but not for a visible one: this command does not test whether the object is
  // hidden, off screen or covered, unlike tapon.
  addCommand("press", [this](const Args& a) {
    needArgs(a, 1, "press NAME");
    GameObject* obj = game_.engine().find(a[1]).get();
    if (!obj) fail("unknown object '" + a[1] + "'");
    if (!obj->button()) fail("object '" + a[1] + "' has no button");
    game_.engine().press(*obj);
  });
  addCommand("tap", [&e](const Args& a) {
    needArgs(a, 2, "tap X Y");
    e.tap(static_cast<float>(toNumber(a[1], "X")), static_cast<float>(toNumber(a[2], "Y")));
  });
  addCommand("get", [this](const Args& a) {
    needArgs(a, 1, "get PATH");
    out_ << valueOf(a[1]) << "\n";
  });
  addCommand("set", [this](const Args& a) {
    if (a.size() < 3) fail("usage: set PATH VALUE");
    FieldPath fp = resolve(a[1]);
    std::string value = a[2];
    // Text with spaces arrives as several words and is put together with single spaces, so runs of
    // blanks shrink to one.
    for (std::size_t i = 3; i < a.size(); ++i) value += " " + a[i];
    visitField(*fp.field, *fp.component, [&](auto& v) {
      using T = std::decay_t<decltype(v)>;
      if constexpr (std::is_same_v<T, int32_t>) {
        v = toInt32(value);
      } else if constexpr (std::is_same_v<T, float>) {
        v = static_cast<float>(toNumber(value, "value"));
      } else if constexpr (std::is_same_v<T, bool>) {
        v = toInt32(value) != 0;
      } else if constexpr (std::is_same_v<T, std::string>) {
        v = value;
      } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        // The word null clears an optional text, so that text itself cannot be stored from here.
        v = value == "null" ? std::nullopt : std::optional(value);
      } else if constexpr (std::is_same_v<T, std::vector<int32_t>>) {
        if (!fp.indexed) fail("set needs an index for an array field");
        v[fp.index] = toInt32(value);
      } else {
        fail("set takes only int and text fields, not a " + std::string(fieldKindName(fp.field->kind)));
      }
    });
    game_.engine().noteFieldWrites();
  });
  addCommand("obj", [this](const Args& a) {
    needArgs(a, 1, "obj PATH");
    GameObject& o = objectAt(a[1]);
    Vec3 p = o.localPosition();
    out_ << "active=" << (o.activeSelf() ? 1 : 0) << " pos=" << g(p.x) << "," << g(p.y) << "," << g(p.z);
    if (o.image()) out_ << " alpha=" << g(o.image()->color.a);
    out_ << "\n";
  });
  addCommand("sprite", [this](const Args& a) {
    needArgs(a, 2, "sprite PATH ARRAY");
    GameObject& o = objectAt(a[1]);
    std::string arrayPath = a[2];
    // A bare array name is taken from the object of the first path: 'sprite Board.cell faces'
    // looks in 'Board.faces'. A #NAME has no such object part, even if the name holds a dot.
    if (arrayPath.find('.') == std::string::npos) {
      const auto dot = a[1].find('.');
      if (a[1][0] == '#' || dot == std::string::npos) fail("ARRAY must be OBJ.field when PATH is #NAME");
      arrayPath = a[1].substr(0, dot) + "." + arrayPath;
    }
    FieldPath fp = resolve(arrayPath);
    if (fp.field->kind != FieldKind::SpriteArray || fp.indexed) fail("'" + a[2] + "' is not a sprite array");
    const auto& arr = *static_cast<std::vector<const Sprite*>*>(fp.field->address(*fp.component));
    const Sprite* s = o.image() ? o.image()->sprite : nullptr;
    // -1 stays when no entry matches. Entries are compared by pointer, and with the same sprite
    // twice the lower index is printed.
    long index = -1;
    for (std::size_t i = 0; i < arr.size() && index < 0; ++i)
      if (arr[i] == s) index = static_cast<long>(i);
    out_ << index << "\n";
  });
  addCommand("sounds", [this](const Args& a) {
    needArgs(a, 0, "sounds");
    out_ << join(game_.audio.played) << "\n";
  });
  addCommand("urls", [this](const Args& a) {
    needArgs(a, 0, "urls");
    out_ << join(game_.browser.opened) << "\n";
  });
  addCommand("ads", [this](const Args& a) {
    needArgs(a, 0, "ads");
    out_ << join(game_.ads.calls) << "\n";
  });
  addCommand("store", [this](const Args& a) {
    if (a.size() < 2) fail("usage: store get KEY | store set KEY V | store count");
    KeyValueStore& s = game_.store();
    if (a[1] == "get") {
      needArgs(a, 2, "store get KEY");
      // An absent key prints 'absent', which keeps it apart from a stored 0.
      if (s.contains(a[2])) out_ << s.getInt(a[2], 0) << "\n";
      else out_ << "absent\n";
    } else if (a[1] == "set") {
      needArgs(a, 3, "store set KEY V");
      s.setInt(a[2], toInt32(a[3]));
    } else if (a[1] == "count") {
      needArgs(a, 1, "store count");
      out_ << s.count() << "\n";
    } else {
      fail("unknown store command '" + a[1] + "'");
    }
  });
  addCommand("buttons", [this](const Args& a) {
    needArgs(a, 0, "buttons");
    for (const auto& o : game_.engine().objects()) {
      if (!reachable(*o)) continue;
      const Vec2 c = centreOnScreen(*o);
      out_ << o->name() << " " << g(c.x) << " " << g(c.y);
      for (const Binding& b : o->button()->bindings) out_ << " " << b.objectName << "." << b.handlerName;
      out_ << "\n";
    }
  });
  addCommand("tapon", [this](const Args& a) {
    needArgs(a, 1, "tapon NAME");
    GameObject* o = game_.engine().find(a[1]).get();
    if (!o) fail("unknown object '" + a[1] + "'");
    if (!o->button()) fail("object '" + a[1] + "' has no button");
    if (!o->activeInHierarchy()) fail("object '" + a[1] + "' is hidden");
    if (!game_.engine().onScreen(*o)) fail("object '" + a[1] + "' is off screen");
    const Vec2 c = centreOnScreen(*o);
    GameObject* hit = game_.engine().hitTest(c.x, c.y);
    if (hit != o) fail("object '" + a[1] + "' is covered by '" + (hit ? hit->name() : std::string("nothing")) + "'");
    game_.engine().tap(c.x, c.y);
  });
  addCommand("scene", [this](const Args& a) {
    needArgs(a, 0, "scene");
    const std::string& n = game_.engine().sceneName();
    out_ << (n.empty() ? "-" : n) << "\n";
  });
}

// A name already in the map is replaced, so a front end can put its own command over a built-in
// one.
void Console::addCommand(const std::string& name, Command command) { commands_[name] = std::move(command); }

void Console::execute(std::string_view line) {
  std::vector<std::string> args = split(line);
  if (args.empty() || args[0][0] == '#') return;
  auto it = commands_.find(args[0]);
  if (it == commands_.end()) fail("unknown command '" + args[0] + "'");
  it->second(args);
}

int Console::run(std::istream& in, std::ostream& err) {
  std::string line;
  long number = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so the number matches the line in the script.
    ++number;
    try {
      execute(line);
      out_.flush();  // a driving process sees each answer as it comes
    } catch (const std::exception& e) {
      // Earlier answers go out before the error text, so the two streams read in order.
      out_.flush();
      err << "error: line " << number << ": " << e.what() << "\n";
      return 2;
    }
  }
  out_.flush();
  return 0;
}

}  // namespace fe
