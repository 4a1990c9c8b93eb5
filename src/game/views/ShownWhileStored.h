// Shows objects exactly while a stored progress key holds a value: a picture
// that follows progress which no controller's own objects draw (the hut's
// door standing open once its lock has been opened). It reads the key from
// the store, where the controllers write their progress every frame; without
// a store nothing is shown.
//
// Its settings are scene data, written only through its table (the loader,
// the console's set, a snapshot put back, each counted by the engine's
// fieldWrites()). A frame that finds the store's revision, that count and the
// engine's count of watched writes as the last derivation left them skips it:
// the shown objects are watched, so a write to one from outside shows too.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"

namespace game {

class ShownWhileStored : public fe::Component {
 public:
  static const fe::ComponentType& type();
  const fe::ComponentType& componentType() const override { return type(); }
  void Start() override;
  void Update(float dt) override;

  // False skips a frame that provably changes nothing; true derives every
  // frame, for tests that compare the two.
  bool deriveEveryFrame = false;

 private:
  static void updateRun(fe::Component* const* components, std::size_t count, float dt);
  void derive(const fe::KeyValueStore* progress);

  // Scene settings: the key ("KEY_KEY"), the value it must hold (1 unless
  // given; an absent key reads as 0) and the objects it shows.
  std::string key;
  int32_t value = 1;
  std::vector<fe::ObjectRef> shown;

  // What the last derivation read, and the engine's counts after it.
  struct Seen {
    const fe::KeyValueStore* store = nullptr;
    uint64_t revision = 0;
    uint64_t watchedWrites = 0;
    uint64_t fieldWrites = 0;
    bool valid = false;
  } seen_;
};

}  // namespace game
