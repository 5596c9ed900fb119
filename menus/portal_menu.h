// The portal destination menu.
#pragma once

// Opens the menu as the only open menu.
void portal_menu_open();
