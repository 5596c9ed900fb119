/*
 * Moves a decoded save from its staging records into the live world. save_file_apply resets the
 * regions and reloads their scenes first, then hands over routes, anomalies, TIOs and objects,
 * renumbers, and fills events, waypoints and globals. Ownership passes by nulling or clearing the
 * staged pointer, so ~saved_world frees just what was not handed over. Object references stay
 * pending in a list of places to fill; when such a place is copied to a new address the list is
 * rebased, and the references are resolved near the end, once the places are final.
 */
#include "mission/save_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/diagnostics.h"
#include "core/region_table.h"
#include "mission/save_file_staging.h"
#include "mission/save_restore_progress.h"
#include "objects/object_lifetime.h"
#include "world/anomalies.h"
#include "world/event_codec.h"
#include "world/event_queue.h"
#include "world/object_groups.h"
#include "world/region_load.h"
#include "world/region_tios.h"
#include "world/routes.h"

namespace {

// The bytecode the loaded world's objects point into, kept until the next load replaces it.
saved_scripts apply_loaded_scripts;

void apply_free_anomalies(anomaly* head)
{
    while (head != nullptr) {
        anomaly* const next = head->next;
        delete head;
        head = next;
    }
}

void apply_free_entry(saved_entry& entry)
{
    if (entry.object != nullptr) {
        entry.object->free_parts(false);
        dynamic_release(entry.object);
        entry.object = nullptr;
    }
    if (entry.craft != nullptr && entry.craft->record != nullptr) {
        entry.craft->record->free_parts(false);
        entry.craft->record.reset();
    }
}

void apply_clear_region(region& where)
{
    where.next = nullptr;
    where.objects = nullptr;
    where.statics = nullptr;
    where.scene = nullptr;
    where.anomalies = nullptr;
    where.object_count = 0;
    where.probe_coverage = 0;
    where.tios = nullptr;
    where.loaded = 0;
}

// The scene's members are numbered the writer's way before the damage list finds them by number;
// an entry that matches no member is passed over.
void apply_scene_damage(region& where, const std::vector<saved_scene_damage>& damage)
{
    save_number_region(where);
    // One forward index serves the whole walk, so the entries have to be in ascending save_number
    // order. With entries for 2 and 5, member 1 is skipped, 2 takes its damage, 3 and 4 are
    // skipped and 5 takes the second entry.
    size_t next = 0;
    for (dynamic* object = where.scene->instances; object != nullptr && next < damage.size(); object = object->next) {
        if ((object->flags & DYN_FLAG_PLACED) == 0 || object->save_number != damage[next].number)
            continue;
        object->status = damage[next].status;
        object->hit_points = damage[next].hit_points;
        ++next;
    }
}

// The flags and reserved word are set after region_load, so the saved values stand whatever the
// load wrote there. A region with no staged scene keeps the null scene pointer from the clear.
void apply_region(region& where, const saved_region& staged)
{
    apply_clear_region(where);
    if (staged.has_scene) {
        region_load(&where, false, false);
        apply_scene_damage(where, staged.damage);
    }
    where.flags = staged.flags;
    where.reserved_word = staged.reserved_word;
    // Each mark goes on the front, as the list was built.
    region_free_crater_marks(where);
    for (const crater_mark& mark : staged.craters)
        region_push_crater_mark(where, mark.u, mark.v, mark.radius);
    region_free_surface_marks(where);
    for (const surface_mark_node& mark : staged.surface_marks)
        region_push_surface_mark(where, mark);
}

void apply_routes(saved_world& world)
{
    route_free_all();
    route** tail = &route_cache;
    for (route* held : world.routes) {
        held->next = nullptr;
        *tail = held;
        tail = &held->next;
    }
    // The routes belong to the cache now; left in the vector they would be deleted by ~saved_world
    // while in use.
    world.routes.clear();
}

// The slot keeps its own mtd state array; the staged record's links move into the slot.
dynamic* apply_craft(saved_craft& craft, std::vector<save_fixup>& fixups)
{
    craft_slot& real = craft_slots[craft.slot];
    real.free_parts(false);
    lock_record* const kept = real.mtd_states;
    // The two bases are assigned one by one, so anything craft_slot declares itself keeps its live
    // value. This also overwrites mtd_states, which is why the slot's own pointer is put back
    // right after.
    static_cast<dynamic&>(real) = static_cast<const dynamic&>(*craft.record);
    static_cast<craft_control&>(real) = static_cast<const craft_control&>(*craft.record);
    real.mtd_states = kept;
    save_fixups_rebase(fixups, craft.record.get(), sizeof(craft_slot), &real);
    if (kept != nullptr && !craft.mtd_states.empty()) {
        std::copy(craft.mtd_states.begin(), craft.mtd_states.end(), kept);
        // The states sit in a separate array outside the record, so the references to their
        // targets need a rebase of their own.
        save_fixups_rebase(fixups, craft.mtd_states.data(), craft.mtd_states.size() * sizeof(lock_record), kept);
    }
    static_cast<craft_control&>(real).planet_item = nullptr;
    if (craft.planet_item >= 0 && craft.planet_region >= 0)
        real.set_planet_item(&regions[craft.planet_region].items[craft.planet_item]);
    // What the slot owns now came from the staged record, which must not free it.
    craft.record->model_instance = nullptr;
    craft.record.reset();
    return &real;
}

void apply_contents(saved_world& world, region& where, saved_region& staged)
{
    where.anomalies = staged.anomaly_view->anomalies;
    // Given up here, or ~saved_world would delete anomalies the region now uses.
    staged.anomaly_view->anomalies = nullptr;
    TIO** tail = &where.tios;
    for (TIO* entry : staged.tios) {
        entry->next = nullptr;
        *tail = entry;
        tail = &entry->next;
    }
    staged.tios.clear();
    dynamic* previous = nullptr;
    for (saved_entry& entry : staged.entries) {
        dynamic* const object = entry.object != nullptr ? entry.object : apply_craft(*entry.craft, world.in.fixups);
        entry.object = nullptr;
        where.insert_object(object, previous);
        previous = object;
    }
    staged.entries.clear();
}

void apply_renumber(region& where)
{
    where.link_item_objects();
    save_number_region(where);
    for (dynamic* object = where.first_object(); object != nullptr; object = where.next_object()) {
        if ((object->flags & DYN_FLAG_PLACED) != 0)
            object->region = &where;
    }
}

void apply_events(saved_world& world)
{
    // The decoder left both queues as byte ranges of the image: a span from 100 to 160 gives the
    // cursor 60 bytes. The image must therefore still be held by world.
    for (auto [span, queue] : {std::pair{world.minute_events, &minute_events}, std::pair{world.ms_events, &ms_events}}) {
        table_cursor in({world.image.data() + span.begin, span.end - span.begin});
        events_load(in, queue);
    }
}

void apply_waypoints(saved_world& world)
{
    std::copy(world.waypoints.begin(), world.waypoints.end(), waypoint_sets);
    save_fixups_rebase(world.in.fixups, world.waypoints.data(), sizeof world.waypoints, waypoint_sets);
    person_waypoint_set = world.person_waypoints;
}

void apply_log_tios()
{
    if (debug_log == nullptr)
        return;
    for (int i = 0; i < region_count; ++i) {
        for (const TIO* entry = regions[i].tios; entry != nullptr; entry = entry->next) {
            if (entry->object != nullptr)
                std::fprintf(debug_log, "TI TAG %d,%d,%02X linked to %s\n", entry->id, entry->key, entry->flags,
                             entry->object->model_group != nullptr ? entry->object->model_group->file_name : "");
            else
                std::fprintf(debug_log, "TI TAG NULL object reference %d,%d,%02X\n", entry->id, entry->key,
                             entry->flags);
        }
    }
}

}  // namespace

