// Compiled with the include roots of game code: the engine layer is.
#include "game/MoveManager.h"
#include "platform/Engine.h"
