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
  // The shared puzzle counter: every panel moves it by its own rule, the unlock
  // checks read it, and a back press clears it. Not stored.
  int32_t buttonNo = 0;
  fe::AudioSource audioSource;
  fe::ObjectRef conect;
  fe::ObjectRef conect2;
  const fe::SoundClip* push1 = nullptr;
  const fe::SoundClip* push2 = nullptr;
  const fe::SoundClip* Ki_oto = nullptr;

  // ---- candles and lanterns ----
  // Entry k of an _In array is 1 exactly while picture k of the matching _Go
  // array is shown.
  std::vector<int32_t> Candle_In = std::vector<int32_t>(6, 0);
  std::vector<fe::ObjectRef> Candle_Go;
  std::vector<int32_t> Tentou1_In = std::vector<int32_t>(4, 0);
  std::vector<int32_t> Tentou2_In = std::vector<int32_t>(4, 0);
  std::vector<int32_t> Tentou3_In = std::vector<int32_t>(6, 0);
  std::vector<int32_t> Tentou4_In = std::vector<int32_t>(8, 0);
  std::vector<fe::ObjectRef> Tentou1_Go;
  std::vector<fe::ObjectRef> Tentou2_Go;
  std::vector<fe::ObjectRef> Tentou3_Go;
  std::vector<fe::ObjectRef> Tentou4_Go;
  const fe::SoundClip* fire = nullptr;
  const fe::SoundClip* Ya_oto = nullptr;
  // The candle row (Push_Candle_1 ... Push_Candle_6): light candle n (ignored
  // once the first lock is open or while an item is selected).
  // The lamp rows (APush_Tentou1_1 ... APush_Tentou4_8): switch lamp n on or
  // off.
  // The targets (AAPush_Tentou2_1 ... AAPush_Tentou2_4): hit target n, only
  // with the bow set selected in slot 8.
  // Return the candle row or the targets to rest and clear the counter.
  void Candle_Miss();
  void Tentou2_Miss();
  // Whether lamp row `row` (0: Tentou1, 1: Tentou3, 2: Tentou4) shows its
  // pattern.
  bool lampRowSolved(int row) const;

 private:
  struct LampRow;
  static const LampRow& lampRow(int row);
  // The handlers' values say the row and the lamp.
  void toggleLamp(int32_t rowLamp);
  void Candle_Change(int32_t candleNo);
  void hitTarget(int32_t tentou2No);
  void Tentou2_Change(int32_t tentou2No);

 public:
  // ---- symbol dials ----
  std::vector<fe::ObjectRef> Change1_Go;
  std::vector<fe::ObjectRef> Change2_Go;
  std::vector<fe::ObjectRef> Change3_Go;
  std::vector<fe::ObjectRef> Change4_Go;
  std::vector<fe::ObjectRef> Change5_Go;
  std::vector<const fe::Sprite*> Change1_Sp;
  std::vector<const fe::Sprite*> Change2_Sp;
  std::vector<const fe::Sprite*> Change3_Sp;
  std::vector<const fe::Sprite*> Change4_Sp;
  std::vector<const fe::Sprite*> Change5_Sp;
  // Push_Change1_1 ... Push_Change5_4: step dial n of panel N to its next
  // symbol.

 private:
  struct SymbolPanel;
  static const SymbolPanel& symbolPanel(int panel);
  // The handlers' values say the panel and the dial.
  void turnSymbolDial(int32_t panelDial);

 public:
  // ---- keypads, colour dials, button pads ----
  std::vector<fe::ObjectRef> Tika1_Go;
  std::vector<fe::ObjectRef> Tika2_Go;
  std::vector<fe::ObjectRef> Tika3_Go;
  std::vector<fe::ObjectRef> Tika4_Go;
  std::vector<fe::ObjectRef> Iroiro1_Go;
  std::vector<fe::ObjectRef> Iroiro2_Go;
  std::vector<fe::ObjectRef> Iroiro3_Go;
  std::vector<fe::ObjectRef> Iroiroc_Go;
  std::vector<const fe::Sprite*> Iroiro1_1_Sp;
  std::vector<const fe::Sprite*> Iroiro1_2_Sp;
  std::vector<const fe::Sprite*> Iroiro2_1_Sp;
  std::vector<const fe::Sprite*> Iroiro2_2_Sp;
  std::vector<const fe::Sprite*> Iroiro3_1_Sp;
  std::vector<const fe::Sprite*> Iroiro3_2_Sp;
  std::vector<const fe::Sprite*> Iroiroc_1_Sp;
  std::vector<const fe::Sprite*> Iroiroc_2_Sp;
  fe::ObjectRef Button1_Go;
  fe::ObjectRef Button2_Go;
  fe::ObjectRef Button3_Go;
  std::vector<const fe::Sprite*> Button1_Sp;
  std::vector<const fe::Sprite*> Button2_Sp;
  std::vector<const fe::Sprite*> Button3_Sp;
  // Keypads (APush_Tika1_1 ... Push_Tika4_6, key n of pad N): light the key for
  // a moment and move the counter by the key's transitions (the counter moves
  // even while the pad is frozen).
  // Colour dials (APush_Iroiro1_1 ... AAPush_Iroiro3_2): step dial n to its
  // next colour and test both targets.
  // Puts both dials of the second colour panel back on their first colour.
  void Iroiro2_Miss();
  // Button pads (Button1_1 ... ButtonPass3_4): show key n for a moment and move
  // the counter; a press while a key is still shown is ignored.

 private:
  struct Keypad;
  struct ColourPanel;
  struct ButtonPad;
  static const Keypad& keypad(int pad);
  static const ColourPanel& colourPanel(int panel);
  static const ButtonPad& buttonPad(int pad);
  // The spring-backs: TIKA1_MODORU ... TIKA4_MODORU darken keypad n, and
  // Button1_MODORU, Button2_MODORU, ButtonPass3_MODORU rest button pad n.
  static const fe::Handler<ButtonPassManager> kDarkenCalls[];
  static const fe::Handler<ButtonPassManager> kRestCalls[];
  // The handlers' values say the panel and the key or dial.
  void pressKeypadKey(int32_t padKey);
  void darkenKeys(int32_t pad);
  void turnColourDial(int32_t panelDial);
  void pressButtonPad(int32_t padKey);
  void restPad(int32_t pad);

 public:
  static void describeCounter(fe::ComponentType& t);
  static void describeCandles(fe::ComponentType& t);
  static void describeLamps(fe::ComponentType& t);
  static void describeTargets(fe::ComponentType& t);
  static void describeDials(fe::ComponentType& t);
  static void describePads(fe::ComponentType& t);
};

}  // namespace game
