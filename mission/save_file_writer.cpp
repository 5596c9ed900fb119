/*
 * Builds the complete save image in memory from the live world. Objects are numbered first,
 * because the damage lists and object references that follow name them by region and number. The
 * sections then go out in the order the loader reads them, with a marker string ahead of each of
 * the main ones. No section's length is stored, so a field added or moved here needs the same
 * change in its reader.
 */
#include "mission/save_file.h"

#include <cstdio>
#include <cstring>

#include "core/region_table.h"
#include "mission/save_file_contents.h"
#include "mission/save_file_format.h"
#include "mission/save_file_globals.h"
#include "mission/save_primitives.h"
#include "objects/dynamic.h"
#include "world/event_codec.h"
#include "world/event_queue.h"
#include "world/object_groups.h"
#include "world/routes.h"
#include "world/waypoint_sets.h"

namespace {

// Whole saves of the demo world stay well inside this; the image grows past it when needed.
constexpr size_t save_writer_first_reserve = 1 << 20;

void save_writer_header(std::vector<uint8_t>& out)
{
    // Holds 19 characters of fixed text, the version, the newline, the end byte and the
    // terminator, so the version may have up to 18 characters. It must not contain the end byte,
    // because the loader stops at the first one.
    char text[40];
    const int length = std::snprintf(text, sizeof text, "Save Game version: %s\n%c", save_file_version,
                                     static_cast<char>(save_file_header_end));
    save_write_bytes(out, {reinterpret_cast<const uint8_t*>(text), static_cast<size_t>(length)});
    save_write_int32(out, save_file_format_number);
}

// Objects that pass are left out of the damage list, so the list holds only what differs from
// active status and 255 hit points.
bool save_writer_intact(const dynamic& object)
{
    return object.status == STATUS_ACTIVE && object.hit_points == 255;
}

void save_writer_scene_damage(std::vector<uint8_t>& out, const object_group& scene)
{
    for (const dynamic* object = scene.instances; object != nullptr; object = object->next) {
        // Objects without the placed flag are passed over because save_number_region gives them no
        // number to be found by.
        if ((object->flags & DYN_FLAG_PLACED) == 0 || save_writer_intact(*object))
            continue;
        save_write_uint16(out, static_cast<uint16_t>(object->save_number));
        save_write_uint8(out, static_cast<uint8_t>(object->status));
        save_write_uint8(out, object->hit_points);
    }
    // Number 0 ends the list, and it is written even when no object was damaged.
    save_write_uint16(out, 0);
}

// The craters go out as the blast marks, newest first.
void save_writer_craters(std::vector<uint8_t>& out, const region& where)
{
    // The count stands ahead of the marks in the file, so the linked list is walked once to count
    // and once to write.
    int32_t count = 0;
    for (const crater_mark* mark = where.crater_marks; mark != nullptr; mark = mark->next)
        ++count;
    save_write_int32(out, count);
    for (const crater_mark* mark = where.crater_marks; mark != nullptr; mark = mark->next) {
        save_write_float64(out, mark->u);
        save_write_float64(out, mark->v);
        save_write_float32(out, mark->radius);
    }
}

// The stored order of a mark's members differs from the record's: the first three, then the
// second byte, the last float, the first byte and the word.
void save_writer_surface_marks(std::vector<uint8_t>& out, const region& where)
{
    int32_t count = 0;
    for (const surface_mark_node* mark = where.surface_marks; mark != nullptr; mark = mark->next)
        ++count;
    save_write_int32(out, count);
    for (const surface_mark_node* mark = where.surface_marks; mark != nullptr; mark = mark->next) {
        save_write_float64(out, mark->x);
        save_write_float64(out, mark->y);
        save_write_float32(out, mark->size);
        save_write_uint8(out, mark->second_byte);
        save_write_float32(out, mark->last);
        save_write_uint8(out, mark->first_byte);
        save_write_int32(out, mark->word);
    }
}

void save_writer_region(std::vector<uint8_t>& out, const region& where)
{
    // This byte tells the loader whether a damage list follows. A scene with no damage still
    // writes 1 and then the lone 0 that ends its list.
    save_write_uint8(out, where.scene != nullptr ? 1 : 0);
    if (where.scene != nullptr)
        save_writer_scene_damage(out, *where.scene);
    save_write_uint16(out, static_cast<uint16_t>(where.flags));
    save_write_int32(out, where.reserved_word);
    save_writer_craters(out, where);
    save_writer_surface_marks(out, where);
}

void save_writer_routes(std::vector<uint8_t>& out)
{
    uint16_t count = 0;
    for (const route* held = route_cache; held != nullptr; held = held->next)
        ++count;
    save_write_uint16(out, count);
    for (const route* held = route_cache; held != nullptr; held = held->next) {
        save_write_uint16(out, held->uses);
        save_write_uint16(out, held->from);
        save_write_uint16(out, held->to);
        save_write_uint16(out, held->reserved);
        // The whole hop array goes out for each route, which keeps the record at the fixed size
        // the loader uses to check the route count.
        for (const route_step& hop : held->hops) {
            save_write_uint16(out, hop.item);
            save_write_uint16(out, hop.from);
            save_write_uint16(out, hop.to);
        }
    }
}

void save_writer_waypoint_set(std::vector<uint8_t>& out, const waypoint_set& set)
{
    for (int n = 0; n < waypoints_per_set; ++n) {
        save_write_uint8(out, set.kind[n]);
        // Only these two kinds carry a payload, and the branches must match loader_waypoint_set or
        // the bytes after it are read out of step.
        if (set.kind[n] == WAYPOINT_FIXED) {
            save_write_vec3d(out, set.pos[n]);
            save_write_region_ref(out, set.region[n]);
        } else if (set.kind[n] == WAYPOINT_OBJECT) {
            save_write_object_ref(out, set.object[n]);
        }
        save_write_uint8(out, set.height_done[n]);
        save_write_uint8(out, set.action[n]);
    }
    save_write_uint8(out, static_cast<uint8_t>(set.selected));
    save_write_uint8(out, static_cast<uint8_t>(set.active));
    save_write_int32(out, set.wait_until);
    // The crew's table is shared by all sets, yet it is repeated after each one because the loader
    // reads a copy per set.
    save_write_bytes(out, {reinterpret_cast<const uint8_t*>(person_waypoint_set.data()), person_waypoint_set.size()});
}

void save_writer_numbering()
{
    // All regions are numbered before any section is written, since a reference in one region may
    // name an object in another.
    for (int i = 0; i < region_count; ++i) {
        regions[i].link_item_objects();
        save_number_region(regions[i]);
    }
}

}  // namespace

