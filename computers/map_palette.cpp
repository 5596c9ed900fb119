/*
 * Defines the shared region pointer, null until some code sets it.
 */
#include "computers/map_palette.h"

region* map_palette_region = nullptr;
