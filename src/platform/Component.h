// Components, their field and handler tables, and delayed calls.
//
// Every component type declares once, in its .cpp, a ComponentType: its scene
// fields (name, kind, minimum array length) and its public handlers (name to a
// routine and the value it gets). The scene loader, the console and the
// validation read these tables; nothing else binds names to code. Delayed steps
// are rows of the same form kept by their component, outside the table.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Object.h"
#include "platform/Services.h"
#include "platform/Types.h"

namespace fe {

class Component;
class Engine;
class StateReader;
class StateWriter;

enum class FieldKind {
  Int,
  Float,
  Bool,
  String,     // std::string
  OptString,  // std::optional<std::string>; empty reads as null
  Object,     // ObjectRef
  SpriteRef,  // const Sprite*
  Clip,       // const SoundClip*
  IntArray,
  FloatArray,
  ObjectArray,
  SpriteArray,
  ClipArray,
};

const char* fieldKindName(FieldKind kind);

template <class T>
constexpr FieldKind fieldKindOf();
template <> constexpr FieldKind fieldKindOf<int32_t>() { return FieldKind::Int; }
template <> constexpr FieldKind fieldKindOf<float>() { return FieldKind::Float; }
template <> constexpr FieldKind fieldKindOf<bool>() { return FieldKind::Bool; }
template <> constexpr FieldKind fieldKindOf<std::string>() { return FieldKind::String; }
template <> constexpr FieldKind fieldKindOf<std::optional<std::string>>() { return FieldKind::OptString; }
template <> constexpr FieldKind fieldKindOf<ObjectRef>() { return FieldKind::Object; }
template <> constexpr FieldKind fieldKindOf<const Sprite*>() { return FieldKind::SpriteRef; }
template <> constexpr FieldKind fieldKindOf<const SoundClip*>() { return FieldKind::Clip; }
template <> constexpr FieldKind fieldKindOf<std::vector<int32_t>>() { return FieldKind::IntArray; }
template <> constexpr FieldKind fieldKindOf<std::vector<float>>() { return FieldKind::FloatArray; }
template <> constexpr FieldKind fieldKindOf<std::vector<ObjectRef>>() { return FieldKind::ObjectArray; }
template <> constexpr FieldKind fieldKindOf<std::vector<const Sprite*>>() { return FieldKind::SpriteArray; }
template <> constexpr FieldKind fieldKindOf<std::vector<const SoundClip*>>() { return FieldKind::ClipArray; }

struct FieldInfo {
  const char* name;
  FieldKind kind;
  // Scene data must set the field; arrays need at least minLength entries.
  // The bounds policy of the game's arrays rests on it: game code indexes an
  // array with plain [] at positions below its minLength, never past them.
  // The loader refuses a shorter array and nothing changes an array's length
  // after loading; an index taken from a state (which the console's set may
  // make anything) is compared with the length first.
  bool required;
  std::size_t minLength;
  void* (*address)(Component&);
  // The values scene data may give an int field or each entry of an int
  // array: the states its rules can reach. Other code (the console's set)
  // may store any value.
  int32_t minValue;
  int32_t maxValue;
  // A link: an object field the component fills at start by finding the
  // object of this name, which carries a component of type linkType. The
  // scene does not set it; the loader refuses a scene without that object
  // (or with it but without that component) when the link is required.
  const char* linkObject = nullptr;
  const char* linkType = nullptr;
};

// A name bound to one routine of a component and the value the routine gets:
// a public handler (the type's handler table: buttons, the console's call) or
// a delayed step (reached only by a delayed call). A family of handlers or
// steps is one routine and one table of these rows.
struct HandlerInfo {
  const char* name;
  void (*routine)(Component&, int32_t);
  int32_t argument;

