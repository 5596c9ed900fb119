// The flight-mode word shown beside the commanded-speed marker.
#pragma once

struct dynamic;

// "TOWED", "OFF", "H/S", "A/L", "LAND", "TAXI", "FLOAT" or "VTOL"; null when none applies.
const char* flight_mode_label(const dynamic& craft);
