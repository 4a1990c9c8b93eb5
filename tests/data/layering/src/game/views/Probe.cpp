// A game source that breaks every rule of the layering check, one per line.
#include <SDL.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>
#include "loader/SceneLoader.h"
#include "store/SqliteStore.h"
#include "headless/Console.h"
#include "sdl/App.h"
#include "registry/Registry.h"
#include "services/Menu.h"
#include <vector>
#include "platform/Engine.h"
#include "game/MoveManager.h"
