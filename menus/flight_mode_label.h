// The flight-mode word shown beside the commanded-speed marker.
#pragma once

struct dynamic;

// " TOWED ", " OFF ", " H/S ", " A/L " (with the debug log open), " LAND ", " TAXI ", " FLOAT ",
// the landing gear's " VTOL " or " TAXI ", and a ground vehicle's stick mode " W" or " C"; null
// when none applies.
const char* flight_mode_label(const dynamic& craft);
