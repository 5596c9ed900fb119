// Docking in a running game: the target keys take the station, Alt+D docks with it.
#pragma once

#include <initializer_list>

#include "support/demo_game_run.h"

namespace test_support {

// Presses each target key (waiting a few frames after each), then holds Alt with D until the
// ship computer opens; a try that did not dock within its bound is made again. The game reads
// Alt when it takes a key from its queue, frames after the press, so on a loaded machine a short
// Alt is missed and a long one may turn a target key into another: hence the whole try repeats.
bool dock_with_target_keys(const DemoGameRun& run, std::initializer_list<int> target_keys);

}  // namespace test_support
