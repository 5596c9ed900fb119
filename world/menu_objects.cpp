/*
 * Defines the shared object list, with its entries null at start.
 */
#include "world/menu_objects.h"

dynamic* menu_object_list[menu_object_list_size] = {};
