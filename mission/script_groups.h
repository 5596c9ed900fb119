// The flag words of the mission scripts' object groups (ids 2048-4095): active, destroyed, SOS,
// disabled, docked, the nine script flags, target reached and landed.
#pragma once

#include <cstdint>

struct dynamic;

inline constexpr int32_t SCRIPT_GROUP_ACTIVE = 0x1;
inline constexpr int32_t SCRIPT_GROUP_DESTROYED = 0x2;
inline constexpr int32_t SCRIPT_GROUP_SOS = 0x4;
inline constexpr int32_t SCRIPT_GROUP_DISABLED = 0x8;
inline constexpr int32_t SCRIPT_GROUP_FLAG_16 = 0x10;
inline constexpr int32_t SCRIPT_GROUP_DOCKED = 0x20;
inline constexpr int32_t SCRIPT_GROUP_FLAG1 = 0x40;  // flags 1-9: 0x40 << (n - 1)
inline constexpr int32_t SCRIPT_GROUP_TARGET_REACHED = 0x8000;
inline constexpr int32_t SCRIPT_GROUP_LANDED = 0x10000;

// The flag words of group ids 2048-4095, in id order (the save file stores them so).
inline constexpr int script_group_flag_words = 2048;
extern int32_t script_group_flags[script_group_flag_words];

// Set, clear or test bits in the word of a group id; nothing (0) outside 2048-4095.
void script_group_flags_set(int32_t bits, int id);
void script_group_flags_clear(int32_t bits, int id);
int32_t script_group_flags_test(int32_t bits, int id);

// The same on the word a script id stands for: its own word when it is a group id, else the word
// of the group id of the live object it names for the context. The test gives the masked bits.
void script_flags_set(int32_t bits, const dynamic* context, int id);
void script_flags_clear(int32_t bits, const dynamic* context, int id);
int32_t script_test_flag(int32_t bits, const dynamic* context, int id);
