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
constexpr int kBookPages = 10;

}  // namespace

// ---- ladder ----

void MoveManager::AAAHasigoOrosi() {
  if (items().daizaneko_In != 1 || hasigo_In != 0) return;
  NoBack_In = 1;
  invoke(*this, kFadeCalls[kFirstFade], 0.18);
  FE_INVOKE(HASIGO_1, 2.5);
}

void MoveManager::HASIGO_1() {
  hasigo_In = 1;
  audioSource.playOneShot(Hasigo_Oto);
  invoke(*this, kFadeCalls[kFirstFade], 2.0);
  FE_INVOKE(HASIGO_2, 2.1);
}

void MoveManager::HASIGO_2() { NoBack_In = 0; }

// ---- handle ----

using M = MoveManager;

// A turn's press (the handler) and its seven later steps; row n runs
// handleStep(n): the right turn's rows, then the left turn's.
constinit const fe::Handler<MoveManager> MoveManager::kHandleCalls[2 * kHandleSteps] = {
    fe::bind<&M::handleStep>("AAAHandle_R", 0), fe::bind<&M::handleStep>("HANDLE_R1", 1),
    fe::bind<&M::handleStep>("HANDLE_R2", 2),   fe::bind<&M::handleStep>("HANDLE_R3", 3),
    fe::bind<&M::handleStep>("HANDLE_R4", 4),   fe::bind<&M::handleStep>("HANDLE_R5", 5),
    fe::bind<&M::handleStep>("HANDLE_R6", 6),   fe::bind<&M::handleStep>("HANDLE_R7", 7),
    fe::bind<&M::handleStep>("AAAHandle_L", 8), fe::bind<&M::handleStep>("HANDLE_L1", 9),
    fe::bind<&M::handleStep>("HANDLE_L2", 10),  fe::bind<&M::handleStep>("HANDLE_L3", 11),
    fe::bind<&M::handleStep>("HANDLE_L4", 12),  fe::bind<&M::handleStep>("HANDLE_L5", 13),
    fe::bind<&M::handleStep>("HANDLE_L6", 14),  fe::bind<&M::handleStep>("HANDLE_L7", 15),
};

// Step 0 is the press, steps 1 to 6 the middle frames, step 7 the end. The
// solution is left, left, right, right, left: a right turn advances only from 2
// or 3, a left one from 0, 1 and 4; a wrong left counts as a new first move.
void MoveManager::handleStep(int32_t call) {
  struct Turn {
    int frames[kHandleSteps];
    int32_t after[5];   // Handle_In after the turn, by Handle_In 0..4 before
    int32_t otherwise;  // Handle_In after the turn from any other value
  };
  static const Turn kTurns[2] = {
      {{1, 2, 3, 4, 5, 6, 7, 0}, {0, 0, 3, 4, 0}, 0},
      {{7, 6, 5, 4, 3, 2, 1, 0}, {1, 2, 1, 1, 5}, 1},
  };
  const Turn& t = kTurns[call / kHandleSteps];
  const int32_t step = call % kHandleSteps;
  Handle_Go.setSprite(Handle_Sp[static_cast<std::size_t>(t.frames[step])]);
  if (step == kHandleSteps - 1) {
    NoBack_In = 0;
    Handle_In = Handle_In >= 0 && Handle_In < 5 ? t.after[Handle_In] : t.otherwise;
    tryUnlock(10);
    return;
  }
  if (step == 0) NoBack_In = 1;
  invoke(*this, kHandleCalls[call + 1], kHandleFrameDelay);
  if (step == 0) audioSource.playOneShot(push1);
}

// ---- sliding door ----

// Row n - 1 runs doorFrame(n).
constinit const fe::Handler<MoveManager> MoveManager::kDoorCalls[kDoorFrames] = {
    fe::bind<&M::doorFrame>("MOVE_1", 1), fe::bind<&M::doorFrame>("MOVE_2", 2),
    fe::bind<&M::doorFrame>("MOVE_3", 3), fe::bind<&M::doorFrame>("MOVE_4", 4),
    fe::bind<&M::doorFrame>("MOVE_5", 5),
};

void MoveManager::AButton_Move() {
  audioSource.playOneShot(open);
  invoke(*this, kDoorCalls[0], kDoorFirstDelay);
}

// Shows door frame 1..5 and schedules the step of the next frame; element 0
// is never set. The first frame also redraws the view and creaks.
void MoveManager::doorFrame(int32_t frame) {
  if (frame == 1) Display();
  DoorMove_Go.setSprite(DoorMove_Sp[static_cast<std::size_t>(frame)]);
  if (frame < kDoorFrames) invoke(*this, kDoorCalls[frame], kDoorFrameDelay);  // frame 5: the door stays open
  if (frame == 1) audioSource.playOneShot(Gi_Oto);
}

// ---- book ----

// A picture that is none of the ten pages stays; the page sound plays anyway.
void MoveManager::turnBook(int32_t forward) {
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
  t.handlers.push_back(kHandleCalls[0]);
  t.handlers.push_back(kHandleCalls[kHandleSteps]);
  t.handlers.push_back(FE_HANDLER(MoveManager, AButton_Move));
  // The book's pages: forward, backward.
  t.handlers.push_back(fe::bind<&MoveManager::turnBook>("AAPush_Book1_1", 1));
  t.handlers.push_back(fe::bind<&MoveManager::turnBook>("AAPush_Book1_2", 0));
}

}  // namespace game
