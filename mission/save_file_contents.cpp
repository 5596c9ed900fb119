/*
 * Writes one region's contents block by appending to the output: anomalies and TIOs with a count
 * in front, then the objects as tagged entries closed by an end byte. save_write_contents drives
 * the helpers and picks the entry kind through contents_craft_of. A craft entry stores the slot as
 * a fixed-size image whose pointer words are 0, and its references follow separately in the
 * trailer. Nothing in the block names its fields, so order and widths must match the reader step
 * by step.
 */
#include "mission/save_file_contents.h"

#include <array>
#include <cstdio>

#include "core/diagnostics.h"
#include "core/region_table.h"
#include "mission/save_file_format.h"
#include "mission/save_primitives.h"
#include "objects/craft_slots.h"
#include "world/anomalies.h"
#include "world/region_tios.h"

namespace {

// The first pass numbers and counts at once: three anomalies get 1, 2 and 3 and leave count at 3.
void contents_write_anomalies(std::vector<uint8_t>& out, region& where)
{
    uint16_t count = 0;
    for (anomaly* node = where.anomalies; node != nullptr; node = node->next)
        node->save_number = static_cast<int16_t>(++count);
    save_write_uint16(out, count);
    for (const anomaly* node = where.anomalies; node != nullptr; node = node->next) {
        save_write_uint16(out, static_cast<uint16_t>(node->save_number));
        save_write_int32(out, node->elapsed);
        save_write_int32(out, node->duration);
        save_write_int32(out, node->state);
        save_write_vec3d(out, node->entry);
        save_write_vec3d(out, node->exit);
    }
}

// Asked by both the count and the write pass; if they differed, the reader would take the bytes
// after the TIOs for the wrong thing.
bool contents_tio_saved(const TIO& entry)
{
    return (entry.flags & TIO_NOT_SAVED) == 0;
}

// The TIO record keeps no position or value of its own: both places are written 0.
void contents_write_tios(std::vector<uint8_t>& out, const region& where)
{
    uint16_t count = 0;
    for (const TIO* entry = where.tios; entry != nullptr; entry = entry->next)
        count = static_cast<uint16_t>(count + (contents_tio_saved(*entry) ? 1 : 0));
    save_write_uint16(out, count);
    for (const TIO* entry = where.tios; entry != nullptr; entry = entry->next) {
        if (!contents_tio_saved(*entry))
            continue;
        // A TIO without an object is still written, as it has been counted; the log line just
        // notes it.
        if (entry->object == nullptr && debug_log != nullptr)
            std::fprintf(debug_log, "TI TAG NULL instance pointer %d,%d,%02X\n", entry->id, entry->key, entry->flags);
        save_write_vec3d(out, vec3d{});
        save_write_int32(out, entry->id);
        save_write_int32(out, entry->key);
        save_write_int32(out, 0);
        save_write_int32(out, static_cast<int32_t>(entry->flags));
        save_write_object_ref(out, entry->object);
    }
}

void contents_write_mtd_state(std::vector<uint8_t>& out, const lock_record& state)
{
    save_write_uint16(out, static_cast<uint16_t>(state.x));
    save_write_uint16(out, static_cast<uint16_t>(state.y));
    save_write_uint8(out, static_cast<uint8_t>(state.state));
    save_write_int32(out, state.angle_a);
    save_write_int32(out, state.angle_b);
    save_write_uint8(out, state.weapon_slot);
    save_write_object_ref(out, state.target);
}

// The planet item's place in the item table of the craft region's parent (or of the craft region).
void contents_write_planet(std::vector<uint8_t>& out, craft_slot& craft)
{
    const region* const home = craft.region != nullptr && craft.region->parent != nullptr ? craft.region->parent
                                                                                          : craft.region;
    // The cast picks the function of dynamic; craft_control has a field of the same name.
    const region_item* const item = static_cast<dynamic&>(craft).planet_item();
    uint16_t index = save_no_planet_item;
    // The pointer is turned into an index if it lies inside home's table: the item at items + 3
    // gives 3. An item elsewhere is written as save_no_planet_item.
    if (home != nullptr && item != nullptr && item >= home->items && item < home->items + home->item_count)
        index = static_cast<uint16_t>(item - home->items);
    save_write_uint16(out, index);
    save_write_uint16(out, static_cast<uint16_t>(home != nullptr ? home->index : -1));
}

void contents_write_trailer(std::vector<uint8_t>& out, craft_slot& craft)
{
    const craft_control& control = craft;
    save_write_region_ref(out, craft.region);
    contents_write_planet(out, craft);
    save_write_object_ref(out, control.target);
    save_write_object_ref(out, control.target_b);
    if (control.is_command_craft != 0) {
        for (const dynamic* unit : control.atv_units)
            save_write_object_ref(out, unit);
        for (const probe_slot& probe : control.probe_slots)
            save_write_object_ref(out, probe.object);
    }
    // No byte tells that the states are absent. The reader decides by the same slot's live
    // mtd_states, so a slot must have or lack the array alike when saving and when loading.
    if (control.mtd_states == nullptr)
        return;
    const int count = control.is_command_craft != 0 ? mtd_states_command_craft : 1;
    for (int i = 0; i < count; ++i)
        contents_write_mtd_state(out, control.mtd_states[i]);
}

void contents_write_craft(std::vector<uint8_t>& out, craft_slot& craft)
{
    save_write_uint8(out, save_entry_craft);
    save_write_string(out, save_marker_craft);
    save_write_uint16(out, static_cast<uint16_t>(craft.slot));
    // Zeroed first, so a byte the encoder leaves alone goes out as 0.
    std::array<uint8_t, craft_slot_image_size> image{};
    craft_slot_encode(craft, image, saved_slot_pointer_rule{});
    save_write_bytes(out, image);
    save_write_uint16(out, static_cast<uint16_t>(craft.objdef_index));
    save_write_object_header(out, craft);
    save_write_dynamic(out, craft);
    contents_write_trailer(out, craft);
}

void contents_write_object(std::vector<uint8_t>& out, const dynamic& object)
{
    save_write_uint8(out, save_entry_object);
    save_write_string(out, save_marker_object);
    save_write_uint16(out, static_cast<uint16_t>(object.objdef_index));
    save_write_object_header(out, object);
    save_write_dynamic(out, object);
}

// Only the slot's own record is a 'C' entry; any other object is a 'D' entry whatever its slot.
craft_slot* contents_craft_of(dynamic* object)
{
    // Tested before the number is used as an index into craft_slots.
    if (object->slot < 0 || object->slot >= craft_slot_count)
        return nullptr;
    craft_slot& slot = craft_slots[object->slot];
    return static_cast<dynamic*>(&slot) == object ? &slot : nullptr;
}

}  // namespace

uint32_t saved_slot_pointer_rule::store(size_t offset, const void* pointer) const
{
    (void)offset;
    (void)pointer;
    return 0;
}

// The stored word is ignored, so even a non-zero one in a file comes out as null.
void* saved_slot_pointer_rule::load(size_t offset, uint32_t stored) const
{
    (void)offset;
    (void)stored;
    return nullptr;
}

void save_write_contents(std::vector<uint8_t>& out, region& where)
{
    contents_write_anomalies(out, where);
    contents_write_tios(out, where);
    for (dynamic* object = where.objects; object != nullptr; object = object->next) {
        if (craft_slot* const craft = contents_craft_of(object))
            contents_write_craft(out, *craft);
        else
            contents_write_object(out, *object);
    }
    // The objects have no count, so this byte is the reader's sole sign to stop.
    save_write_uint8(out, save_entry_end);
}
