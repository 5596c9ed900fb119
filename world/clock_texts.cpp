/*
 * Supplies the game time in minutes and as text; the colon is blanked after formatting, so the
 * text keeps its length.
 */
#include "world/clock_texts.h"

#include <cstdint>
#include <cstring>

#include "core/frame_clock.h"
#include "core/game_clock_text.h"
#include "ship/gamer.h"

unsigned game_clock()
{
    return gamer != nullptr ? gamer->getClock() : static_cast<unsigned>(game_minute);
}

void format_game_clock(char* destination, size_t size)
{
    // A zero size has no room even for the terminator.
    if (size == 0)
        return;
    format_game_datetime(static_cast<uint32_t>(game_clock()), destination, size);
    if (blink_on == 0)
        return;
    if (char* const colon = std::strchr(destination, ':'))
        *colon = ' ';
}
