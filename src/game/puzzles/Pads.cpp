// Keypads, colour dials and button pads: one routine per family, one row per
// panel.
#include <array>
#include <cstddef>

#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"
#include "game/puzzles/PanelRules.h"

namespace game {

namespace {

// Used by both keypads and button pads. On a button pad it is also how long further keys are
// refused.
constexpr double kSpringBackDelay = 0.2;

using panels::KeyTransitions;

// These three enums index their family's table; the first and third also index kDarkenCalls and
// kRestCalls. Reordering one means reordering its tables.
enum KeypadIndex { kTika1, kTika2, kTika3, kTika4 };
enum ColourPanelIndex { kIroiro1, kIroiro2, kIroiro3 };
enum ButtonPadIndex { kButton1, kButton2, kButton3 };

// A handler's value on a panel family: which panel, which key or dial.
constexpr int32_t kKeysPerPanel = 16;
// Keypads and colour dials number their keys from 0, but button pads number them from 1, because
// picture 0 is the rest picture. For example panelKey(kButton2, 4) is 1 * 16 + 4 = 20, which
// splits back into pad 1 and key 4. Keys must stay below 16.
constexpr int32_t panelKey(int32_t panel, int32_t key) { return panel * kKeysPerPanel + key; }

}  // namespace

// ---- keypads ----

struct ButtonPassManager::Keypad {
  // One object per key, shown while the key is lit.
  std::vector<fe::ObjectRef> ButtonPassManager::*lit;
  // Non-zero stops the light and the sound only; the counter does not depend on it.
  int32_t MoveManager::*freeze;
  const fe::SoundClip* ButtonPassManager::*sound;
  // Its size is also the number of keys darkenKeys hides, so lit needs at least as many entries.
  std::vector<KeyTransitions> transitions;  // key 1 first; one row per key
};

using P = ButtonPassManager;

// Row n darkens keypad n.
constinit const fe::Handler<ButtonPassManager> ButtonPassManager::kDarkenCalls[] = {
    fe::bind<&P::darkenKeys>("TIKA1_MODORU", kTika1),
    fe::bind<&P::darkenKeys>("TIKA2_MODORU", kTika2),
    fe::bind<&P::darkenKeys>("TIKA3_MODORU", kTika3),
    fe::bind<&P::darkenKeys>("TIKA4_MODORU", kTika4),
};

const ButtonPassManager::Keypad& ButtonPassManager::keypad(int pad) {
  using M = MoveManager;
  // Six rows without listed moves, so nextCounter falls through to 0 for any counter value. It is
  // declared before kPads because the last two rows copy it while the table is being built.
  static const std::vector<KeyTransitions> kAllKeysClear(6, KeyTransitions{{}, 0});
  // Each inner pair is {counter before, counter after}, and the number closing a key's row applies
  // to all other values. On Tika2, keys 1, 2, 1, 2, 2 take the counter 0 to 1, 2, 3, 4, 5. Key 2
  // pressed again at 2 is not listed, so it gives 0, while key 1 at 4 gives 1.
  static const Keypad kPads[] = {
      // Keys 1, 2, 3, 3, 2, 1, 1, 2 count up to 8.
      {&P::Tika1_Go,
       &M::t2open,
       &P::push1,
       {{{{0, 1}, {5, 6}, {6, 7}}, 0}, {{{1, 2}, {4, 5}, {7, 8}}, 0}, {{{2, 3}, {3, 4}}, 0}}},
      // Keys 1, 2, 1, 2, 2 count up to 5; a stray key 1 starts over at 1.
      {&P::Tika2_Go, &M::t3open, &P::push1, {{{{2, 3}}, 1}, {{{1, 2}, {3, 4}, {4, 5}}, 0}}},
      // Every key clears the counter.
      {&P::Tika3_Go, &M::t1open, &P::push2, kAllKeysClear},
      {&P::Tika4_Go, &M::t1open, &P::push2, kAllKeysClear},
  };
  return kPads[pad];
}

// A frozen keypad neither lights nor sounds, but its keys still move the
// counter.
void ButtonPassManager::pressKeypadKey(int32_t padKey) {
  // Splits the value that panelKey packed; key is counted from 0 here.
  const int32_t pad = padKey / kKeysPerPanel, key = padKey % kKeysPerPanel;
  const Keypad& p = keypad(pad);
  if (moves().*p.freeze == 0) {
    (this->*p.lit)[static_cast<std::size_t>(key)].setActive(true);
    // The pad number picks the matching row of kDarkenCalls, whose bound value leads darkenKeys
    // back to this same keypad.
    invoke(*this, kDarkenCalls[pad], kSpringBackDelay);
    audioSource.playOneShot(this->*p.sound);
  }
  // Stands outside the freeze test on purpose of the rule above. buttonNo is the one counter the
  // panels share, so the move starts from whatever value it holds, even one set by another panel.
  buttonNo = panels::nextCounter(p.transitions[static_cast<std::size_t>(key)], buttonNo);
}

// Hides every key of the pad, also keys lit after the one that scheduled it.
void ButtonPassManager::darkenKeys(int32_t pad) {
  // Works from the table alone and needs no record of which key was pressed.
  const Keypad& p = keypad(pad);
  const std::vector<fe::ObjectRef>& lit = this->*p.lit;
  for (std::size_t i = 0; i < p.transitions.size(); ++i) lit[i].setActive(false);
}

// ---- colour dials ----

struct ButtonPassManager::ColourPanel {
  // Two dials per panel; every two-element array below is indexed by the same dial number.
  std::vector<fe::ObjectRef> ButtonPassManager::*dials;
  // Each dial has its own colour list, so the same index can be a different sprite on each dial.
  std::array<std::vector<const fe::Sprite*> ButtonPassManager::*, 2> colours;
  // How many leading entries of each colour list the dial steps through; entries after that are
  // never shown by a press.
  std::size_t cycle;
  // The outer index is the dial, the inner values are indexes into that dial's colour list and
  // must be below cycle to be reachable.
  std::array<std::vector<std::size_t>, 2> targets;  // any of these colours counts
  int32_t MoveManager::*freeze;
  const fe::SoundClip* ButtonPassManager::*sound;
  // Pictures elsewhere that follow each dial's colour; null when none.
  std::vector<fe::ObjectRef> ButtonPassManager::*companions;
  // Indexed by dial, then by the colour index the dial now shows. Read only when companions is
  // set.
  std::array<std::vector<const fe::Sprite*> ButtonPassManager::*, 2> companionPictures;
};

const ButtonPassManager::ColourPanel& ButtonPassManager::colourPanel(int panel) {
  using M = MoveManager;
  // On Iroiro2 the cycle has 8 entries and each dial has two accepted ones, so dial 1 on entry 7
  // with dial 2 on entry 2 solves it just as 3 with 6 does. Iroiro3 is the one row with
  // companions.
  static const ColourPanel kPanels[] = {
      {&P::Iroiro1_Go,
       {&P::Iroiro1_1_Sp, &P::Iroiro1_2_Sp},
       4,
       {{{3}, {2}}},
       &M::t4open,
       &P::Ki_oto,
       nullptr,
       {nullptr, nullptr}},
      {&P::Iroiro2_Go,
       {&P::Iroiro2_1_Sp, &P::Iroiro2_2_Sp},
       8,
       {{{3, 7}, {2, 6}}},
       &M::t5open,
       &P::push1,
       nullptr,
       {nullptr, nullptr}},
      {&P::Iroiro3_Go,
       {&P::Iroiro3_1_Sp, &P::Iroiro3_2_Sp},
       4,
       {{{3}, {1}}},
       &M::t11open,
       &P::push1,
       &P::Iroiroc_Go,
       {&P::Iroiroc_1_Sp, &P::Iroiroc_2_Sp}},
  };
  return kPanels[panel];
}

// The test runs on every accepted press, also when the dial's picture was none
// of its colours and stayed as it was.
void ButtonPassManager::turnColourDial(int32_t panelDial) {
  const int32_t panel = panelDial / kKeysPerPanel, dial = panelDial % kKeysPerPanel;
  const ColourPanel& p = colourPanel(panel);
  // Unlike a frozen keypad, a frozen colour panel ignores the press entirely, counter included.
  if (moves().*p.freeze != 0) return;
  const std::vector<fe::ObjectRef>& dials = this->*p.dials;
  const auto d = static_cast<std::size_t>(dial);
  // Keeps the returned index because the companion picture is chosen by it, not by comparing
  // sprites.
  const int shown = panels::stepPicture(dials[d], this->*p.colours[d], p.cycle);
  // A result of -1 means the dial did not move, and it must not be used as an index. The companion
  // then keeps its picture too.
  if (shown >= 0 && p.companions)
    (this->*p.companions)[d].setSprite((this->*p.companionPictures[d])[static_cast<std::size_t>(shown)]);
  bool solved = true;
  // Both dials must be on a target, and the loop ends at the first one that is not. The test
  // compares the sprites on display with the target entries, so it needs no stored dial positions.
  for (std::size_t i = 0; i < 2 && solved; ++i) {
    const fe::Sprite* current = dials[i].sprite();
    bool onTarget = false;
    for (std::size_t t : p.targets[i]) onTarget = onTarget || current == (this->*p.colours[i])[t];
    solved = onTarget;
  }
  // An unsolved position leaves buttonNo untouched.
  if (solved) buttonNo = 1;
  audioSource.playOneShot(this->*p.sound);
}

// Puts both dials on entry 0, which is not among the targets {3, 7} and {2, 6}, so the panel is no
// longer in a solved position. It leaves buttonNo alone.
void ButtonPassManager::Iroiro2_Miss() {
  Iroiro2_Go[0].setSprite(Iroiro2_1_Sp[0]);
  Iroiro2_Go[1].setSprite(Iroiro2_2_Sp[0]);
}

// ---- button pads ----

struct ButtonPassManager::ButtonPad {
  // A single object stands for the whole pad and swaps its picture, where a keypad has one object
  // per key.
  fe::ObjectRef ButtonPassManager::*pad;
  std::vector<const fe::Sprite*> ButtonPassManager::*pictures;  // rest, then key 1, key 2, ...
  const fe::SoundClip* ButtonPassManager::*sound;
  // Has no entry for the rest picture, so key n uses row n - 1 here but picture n above.
  std::vector<KeyTransitions> transitions;  // key 1 first
};

// Row n puts button pad n back to rest.
constinit const fe::Handler<ButtonPassManager> ButtonPassManager::kRestCalls[] = {
    fe::bind<&P::restPad>("Button1_MODORU", kButton1),
    fe::bind<&P::restPad>("Button2_MODORU", kButton2),
    fe::bind<&P::restPad>("ButtonPass3_MODORU", kButton3),
};

const ButtonPassManager::ButtonPad& ButtonPassManager::buttonPad(int pad) {
  // On Button1 the counter runs 1, 2, 3 on key 1, then 4, 5, 6, 7 on key 2, then 8 on key 1; key 1
  // at 5 gives 1 and key 2 at 1 gives 0. On Button3, keys 1, 3 and 4 take 4 to 5, and key 2 gives
  // 6 only from 5; at 4 it clears to 0.
  static const ButtonPad kPads[] = {
      // Keys 1, 1, 1, 2, 2, 2, 2, 1 count up to 8; a stray key 1 starts over at 1.
      {&P::Button1_Go,
       &P::Button1_Sp,
       &P::Ki_oto,
       {{{{0, 1}, {1, 2}, {2, 3}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 8}}, 1},
        {{{3, 4}, {4, 5}, {5, 6}, {6, 7}}, 0}}},
      // Keys 1, 4, 3, 2, 4 count up to 5.
      {&P::Button2_Go,
       &P::Button2_Sp,
       &P::push1,
       {{{}, 1}, {{{3, 4}}, 0}, {{{2, 3}}, 0}, {{{1, 2}, {4, 5}}, 0}}},
      // Keys 1, 2, 3, 4 count up to 4, then 1, 3 or 4 make 5 and 2 makes 6.
      {&P::Button3_Go,
       &P::Button3_Sp,
       &P::push1,
       {{{{0, 1}, {4, 5}}, 0}, {{{1, 2}, {5, 6}}, 0}, {{{2, 3}, {4, 5}}, 0}, {{{3, 4}, {4, 5}}, 0}}},
  };
  return kPads[pad];
}

