/*
 * Defines the shared selection pointer, which starts out null.
 */
#include "world/menu_selection.h"

dynamic* selected_object = nullptr;
