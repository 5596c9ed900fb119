/*
 * Gives every ui_host entry a callable function from the start, so front-end code can call through
 * the table without null checks before the shell fills it.
 */
#include "frontend/ui_host.h"

namespace {

UiWindowState no_window_state()
{
    return {-1, -1, 0, 0, 0, false};
}

bool no_key_held(uint8_t)
{
    return false;
}

int no_key()
{
    return 0;
}

void nothing() {}

uint32_t clock_stands()
{
    return 0;
}

void no_sleep(uint32_t) {}

}  // namespace

UiHost ui_host = {
    .window_state = no_window_state,
    .key_held = no_key_held,
    .next_key = no_key,
    .flush_keys = nothing,
    .clock_ms = clock_stands,
    .sleep_ms = no_sleep,
    .game_tick = nothing,
    .save_screenshot = nothing,
};
