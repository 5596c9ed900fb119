// The names of the weather levels the location page shows.
#pragma once

// The name of the highest weather row whose threshold is at most the level; null below the
// first.
const char* weather_name_at(int level);
