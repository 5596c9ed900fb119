/*
 * Turns the zone placements listed near a terrain point into live objects of the region. A
 * record's name is tried first as a single model and then as an instance group, whose placed
 * members are handled one at a time; both paths end in pte_create_surface_object, which looks up
 * the entry for (id, key) and makes an object only when the entry has none. The scene's race and
 * caste and the portal counter reach object creation through file-wide variables, so they have to
 * be set before a group's members are made and the override cleared after them.
 */
#include "world/surface_objects.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <new>
#include <span>
#include <strings.h>

#include "core/class_registry.h"
#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/race_names.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "objects/weapon_records.h"
#include "terrain/pte_interface.h"
#include "terrain/pte_objects.h"
#include "terrain/zone_placement.h"
#include "terrain/zone_queries.h"
#include "world/object_groups.h"

namespace {

constexpr const char* surface_source = "pte_interface";
constexpr double surface_list_range = 19200.0;
// Angle units per degree when a whole turn is 2^32, rounded up: 90 degrees give 1073741850, and
// 360 give 4294967400, which is 104 past the wrap.
constexpr double surface_degrees_to_angle = 11930465.0;
constexpr int32_t surface_type_carrier_launched = 0x20;
constexpr int32_t surface_type_flies = 0x08;
constexpr int32_t surface_type_stows = 0x100000;
constexpr int16_t surface_held_kinds[] = {17, 18, 27, 28, 32, 33};
constexpr int16_t surface_searching_kinds[] = {11, 14, 17, 27, 28, 32, 33};
constexpr int surface_no_race = 15;
constexpr int surface_last_race = 14;
constexpr int surface_caste_limit = 20;

// While set, a group placed by a scene placement with a race and caste gives them to its members.
uint8_t surface_override = 0;
// Read only while surface_override is set; otherwise the record's site supplies both.
int surface_race = 0;
int surface_caste = 0;
// The DJP objects of one instance group take consecutive classes.
int djp_counter = 0;

bool surface_kind_in(int16_t kind, std::span<const int16_t> kinds)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// A race name naming no race reads as the last race; other codes outside the table as race 0.
uint8_t surface_race_code(int race)
{
    if (race == surface_no_race)
        return surface_last_race;
    return race >= 0 && race < surface_no_race ? static_cast<uint8_t>(race) : 0;
}

uint8_t surface_caste_code(int caste)
{
    return caste >= 0 && caste < surface_caste_limit ? static_cast<uint8_t>(caste) : 0;
}

const char* surface_name(const ZonePlacement& record)
{
    return record.def != nullptr ? record.def->name : "";
}

// The region's origin lies at u = v = half, with x running against v and y along u. With 2 map
// blocks half is 204800, so u 300000 and v 100000 become x 104800 and y 95200. Without a planet
// half is 0.
vec3d surface_region_point(const ZonePlacement& record)
{
    const double half = pte_planet != nullptr ? pte_planet->map_blocks * 102400.0 : 0.0;
    return {half - record.v, record.u - half, record.height};
}

// The region's entry (id, key), made when there is none; null when another kind of entry holds
// that pair.
surface_tio* surface_entry(region& where, int id, int key)
{
    if (TIO* const found = where.find_tio(id, key))
        return dynamic_cast<surface_tio*>(found);
    surface_tio* const made = new (std::nothrow) surface_tio;
    if (made == nullptr)
        alloc_failed(surface_source, 588);
    made->id = id;
    made->key = key;
    // The region clears the entry's object when it removes the object, so a later placement
    // never reaches a freed object.
    made->flags = TIO_OWNS_OBJECT;
    // A new entry starts with the full keepalive, the same value a later placement or reference
    // gives it again.
    made->member.keepalive_ms = surface_keepalive_ms;
    where.add_tio(made);
    return made;
}

// The portals of one instance group take the classes that follow their type's own, one each; a
// class of another type never labels a portal, so past the portal classes a portal keeps its own.
const class_entry* surface_portal_class(const class_entry* own)
{
    // With the type's own class at index 40, the first portal (counter 0) gets 40 and the third
    // gets 42, as long as entry 42 has the same concrete_index; otherwise the third stays at 40.
    const std::ptrdiff_t at = (own - class_table) + djp_counter;
    if (at < class_count && class_table[at].concrete_index == own->concrete_index)
        return &class_table[at];
    return own;
}

void surface_set_class_and_side(dynamic& object, const ZonePlacement& record)
{
    if (object.is_djp()) {
        object.class_ref = surface_portal_class(object.class_ref);
        ++djp_counter;
    }
    const pte_site* const site = record.site;
    // A scene's override takes the place of both site names. Either way the codes are brought into
    // table range before they are stored in the object.
    const int race = surface_override ? surface_race : race_from_name(site != nullptr ? site->race : "");
    const int caste = surface_override ? surface_caste : caste_from_name(site != nullptr ? site->caste : "");
    object.race = surface_race_code(race);
    object.side = surface_caste_code(caste);
}

dynamic* surface_make_object(region& where, surface_tio& entry, const dynamic_base& typed, const ZonePlacement& record)
{
    const objdef& type = object_types[typed.objdef_index];
    // Set before the object exists because the hold decision further down reads this flag back
    // from the entry.
    if ((type.flags & surface_type_carrier_launched) == 0)
        entry.flags |= SURFACE_HELD;
    dynamic* const object = dynamic_allocate();
    if (object == nullptr)
        alloc_failed(surface_source, 600);
    object->init(&where, typed.objdef_index, nullptr, false);
    if (debug_log != nullptr)
        std::fprintf(debug_log, "%s: %d,%d\n", surface_name(record), entry.id, entry.key);
    object->orient = typed.orient;
    object->vel = {};
    where.insert_object(object, nullptr);
    surface_set_class_and_side(*object, record);
    if (debug_log != nullptr)
        std::fprintf(debug_log, "%s id %d,%3d created on surface ", surface_name(record), entry.id, entry.key);
    // The two are linked both ways: the entry finds its object on the next placement, and
    // group_member lets surface_touch renew the entry's keepalive from the object alone.
    entry.object = object;
    object->group_member = &entry.member;
    // Any one of the three is enough: the entry's held flag, a listed kind, or a type that flies.
    if ((entry.flags & SURFACE_HELD) != 0 || surface_kind_in(type.type, surface_held_kinds) ||
        (type.flags & surface_type_flies) != 0)
        object->hold();
    if (surface_kind_in(type.type, surface_searching_kinds))
        object->ai_state = AI_STATE_TARGET_SEARCH;
    return object;
}

void surface_hide(dynamic& object)
{
    const objdef* const type = object.type_record();
    object.status = type != nullptr && (type->flags & surface_type_stows) != 0 ? STATUS_STOWED : STATUS_VANISHED;
}

// Gives the object's point in the region. For a group member it also writes object.orient,
// composed from the placement's frame and the member's, so the call is needed for more than its
// result. A member at (50, 0, 10) in an unturned placement at (1000, 2000, 0) lands at (1050,
// 2000, 10). Key 0 has no member frame and keeps the orientation it was made with.
vec3d surface_position(int key, const dynamic_base& pose, const dynamic_base& typed, dynamic& object)
{
    if (key == 0)
        return pose.pos;
    frame3d_compose(object.orient, pose.orient, typed.orient);
    vec3d turned;
    frame3d_rotate(turned, pose.orient, typed.orient.origin);
    vec3d at;
    return vec3d_add(at, pose.pos, turned);
}

// The unknown name ends the game: a planet that places objects the game lacks cannot be played.
[[noreturn]] void surface_unknown_object(const char* name)
{
    if (debug_log != nullptr)
        std::fprintf(debug_log, "PTE reference to unknown object: %s\n", name);
    char text[96];
    std::snprintf(text, sizeof text, "PTE reference to unknown object: %s\n", name);
    report_fatal_error(text);
    shutdown_and_exit(1);
}

// A single-model placement; a type without a model group places nothing.
void surface_place_single(region& where, int type_index, const ZonePlacement& record)
{
    object_group* const group = find_group(object_type_files[type_index].model_file);
    if (group == nullptr)
        return;
    dynamic_base placed;
    placed.place_in_region(&where, type_index, group, 1, 0, false);
    pte_pose_from_record(placed, record);
    // A single model is its own placement, so the same record serves as pose and type, and key 0
    // keeps it apart from group members, which start at 1.
    pte_create_surface_object(&where, record.id, 0, placed, placed, record);
}

void surface_override_from_scene(const vec3d& at)
{
    const pte_scene_placement* const scene = pte_find_scene_at(at, pte_planet);
    // Both names are needed: a scene that gives only a race or only a caste leaves the site's
    // names in force.
    if (scene == nullptr || scene->race[0] == '\0' || scene->caste[0] == '\0')
        return;
    surface_override = 1;
    surface_race = race_from_name(scene->race);
    surface_caste = caste_from_name(scene->caste);
}

// Every placed member of the instance group, keyed from 1 in list order.
void surface_place_group(region& where, const object_group& group, const ZonePlacement& record)
{
    dynamic_base pose;
    pte_pose_from_record(pose, record);
    // Looked up once at the group's own point, so all its members share one race and caste even if
    // some stand outside the scene.
    surface_override_from_scene(surface_region_point(record));
    int key = 0;
    djp_counter = 0;
    for (const dynamic* member = group.instances; member != nullptr; member = member->next) {
        // Skipped members use up no key: with the second of three not placed, the others get keys
        // 1 and 2. The keys have to come out the same on each pass, since (id, key) is how an
        // object already made is found again.
        if ((member->flags & DYN_FLAG_PLACED) == 0 || member->model_group == nullptr)
            continue;
        const int type_index = object_type_index_of_file(member->model_group->file_name);
        if (type_index >= object_type_count)
            continue;
        dynamic_base typed;
        typed.place_in_region(&where, type_index, member->model_group, 1, 0, false);
        // The member's frame, origin included, goes in after place_in_region and stays relative to
        // the group; surface_position combines it with the pose.
        typed.orient = member->orient;
        ++key;
        pte_create_surface_object(&where, record.id, key, pose, typed, record);
    }
    // Cleared so that the records placed after this group go back to the names of their own sites.
    surface_override = 0;
}

void surface_place_record(region& where, const ZonePlacement& record)
{
    char file[48];
    std::snprintf(file, sizeof file, "%s.3D", surface_name(record));
    if (debug_log != nullptr && debug_level > 2)
        std::fprintf(debug_log, "%s Height: %f\n", file, record.height);
    // The single model wins when both exist: a record named Tower is looked up as Tower.3D among
    // the object types, and only on a miss is Tower.3DG loaded as a group.
    const int type_index = object_type_index_of_file(file);
    if (type_index < object_type_count) {
        surface_place_single(where, type_index, record);
        return;
    }
    std::snprintf(file, sizeof file, "%s.3DG", surface_name(record));
    const object_group* const group = load_group(file);
    // The call does not return, so group is known to be non-null below.
    if (group == nullptr || (group->flags & OBJECT_GROUP_CREATED) == 0)
        surface_unknown_object(surface_name(record));
    surface_place_group(where, *group, record);
}

void surface_touch(const dynamic* referred)
{
    // Objects that belong to no group entry have no keepalive to renew and are passed over.
    if (referred != nullptr && referred->group_member != nullptr)
        referred->group_member->keepalive_ms = surface_keepalive_ms;
}

}  // namespace

