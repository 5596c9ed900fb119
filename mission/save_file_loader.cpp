/*
 * Decodes a whole save image into a saved_world that stands apart from the live world. The
 * sections are read in one fixed order through the shared cursor and failure flag of world.in, so
 * each reader must consume exactly the bytes the writer put out for it. When the image ends early
 * the helpers return false up the chain and the decode gives null. A value that cannot be right,
 * such as a route's region index past the table, goes to save_corrupt instead, which ends the
 * program.
 */
#include "mission/save_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/diagnostics.h"
#include "core/region_table.h"
#include "mission/save_file_contents.h"
#include "mission/save_file_format.h"
#include "mission/save_file_staging.h"
#include "world/event_codec.h"
#include "world/event_queue.h"
#include "world/region_load.h"
#include "world/routes.h"

namespace {

// Size of one mark in the file, not in memory: 8 + 8 + 4. It must change together with the reads
// in loader_craters.
constexpr size_t loader_blast_mark_bytes = 20;
// 8 + 8 + 4 + 1 + 4 + 1 + 4, the sum of the reads in loader_surface_marks.
constexpr size_t loader_surface_mark_bytes = 30;
// The four leading words take 8 bytes and each hop 6, so 200 corresponds to 32 hops.
constexpr size_t loader_route_bytes = 200;
constexpr int loader_section_log_level = 2;
constexpr int loader_region_log_level = 3;

void loader_log(int level, const char* text)
{
    if (debug_log != nullptr && debug_level >= level)
        std::fputs(text, debug_log);
}

void loader_log_location(int index)
{
    if (debug_log != nullptr && debug_level >= loader_region_log_level)
        std::fprintf(debug_log, "%d:LOCATION: %s\n", index, region_name(&regions[index]));
}

// Past the first 0x1A byte and the format number, which is not tested; false without one.
bool loader_header(saved_world& world)
{
    const auto end = std::find(world.image.begin(), world.image.end(), save_file_header_end);
    if (end == world.image.end())
        return false;
    // The cursor points straight into world.image, so that vector must not grow or be replaced
    // while reading goes on. With the end byte at offset 25, reading resumes at 26.
    world.in.in.pos = world.image.data() + (end - world.image.begin()) + 1;
    int32_t format = 0;
    return save_read_int32(world.in, format);
}

bool loader_scene_damage(save_reader& in, saved_region& staged)
{
    for (;;) {
        saved_scene_damage entry;
        if (!save_read_uint16(in, entry.number))
            return false;
        // The list carries no count; number 0 ends it, which works because save numbers start at
        // 1.
        if (entry.number == 0)
            return true;
        save_read_uint8(in, entry.status);
        save_read_uint8(in, entry.hit_points);
        // One test covers both reads, and an entry cut short is not kept.
        if (in.failed())
            return false;
        staged.damage.push_back(entry);
    }
}

bool loader_craters(save_reader& in, saved_region& staged)
{
    int32_t count = 0;
    // The count is held against the bytes left before the resize, so a wrong one cannot ask for a
    // huge allocation. Three marks need at least 60 bytes to remain.
    if (!save_read_int32(in, count) ||
        !save_check_count(in, count, loader_blast_mark_bytes, "Save file Corrupt, invalid blast mark count"))
        return false;
    staged.craters.resize(static_cast<size_t>(count));
    for (crater_mark& mark : staged.craters) {
        save_read_float64(in, mark.u);
        save_read_float64(in, mark.v);
        save_read_float32(in, mark.radius);
    }
    return !in.failed();
}

// The members come in their stored order (see the writer).
bool loader_surface_marks(save_reader& in, saved_region& staged)
{
    int32_t count = 0;
    if (!save_read_int32(in, count) ||
        !save_check_count(in, count, loader_surface_mark_bytes, "Save file Corrupt, invalid surface mark count"))
        return false;
    staged.surface_marks.resize(static_cast<size_t>(count));
    for (surface_mark_node& mark : staged.surface_marks) {
        save_read_float64(in, mark.x);
        save_read_float64(in, mark.y);
        save_read_float32(in, mark.size);
        save_read_uint8(in, mark.second_byte);
        save_read_float32(in, mark.last);
        save_read_uint8(in, mark.first_byte);
        save_read_int32(in, mark.word);
    }
    return !in.failed();
}

bool loader_region(save_reader& in, saved_region& staged)
{
    uint8_t has_scene = 0;
    if (!save_read_uint8(in, has_scene))
        return false;
    // A byte other than 0 or 1 ends the program rather than just failing the decode.
    if (has_scene > 1)
        save_corrupt("Save file Corrupt, invalid region record");
    staged.has_scene = has_scene == 1;
    // The damage list is in the file only when the region had a scene; without one the flags
    // follow at once.
    if (staged.has_scene && !loader_scene_damage(in, staged))
        return false;
    // These two results go untested because loader_craters tests the reader right after its own
    // first read.
    save_read_uint16(in, staged.flags);
    save_read_int32(in, staged.reserved_word);
    return loader_craters(in, staged) && loader_surface_marks(in, staged);
}

void loader_check_region_index(uint16_t index)
{
    if (index >= region_count)
        save_corrupt("Save file Corrupt, invalid route");
}

bool loader_route(save_reader& in, route& held)
{
    save_read_uint16(in, held.uses);
    save_read_uint16(in, held.from);
    save_read_uint16(in, held.to);
    save_read_uint16(in, held.reserved);
    for (route_step& hop : held.hops) {
        save_read_uint16(in, hop.item);
        save_read_uint16(in, hop.from);
        save_read_uint16(in, hop.to);
    }
    // Tested before the index checks, so a record cut off by the end of the image returns false
    // instead of being judged corrupt on values that were never read.
    if (in.failed())
        return false;
    loader_check_region_index(held.from);
    loader_check_region_index(held.to);
    for (const route_step& hop : held.hops) {
        loader_check_region_index(hop.from);
        loader_check_region_index(hop.to);
    }
    return true;
}

bool loader_routes(saved_world& world)
{
    uint16_t count = 0;
    if (!save_read_uint16(world.in, count) ||
        !save_check_count(world.in, count, loader_route_bytes, "Save file Corrupt, invalid route count"))
        return false;
    for (int i = 0; i < count; ++i) {
        // The route joins the list before it is filled, so the saved_world already owns it if the
        // read fails.
        world.routes.push_back(new route);
        if (!loader_route(world.in, *world.routes.back()))
            return false;
    }
    return true;
}

// The queue is read aside to find where it ends and that it is whole; the world's own queue is
// filled from the same bytes once the objects it names are in place.
bool loader_events(saved_world& world, saved_span& span)
{
    table_cursor& in = world.in.in;
    // The span is kept as offsets into the image, from the queue's first byte to one past its
    // last.
    span.begin = static_cast<size_t>(in.pos - world.image.data());
    event* aside = nullptr;
    const bool whole = events_read(in, &aside);
    // Runs whether or not the read succeeded, since a broken queue may have left some events
    // behind.
    events_free(&aside);
    if (!whole)
        in.failed = true;
    span.end = static_cast<size_t>(in.pos - world.image.data());
    return whole;
}

bool loader_waypoint_set(save_reader& in, waypoint_set& set)
{
    for (int n = 0; n < waypoints_per_set; ++n) {
        save_read_uint8(in, set.kind[n]);
        // The kind decides what follows: a position and region for a fixed point, an object
        // reference for an object, nothing extra otherwise. A set therefore has no fixed size in
        // the file.
        if (set.kind[n] == WAYPOINT_FIXED) {
            save_read_vec3d(in, set.pos[n]);
            save_read_region_ref(in, set.region[n]);
        } else if (set.kind[n] == WAYPOINT_OBJECT) {
            // This queues a fix-up holding the address of the slot, so the set must stay in place
            // until the fix-ups are resolved or rebased.
            save_read_object_ref(in, set.object[n]);
        }
        save_read_uint8(in, set.height_done[n]);
        save_read_uint8(in, set.action[n]);
    }
    save_read_uint8(in, set.selected);
    save_read_uint8(in, set.active);
    save_read_int32(in, set.wait_until);
    return !in.failed();
}

bool loader_waypoints(saved_world& world)
{
    for (waypoint_set& set : world.waypoints) {
        // Every set carries the crew's table; the last copy is the one that stays.
        if (!loader_waypoint_set(world.in, set) ||
            !save_read_bytes(world.in, {reinterpret_cast<uint8_t*>(world.person_waypoints.data()),
                                        world.person_waypoints.size()}))
            return false;
    }
    return true;
}

bool loader_sections(saved_world& world)
{
    // The marker strings between sections are stepped over without comparing their text.
    if (!loader_header(world) || !save_skip_string(world.in))
        return false;
    loader_log(loader_section_log_level, "Regions\n");
    for (saved_region& staged : world.regions) {
        if (!loader_region(world.in, staged))
            return false;
    }
    if (!save_skip_string(world.in) || !loader_routes(world) || !save_skip_string(world.in))
        return false;
    for (int i = 0; i < region_count; ++i) {
        loader_log_location(i);
        if (!save_read_contents(world, regions[i]))
            return false;
    }
    if (!save_skip_string(world.in) || !loader_events(world, world.minute_events) ||
        !loader_events(world, world.ms_events) || !save_skip_string(world.in))
        return false;
    loader_log(loader_section_log_level, "Load Waypoints\n");
    return loader_waypoints(world) && save_read_globals(world.in, world.globals);
}

}  // namespace

std::unique_ptr<saved_world> save_file_decode(std::vector<uint8_t> image)
{
    auto world = std::make_unique<saved_world>(std::move(image));
    // The file holds no region count, so the table's size decides how many region records
    // loader_sections reads.
    world->regions.resize(region_count);
    // On failure the saved_world goes out of scope here and its destructor frees whatever had been
    // staged.
    if (!loader_sections(*world))
        return nullptr;
    return world;
}
