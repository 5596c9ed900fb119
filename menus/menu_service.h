// The open popup menus' frame service and the small operations the hot-button bar and the menu
// handlers share.
#pragma once

#include "frontend/ui_host.h"

struct Menu;
struct dynamic;
struct hotbar_button;

// The pointer and its buttons in client pixels; nowhere and no button before the shell links in.
UiWindowState menu_pointer();

// Draws the open chain, hands the front menu the mouse (a handler may run and change the chain)
// and shows the one-frame information panel once.
void menus_update();

// The next contact after index `after` (-1 to start) drawn within 2 pixels of the pointer on both
// axes; -1 when none is left.
int contact_under_pointer(int after);
// Steps the target backwards through the contacts stacked under the pointer; false on the
// tactical map or with none under it.
bool target_cycle_under_pointer();

// Steps the orbital strike's weapon to the next guided mount holding another item, else to the
// first guided mount; -1 with none. The strike's aim starts over.
void strike_weapon_step();

// Whether the point lies in the row's rectangle scaled to the screen, edges included.
bool menu_button_hit(const hotbar_button& row, int x, int y);

// Inverts the current item's check when it is a check box or checked.
void menu_toggle_current_check(Menu* menu);
// Sets the check of every entry that is a check box or checked.
void menu_set_all_checks(Menu* menu, bool value);

// Puts the object at the front of the priority targets when it is not listed yet and the list
// has room.
void recent_targets_note(dynamic* object);
