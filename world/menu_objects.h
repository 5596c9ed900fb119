// The objects listed by the target-class menu.
#pragma once

struct dynamic;

inline constexpr int menu_object_list_size = 1024;

extern dynamic* menu_object_list[menu_object_list_size];
