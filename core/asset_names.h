// The name tables of assets.ini: the words its blocks use and the indices the asset classes
// store for them.
#pragma once

#include <span>
#include <string_view>

inline constexpr int crew_kind_count = 8;
inline constexpr int officer_post_count = 8;
inline constexpr int asset_pilot_count = 8;
inline constexpr int power_consumer_count = 19;
inline constexpr int location_name_count = 59;

extern const char* const CREW_KIND_NAMES[crew_kind_count];
extern const char* const OFFICER_POST_CODES[officer_post_count];
extern const char* const ASSET_PILOT_NAMES[asset_pilot_count];
extern const char* const POWER_CONSUMER_NAMES[power_consumer_count];
// Slots 33-48 are empty (""); location ids above 58 have no names.
extern const char* const LOCATION_NAMES[location_name_count];

extern const char* const SHIP_SYSTEM_CODES[65];
extern const char* const VEHICLE_SYSTEM_CODES[14];
extern const char* const FIGHTER_SYSTEM_CODES[16];
extern const char* const SHUTTLE_SYSTEM_CODES[12];

// The index of the word in the table, compared without regard to case; -1 when absent. An empty
// word matches nothing.
int name_index(std::span<const char* const> table, std::string_view word);

// The index of a system code within the first of the ship, vehicle, fighter and shuttle tables
// that holds it; -1 when none does.
int system_code_index(std::string_view code);
