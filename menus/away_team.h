// A craft's away team: the crew positions chosen to step out with it. They stay aboard, left out
// of the craft's crew lists, until the team is deployed and leaves the roster.
#pragma once

#include <cstdint>

struct craft_control;

inline constexpr int away_team_size = 64;
// A free roster entry.
inline constexpr uint8_t away_team_free = 255;

// Whether an entry holds the crew position.
bool away_team_has(const craft_control& craft, int pos);
// Whether any entry is taken.
bool away_team_any(const craft_control& craft);
// Enters the position in the first free entry; true when it is held, false when the roster is full.
bool away_team_add(craft_control& craft, int pos);
// Frees the entry that held the position; false when none did.
bool away_team_remove(craft_control& craft, int pos);
// Roster entry i (0-63): a crew position or away_team_free.
uint8_t away_team_entry(const craft_control& craft, int i);