int object_type_index_of_file(const char* model_file)
{
    for (int type = 0; object_type_files != nullptr && type < object_type_count; ++type) {
        const char* const model = object_type_files[type].model_file;
        if (model != nullptr && strcasecmp(model, model_file) == 0)
            return type;
    }
    // One past the last valid index, so callers must compare before they index the type tables; a
    // missing table gives the same answer.
    return object_type_count;
}

void pte_pose_from_record(dynamic_base& object, const ZonePlacement& record)
{
    frame3d_identity(object.orient);
    // Through 64 bits: a whole turn and more wraps instead of overflowing.
    const auto angle = [](float degrees) {
        return static_cast<uint32_t>(static_cast<int64_t>(degrees * surface_degrees_to_angle));
    };
    // The turns are applied one upon another, so their order (z, y, x, taken from elements 1, 0
    // and 2) is part of the result.
    if (record.rotation[1] != 0.0f)
        frame3d_rotate_z(object.orient, angle(record.rotation[1]));
    if (record.rotation[0] != 0.0f)
        frame3d_rotate_y(object.orient, angle(record.rotation[0]));
    if (record.rotation[2] != 0.0f)
        frame3d_rotate_x(object.orient, angle(record.rotation[2]));
    object.pos = surface_region_point(record);
    object.orient.origin = object.pos;
}

