// The three lamp rows: lamps switched on and off until a row shows its
// pattern.
#include <cstddef>

#include "game/ButtonPassManager.h"
#include "game/MoveManager.h"

namespace game {

namespace {

// The values serve both as row numbers in rowLamp and as indexes into kRows, so this order and the
// table's order must stay the same.
enum LampRowIndex { kTentou1, kTentou3, kTentou4 };

// A lamp handler's value: which row, which lamp.
constexpr int32_t kLampsPerRow = 16;
// toggleLamp undoes this with / and %. Row 2, lamp 7 gives 2 * 16 + 7 = 39, which splits back into
// 2 and 7. A lamp number of 16 or more would spill into the next row.
constexpr int32_t rowLamp(int32_t row, int32_t lamp) { return row * kLampsPerRow + lamp; }

}  // namespace

// A row of lamps that each press switches on or off; solved when the lamps
// show the row's pattern.
struct ButtonPassManager::LampRow {
  // Lamp states, index for index with pictures: entry i of one belongs to entry i of the other.
  std::vector<int32_t> ButtonPassManager::*lamps;
  std::vector<fe::ObjectRef> ButtonPassManager::*pictures;
  // While this MoveManager field is not 0, presses on the row are ignored.
  int32_t MoveManager::*freeze;
  std::vector<int32_t> pattern;  // lamp 1 first; its size is the number of lamps
  const fe::SoundClip* ButtonPassManager::*sound;
};

const ButtonPassManager::LampRow& ButtonPassManager::lampRow(int row) {
  using P = ButtonPassManager;
  // A pattern of {1, 1, 0, 1} means lamps 1, 2 and 4 lit and lamp 3 out. Lamps that should be out
  // count as much as those that should be lit.
  static const LampRow kRows[] = {
      {&P::Tentou1_In, &P::Tentou1_Go, &MoveManager::t6open, {1, 1, 0, 1}, &P::push1},
      {&P::Tentou3_In, &P::Tentou3_Go, &MoveManager::t7open, {1, 0, 1, 0, 1, 0}, &P::Ki_oto},
      {&P::Tentou4_In, &P::Tentou4_Go, &MoveManager::t12open, {0, 1, 1, 0, 1, 0, 0, 1}, &P::Ki_oto},
  };
  return kRows[row];
}

// Flips one lamp's state, makes its picture follow, and then tests the whole row, so the press
// that completes the pattern is the one that sets buttonNo.
void ButtonPassManager::toggleLamp(int32_t rowLamp) {
  const int32_t lamp = rowLamp % kLampsPerRow;
  const LampRow& r = lampRow(rowLamp / kLampsPerRow);
  if (moves().*r.freeze != 0) return;
  std::vector<int32_t>& lamps = this->*r.lamps;
  const fe::ObjectRef& picture = (this->*r.pictures)[static_cast<std::size_t>(lamp)];
  int32_t& entry = lamps[static_cast<std::size_t>(lamp)];
  // Whatever non-zero value was there becomes 0, so the entry is exactly 0 or 1 afterwards, which
  // the equality test in lampRowSolved relies on.
  entry = entry != 0 ? 0 : 1;
  picture.setActive(entry == 1);
  // Must follow the flip, as the test reads the stored states and not the pictures. For Tentou1,
  // states 1, 1, 0, 0 become 1, 1, 0, 1 when lamp 4 is pressed, and the row is solved.
  if (lampRowSolved(rowLamp / kLampsPerRow)) buttonNo = 1;
  audioSource.playOneShot(this->*r.sound);
}

bool ButtonPassManager::lampRowSolved(int row) const {
  const LampRow& r = lampRow(row);
  const std::vector<int32_t>& lamps = this->*r.lamps;
  // A list shorter than the pattern counts as unsolved, which keeps the loop from reading past its
  // end. Entries beyond the pattern are not looked at.
  if (lamps.size() < r.pattern.size()) return false;
  for (std::size_t i = 0; i < r.pattern.size(); ++i)
    if (lamps[i] != r.pattern[i]) return false;
  return true;
}

void ButtonPassManager::describeLamps(fe::ComponentType& t) {
  using P = ButtonPassManager;
  // A lamp is out (0) or lit (1); the rules reach no other state.
  t.fields.push_back(FE_FIELD_STATES(P, Tentou1_In, 4, 0, 1));
  // The counts given for the states and pictures equal the pattern sizes in kRows: 4, 6 and 8. A
  // longer pattern needs larger counts here and further handlers below.
  t.fields.push_back(FE_FIELD_STATES(P, Tentou3_In, 6, 0, 1));
  t.fields.push_back(FE_FIELD_STATES(P, Tentou4_In, 8, 0, 1));
  t.fields.push_back(FE_FIELD_MIN(P, Tentou1_Go, 4));
  t.fields.push_back(FE_FIELD_MIN(P, Tentou3_Go, 6));
  t.fields.push_back(FE_FIELD_MIN(P, Tentou4_Go, 8));
  // Names count lamps from 1, values from 0.
  t.handlers.push_back(fe::bind<&P::toggleLamp>("APush_Tentou1_1", rowLamp(kTentou1, 0)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("APush_Tentou1_2", rowLamp(kTentou1, 1)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("APush_Tentou1_3", rowLamp(kTentou1, 2)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("APush_Tentou1_4", rowLamp(kTentou1, 3)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("AAPush_Tentou3_1", rowLamp(kTentou3, 0)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("AAPush_Tentou3_2", rowLamp(kTentou3, 1)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("AAPush_Tentou3_3", rowLamp(kTentou3, 2)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("AAPush_Tentou3_4", rowLamp(kTentou3, 3)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("AAPush_Tentou3_5", rowLamp(kTentou3, 4)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("AAPush_Tentou3_6", rowLamp(kTentou3, 5)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("APush_Tentou4_1", rowLamp(kTentou4, 0)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("APush_Tentou4_2", rowLamp(kTentou4, 1)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("APush_Tentou4_3", rowLamp(kTentou4, 2)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("APush_Tentou4_4", rowLamp(kTentou4, 3)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("APush_Tentou4_5", rowLamp(kTentou4, 4)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("APush_Tentou4_6", rowLamp(kTentou4, 5)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("APush_Tentou4_7", rowLamp(kTentou4, 6)));
  t.handlers.push_back(fe::bind<&P::toggleLamp>("APush_Tentou4_8", rowLamp(kTentou4, 7)));
}

}  // namespace game