// A pad takes a press only while it shows its rest picture, so a second key
// within the spring-back time is ignored entirely.
void ButtonPassManager::pressButtonPad(int32_t padKey) {
  const int32_t pad = padKey / kKeysPerPanel, key = padKey % kKeysPerPanel;
  const ButtonPad& p = buttonPad(pad);
  const fe::ObjectRef& picture = this->*p.pad;
  const std::vector<const fe::Sprite*>& pictures = this->*p.pictures;
  // The displayed picture is itself the lock, so no separate flag is kept. The check comes before
  // every effect, so a refused key neither sounds, schedules a rest nor moves the counter.
  if (picture.sprite() != pictures[0]) return;
  // Leaving the rest picture here is what locks the pad until restPad runs.
  picture.setSprite(pictures[static_cast<std::size_t>(key)]);
  audioSource.playOneShot(this->*p.sound);
  invoke(*this, kRestCalls[pad], kSpringBackDelay);
  // Key numbers start at 1, so the row is key - 1; a key of 0 would give an index far out of
  // range.
  buttonNo = panels::nextCounter(p.transitions[static_cast<std::size_t>(key - 1)], buttonNo);
}

void ButtonPassManager::restPad(int32_t pad) {
  // Showing picture 0 again also makes the pad accept keys.
  const ButtonPad& p = buttonPad(pad);
  (this->*p.pad).setSprite((this->*p.pictures)[0]);
}

