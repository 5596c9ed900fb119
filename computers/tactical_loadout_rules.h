// What the TACTICAL loadout page decides about a lost craft or drone: the report it shows and the
// replacement from a spare unit held in cargo.
#pragma once

// Spare units: fighter, shuttle, ground vehicle, drone.
inline constexpr int spare_fighter_item = 168;
inline constexpr int spare_shuttle_item = 225;
inline constexpr int spare_vehicle_item = 98;
inline constexpr int spare_drone_item = 188;
// The kind number of a drone on the loadout page.
inline constexpr int drone_kind = 5;

// The report on a lost craft (kind 1 fighter, 2 shuttle, 3 vehicle, 5 drone): the text keys of its
// two lines (null when not shown) and whether the replace button is offered. No first line: the
// craft is not lost.
struct UnitReport {
    const char* first = nullptr;
    const char* second = nullptr;
    bool replace = false;
};
UnitReport unit_destroyed_report(int kind, int index);

// A fighter in state 3 or 13; a shuttle, vehicle or drone in state 3.
bool craft_destroyed_for_launch(int kind, int index);
// Some bay of the ship's fighters is free and its bay system not critical.
bool fc_bay_available();

// Replaces the lost craft or drone with a spare unit taken from the cargo; false, with nothing
// changed, when the report offers no replacement.
bool replace_lost_unit(int kind, int index);
