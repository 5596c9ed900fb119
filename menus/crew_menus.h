// The crew of the player's shuttle and ATV: who sits in each, ticking people and moving them
// between the shuttle, its ATV and the craft's away team, and deploying the away team as a named
// team on foot. Opened from the command craft the lists only show.
#pragma once

#include <cstdint>

struct Menu;
struct craft_slot;

// Crew positions 0-236 of the player record's crew table.
inline constexpr int crew_mark_count = 237;
// Destinations of the transfer menu.
inline constexpr int32_t transfer_to_shuttle = 1;
inline constexpr int32_t transfer_to_atv = 2;
inline constexpr int32_t transfer_to_away_team = 4;

// One check mark per crew position; the deployed-teams menu uses its first entries by list place.
extern uint8_t crew_marks[crew_mark_count];
// The destinations the transfer menu offers.
extern int32_t transfer_destinations;
// The crew position of the crew line chosen last.
extern int32_t menu_person;

void crew_marks_clear();
// The name of a team code '1'-'9': "SC-1 Team" .. "OC-4 Team", "Transporter Team"; else "No Team".
const char* team_name(char code);
// The craft the transfer, away-team and deployed-teams menus work on: the menu's shuttle while the
// player flies a shuttle, its ATV while he drives one, else none.
craft_slot* crew_source_craft();

Menu* menu_shuttle_crew(Menu* menu, int choice);
Menu* menu_atv_crew(Menu* menu, int choice);
Menu* menu_shuttle_crew_list(Menu* menu, int choice);
Menu* menu_atv_crew_list(Menu* menu, int choice);
Menu* menu_away_team(Menu* menu, int choice);
Menu* menu_crew_transfer(Menu* menu, int choice);
Menu* menu_deploy_team(Menu* menu, int choice);
