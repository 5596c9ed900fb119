#include "ship/player_frame.h"

// TODO(stand-in): the player record holds no crew, power, tow service or report queue yet;
// these answer as for a commander alive at his post with nothing pending.

void comm_messages_update()
{
}

void store_player_keys()
{
}

int commander_location()
{
    return -1;
}

int commander_health()
{
    return 1;
}

int player_career()
{
    return 0;
}

const char* player_name()
{
    return "";
}

int player_power_balance()
{
    return 0;
}

void player_balance_power()
{
}

int tow_service_state()
{
    return 0;
}

int tow_arrival_minute()
{
    return 0;
}

void tow_service_clear()
{
}

bool take_player_report(PlayerReport& report)
{
    (void)report;
    return false;
}

void captains_log_entry(const char* title, const char* text)
{
    (void)title;
    (void)text;
}
