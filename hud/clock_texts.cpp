/*
 * Formats game_minute as text and, in one blink phase, overwrites the first colon with a space, so
 * the length stays the same while it flashes.
 */
#include "hud/clock_texts.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/game_clock_text.h"
#include "world/frame_clock.h"

void format_game_clock(char* destination, size_t size)
{
    std::string text = format_game_datetime(static_cast<uint32_t>(game_minute));
    if (blink_on != 0) {
        if (const size_t colon = text.find(':'); colon != std::string::npos)
            text[colon] = ' ';
    }
    std::snprintf(destination, size, "%s", text.c_str());
}
