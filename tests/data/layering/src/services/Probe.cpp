#include "game/MoveManager.h"
#include "title/TitleManager.h"
#include "web/WebServices.h"
