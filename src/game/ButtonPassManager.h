// The game scene's code-panel controller: the shared puzzle counter and every
// code panel. Each block below belongs to one panel family and is described by
// that family's describe* function (see ButtonPassManager.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"

namespace game {

class MoveManager;
class ItemManager;

class ButtonPassManager : public fe::Component {
 public:
  static const fe::ComponentType& type();
  const fe::ComponentType& componentType() const override { return type(); }
  void Start() override;

  MoveManager& moves() const;
  ItemManager& items() const;

  // ---- counter and links ----
  int32_t buttonNo = 0;
  fe::AudioSource audioSource;
  fe::ObjectRef conect;
  fe::ObjectRef conect2;

  // ---- candles and lanterns ----

  // ---- symbol dials ----

  // ---- keypads, colour dials, button pads ----

  static void describeCounter(fe::ComponentType& t);
  static void describeCandles(fe::ComponentType& t);
  static void describeDials(fe::ComponentType& t);
  static void describePads(fe::ComponentType& t);
};

}  // namespace game