void ButtonPassManager::describePads(fe::ComponentType& t) {
  // The keypad minimums 3, 2, 6 and 6 equal the number of key rows in each pad's transitions,
  // which bound darkenKeys.
  t.fields.push_back(FE_FIELD_MIN(P, Tika1_Go, 3));
  t.fields.push_back(FE_FIELD_MIN(P, Tika2_Go, 2));
  t.fields.push_back(FE_FIELD_MIN(P, Tika3_Go, 6));
  t.fields.push_back(FE_FIELD_MIN(P, Tika4_Go, 6));
  t.fields.push_back(FE_FIELD_MIN(P, Iroiro1_Go, 2));
  t.fields.push_back(FE_FIELD_MIN(P, Iroiro2_Go, 2));
  t.fields.push_back(FE_FIELD_MIN(P, Iroiro3_Go, 2));
  t.fields.push_back(FE_FIELD_MIN(P, Iroiroc_Go, 2));
  // Colour list minimums equal the panel's cycle: 4, 8 and 4. The companion lists need 4 as well,
  // since they are indexed by the colour Iroiro3 shows.
  t.fields.push_back(FE_FIELD_MIN(P, Iroiro1_1_Sp, 4));
  t.fields.push_back(FE_FIELD_MIN(P, Iroiro1_2_Sp, 4));
  t.fields.push_back(FE_FIELD_MIN(P, Iroiro2_1_Sp, 8));
  t.fields.push_back(FE_FIELD_MIN(P, Iroiro2_2_Sp, 8));
  t.fields.push_back(FE_FIELD_MIN(P, Iroiro3_1_Sp, 4));
  t.fields.push_back(FE_FIELD_MIN(P, Iroiro3_2_Sp, 4));
  t.fields.push_back(FE_FIELD_MIN(P, Iroiroc_1_Sp, 4));
  t.fields.push_back(FE_FIELD_MIN(P, Iroiroc_2_Sp, 4));
  t.fields.push_back(FE_FIELD(P, Button1_Go));
  t.fields.push_back(FE_FIELD(P, Button2_Go));
  t.fields.push_back(FE_FIELD(P, Button3_Go));
  // One more than the number of keys, for the rest picture: 3 for two keys, 5 for four.
  t.fields.push_back(FE_FIELD_MIN(P, Button1_Sp, 3));
  t.fields.push_back(FE_FIELD_MIN(P, Button2_Sp, 5));
  t.fields.push_back(FE_FIELD_MIN(P, Button3_Sp, 5));
  t.handlers.push_back(fe::bind<&P::pressKeypadKey>("APush_Tika1_1", panelKey(kTika1, 0)));
  t.handlers.push_back(fe::bind<&P::pressKeypadKey>("APush_Tika1_2", panelKey(kTika1, 1)));
  t.handlers.push_back(fe::bind<&P::pressKeypadKey>("APush_Tika1_3", panelKey(kTika1, 2)));
  t.handlers.push_back(fe::bind<&P::pressKeypadKey>("APush_Tika2_1", panelKey(kTika2, 0)));
  t.handlers.push_back(fe::bind<&P::pressKeypadKey>("APush_Tika2_2", panelKey(kTika2, 1)));
  t.handlers.push_back(fe::bind<&P::pressKeypadKey>("Push_Tika3_1", panelKey(kTika3, 0)));
  t.handlers.push_back(fe::bind<&P::pressKeypadKey>("Push_Tika3_2", panelKey(kTika3, 1)));
  t.handlers.push_back(fe::bind<&P::pressKeypadKey>("Push_Tika3_3", panelKey(kTika3, 2)));
  t.handlers.push_back(fe::bind<&P::pressKeypadKey>("Push_Tika3_4", panelKey(kTika3, 3)));
  t.handlers.push_back(fe::bind<&P::pressKeypadKey>("Push_Tika3_5", panelKey(kTika3, 4)));
  t.handlers.push_back(fe::bind<&P::pressKeypadKey>("Push_Tika3_6", panelKey(kTika3, 5)));
  t.handlers.push_back(fe::bind<&P::pressKeypadKey>("Push_Tika4_1", panelKey(kTika4, 0)));
  t.handlers.push_back(fe::bind<&P::pressKeypadKey>("Push_Tika4_2", panelKey(kTika4, 1)));
  t.handlers.push_back(fe::bind<&P::pressKeypadKey>("Push_Tika4_3", panelKey(kTika4, 2)));
  t.handlers.push_back(fe::bind<&P::pressKeypadKey>("Push_Tika4_4", panelKey(kTika4, 3)));
  t.handlers.push_back(fe::bind<&P::pressKeypadKey>("Push_Tika4_5", panelKey(kTika4, 4)));
  t.handlers.push_back(fe::bind<&P::pressKeypadKey>("Push_Tika4_6", panelKey(kTika4, 5)));
  t.handlers.push_back(fe::bind<&P::turnColourDial>("APush_Iroiro1_1", panelKey(kIroiro1, 0)));
  t.handlers.push_back(fe::bind<&P::turnColourDial>("APush_Iroiro1_2", panelKey(kIroiro1, 1)));
  t.handlers.push_back(fe::bind<&P::turnColourDial>("APush_Iroiro2_1", panelKey(kIroiro2, 0)));
  t.handlers.push_back(fe::bind<&P::turnColourDial>("APush_Iroiro2_2", panelKey(kIroiro2, 1)));
  t.handlers.push_back(fe::bind<&P::turnColourDial>("AAPush_Iroiro3_1", panelKey(kIroiro3, 0)));
  t.handlers.push_back(fe::bind<&P::turnColourDial>("AAPush_Iroiro3_2", panelKey(kIroiro3, 1)));
  t.handlers.push_back(FE_HANDLER(P, Iroiro2_Miss));
  // Key values start at 1 from here on, unlike the keypad and dial handlers above.
  t.handlers.push_back(fe::bind<&P::pressButtonPad>("Button1_1", panelKey(kButton1, 1)));
  t.handlers.push_back(fe::bind<&P::pressButtonPad>("ButtonPass1_2", panelKey(kButton1, 2)));
  t.handlers.push_back(fe::bind<&P::pressButtonPad>("AButtonPass2_1", panelKey(kButton2, 1)));
  t.handlers.push_back(fe::bind<&P::pressButtonPad>("AButtonPass2_2", panelKey(kButton2, 2)));
  t.handlers.push_back(fe::bind<&P::pressButtonPad>("AButtonPass2_3", panelKey(kButton2, 3)));
  t.handlers.push_back(fe::bind<&P::pressButtonPad>("AButtonPass2_4", panelKey(kButton2, 4)));
  t.handlers.push_back(fe::bind<&P::pressButtonPad>("ButtonPass3_1", panelKey(kButton3, 1)));
  t.handlers.push_back(fe::bind<&P::pressButtonPad>("ButtonPass3_2", panelKey(kButton3, 2)));
  t.handlers.push_back(fe::bind<&P::pressButtonPad>("ButtonPass3_3", panelKey(kButton3, 3)));
  t.handlers.push_back(fe::bind<&P::pressButtonPad>("ButtonPass3_4", panelKey(kButton3, 4)));
}

}  // namespace game
