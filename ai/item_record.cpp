#include "ai/item_record.h"

#include <array>

#include "ai/item_manager.h"
#include "core/table_codec.h"

namespace {

constexpr int item_record_rows = 37;
constexpr int item_record_columns = 4;
constexpr int item_record_words = 8;
constexpr int item_record_bytes = 6;
constexpr int item_record_tail_words = 2;

}  // namespace

// TODO(stand-in): the manager keeps no timers, animation or hand state yet: after the carried
// shots the record holds its stance and gait in the first two words and its dying flag in the
// first byte; the rest is written 0.
void item_record_save(std::vector<uint8_t>& out, const dvItemMgr& items)
{
    uint16_t cells = 0;
    for (int kind = 0; kind < item_record_rows; ++kind)
        for (int mode = 0; mode < item_record_columns; ++mode)
            cells += items.carriedShots(kind, mode) != 0 ? 1 : 0;
    write_u16(out, cells);
    for (int kind = 0; kind < item_record_rows; ++kind) {
        for (int mode = 0; mode < item_record_columns; ++mode) {
            if (items.carriedShots(kind, mode) == 0)
                continue;
            write_u16(out, static_cast<uint16_t>(kind));
            write_u16(out, static_cast<uint16_t>(mode));
            write_i32(out, items.carriedShots(kind, mode));
        }
    }
    write_i32(out, items.stance());
    write_i32(out, items.motion());
    for (int i = 2; i < item_record_words; ++i)
        write_i32(out, 0);
    write_u8(out, items.isDying() ? 1 : 0);
    for (int i = 1; i < item_record_bytes; ++i)
        write_u8(out, 0);
    for (int i = 0; i < item_record_tail_words; ++i)
        write_i32(out, 0);
}

// TODO(stand-in): of the words and bytes after the carried shots only the stance, gait and dying
// flag are kept.
bool item_record_load(table_cursor& in, dvItemMgr& items)
{
    struct shot_cell {
        uint16_t kind;
        uint16_t mode;
        int32_t shots;
    };
    const uint16_t cells = read_u16(in);
    std::vector<shot_cell> shots;
    for (int i = 0; i < cells && !in.failed; ++i) {
        const uint16_t row = read_u16(in);
        const uint16_t column = read_u16(in);
        const int32_t value = read_i32(in);
        if (row >= item_record_rows || column >= item_record_columns)
            return false;
        shots.push_back({row, column, value});
    }
    std::array<int32_t, item_record_words> words{};
    for (int32_t& word : words)
        word = read_i32(in);
    const uint8_t dying = read_u8(in);
    for (int i = 1; i < item_record_bytes; ++i)
        read_u8(in);
    for (int i = 0; i < item_record_tail_words; ++i)
        read_i32(in);
    if (in.failed)
        return false;
    items.clearCarriedShots();
    for (const shot_cell& cell : shots)
        items.addShots(cell.kind, cell.mode, cell.shots);
    items.setStance(words[0]);
    items.setGait(words[1]);
    if (dying != 0)
        items.die();
    return true;
}
