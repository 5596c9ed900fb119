#include "world/caste_picks.h"

// TODO(stand-in): race and caste categories are not built yet; a code stands for itself.
uint8_t race_pick(uint16_t code)
{
    return static_cast<uint8_t>(code);
}

// TODO(stand-in): as race_pick.
uint8_t caste_pick(uint16_t code)
{
    return static_cast<uint8_t>(code);
}

// TODO(stand-in): the caste table is not built yet; no caste is threatening enough to cloak.
int caste_threat_level(uint8_t caste)
{
    (void)caste;
    return 0;
}
