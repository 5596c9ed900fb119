// The crew card the HUD shows for a crew member: portrait, labelled bars and name.
#pragma once

inline constexpr int crew_card_portrait = 0x1;
inline constexpr int crew_card_name = 0x2;
inline constexpr int crew_card_skill = 0x4;
inline constexpr int crew_card_experience = 0x8;
inline constexpr int crew_card_hide_values = 0x10;

inline constexpr int crew_card_max_bars = 10;

struct crew_card_bar {
    const char* label;
    int percent;     // 0-100
    char text[12];   // empty for none
};

// The bars of the card of a crew slot id, from the top; the count (0 for nobody).
int crew_card_bars(int slot, int flags, crew_card_bar (&bars)[crew_card_max_bars]);

// Draws the card in a column of the HUD (x, y the top left of its bars in screen pixels).
void crew_card_draw(int slot, int column, int x, int y, int spacing, int line_height, int flags, int colour);
