/*
 * Finds buttons, the music switch and clips in the running scene by object, handler and field
 * names. Each call searches afresh and keeps nothing, so answers follow scene changes. The lookups
 * leave the game alone, but flipMusicSwitch() runs a scene handler.
 */
#include "sdl/SceneQueries.h"

#include "sdl/Viewport.h"

namespace fe::sdl {

namespace {

bool boundTo(const GameObject& o, std::string_view handler) {
  if (const Button* b = o.button())
    for (const Binding& binding : b->bindings)
      if (binding.objectName == kBackHandlerObject && binding.handlerName == handler) return true;
  return false;
}

std::optional<Vec2> tapPointOf(const GameObject* button) {
  if (!button || !button->activeInHierarchy()) return std::nullopt;
  const Vec3 p = button->worldPosition();
  return worldToScreen(p.x, p.y);
}

// Finds the component that has both the integer field and the handler. field is overwritten for
// each component tried, so callers may use it only when the result is not null.
Component* musicSwitch(const Engine& engine, const FieldInfo*& field) {
  GameObject* o = engine.find(kBackHandlerObject).get();
  if (!o) return nullptr;
  for (const auto& c : o->components()) {
    field = c->componentType().field(kMusicOffField);
    if (field && field->kind == FieldKind::Int && c->componentType().handler(kMusicSwitchHandler))
      return c.get();
  }
  return nullptr;
}

}  // namespace

// Hidden objects count too; the tap point functions filter them out afterwards.
const GameObject* findButtonBoundTo(const Engine& engine, std::string_view handler) {
  for (const auto& o : engine.objects())
    if (boundTo(*o, handler)) return o.get();
  return nullptr;
}

const GameObject* findBackButton(const Engine& engine) {
  // The name wins even when that object is hidden; the tap point is then none, and the bound
  // button is not tried.
  if (const GameObject* named = engine.find(kBackButtonName).get()) return named;
  return findButtonBoundTo(engine, kBackHandler);
}

std::optional<Vec2> backButtonTapPoint(const Engine& engine) { return tapPointOf(findBackButton(engine)); }

std::optional<Vec2> menuButtonTapPoint(const Engine& engine) {
  return tapPointOf(findButtonBoundTo(engine, kMenuHandler));
}

bool isBarButton(const GameObject& object) {
  return object.name() == kBackButtonName || boundTo(object, kBackHandler) || boundTo(object, kMenuHandler);
}

std::optional<bool> musicSwitchOff(const Engine& engine) {
  const FieldInfo* field = nullptr;
  Component* c = musicSwitch(engine, field);
  if (!c) return std::nullopt;
  // musicSwitch() has checked that the field is an Int, which this cast relies on. Any value but 0
  // means off.
  return *static_cast<const int32_t*>(field->address(*c)) != 0;
}

ObjectRef musicSwitchOwner(const Engine& engine) {
  const FieldInfo* field = nullptr;
  return musicSwitch(engine, field) ? engine.find(kBackHandlerObject) : ObjectRef{};
}

// Does nothing in a scene without the switch; the handler is known to exist because musicSwitch()
// requires it.
void flipMusicSwitch(Engine& engine) {
  const FieldInfo* field = nullptr;
  if (Component* c = musicSwitch(engine, field)) c->componentType().handler(kMusicSwitchHandler)->call(*c);
}

void reachableButtons(const Engine& engine, std::vector<const GameObject*>& out) {
  out.clear();
  for (const auto& o : engine.objects()) {
    if (!o->button() || !o->activeInHierarchy() || !engine.onScreen(*o)) continue;
    const Vec3 p = o->worldPosition();
    const Vec2 s = worldToScreen(p.x, p.y);
    // A button covered at its centre is left out even if its edges show, since a tap there would
    // land on something else.
    if (engine.hitTest(s.x, s.y) == o.get()) out.push_back(o.get());
  }
}

const SoundClip* musicToPlay(const Engine& engine, const SceneSource& scenes, bool muted) {
  if (muted) return nullptr;
  const GameObject* player = engine.find(kMusicName).get();
  if (!player || !player->activeInHierarchy()) return nullptr;
  // The object only says whether music plays; the clip itself comes from the data of the scene,
  // and a scene without that clip is silent.
  const SceneData* data = scenes.scene(engine.sceneName());
  if (!data) return nullptr;
  auto it = data->clips.find(kMusicName);
  return it == data->clips.end() ? nullptr : it->second.get();
}

// The views returned point at constants, so they outlive the scene source.
std::string_view startScene(const SceneSource& scenes) {
  if (scenes.scene(kTitleScene)) return kTitleScene;
  if (scenes.scene(kGameScene)) return kGameScene;
  return {};
}

}  // namespace fe::sdl
