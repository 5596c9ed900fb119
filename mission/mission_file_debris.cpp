/*
 * Reads the wing generators, debris fields and timed signals of a mission file and puts them into
 * the region table and the minute event queue. Each of the two sections goes through two phases:
 * the readers fill local vectors and check every index, then the apply and queue functions change
 * the world. A damaged section is therefore refused before it has changed anything. The generators
 * and the debris share one section and one cursor, so the generator blocks must be read first to
 * reach the debris.
 */
#include "mission/mission_file_debris.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/diagnostics.h"
#include "core/region_table.h"
#include "core/table_codec.h"
#include "mission/mission_file.h"
#include "world/event_queue.h"
#include "world/wings.h"

namespace {

// The generators of one region as read from the file; where points into the region table and is
// not owned.
struct generator_block {
    region* where = nullptr;
    std::vector<wing_generator> generators;
};

// The debris of one region item. The item pointer is resolved while reading, so debris_item has
// already checked the indexes when the block is applied.
struct debris_block {
    int region_index = 0;
    int item_index = 0;
    region_item* item = nullptr;
    std::vector<debris_entry> entries;
};

// One timed signal. The file stores the key once for a group of times, and read_signals repeats it
// in each pair.
struct signal_pair {
    int16_t key = 0;
    int32_t due = 0;
    int32_t period = 0;
};

// Null for an index outside the region table, which the readers turn into a refusal.
region* debris_region(int index)
{
    return index >= 0 && index < region_count ? &regions[index] : nullptr;
}

// The region is not stored in the record; it comes from the block's header.
wing_generator read_generator(table_cursor& in, int16_t region_index)
{
    wing_generator g;
    g.interval = read_i32(in);
    g.unused_word = read_i32(in);
    g.chance = read_u16(in);
    g.region = region_index;
    g.race_code = read_u16(in);
    g.caste_code = read_u16(in);
    g.object_class = read_i16(in);
    for (uint8_t& b : g.unused_bytes)
        b = read_u8(in);
    g.extra_mask = read_u8(in);
    g.extra_chance = read_u16(in);
    return g;
}

bool read_generator_blocks(table_cursor& in, std::vector<generator_block>& blocks, const char*& why)
{
    const uint16_t count = read_u16(in);
    for (uint16_t b = 0; b < count && !in.failed; ++b) {
        const uint16_t index = read_u16(in);
        const uint16_t k = read_u16(in);
        generator_block block{debris_region(index), {}};
        // A failed read is left to the end of the function, so a truncated file is reported as
        // such and not as a wrong region.
        if (!in.failed && block.where == nullptr) {
            why = "wing generators of a region outside the region table";
            return false;
        }
        // The generators are appended one at a time and the loop stops at the first failed read,
        // so a damaged count reserves no memory ahead.
        for (uint16_t i = 0; i < k && !in.failed; ++i)
            block.generators.push_back(read_generator(in, static_cast<int16_t>(index)));
        blocks.push_back(std::move(block));
    }
    why = "wing generators past the end of the file";
    return !in.failed;
}

// Stored as its fifth, second, third and fourth members, then the first.
debris_entry read_debris_entry(table_cursor& in)
{
    debris_entry e;
    e.fifth = read_u16(in);
    e.second = read_u16(in);
    e.third = read_u16(in);
    e.fourth = read_u16(in);
    e.first = read_i32(in);
    return e;
}

// Item indexes run across the regions, not from 0 in each. For a region with first_item 40 and
// item_count 5, the indexes 40 to 44 are valid and 42 gives items[2].
region_item* debris_item(int region_index, int item_index)
{
    const region* const where = debris_region(region_index);
    if (where == nullptr || item_index < where->first_item || item_index >= where->first_item + where->item_count)
        return nullptr;
    return &where->items[item_index - where->first_item];
}

// Blocks until an item index below 0.
bool read_debris_blocks(table_cursor& in, std::vector<debris_block>& blocks, const char*& why)
{
    for (;;) {
        debris_block block;
        block.item_index = read_i16(in);
        // The end mark and a failed read both leave the loop here; the return value below tells
        // them apart.
        if (in.failed || block.item_index < 0)
            break;
        block.region_index = read_i16(in);
        const uint16_t m = read_u16(in);
        block.item = debris_item(block.region_index, block.item_index);
        // Tested before the item is judged, because values from a failed read would give the wrong
        // reason.
        if (in.failed)
            break;
        why = "debris of an item outside its region";
        if (block.item == nullptr)
            return false;
        why = "more debris entries than a field holds";
        // debris_count is a signed 16-bit field: 32768 entries would be stored as a negative
        // count.
        if (m > INT16_MAX)
            return false;
        for (uint16_t i = 0; i < m && !in.failed; ++i)
            block.entries.push_back(read_debris_entry(in));
        blocks.push_back(std::move(block));
    }
    why = "debris past the end of the file";
    return !in.failed;
}

void apply_generators(const std::vector<generator_block>& blocks)
{
    for (const generator_block& block : blocks) {
        region& where = *block.where;
        where.generator_count = static_cast<int16_t>(block.generators.size());
        // An empty block sets the count to 0 and keeps the old array, which is freed when a later
        // block brings generators for the region.
        if (block.generators.empty())
            continue;
        // The array belongs to the region and is managed with calloc and free, so it must not be
        // released with delete[]. When two blocks name the same region, the later one replaces the
        // earlier one.
        std::free(where.generators);
        where.generators = static_cast<wing_generator*>(std::calloc(block.generators.size(), sizeof(wing_generator)));
        if (where.generators == nullptr)
            alloc_failed("scripts", __LINE__);
        for (size_t i = 0; i < block.generators.size(); ++i)
            where.generators[i] = block.generators[i];
    }
}

void log_debris(const debris_block& block)
{
    if (debug_log == nullptr || debug_level < 2)
        return;
    std::fprintf(debug_log, "Debris %d,%d,%d,%s\n", block.region_index, block.item_index,
                 static_cast<int>(block.entries.size()), block.item->name != nullptr ? block.item->name : "");
    // The members are printed in the order in which the file stores them, not in the order of the
    // struct.
    for (const debris_entry& e : block.entries)
        std::fprintf(debug_log, "Debris %d,%d,%d,%d,%d,%d,%d\n", block.region_index, block.item_index, e.fifth,
                     e.second, e.third, e.fourth, e.first);
}

void apply_debris(const std::vector<debris_block>& blocks)
{
    for (const debris_block& block : blocks) {
        region_item& item = *block.item;
        // Unlike the generators, this array is managed with new[] and delete[]. The old contents
        // are replaced, not added to, so loading again at a restart does not pile up entries.
        delete[] item.debris;
        item.debris = new debris_entry[block.entries.size()];
        item.debris_count = static_cast<int16_t>(block.entries.size());
        for (size_t i = 0; i < block.entries.size(); ++i)
            item.debris[i] = block.entries[i];
        log_debris(block);
    }
}

// Each key is followed by a count and that many pairs of due time and period. Key 7 with the times
// (10, 0) and (30, 60) becomes two entries, both with key 7.
bool read_signals(table_cursor& in, std::vector<signal_pair>& pairs)
{
    const uint16_t count = read_u16(in);
    for (uint16_t b = 0; b < count && !in.failed; ++b) {
        const auto key = static_cast<int16_t>(read_u16(in));
        const uint16_t t = read_u16(in);
        for (uint16_t i = 0; i < t && !in.failed; ++i) {
            const int32_t due = read_i32(in);
            const int32_t period = read_i32(in);
            pairs.push_back({key, due, period});
        }
    }
    return !in.failed;
}

// A period of 0 fires once; any other repeats at that period.
void queue_signals(const std::vector<signal_pair>& pairs)
{
    // Signals are added to whatever the queue already holds; nothing here removes the ones queued
    // by an earlier load.
    for (const signal_pair& s : pairs)
        event_add(s.period != 0 ? EVENT_CYCLIC : EVENT_ONE_OFF, nullptr, s.due, &minute_events, s.period, s.key, 0);
}

bool load_generators_and_debris(std::span<const uint8_t> image, const char* file_name)
{
    table_cursor in = mission_section(image, MISSION_DEBRIS_SLOT);
    std::vector<generator_block> generators;
    std::vector<debris_block> debris;
    const char* why = "wing generator section past the end of the file";
    // Both readers must succeed before either apply function runs, so damaged debris also keeps
    // the generators of the same file out.
    if (in.failed || !read_generator_blocks(in, generators, why) || !read_debris_blocks(in, debris, why)) {
        mission_file_refused(file_name, why);
        return false;
    }
    apply_generators(generators);
    if (debug_log != nullptr)
        std::fputs("Reading Debris Field Info\n", debug_log);
    apply_debris(debris);
    return true;
}

bool load_signals(std::span<const uint8_t> image, const char* file_name)
{
    table_cursor in = mission_section(image, MISSION_SIGNAL_SLOT);
    std::vector<signal_pair> pairs;
    if (in.failed || !read_signals(in, pairs)) {
        mission_file_refused(file_name, "timed signals past the end of the file");
        return false;
    }
    queue_signals(pairs);
    return true;
}

}  // namespace

bool mission_debris_load_image(std::span<const uint8_t> image, const char* file_name)
{
    const bool debris_taken = load_generators_and_debris(image, file_name);
    // load_signals stands to the left of the &&, so the signals are still read when the first
    // section was refused.
    return load_signals(image, file_name) && debris_taken;
}

void script_load_debris()
{
    const auto image = mission_file_read(".MIS", "SCRIPT_BAD_ACM");
    if (!image)
        return;
    char name[64];
    mission_file_name(name, sizeof name, ".MIS");
    mission_debris_load_image(*image, name);
}
