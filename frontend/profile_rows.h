// The drawing of the profile screens: the page, the profile rows and the slot rows on their
// buttons, the chosen row lit up, and the bottom buttons of each situation.
#pragma once

// Loads the page's art with its title picture; frees it again.
void profile_page_open(const char* title);
void profile_page_close();
void profile_page_redraw();

// Draws profile row i on its button; rows above the empty state become clickable.
void profile_row_draw(int i, int state, const char* text);
// Draws the slots of profile_screen; offered slots are clickable outside the new mode.
void profile_slots_draw();

void profile_draw_bottom_buttons();
// The looks while the new-profile form is open: nothing reacts.
void profile_draw_form_buttons();
// The save screen's only button.
void profile_draw_exit_button();

// Redraws a slot row plain or lit up.
void profile_slot_highlight(int slot, bool lit);

// What a click on a slot does in the save mode; the manager's pages fill it in.
extern int (*profile_save_dialog)(int slot);
