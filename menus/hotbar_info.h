// What the pointer resting on a hot button tells about the thing behind it: a one-line text for a
// weapon mount, an empty craft slot or an idle probe, and a one-frame panel for a craft in play or
// a launched probe.
#pragma once

#include <cstdint>

struct hotbar_button;

// Colour codes of the information text: nothing to show, and information.
inline constexpr uint32_t hotbar_info_empty_colour = 0x40000;
inline constexpr uint32_t hotbar_info_colour_shown = 0xF0000;

// Fills hotbar_info_text or one_frame_menu for the row, when its id names a craft, mount or probe.
void hotbar_row_information(const hotbar_button& row);
