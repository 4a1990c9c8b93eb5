#include "sdl/SceneQueries.h"

#include "sdl/Viewport.h"

namespace fe::sdl {

const GameObject* findBackButton(const Engine& engine) {
  if (const GameObject* named = engine.find(kBackButtonName).get()) return named;
  for (const auto& o : engine.objects()) {
    const Button* b = o->button();
    if (!b) continue;
    for (const Binding& binding : b->bindings)
      if (binding.objectName == kBackHandlerObject && binding.handlerName == kBackHandler) return o.get();
  }
  return nullptr;
}

std::optional<Vec2> backButtonTapPoint(const Engine& engine) {
  const GameObject* back = findBackButton(engine);
  if (!back || !back->activeInHierarchy()) return std::nullopt;
  const Vec3 p = back->worldPosition();
  return worldToScreen(p.x, p.y);
}

void reachableButtons(const Engine& engine, std::vector<const GameObject*>& out) {
  out.clear();
  for (const auto& o : engine.objects()) {
    if (!o->button() || !o->activeInHierarchy() || !engine.onScreen(*o)) continue;
    const Vec3 p = o->worldPosition();
    const Vec2 s = worldToScreen(p.x, p.y);
    if (engine.hitTest(s.x, s.y) == o.get()) out.push_back(o.get());
  }
}

const SoundClip* musicToPlay(const Engine& engine, const SceneSource& scenes, bool muted) {
  if (muted) return nullptr;
  const GameObject* player = engine.find(kMusicName).get();
  if (!player || !player->activeInHierarchy()) return nullptr;
  const SceneData* data = scenes.scene(engine.sceneName());
  if (!data) return nullptr;
  auto it = data->clips.find(kMusicName);
  return it == data->clips.end() ? nullptr : it->second.get();
}

std::string_view startScene(const SceneSource& scenes) {
  if (scenes.scene(kTitleScene)) return kTitleScene;
  if (scenes.scene(kGameScene)) return kGameScene;
  return {};
}

}  // namespace fe::sdl
