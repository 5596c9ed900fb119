// Whether the player holds fleet command and control.
#pragma once

#include <cstdint>

// 0 off, 1 on, 2 on because cheats are enabled.
extern int32_t fleet_command_state;

// Why fleet command is off, as display texts in the order found; the rest null. Rebuilt by every
// check.
inline constexpr int fleet_command_reason_count = 20;
extern const char* fleet_command_reasons[fleet_command_reason_count];

// The mark (dynamic.coll_flags) of an object launched under fleet command: it is recalled when
// command is lost for rank or a court martial.
inline constexpr uint8_t fleet_command_mark = 0x08;
