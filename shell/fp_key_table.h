// The on-foot handler's key table: each command code with its action, and the codes taken with no
// effect. A code in neither ends the frame's key handling.
#pragma once

#include "shell/flight_key_table.h"

// The row of a code; null when the table has none.
const flight_key_row* fp_key_find(int code);
// A code read and dropped without effect.
bool fp_key_consumed(int code);
