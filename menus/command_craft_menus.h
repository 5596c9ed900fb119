// The command craft's menus: its top menu with the fleet, the wing selections of fighters and
// shuttles, its own orders, and the choices of what the support-craft and crew pages show.
#pragma once

struct Menu;

Menu* menu_command_craft(Menu* menu, int choice);
Menu* menu_command_craft_orders(Menu* menu, int choice);
// Check lists of the carrier's fighters or shuttles whose orders go to the checked ones.
Menu* menu_select_fighters(Menu* menu, int choice);
Menu* menu_select_shuttles(Menu* menu, int choice);
// The craft the support-craft page shows.
Menu* menu_support_craft(Menu* menu, int choice);
// The officer or pilot the crew page shows.
Menu* menu_person_class(Menu* menu, int choice);
Menu* menu_officer(Menu* menu, int choice);
Menu* menu_pilot(Menu* menu, int choice);
