// The object ahead of the player's person that it can dock with or use.
#pragma once

struct dynamic;

inline constexpr int ahead_kind_none = 0;
inline constexpr int ahead_kind_craft = 1;   // a craft of the fleet, or one the player may board
inline constexpr int ahead_kind_usable = 2;  // a station or usable object
inline constexpr int ahead_kind_portal = 3;  // a jump portal

struct ahead_object {
    dynamic* object = nullptr;
    int kind = ahead_kind_none;
};

// Selects the active object most nearly straight ahead, within touching distance, that the
// player can dock with, board or use.
ahead_object radar_get_ahead_object();
