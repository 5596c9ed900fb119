/*
 * Holds the active and return screen codes, both initially 0.
 */
#include "frontend/screens.h"

int active_screen = 0;
int return_screen = 0;