  void call(Component& target) const { routine(target, argument); }
};

// A row whose routine belongs to component type C: a delayed call accepts only
// rows of the scheduling component's own type.
template <class C>
struct Handler : HandlerInfo {};

namespace detail {
template <class R>
struct RoutineOf;
template <class C>
struct RoutineOf<void (C::*)()> {
  using Class = C;
};
template <class C>
struct RoutineOf<void (C::*)(int32_t)> {
  using Class = C;
};

template <auto Routine>
void callRoutine(Component& target, int32_t argument) {
  using C = typename RoutineOf<decltype(Routine)>::Class;
  if constexpr (std::is_invocable_v<decltype(Routine), C&, int32_t>) {
    (static_cast<C&>(target).*Routine)(argument);
  } else {
    (void)argument;
    (static_cast<C&>(target).*Routine)();
  }
}
}  // namespace detail

// Binds `name` to Routine, a member `void ()` or `void (int32_t)` of a
// component type, with the value the routine gets. The type must not sit in an
// anonymous namespace (GCC merges such instantiations across files): there,
// use FE_HANDLER.
template <auto Routine>
constexpr Handler<typename detail::RoutineOf<decltype(Routine)>::Class> bind(const char* name,
                                                                            int32_t argument = 0) {
  using C = typename detail::RoutineOf<decltype(Routine)>::Class;
  static_assert(std::is_base_of_v<Component, C>);
  return Handler<C>{{name, &detail::callRoutine<Routine>, argument}};
}

namespace detail {
// A row that runs `run` (a lambda without captures) on a C.
template <class C, class Run>
constexpr Handler<C> bindLambda(const C*, Run, const char* name) {
  return Handler<C>{{name, [](Component& target, int32_t) { Run{}(static_cast<C&>(target)); }, 0}};
}
}  // namespace detail

struct ComponentType {
  const char* name;
  std::unique_ptr<Component> (*create)();
  std::vector<FieldInfo> fields;
  // The public handlers: what buttons and the console's call reach.
  std::vector<HandlerInfo> handlers;
  // Optional: runs the per-frame update of a run of this type's components
  // that follow one another in scene order, doing exactly what Update on each
  // in turn would do, including skipping those whose object is not shown in
  // its hierarchy at its turn. A type whose instances share one rule checks
  // them in one loop instead of a call each.
  void (*updateRun)(Component* const* components, std::size_t count, float dt) = nullptr;

