// A hook for a review prompt: pressed while MoveManager's door is 1, it waits
// 10 s and runs an empty step.
#pragma once

#include "platform/Component.h"

namespace game {

class ReviewManager : public fe::Component {
 public:
  static const fe::ComponentType& type();
  const fe::ComponentType& componentType() const override { return type(); }
  void Start() override;

  void PushButtonReview_0();

  fe::ObjectRef conect;

 private:
  void PushButtonReview_1();
};

}  // namespace game
