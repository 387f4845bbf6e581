// GameTestDatabase: the game database of the loading and upgrade tests: the same new game as the
// object-kind tests use.
#pragma once

#include "data/game/KindTestGame.h"

namespace gametest {

using TGameTestDatabase = kindtest::TKindTestGame;

} // namespace gametest