// Safe to repeat for the same (id, key): an entry marked gone is left alone, a known object gets
// its keepalive renewed, and only an entry not yet positioned has its object moved to the
// placement. The work is split by entry flags, so a call may make, hide, position or merely
// refresh.
void pte_create_surface_object(region* where, int id, int key, const dynamic_base& pose, const dynamic_base& typed,
                               const ZonePlacement& record)
{
    surface_tio* const found = surface_entry(*where, id, key);
    if (found == nullptr || (found->member.flags & GROUP_MEMBER_GONE) != 0)
        return;
    surface_tio& entry = *found;
    dynamic* object = entry.object;
    const bool made = object == nullptr;
    if (made)
        object = surface_make_object(*where, entry, typed, record);
    entry.member.keepalive_ms = surface_keepalive_ms;
    // Applied on every call while the flag stands, before the early return, so an object
    // positioned earlier is hidden as well.
    if ((entry.flags & SURFACE_HIDDEN) != 0)
        surface_hide(*object);
    // The object may have moved since it was first positioned, and a repeated placement must not
    // pull it back.
    if ((entry.flags & SURFACE_POSITIONED) != 0)
        return;
    const vec3d p = surface_position(key, pose, typed, *object);
    entry.member.position = p;
    if (debug_log != nullptr)
        std::fprintf(debug_log, " :object ti_tag->position: %f,%f,%f\n", p.x, p.y, p.z);
    object->orient.origin = p;
    object->pos = p;
    // An object the entry already had is only moved; its entry point and map data stay as they
    // were.
    if (made) {
        entry.flags |= SURFACE_CREATED;
        object->entry_point = p;
        object->map_flags |= 1;
        object->map_offset = static_cast<float>(p.z);
    }
    entry.flags |= SURFACE_POSITIONED;
}

