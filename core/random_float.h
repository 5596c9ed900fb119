// A random fraction of a value from the game's generator.
#pragma once

#include "core/random.h"

// game_rand() x value / 32767: 0 to value, both ends included. One draw.
inline float random_float(float value)
{
    return static_cast<float>(game_rand()) * value / 32767.0f;
}
