#include "ship/game_start.h"

uint8_t new_game_flag = 0;

// TODO(stand-in): the player record does not choose its market by base yet; it keeps the one it has.
void gamer_set_market(int base)
{
    (void)base;
}
