// The object the running mission script acts on.
#pragma once

#include <cstdint>

struct dynamic;

extern dynamic* script_object;
// Where the running detection block starts in that object's script.
extern int32_t script_block_offset;
