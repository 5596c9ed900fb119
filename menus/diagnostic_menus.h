// The development menus behind the cheats button: the player's side and target changed, control
// taken of another of the player's vehicles, the player's person or object destroyed, features
// of the simulation and drawing switched off, and the contact colours shown.
#pragma once

struct Menu;
struct class_entry;
struct dynamic;
struct region;

// What the menus act on: 0 the player's own object, 1 the player's target, 2 a new object.
extern int debug_menu_mode;
extern region* debug_region;
extern dynamic* debug_ref_object;
// The abstract class chosen in "Select Class", and the object "Select Object" created last.
extern const class_entry* debug_class;
extern dynamic* debug_new_object;
// Each class list of the menus holds at most this many classes.
inline constexpr int debug_class_list_capacity = 100;

// Sets the debug context to the player's region and object and opens "Diagnostic Menu".
void debug_menu_open();
// On the tactical map: creates beside the object picked on the map, in the map's region, opening
// "Select Class" when both are there.
void debug_map_menu_open();

Menu* menu_diagnostic(Menu* menu, int choice);
Menu* menu_debug_modify(Menu* menu, int choice);
Menu* menu_debug_set_race(Menu* menu, int choice);
Menu* menu_debug_set_caste(Menu* menu, int choice);
Menu* menu_debug_select_class(Menu* menu, int choice);
Menu* menu_debug_select_object(Menu* menu, int choice);
Menu* menu_debug_set_cargo(Menu* menu, int choice);
Menu* menu_debug_switch_to(Menu* menu, int choice);
Menu* menu_check_colours(Menu* menu, int choice);
