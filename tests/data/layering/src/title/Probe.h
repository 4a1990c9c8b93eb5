#pragma once
#include "game/MoveManager.h"
#include "platform/Component.h"
