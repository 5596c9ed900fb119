// The condition records of handler blocks: IF or IF_NOT, one of 36 tests of the world with two
// arguments, and a forward skip taken when the branch is.
#pragma once

#include <cstddef>
#include <cstdint>

struct dynamic;

// Record: opcode, test code, int16 a1 at 2, int16 a2 at 4, int16 skip at 6.
inline constexpr size_t script_condition_size = 8;
inline constexpr int script_condition_count = 36;

// The value of test `code` for the context object: 0 for false; the flag tests give the masked
// bits. A code outside 0-35 gives 0.
int32_t script_condition_test(const dynamic* self, int code, int a1, int a2);

// Whether the record's branch is taken: IF_NOT on a zero value, IF on a non-zero one.
bool script_condition_branch(const dynamic* self, const uint8_t* record);
