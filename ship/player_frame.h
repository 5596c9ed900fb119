// What the frame loop reads from and does to the player record once per frame.
#pragma once

// One crew report waiting to be passed to the comm panel.
struct PlayerReport {
    int speaker;
    const char* text;
    const char* voice;
    const char* voice2;
};

// The frame loop's name for gamer_store_profile_keys.
void store_player_keys();
// The location id of the commander (crew member 0), -1 when the commander has none.
int commander_location();
int commander_health();
// 0 commander, 1 pilot, 2 marine.
int player_career();
const char* player_name();
// Negative when the ship draws more power than it makes.
int player_power_balance();
void player_balance_power();
// The tow service: its state (0 none) and the minute it arrives; clear ends it.
int tow_service_state();
int tow_arrival_minute();
void tow_service_clear();
// Takes the oldest queued crew report; false when none is queued.
bool take_player_report(PlayerReport& report);
// Adds an entry under the title to the captain's log.
void captains_log_entry(const char* title, const char* text);
