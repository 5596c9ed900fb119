// Debug switches of the diagnostic menu, in menu order.
#pragma once

#include <cstdint>

inline constexpr int diagnostic_flag_count = 12;
// 10 stops the 2-D text calls; 11 stops the bitmap calls.
inline constexpr int diag_disable_font_display = 10;
inline constexpr int diag_disable_icon_display = 11;

extern uint8_t diagnostic_flags[diagnostic_flag_count];
