// The player's first launch after a scenario start.
#pragma once

void launch_from_station();
