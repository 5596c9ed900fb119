// The player's guns in a smoke run: fired until their effect shows in the debug log.
#pragma once

#include <cstddef>
#include <string>

#include "support/demo_game_run.h"
#include "support/opened_files.h"

namespace test_support {

// Picks the nearest enemy ahead as the target (Backspace, then K), so that the guns converge on
// it; true once its lock tone sounds in the run's sound folder.
bool pick_enemy_ahead(const DemoGameRun& run, OpenedFiles& sounds);

// How many times `line` stands in `text`.
size_t count_lines(const std::string& text, const std::string& line);

// Presses Enter once a frame until the debug log holds `line` `times` times: only a recharged gun
// fires, and the first volleys may fall short while the craft closes on its target. False when the
// run's limit passes first.
bool fire_guns_until_logged(const DemoGameRun& run, const std::string& line, size_t times = 1);

}  // namespace test_support
