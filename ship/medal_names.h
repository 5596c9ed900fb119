// The medals' names, by medal index.
#pragma once

#include <array>

#include "ship/gamer.h"

// A name's place is its medal's index; fewer names than gamer_medal_count would leave null
// entries.
inline constexpr std::array<const char*, gamer_medal_count> MEDAL_NAMES{
    "ORDER OF THE UNIVERSE", "STAR OF MERIT",       "EYE OF ANDROMEDA", "COMMANDER'S SHIELD",
    "PLANETARY SHIELD",      "ORDER OF THE WRAITH", "COMBAT SHIELD",    "AWARD FOR GALLANTRY"};
