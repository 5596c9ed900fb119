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

// TODO(stand-in): the manager holds no item table yet: the record carries no cells, its stance
// and gait in the first two words and its dying flag in the first byte; the rest is written 0.
void item_record_save(std::vector<uint8_t>& out, const dvItemMgr& items)
{
    write_u16(out, 0);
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

// TODO(stand-in): cells are checked and dropped; only the stance, gait and dying flag are kept.
bool item_record_load(table_cursor& in, dvItemMgr& items)
{
    const uint16_t cells = read_u16(in);
    for (int i = 0; i < cells && !in.failed; ++i) {
        const uint16_t row = read_u16(in);
        const uint16_t column = read_u16(in);
        read_i32(in);
        if (row >= item_record_rows || column >= item_record_columns)
            return false;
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
    items.setStance(words[0]);
    items.setGait(words[1]);
    if (dying != 0)
        items.die();
    return true;
}
