// The flight-mode word shown beside the commanded-speed marker.
#pragma once

struct dynamic;

// " TOWED ", " OFF ", " H/S ", " LAND ", " TAXI " or " FLOAT ", and a ground vehicle's stick mode
// " W" or " C"; null when none applies.
const char* flight_mode_label(const dynamic& craft);