  const FieldInfo* field(std::string_view fieldName) const;
  const HandlerInfo* handler(std::string_view handlerName) const;
};

template <class T>
constexpr FieldKind linkKindOf() {
  static_assert(std::is_same_v<T, ObjectRef>, "a link is an ObjectRef field");
  return FieldKind::Object;
}

// Object, sprite and clip fields (and all arrays) are required by default;
// int, float, bool and text fields keep their construction value when unset.
template <class T>
constexpr bool requiredByDefault() {
  constexpr FieldKind k = fieldKindOf<T>();
  return !(k == FieldKind::Int || k == FieldKind::Float || k == FieldKind::Bool ||
           k == FieldKind::String || k == FieldKind::OptString || k == FieldKind::IntArray ||
           k == FieldKind::FloatArray);
}

#define FE_FIELD_IMPL_RANGE(Cls, member, req, minLen, lo, hi)                              \
  ::fe::FieldInfo {                                                                         \
    #member, ::fe::fieldKindOf<decltype(Cls::member)>(), (req), (minLen),                   \
        [](::fe::Component& c) -> void* { return &static_cast<Cls&>(c).member; }, (lo), (hi) \
  }
#define FE_FIELD_IMPL(Cls, member, req, minLen) FE_FIELD_IMPL_RANGE(Cls, member, req, minLen, INT32_MIN, INT32_MAX)
// A field with the default requirement for its kind.
#define FE_FIELD(Cls, member) \
  FE_FIELD_IMPL(Cls, member, ::fe::requiredByDefault<decltype(Cls::member)>(), 0)
// An array field the scene must give with at least minLen entries.
#define FE_FIELD_MIN(Cls, member, minLen) FE_FIELD_IMPL(Cls, member, true, (minLen))
// An int array of states the scene must give with at least minLen entries,
// each from lo to hi.
#define FE_FIELD_STATES(Cls, member, minLen, lo, hi) FE_FIELD_IMPL_RANGE(Cls, member, true, (minLen), (lo), (hi))
// A field the scene may leave unset (an object field then stays empty).
#define FE_FIELD_OPT(Cls, member) FE_FIELD_IMPL(Cls, member, false, 0)
// A required link: the ObjectRef `member` that the component's start fills
// with the object named `object`, a holder of a `type` component:
// FE_LINK(MoveManager, conect2, "ItemManager", "ItemManager").
#define FE_LINK(Cls, member, object, type)                                                              \
  ::fe::FieldInfo {                                                                                     \
    #member, ::fe::linkKindOf<decltype(Cls::member)>(), true, 0,                                        \
        [](::fe::Component& c) -> void* { return &static_cast<Cls&>(c).member; }, INT32_MIN, INT32_MAX, \
        (object), (type)                                                                                \
  }
// A handler without a value: the method of that name.
#define FE_HANDLER(Cls, method) \
  ::fe::detail::bindLambda(static_cast<const Cls*>(nullptr), [](Cls& self) { self.method(); }, #method)

// Plays clips on the owning object's sound player.
class AudioSource {
 public:
  AudioSource() = default;
  explicit AudioSource(AudioOut* out) : out_(out) {}
  void playOneShot(const SoundClip* clip) const;

 private:
  AudioOut* out_ = nullptr;
};

class Component {
 public:
  virtual ~Component() = default;
  virtual const ComponentType& componentType() const = 0;

  // Called when the component is created, before any Start of its scene.
  virtual void Awake() {}
  // Called once, after every component of the scene has had Awake.
  virtual void Start() {}
  // Called every frame with the frame's duration in seconds.
  virtual void Update(float dt) { (void)dt; }
  // Touch hit test of the button on this object: false lets the touch fall
  // through to whatever lies behind.
  virtual bool acceptsTouch() const { return true; }
  // State kept outside the field table, for snapshots (platform/Snapshot.h):
  // what saveUnlisted writes, loadUnlisted reads back in the same order. Most
  // components keep none.
  virtual void saveUnlisted(StateWriter& out) const { (void)out; }
  virtual void loadUnlisted(StateReader& in) { (void)in; }

  GameObject& gameObject() const { return *object_; }
  Engine& engine() const { return gameObject().engine(); }

 protected:
  ObjectRef find(std::string_view objectName) const;
  AudioSource soundPlayer() const;
  KeyValueStore& store() const;
  Browser& browser() const;
  AdService& ads() const;
  void loadScene(std::string_view sceneName) const;
  void keepAcrossLoads() const;

  // Runs `step` on `self` once after delaySeconds of game time. Nothing
  // cancels it; it dies with the component. Called with *this: the step must
  // be a row of the caller's own type, or the call does not compile.
  template <class C>
  static void invoke(C& self, const Handler<C>& step, double delaySeconds) {
    static_assert(std::is_base_of_v<Component, C>);
    static_cast<Component&>(self).scheduleCall(step, delaySeconds);
  }

 private:
  friend class Engine;
  void scheduleCall(const HandlerInfo& step, double delaySeconds);
  GameObject* object_ = nullptr;
};

// Schedules this component's method (one without a value) after delay:
// FE_INVOKE(CLEAR_Display, 4.5).
#define FE_INVOKE(method, delay)  \
  ::fe::Component::invoke(       \
      *this, ::fe::detail::bindLambda(this, [](auto& self) { self.method(); }, #method), (delay))

// All component types known to the loader, by name.
class ComponentRegistry {
 public:
  void add(const ComponentType& type);
  const ComponentType* find(std::string_view name) const;
  const std::vector<const ComponentType*>& all() const { return types_; }

 private:
  std::vector<const ComponentType*> types_;
};

}  // namespace fe
