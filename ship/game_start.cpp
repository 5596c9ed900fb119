/*
 * Holds the new-game flag and passes market choices to the player record, if any.
 */
#include "ship/game_start.h"

#include "ship/gamer.h"

uint8_t new_game_flag = 0;

void gamer_set_market(int base)
{
    if (gamer != nullptr)
        gamer->setMarket(base);
}
