// What the HUD does while the pointer rests on a hot-button row with no menu open: the row lights
// up, a display selector previews its page until the pointer leaves, a hidden HUD panel shows, and
// gauges are flagged for emphasis.
#pragma once

struct craft_control;
struct hotbar_button;

// Restore bits: the second display's page, the target display's mode, the first display's page.
inline constexpr int hotbar_restore_second_page = 1;
inline constexpr int hotbar_restore_target_mode = 2;
inline constexpr int hotbar_restore_first_page = 4;
inline constexpr int hotbar_restore_all = 7;

// The saved values a preview replaced; -1 when none is saved.
extern int hotbar_saved_target_mode;
extern int hotbar_saved_second_page;
extern int hotbar_saved_first_page;

// Preview, highlight and reveal of the row.
void hotbar_hover_preview(const hotbar_button& row);
// The preview followed by the row's gauge emphasis or the information about its craft, weapon
// mount or probe.
void hotbar_hover_info(const hotbar_button& row);
// Puts back each saved value the bits name and forgets it.
void hotbar_restore_previews(int bits);
// Sets the target display's mode; a change has the HUD rebuild its contact list.
void hotbar_set_target_mode(craft_control& control, int mode);
// Drops every save, so that the previewed values stay (a selector was clicked).
void hotbar_keep_previews();
// Whether the craft's tracked object may be shown on the scanner page.
bool hotbar_tracked_allows_smd();