// Also cleans up a decode that stopped halfway: a region whose contents were not reached has no
// anomaly_view, hence the null test.
saved_world::~saved_world()
{
    for (saved_region& staged : regions) {
        for (saved_entry& entry : staged.entries)
            apply_free_entry(entry);
        if (staged.anomaly_view != nullptr)
            apply_free_anomalies(staged.anomaly_view->anomalies);
        for (TIO* entry : staged.tios)
            delete entry;
    }
    for (route* held : routes)
        delete held;
}

// Redirects pending places inside the staged block to the same offset in the real one. With a
// 200-byte block at 1000, a place at 1040 becomes real + 40, while 1200 is past the end and stays.
// Both blocks must share one layout.
void save_fixups_rebase(std::vector<save_fixup>& fixups, const void* staged, size_t bytes, void* real)
{
    const auto* const begin = static_cast<const uint8_t*>(staged);
    for (save_fixup& fixup : fixups) {
        const auto* const at = reinterpret_cast<const uint8_t*>(fixup.target);
        if (at >= begin && at < begin + bytes)
            fixup.target = reinterpret_cast<dynamic**>(static_cast<uint8_t*>(real) + (at - begin));
    }
}

void save_file_apply(saved_world& world)
{
    // The screen counts a step per region record, one per contents block and three at the end.
    const auto progress = [steps = 2.0f * static_cast<float>(region_count) + 3.0f](int step) {
        // With 4 regions steps is 11: 0 to 3 count region records, 4 to 7 contents blocks and 8 to
        // 10 the end, so the last report is 10/11.
        save_restore_progress(static_cast<float>(step) / steps);
    };
    apply_loaded_scripts = std::move(world.scripts);
    loaded_regions = nullptr;
    for (int i = 0; i < region_count; ++i) {
        progress(i);
        apply_region(regions[i], world.regions[static_cast<size_t>(i)]);
    }
    apply_routes(world);
    // Has to follow apply_region, whose clear would drop the lists filled here.
    for (int i = 0; i < region_count; ++i) {
        progress(region_count + i);
        apply_contents(world, regions[i], world.regions[static_cast<size_t>(i)]);
    }
    progress(2 * region_count);
    for (int i = 0; i < region_count; ++i)
        apply_renumber(regions[i]);
    apply_events(world);
    apply_waypoints(world);
    save_apply_globals(world.globals, world.in.fixups);
    if (debug_log != nullptr && debug_level >= 2)
        std::fputs("Re-link instances\n", debug_log);
    progress(2 * region_count + 1);
    // Must come after the last rebase: earlier, values would be written into staged places that
    // the world no longer reads.
    save_resolve_fixups(world.in);
    progress(2 * region_count + 2);
    apply_log_tios();
}
