// The item manager's part of the save game: int16 N, then N entries {int16 kind 0-36, int16 mode,
// int32 shots}, mode 0-3 giving the shots carried in that mode and mode 4-7 the shots in the
// magazine of mode 0-3; then the death animation count, the kind in the hands, the energy clock,
// the put-away and draw times, the lowered timer, the gait and the stance (int32 or float each),
// six flag bytes, the animation and the action state: 48 + 8 N bytes, little-endian.
#pragma once

#include <cstdint>
#include <vector>

class dvItemMgr;
struct table_cursor;

void item_record_save(std::vector<uint8_t>& out, const dvItemMgr& items);

enum class item_record_result {
    loaded,
    // The whole record was read but not taken (an older save's record or values out of range):
    // the manager keeps the equipment it was set up with.
    re_equip,
    // The record is cut short or its entry count is out of range: the stream cannot go on.
    corrupt,
};
item_record_result item_record_load(table_cursor& in, dvItemMgr& items);
