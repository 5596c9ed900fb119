// What a profile must hold before it replaces the running record: indexes and room ids that
// lead somewhere, and rooms joined without a loop.
#pragma once

#include <bitset>
#include <cstdint>
#include <string_view>

#include "ship/person.h"

class GAMER_CLASS;

inline constexpr int profile_room_limit = room_space + 1;

// Logs why the profile was refused; false.
bool profile_reject(std::string_view why);

// The craft records' carried indexes, the bays' fighters and the hardpoints' items.
bool profile_record_holds_together(const GAMER_CLASS& record);

// The exits of the rooms read so far. The ship's rooms form a tree whose passages go both ways:
// an exit to a room not read, to its own room, given twice, or closing a loop is refused.
class profile_exit_check {
public:
    profile_exit_check();
    // False, with the reason logged, when the exit is refused.
    bool accept(int16_t from, int16_t to, int16_t roomsRead);

private:
    int16_t root(int16_t room);

    std::bitset<profile_room_limit * profile_room_limit> seen_;
    int16_t parent_[profile_room_limit];
};
