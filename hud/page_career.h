// The career page of the first display: the running campaign step and the player's record.
#pragma once

#include <cstddef>
#include <cstdint>

// Game minutes as days, hours and minutes: "%03d:%02d:%02d".
void format_days_hours_minutes(char* out, size_t size, int32_t minutes);
