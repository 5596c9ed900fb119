/*
 * Defines the running script's shared state, starting with no object and offset zero.
 */
#include "mission/script_object.h"

dynamic* script_object = nullptr;
int32_t script_block_offset = 0;