void pte_place_surface_objects(region* where, double u, double v)
{
    if (where == nullptr || pte_planet == nullptr)
        return;
    bool relist = true;
    if (pte_objects_dirty) {
        // The window update relisted the placements around the view when it rebuilt.
        pte_objects_dirty = 0;
        // A rebuilt window with 12 placements uses them as they stand; one that came out empty is
        // listed again here, as is every call with no rebuild before it.
        relist = zone_placement_count <= 0;
    }
    if (relist)
        pte2PlaceZoneObjects(pte_planet->index, u, v, surface_list_range, pte_placement_list);
    // The list is walked whole each time, including records placed before, because that is what
    // renews their keepalive.
    for (int i = 0; i < zone_placement_count; ++i)
        surface_place_record(*where, zone_placements[i]);
}

void pte_touch_references(const dynamic& object)
{
    for (const dynamic* referred : {object.order_target, object.target, object.leader.get(), object.launcher,
                                     object.escort_target, object.towing, object.towed_by, object.goal_object,
                                     object.dock_target})
        surface_touch(referred);
    // Turret and tube counts come from the type record, so both loops are skipped without one,
    // while the bay count is the object's own.
    const objdef* const type = object.type_record();
    for (int i = 0; object.bays != nullptr && i < object.n_fighters; ++i)
        surface_touch(object.bays[i].craft);
    for (int i = 0; type != nullptr && object.turrets != nullptr && i < type->turret_count; ++i)
        surface_touch(object.turrets[i].target);
    for (int i = 0; type != nullptr && object.tubes != nullptr && i < type->tube_count; ++i)
        surface_touch(object.tubes[i].target);
}
