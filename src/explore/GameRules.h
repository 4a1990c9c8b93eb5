// What the explorer knows about this game beyond the engine: which delayed
// calls are endless ambient loops, which objects only they change, what the
// ending is, and which stage of a slot each item use is meant for.
#pragma once

#include <string_view>
#include <vector>

#include "platform/Engine.h"

namespace fe::explore {

// A delayed call of one of the endless loops (river, pinwheels, fireworks).
// A game is settled when only these are pending.
bool isAmbientCall(const char* name);

// Objects, by position in scene order, that only the ambient loops change:
// their state is left out of a state's identity. Throws std::runtime_error
// when one of them has a button (then a loop could change what a tap does).
std::vector<bool> ambientObjects(const Engine& engine);

// A button handler that abandons the stored game for a new one (the title's
// new game and its confirmation). The explorer offers it only on the first
// title: after that, leaving through a new game is no way out of a state.
bool startsOver(std::string_view objectName, std::string_view handlerName);

// A handler of the in-game menu or the walkthrough, which the explorer leaves
// out (see docs/design.md): a button whose bindings are all such handlers is
// never tapped, and these handlers are not reported as dead.
bool isMenuHandler(std::string_view objectName, std::string_view handlerName);

// The ending's link screen is shown.
bool atEnding(const Engine& engine);

// The stage (1 to 3) whose picture slot 1..10 shows now; 0 for the empty
// picture or a picture no stage uses.
int shownStage(const Engine& engine, int slot);
// The selected slot, 0 when none.
int selectedSlot(const Engine& engine);

// Whether the handler is an item use, and, if so, the stage of `slot` it is
// meant for (0 when the use is not meant for that slot at all).
bool isItemUse(std::string_view objectName, std::string_view handlerName);
int meantStage(std::string_view handlerName, int slot);

// A puzzle panel whose own settings (lamps, dials, candles) the explorer may
// leave out of a state while the panel is closed or frozen (see the section
// on the explorer in docs/design.md). `fields` are fields of the
// ButtonPassManager: int arrays and object arrays (the objects' shown flags
// and pictures). Only the panel's own handlers (those starting with one of
// `handlers`, bound on ButtonPassManager) read or write them; each of them
// either returns at once, reading nothing, while the MoveManager int field
// `freeze` is not 0, or reads none of them and writes fixed values (the miss
// steps). Nothing sets `freeze` back to 0.
//
// `opensAt`, when not 0, lets the explorer merge the panel's settings while it
// is open too: the value of the ButtonPassManager counter `buttonNo` at which
// any of the panel's taps opens its lock (so that with the counter there the
// settings stay apart). It rests on two more facts of the code: the own
// handler named `handlers[0]` followed by k (1-based) writes entry k-1 of every
// field and nothing else of the panel, and it reads the others only to compare
// them with the pattern (then sets the counter to `opensAt`), which
// showsPattern tells.
struct PanelRule {
  const char* name;
  std::vector<const char*> handlers;
  std::vector<const char*> fields;
  const char* freeze;
  int opensAt = 0;
  int lampRow = -1;  // with opensAt: the row ButtonPassManager::lampRowSolved asks about
};
// Whether the panel shows the pattern that solves it: then its setting is not
// reachable from the others without solving it, and stays apart.
bool showsPattern(const Engine& engine, const PanelRule& panel);
const std::vector<PanelRule>& panelRules();
// Whether the handler belongs to the panel.
bool isPanelHandler(const PanelRule& panel, std::string_view objectName, std::string_view handlerName);
// The entry (0-based) an own handler of a panel with `opensAt` writes; -1 for
// another handler or a panel without it.
int panelEntry(const PanelRule& panel, std::string_view objectName, std::string_view handlerName);
// A ButtonPassManager handler known to touch no panel's settings (keypads,
// button pads, targets). A ButtonPassManager handler that is neither this nor
// a panel's own counts as touching every panel.
bool touchesNoPanel(std::string_view handlerName);

// Whether a tap on a button binding this handler may read or write the
// selection (ItemManager's item_Flame_Set), itself or through the delayed calls
// it starts. Rests on the game's code: the uses, the machines' coin slots and
// sockets, the set spots, the pedestal, the close-up's Look and picture, the
// candle row, the targets, the slot selectors and MoveManager's AAEura2 name
// the selection; nothing else does. A handler of a component not listed in the
// table counts as touching it, so one added later makes the explorer merge
// less, never wrongly. Besides, the per-frame rules derive two objects from the
// selection (the frame's place and the bow on the target view), from the
// frame's fields alone.
bool touchesSelection(std::string_view objectName, std::string_view handlerName);

// Slot k's selector (PushItemksentaku), 1..10; 0 for any other handler.
int selectorSlot(std::string_view objectName, std::string_view handlerName);

// Whether slot 1..10 shows a picture other than its empty one: then a tap on
// its selector selects it.
bool slotHoldsPicture(const Engine& engine, int slot);

// A digest of every int field of every component except the selection: a
// use that was made changes it.
uint64_t progressDigest(const Engine& engine);

}  // namespace fe::explore
