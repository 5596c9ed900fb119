/*
 * Reads one region's contents block into staging, leaving the live region as it is.
 * save_read_contents takes anomalies and TIOs, then entries by their kind byte until the end byte.
 * A cut image makes a reader return false, while an impossible value ends the program through
 * save_corrupt. New nodes and records are hung into staging before their fields are read, so a
 * half-read one is still owned and freed with the staged world. Object references are left pending
 * for the apply step.
 */
#include "mission/save_file_contents.h"

#include <array>
#include <cstdio>

#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "mission/save_file_format.h"
#include "mission/save_file_staging.h"
#include "objects/object_lifetime.h"
#include "world/anomalies.h"
#include "world/object_groups.h"
#include "world/region_tios.h"

namespace {

// 2 bytes of save_number, three 4-byte integers and two vectors of 24: 2 + 12 + 48.
constexpr size_t contents_anomaly_bytes = 62;
// A 24-byte vector, four 4-byte integers and a 4-byte object reference: 24 + 16 + 4.
constexpr size_t contents_tio_bytes = 44;
constexpr int contents_log_level = 3;

const char* contents_group_name(const object_group* group)
{
    return group != nullptr && group->file_name != nullptr ? group->file_name : "";
}

bool contents_read_anomalies(save_reader& in, saved_region& staged)
{
    // Signed, so a stored 0xFFFF reads as -1 and is caught below; 32767 is the largest count.
    int16_t count = 0;
    if (!save_read_uint16(in, count))
        return false;
    if (count < 0)
        save_corrupt("Save file Corrupt, invalid anomaly count");
    // Weighs the count against the record size before a node is allocated: 100 anomalies need 6200
    // bytes.
    if (!save_check_count(in, count, contents_anomaly_bytes, "Save file Corrupt, invalid anomaly count"))
        return false;
    anomaly** tail = &staged.anomaly_view->anomalies;
    for (int i = 0; i < count; ++i) {
        auto* const node = new anomaly;
        *tail = node;
        tail = &node->next;
        save_read_uint16(in, node->save_number);
        save_read_int32(in, node->elapsed);
        save_read_int32(in, node->duration);
        save_read_int32(in, node->state);
        save_read_vec3d(in, node->entry);
        save_read_vec3d(in, node->exit);
    }
    // The field reads above are not tested one by one; a failure among them shows here.
    return !in.failed();
}

bool contents_read_tios(save_reader& in, saved_region& staged)
{
    int16_t count = 0;
    if (!save_read_uint16(in, count))
        return false;
    if (count < 0)
        save_corrupt("Save file Corrupt, invalid TIO count");
    if (!save_check_count(in, count, contents_tio_bytes, "Save file Corrupt, invalid TIO count"))
        return false;
    for (int i = 0; i < count; ++i) {
        auto* const entry = new TIO;
        staged.tios.push_back(entry);
        // Read just to step over the two places the writer fills with 0.
        vec3d position{};
        int32_t value = 0;
        save_read_vec3d(in, position);
        save_read_int32(in, entry->id);
        save_read_int32(in, entry->key);
        save_read_int32(in, value);
        save_read_int32(in, entry->flags);
        save_read_object_ref(in, entry->object);
    }
    return !in.failed();
}

// The type index in front of an entry's header.
bool contents_read_type(save_reader& in, uint16_t& type)
{
    if (!save_skip_string(in) || !save_read_uint16(in, type))
        return false;
    if (type >= object_type_count)
        save_corrupt("Save file Corrupt, invalid object type");
    return true;
}

bool contents_read_object(saved_world& world, region& where, saved_region& staged)
{
    uint16_t type = 0;
    if (!contents_read_type(world.in, type))
        return false;
    dynamic* const object = dynamic_allocate();
    staged.entries.push_back(saved_entry{object, nullptr});
    // init comes before the reads, so that the saved fields replace the values it sets.
    object->init(&where, type, nullptr, false);
    // Hands the readers the staged anomalies, not those of the live region, whose list belongs to
    // the world still running.
    saved_object_context context{*staged.anomaly_view, world.scripts};
    if (!save_read_object_header(world.in, *object) || !save_read_dynamic(world.in, *object, context))
        return false;
    if (debug_log != nullptr && debug_level >= contents_log_level)
        std::fprintf(debug_log, "loaded %s\n", contents_group_name(object->model_group));
    return true;
}

void contents_read_mtd_state(save_reader& in, lock_record& state)
{
    save_read_uint16(in, state.x);
    save_read_uint16(in, state.y);
    uint8_t lock = 0;
    save_read_uint8(in, lock);
    state.state = lock;
    save_read_int32(in, state.angle_a);
    save_read_int32(in, state.angle_b);
    save_read_uint8(in, state.weapon_slot);
    save_read_object_ref(in, state.target);
}

// Both indexes 0 or more name an item of a region of the table.
void contents_check_planet(const saved_craft& craft)
{
    if (craft.planet_item < 0 || craft.planet_region < 0)
        return;
    // The item count comes from the live region table, and the region index is tested first
    // because it selects the row.
    if (craft.planet_region >= region_count || craft.planet_item >= regions[craft.planet_region].item_count)
        save_corrupt("Save file Corrupt, invalid planet item");
}

bool contents_read_trailer(save_reader& in, saved_craft& craft)
{
    craft_slot& record = *craft.record;
    craft_control& control = record;
    save_read_region_ref(in, record.region);
    save_read_uint16(in, craft.planet_item);
    save_read_uint16(in, craft.planet_region);
    save_read_object_ref(in, control.target);
    save_read_object_ref(in, control.target_b);
    if (control.is_command_craft != 0) {
        for (dynamic*& unit : control.atv_units)
            save_read_object_ref(in, unit);
        for (probe_slot& probe : control.probe_slots)
            save_read_object_ref(in, probe.object);
    } else {
        // The file holds no unit references for other craft, so the places are set to null here.
        for (dynamic*& unit : control.atv_units)
            unit = nullptr;
    }
    // Tests the live slot, not the record, whose pointer came out of the image as null. The vector
    // gets its full size before the reads, since pending references hold addresses inside it and a
    // later growth would move them.
    if (craft_slots[craft.slot].mtd_states != nullptr) {
        craft.mtd_states.resize(control.is_command_craft != 0 ? mtd_states_command_craft : 1);
        for (lock_record& state : craft.mtd_states)
            contents_read_mtd_state(in, state);
    }
    if (in.failed())
        return false;
    contents_check_planet(craft);
    return true;
}

bool contents_read_craft(saved_world& world, region& where, saved_region& staged)
{
    save_reader& in = world.in;
    uint16_t slot = 0;
    if (!save_skip_string(in) || !save_read_uint16(in, slot))
        return false;
    // A slot may appear once in the whole file; a second entry would overwrite the first when
    // applied.
    if (slot >= craft_slot_count || world.slots_seen[slot])
        save_corrupt("Save file Corrupt, invalid craft slot");
    world.slots_seen[slot] = true;
    std::array<uint8_t, craft_slot_image_size> image{};
    uint16_t type = 0;
    if (!save_read_bytes(in, image) || !save_read_uint16(in, type))
        return false;
    if (type >= object_type_count)
        save_corrupt("Save file Corrupt, invalid object type");
    auto craft = std::make_unique<saved_craft>();
    craft->slot = slot;
    craft->record = std::make_unique<craft_slot>();
    // Taken before the move: the unique_ptr changes hands but the saved_craft stays where it is,
    // so held remains valid.
    saved_craft& held = *craft;
    staged.entries.push_back(saved_entry{nullptr, std::move(craft)});
    craft_slot_decode(*held.record, image, saved_slot_pointer_rule{});
    held.record->init(&where, type, nullptr, true);
    saved_object_context context{*staged.anomaly_view, world.scripts};
    if (!save_read_object_header(in, *held.record) || !save_read_dynamic(in, *held.record, context) ||
        !contents_read_trailer(in, held))
        return false;
    if (debug_log != nullptr && debug_level >= contents_log_level)
        std::fprintf(debug_log, "loaded ship %d,%s\n", slot, contents_group_name(held.record->model_group));
    return true;
}

}  // namespace

bool save_read_contents(saved_world& world, region& where)
{
    // where.index selects the staged region, so world.regions must already have its full size.
    saved_region& staged = world.regions[static_cast<size_t>(where.index)];
    staged.anomaly_view = std::make_unique<region>();
    staged.anomaly_view->index = where.index;
    if (!contents_read_anomalies(world.in, staged) || !contents_read_tios(world.in, staged))
        return false;
    for (;;) {
        uint8_t kind = 0;
        if (!save_read_uint8(world.in, kind))
            return false;
        if (kind == save_entry_end)
            return true;
        if (kind == save_entry_object) {
            if (!contents_read_object(world, where, staged))
                return false;
        } else if (kind == save_entry_craft) {
            if (!contents_read_craft(world, where, staged))
                return false;
        } else {
            save_corrupt("Save file Corrupt, missing object marker");
        }
    }
}
