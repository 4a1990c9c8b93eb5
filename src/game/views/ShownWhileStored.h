// Shows objects exactly while a stored progress key holds a value: a picture
// that follows progress which no controller's own objects draw (the hut's
// door standing open once its lock has been opened). It reads the key from
// the store, where the controllers write their progress every frame; without
// a store nothing is shown.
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

  // Scene settings: the key ("KEY_KEY"), the value it must hold (1 unless
  // given; an absent key reads as 0) and the objects it shows.
  std::string key;
  int32_t value = 1;
  std::vector<fe::ObjectRef> shown;

 private:
  void follow() const;
};

}  // namespace game
