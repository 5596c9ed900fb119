// The object ahead of the player's person that it can dock with or use.
#pragma once

struct dynamic;

inline constexpr int ahead_kind_none = 0;
inline constexpr int ahead_kind_usable = 2;  // a station or usable object
inline constexpr int ahead_kind_portal = 3;  // a jump portal

struct ahead_object {
    dynamic* object = nullptr;
    int kind = ahead_kind_none;
};

// The nearest active object ahead within reach that can be docked with or used.
ahead_object radar_get_ahead_object();
