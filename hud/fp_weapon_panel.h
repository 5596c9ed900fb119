// The on-foot weapon panel in the bottom-left corner and the equipment and status line along the
// bottom of the screen.
#pragma once

// The weapon kind's short name on the HUD; "" for none or an unknown kind.
const char* fp_weapon_short_name(int kind);

// What the weapon panel keeps between frames: it rises into the corner over 250 ms when a weapon
// comes back after more than 500 ms without one, and slides left while none refreshes it.
struct fp_weapon_panel_state {
    int ammo = 0;              // ammunition type + 1
    bool grenade_layout = false;
    bool round_digits = false;
    bool mode_digit = false;
    int magazines = 0;
    int rounds = 0;
    const char* picture = nullptr;
    int texel_width = 0;
    int texel_height = 0;
    int slide_ms = 0;          // 0..250
    int since_refresh_ms = 0;
};
extern fp_weapon_panel_state fp_weapon_panel;
