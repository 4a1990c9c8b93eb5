// The ladder, the turning handle, the sliding door and the book: one-shot
// flip-book sequences driven by delayed calls.
#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"

namespace game {
namespace {

constexpr double kHandleFrameDelay = 0.06;
constexpr double kDoorFirstDelay = 0.18;
constexpr double kDoorFrameDelay = 0.2;
constexpr int kHandleEndStep = 7;
constexpr int kBookPages = 10;
constexpr int kRightTurn = 0;
constexpr int kLeftTurn = 1;

}  // namespace

// ---- ladder ----

void MoveManager::AAAHasigoOrosi() {
  if (items().daizaneko_In != 1 || hasigo_In != 0) return;
  NoBack_In = 1;
  FE_INVOKE(AAAFADE_0, 0.18);
  FE_INVOKE(HASIGO_1, 2.5);
}

void MoveManager::HASIGO_1() {
  hasigo_In = 1;
  audioSource.playOneShot(Hasigo_Oto);
  FE_INVOKE(AAAFADE_0, 2.0);
  FE_INVOKE(HASIGO_2, 2.1);
}

void MoveManager::HASIGO_2() { NoBack_In = 0; }

// ---- handle ----

void MoveManager::AAAHandle_R() { handleStep(kRightTurn, 0); }
void MoveManager::HANDLE_R1() { handleStep(kRightTurn, 1); }
void MoveManager::HANDLE_R2() { handleStep(kRightTurn, 2); }
void MoveManager::HANDLE_R3() { handleStep(kRightTurn, 3); }
void MoveManager::HANDLE_R4() { handleStep(kRightTurn, 4); }
void MoveManager::HANDLE_R5() { handleStep(kRightTurn, 5); }
void MoveManager::HANDLE_R6() { handleStep(kRightTurn, 6); }
void MoveManager::HANDLE_R7() { handleStep(kRightTurn, 7); }
void MoveManager::AAAHandle_L() { handleStep(kLeftTurn, 0); }
void MoveManager::HANDLE_L1() { handleStep(kLeftTurn, 1); }
void MoveManager::HANDLE_L2() { handleStep(kLeftTurn, 2); }
void MoveManager::HANDLE_L3() { handleStep(kLeftTurn, 3); }
void MoveManager::HANDLE_L4() { handleStep(kLeftTurn, 4); }
void MoveManager::HANDLE_L5() { handleStep(kLeftTurn, 5); }
void MoveManager::HANDLE_L6() { handleStep(kLeftTurn, 6); }
void MoveManager::HANDLE_L7() { handleStep(kLeftTurn, 7); }

// Step 0 is the press, steps 1 to 6 the middle frames, step 7 the end. The
// solution is left, left, right, right, left: a right turn advances only from 2
// or 3, a left one from 0, 1 and 4; a wrong left counts as a new first move.
void MoveManager::handleStep(int turn, int step) {
  struct Step {
    void (MoveManager::*method)();
    const char* name;
  };
  struct Turn {
    int frames[kHandleEndStep + 1];
    Step steps[kHandleEndStep + 1];  // steps[k] runs step k; steps[0] is the press
    int32_t after[5];                // Handle_In after the turn, by Handle_In 0..4 before
    int32_t otherwise;               // Handle_In after the turn from any other value
  };
  static const Turn kTurns[2] = {
      {{1, 2, 3, 4, 5, 6, 7, 0},
       {{&MoveManager::AAAHandle_R, "AAAHandle_R"},
        {&MoveManager::HANDLE_R1, "HANDLE_R1"},
        {&MoveManager::HANDLE_R2, "HANDLE_R2"},
        {&MoveManager::HANDLE_R3, "HANDLE_R3"},
        {&MoveManager::HANDLE_R4, "HANDLE_R4"},
        {&MoveManager::HANDLE_R5, "HANDLE_R5"},
        {&MoveManager::HANDLE_R6, "HANDLE_R6"},
        {&MoveManager::HANDLE_R7, "HANDLE_R7"}},
       {0, 0, 3, 4, 0},
       0},
      {{7, 6, 5, 4, 3, 2, 1, 0},
       {{&MoveManager::AAAHandle_L, "AAAHandle_L"},
        {&MoveManager::HANDLE_L1, "HANDLE_L1"},
        {&MoveManager::HANDLE_L2, "HANDLE_L2"},
        {&MoveManager::HANDLE_L3, "HANDLE_L3"},
        {&MoveManager::HANDLE_L4, "HANDLE_L4"},
        {&MoveManager::HANDLE_L5, "HANDLE_L5"},
        {&MoveManager::HANDLE_L6, "HANDLE_L6"},
        {&MoveManager::HANDLE_L7, "HANDLE_L7"}},
       {1, 2, 1, 1, 5},
       1},
  };
  const Turn& t = kTurns[turn];
  Handle_Go.setSprite(Handle_Sp[static_cast<std::size_t>(t.frames[step])]);
  if (step == kHandleEndStep) {
    NoBack_In = 0;
    Handle_In = Handle_In >= 0 && Handle_In < 5 ? t.after[Handle_In] : t.otherwise;
    AButton_Pass_Open10();
    return;
  }
  if (step == 0) NoBack_In = 1;
  const Step& next = t.steps[step + 1];
  invoke(next.method, kHandleFrameDelay, next.name);
  if (step == 0) audioSource.playOneShot(push1);
}

// ---- sliding door ----

void MoveManager::AButton_Move() {
  audioSource.playOneShot(open);
  FE_INVOKE(MOVE_1, kDoorFirstDelay);
}

void MoveManager::MOVE_1() {
  Display();
  doorFrame(1);
  audioSource.playOneShot(Gi_Oto);
}
void MoveManager::MOVE_2() { doorFrame(2); }
void MoveManager::MOVE_3() { doorFrame(3); }
void MoveManager::MOVE_4() { doorFrame(4); }
void MoveManager::MOVE_5() { doorFrame(5); }

// Shows door frame 1..5 and schedules the step of the next frame; element 0
// is never set.
void MoveManager::doorFrame(int frame) {
  DoorMove_Go.setSprite(DoorMove_Sp[static_cast<std::size_t>(frame)]);
  switch (frame) {
    case 1:
      FE_INVOKE(MOVE_2, kDoorFrameDelay);
      break;
    case 2:
      FE_INVOKE(MOVE_3, kDoorFrameDelay);
      break;
    case 3:
      FE_INVOKE(MOVE_4, kDoorFrameDelay);
      break;
    case 4:
      FE_INVOKE(MOVE_5, kDoorFrameDelay);
      break;
    default:
      break;  // frame 5: the door stays open
  }
}

// ---- book ----

void MoveManager::AAPush_Book1_1() { turnBook(true); }
void MoveManager::AAPush_Book1_2() { turnBook(false); }

// A picture that is none of the ten pages stays; the page sound plays anyway.
void MoveManager::turnBook(bool forward) {
  const fe::Sprite* shown = Book1_Go.sprite();
  for (int k = 0; k < kBookPages; ++k) {
    if (Book1_Sp[static_cast<std::size_t>(k)] != shown) continue;
    int page = forward ? (k + 1) % kBookPages : (k == 0 ? 1 : k - 1);
    Book1_Go.setSprite(Book1_Sp[static_cast<std::size_t>(page)]);
    break;
  }
  audioSource.playOneShot(book_Oto);
}

void MoveManager::describeMechanisms(fe::ComponentType& t) {
  t.fields.push_back(FE_FIELD(MoveManager, Hasigo_Oto));
  t.fields.push_back(FE_FIELD(MoveManager, Handle_Go));
  t.fields.push_back(FE_FIELD_MIN(MoveManager, Handle_Sp, 8));
  t.fields.push_back(FE_FIELD(MoveManager, Handle_In));
  t.fields.push_back(FE_FIELD(MoveManager, push1));
  t.fields.push_back(FE_FIELD(MoveManager, DoorMove_Go));
  t.fields.push_back(FE_FIELD_MIN(MoveManager, DoorMove_Sp, 6));
  t.fields.push_back(FE_FIELD(MoveManager, open));
  t.fields.push_back(FE_FIELD(MoveManager, Gi_Oto));
  t.fields.push_back(FE_FIELD(MoveManager, Book1_Go));
  t.fields.push_back(FE_FIELD_MIN(MoveManager, Book1_Sp, kBookPages));
  t.fields.push_back(FE_FIELD(MoveManager, book_Oto));
  t.handlers.push_back(FE_HANDLER(MoveManager, AAAHasigoOrosi));
  t.handlers.push_back(FE_HANDLER(MoveManager, AAAHandle_R));
  t.handlers.push_back(FE_HANDLER(MoveManager, AAAHandle_L));
  t.handlers.push_back(FE_HANDLER(MoveManager, AButton_Move));
  t.handlers.push_back(FE_HANDLER(MoveManager, AAPush_Book1_1));
  t.handlers.push_back(FE_HANDLER(MoveManager, AAPush_Book1_2));
}

}  // namespace game
