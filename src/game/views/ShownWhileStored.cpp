/*
 * Switches a list of scene objects on or off according to one integer in the progress store. Start
 * derives the state once, and after that updateRun handles whole runs of components, skipping
 * those whose remembered store, revision and engine counts still match. Whatever is not skipped
 * goes through derive, which sets the objects and records what it saw for the next frame.
 */
#include "game/views/ShownWhileStored.h"

#include "platform/Engine.h"

namespace game {

const fe::ComponentType& ShownWhileStored::type() {
  static const fe::ComponentType t{
      "ShownWhileStored",
      [] { return std::unique_ptr<fe::Component>(new ShownWhileStored); },
      {FE_FIELD_IMPL(ShownWhileStored, key, true, 0), FE_FIELD(ShownWhileStored, value),
       FE_FIELD_MIN(ShownWhileStored, shown, 1)},
      {},
      &ShownWhileStored::updateRun};
  return t;
}

// Already right for the first frame drawn after a load.
void ShownWhileStored::Start() { derive(engine().services().store); }

void ShownWhileStored::Update(float dt) {
  fe::Component* self = this;
  updateRun(&self, 1, dt);
}

// One loop over a run of showers. A revision of 0 names no contents, so it
// never proves an entry unchanged.
void ShownWhileStored::updateRun(fe::Component* const* components, std::size_t count, float) {
  if (count == 0) return;
  // The first component's engine, and so its store, serves the whole run.
  fe::Engine& e = components[0]->engine();
  const fe::KeyValueStore* progress = e.services().store;
  const uint64_t revision = progress ? progress->revision() : 0;
  for (std::size_t i = 0; i < count; ++i) {
    auto& s = static_cast<ShownWhileStored&>(*components[i]);
    if (!s.gameObject().activeInHierarchy()) continue;
    const Seen& seen = s.seen_;
    if (!s.deriveEveryFrame && seen.valid && seen.store == progress && seen.revision == revision &&
        seen.watchedWrites == e.watchedWrites() && seen.fieldWrites == e.fieldWrites())
      continue;
    s.derive(progress);
  }
}

void ShownWhileStored::derive(const fe::KeyValueStore* progress) {
  // No store or an empty key hides the objects, even when value is 0 and a missing entry would
  // match.
  const bool on = progress && !key.empty() && progress->getInt(key, 0) == value;
  fe::Engine& e = engine();
  for (const fe::ObjectRef& o : shown)
    if (fe::GameObject* g = o.get()) {
      g->setActive(on);
      e.watch(*g);
    }
  const uint64_t revision = progress ? progress->revision() : 0;
  // The counts are read after the setActive calls above, so this component's own writes do not
  // look like outside changes next frame.
  seen_ = {progress, revision, e.watchedWrites(), e.fieldWrites(), progress && revision != 0};
}

}  // namespace game
