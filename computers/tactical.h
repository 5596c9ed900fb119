// "TACTICAL": the tactical computer's screen and its four pages, each returning the command that
// ended it (a tab value 1 to 4 or a screen code).
#pragma once

inline constexpr int tactical_loadout_tab = 1;
inline constexpr int tactical_launch_tab = 2;
inline constexpr int tactical_crew_tab = 3;
inline constexpr int tactical_medical_tab = 4;

int tactical_loadout_screen();
int tactical_launch_screen();
int tactical_crew_screen();
int tactical_medical_screen();

// Draws the crew page's table of a category (1 officers .. 8 prisoners) from its first page.
void tactical_crew_page(int category);
// Draws the medical bay afresh: the patients collected now, from the first page, none chosen.
void tactical_draw_medical_bay();

// The second interface font of the screen, made on entry.
extern int tactical_font;
