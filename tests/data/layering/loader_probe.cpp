// Compiled with the include roots of game code: the loader is not among them.
#include "platform/Engine.h"
#include "loader/SceneLoader.h"