// Numbers the placed objects from 1 in walk order, leaving 0 free to mean no object. The other
// objects get their region but keep the save_number they had: a walk of placed, not placed, placed
// gives 1, unchanged, 2. next_object takes no argument, so the walk's position lives outside this
// loop and the body must not start another walk of the same region.
void save_number_region(region& where)
{
    int32_t number = 0;
    for (dynamic* object = where.first_object(); object != nullptr; object = where.next_object()) {
        object->save_region = where.index;
        if ((object->flags & DYN_FLAG_PLACED) != 0)
            object->save_number = ++number;
    }
}

std::vector<uint8_t> save_file_image()
{
    std::vector<uint8_t> out;
    out.reserve(save_writer_first_reserve);
    save_writer_header(out);
    // Must precede the region records, whose damage lists already use the numbers.
    save_writer_numbering();
    save_write_string(out, save_marker_regions);
    for (int i = 0; i < region_count; ++i)
        save_writer_region(out, regions[i]);
    save_write_string(out, save_marker_routes);
    save_writer_routes(out);
    save_write_string(out, save_marker_contents);
    for (int i = 0; i < region_count; ++i)
        save_write_contents(out, regions[i]);
    save_write_string(out, save_marker_events);
    // The two queues share one marker and are told apart only by their order, minutes first.
    events_save(out, &minute_events);
    events_save(out, &ms_events);
    save_write_string(out, save_marker_waypoints);
    for (const waypoint_set& set : waypoint_sets)
        save_writer_waypoint_set(out, set);
    save_write_globals(out);
    return out;
}
