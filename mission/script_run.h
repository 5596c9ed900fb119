// The interpreter: one handler block of an object's script, run to its end in the caller's frame.
// Nothing waits and nothing of a run survives it but what its actions change in the world, so a
// run may start another one inside it (a signal with no delay).
#pragma once

#include <cstdint>

#include "mission/script_bytecode.h"

struct dynamic;

// Runs the block whose trigger instruction is at `block` inside `bytes` (the script that holds
// it), with `context` the object its ids resolve against.
void script_run(dynamic* context, const script_bytes& bytes, const uint8_t* block);
// The usual case: the block is one of the context object's own.
void script_run(dynamic* object, const uint8_t* block);

// Whether the instruction is one the run carries out (control flow included); a run stops at the
// first one that is not.
bool script_op_is_action(const uint8_t* instr);

// The debug name of an action; the formatted ones are written into `buffer`, which the result
// then points to.
inline constexpr int script_action_name_capacity = 128;
const char* script_action_name(const uint8_t* instr, char (&buffer)[script_action_name_capacity]);
