// Steering the game's generator in tests: a state whose coming draw has a chosen value.
#pragma once

#include <cstdint>

#include "core/random.h"

// Sets the generator so that its n-th next draw (from 1) returns value.
inline void set_coming_draw(int n, int value)
{
    constexpr uint32_t multiplier = 214013u;
    constexpr uint32_t increment = 2531011u;
    uint32_t inverse = multiplier;
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - multiplier * inverse;
    uint32_t state = static_cast<uint32_t>(value) << 16;
    for (int i = 0; i < n; ++i)
        state = (state - increment) * inverse;
    game_srand(state);
}
