/*
 * Defines the single shared docking pointer, which starts out null.
 */
#include "world/dock_target.h"

dynamic* dock_target = nullptr;
