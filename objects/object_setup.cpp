/*
 * Gives a world object record its start values, in layers. place_in_region fills the base fields,
 * place calls it and adds what a light object needs, and init calls place, makes the object a live
 * one and allocates its weapon, bay and contact arrays from the model's tags and the class's
 * lists. None of them sets pos; face_towards does, together with the orientation, and has to run
 * after them because place resets orient. Owned pointers are overwritten, not freed, so a used
 * record needs free_parts first.
 */
#include "objects/object_setup.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "core/class_registry.h"
#include "core/diagnostics.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/random.h"
#include "model/dv_model.h"
#include "objects/dynamic.h"
#include "objects/model_tags.h"
#include "world/contact_list.h"
#include "world/object_groups.h"
#include "world/relations.h"

namespace {

constexpr const char* alloc_source = ".\\dyn_gen";

// Elements are value-initialized, so plain numbers start at 0 and pointers at null. count must not
// be negative, as the cast would turn it into a huge size. The block has to be released with
// delete[], as free_parts does.
template <class T>
T* allocate_array(int count, int line)
{
    T* const block = new (std::nothrow) T[static_cast<size_t>(count)]();
    if (block == nullptr)
        alloc_failed(alloc_source, line);
    return block;
}

// True only with an open log, so callers may write to debug_log without testing it again.
bool detail_logging()
{
    return debug_log != nullptr && debug_level > 3;
}

const char* class_name_of(const class_entry* entry)
{
    return entry != nullptr && entry->name != nullptr ? entry->name : "";
}

const char* group_name_of(const object_group* group)
{
    return group != nullptr && group->file_name != nullptr ? group->file_name : "";
}

// One {count, class} pair of a class variable. A pair of another shape counts nothing.
struct class_pair {
    int count = 0;
    const class_entry* ref = nullptr;
};

// A non-zero count always comes with a non-null ref, because the class is checked before the count
// is read; the fighter set-up depends on this. The reverse does not hold: a negative count becomes
// 0 and keeps its ref.
class_pair read_pair(const class_value& item)
{
    class_pair pair;
    if (item.type != CLASS_VALUE_STRUCT || item.count < 2)
        return pair;
    const class_value& count = item.payload.items[0];
    const class_value& ref = item.payload.items[1];
    if (ref.type != CLASS_VALUE_CLASS || ref.payload.class_ref == nullptr)
        return pair;
    if (count.type == CLASS_VALUE_INT16)
        pair.count = count.payload.int16;
    else if (count.type == CLASS_VALUE_INT32)
        pair.count = count.payload.int32;
    else
        return pair;
    // A negative count would size an array below zero.
    if (pair.count < 0)
        pair.count = 0;
    pair.ref = ref.payload.class_ref;
    return pair;
}

// The list value of a class variable, or null when the class has none (or it is no list).
const class_value* class_list(const class_entry* entry, int tag)
{
    const class_var* const var = class_find_var(entry, tag);
    if (var == nullptr || var->value.type != CLASS_VALUE_LIST)
        return nullptr;
    return &var->value;
}

// The round types of a gun or turret variable, when it lists exactly `wanted` class references.
bool rounds_match(const class_value& list, int wanted)
{
    // Round i of the list belongs to tag i of the model, so a shorter or longer list cannot be
    // paired up.
    if (list.count != wanted)
        return false;
    for (int i = 0; i < wanted; ++i) {
        const class_value& item = list.payload.items[i];
        if (item.type != CLASS_VALUE_CLASS || item.payload.class_ref == nullptr)
            return false;
    }
    return true;
}

// Reads without checks: call it only after rounds_match has accepted the list, with i below its
// count.
int16_t round_type(const class_value& list, int i)
{
    return list.payload.items[i].payload.class_ref->concrete_index;
}

// Only the upper end is cut, 40000 becoming 32767. The callers here pass counts and sums that
// read_pair has kept from being negative.
int16_t clamp_to_int16(long value)
{
    return static_cast<int16_t>(value > INT16_MAX ? INT16_MAX : value);
}

}  // namespace

// Returns a valid index unchanged, so it can wrap an expression. The range is 0 to
// object_type_count - 1; any other value is reported and ends the program before a type table is
// read with it.
int checked_type_index(int type_index)
{
    if (type_index < 0 || type_index >= object_type_count) {
        char text[128];
        std::snprintf(text, sizeof text, "Out of range class index %d, (max %d)\n", type_index, object_type_count);
        report_fatal_error(text);
        shutdown_and_exit(1);
    }
    return type_index;
}

// Fields not assigned here, pos among them, keep what they held. The base must be part of a whole
// dynamic, since loading the model casts to that type.
void dynamic_base::place_in_region(::region* where, int type_index, object_group* group, uint8_t race_code,
                                   uint8_t side_code, bool load_model_now)
{
    next = nullptr;
    flags = 0;
    reserved_a = 0;
    reserved_b = 0;
    region = where;
    race = race_code;
    side = side_code;
    disabled = 0;
    model_group = group;
    model_instance = nullptr;
    // place passes false, so both light and live objects leave this function without a model
    // instance.
    if (load_model_now)
        static_cast<dynamic*>(this)->load_model();
    flags |= DYN_FLAG_PLACED;
    // Without a group the radius keeps the value the record had before.
    if (group != nullptr)
        radius = group->radius;
    frame3d_identity(orient);
    objdef_index = static_cast<int16_t>(type_index);
    status = STATUS_ACTIVE;
    hit_points = 255;
    radar_mark = 0;
    group_member = nullptr;
    reserved_e = 0;
    reserved_f = 0;
    reserved_g = 0;
    reserved_h = 0;
    reserved_i = 0;
}

// Sets up a light object; init also runs it as the first part of a live one. Race and side come
// from the parent. Without a parent the race is the region's default and the side is 0.
void dynamic::place(::region* where, int type_index, dynamic* parent)
{
    const int type = checked_type_index(type_index);
    ::objdef& def = object_types[type];

    const uint8_t race_code = parent != nullptr ? parent->race : static_cast<uint8_t>(region_default_race(where));
    const uint8_t side_code = parent != nullptr ? parent->side : 0;
    object_group* const group = find_group(object_type_files[type].model_file);
    place_in_region(where, type, group, race_code, side_code, false);

    place_word_a = 0;
    place_word_b = 0;
    group_member = nullptr;
    launcher = parent;
    flags |= DYN_FLAG_LIGHT;

    motion_def = &def;
    speed_set = static_cast<float>(def.vcruise);
    life_ms = def.life_ms;
    // Only the low 16 bits are kept: 70000 is stored as 4464.
    energy = static_cast<int16_t>(def.energy & 0xFFFF);
    // vmin counts thousandths of a speed unit: 250000 gives 250, and a parent moving at 40 raises
    // that to 290.
    speed = static_cast<float>(def.vmin * 0.001);
    if (parent != nullptr)
        speed += parent->speed;

    // A round cannot hit its launcher during the first three seconds.
    grace_ms = 3000;
    last_collider = parent;

    vec3d_clear(spin_axis);
    vec3d_clear(vel);
    spin_rate = 0;
    walk_speed = 0.0f;
    effect = nullptr;
}

// Makes the record a live object of the given class. With keep_slot the slot, crew index and
// script ids survive, so a record can be set up again in its place. The steps build on one another
// (class and type, then tags, then arrays, then the contact total), so their order matters.
void dynamic::init(::region* where, int class_index, dynamic* parent, bool keep_slot)
{
    // 1. Links that the set-up builds again.
    fp_byte_j = 0;
    jump_fx_timer = -200.0f;
    fp_anim = 0;
    contact_count = -1;
    group_member = nullptr;
    aux_list = nullptr;
    relations = nullptr;
    route_flag = 0;
    route_state = 0;
    impact_word = nullptr;

    // 2-3. Class and type, then the light set-up.
    const class_entry* const entry = class_find_by_index(class_index);
    const int type = checked_type_index(entry->concrete_index);
    class_ref = entry;
    // objdef points into the table shared by all objects of the type. What init writes through def
    // further down, such as gun_aim_offset, turret_count and gun_count, is therefore stored for
    // the type, not for this object.
    objdef = &object_types[type];
    ::objdef& def = *objdef;
    place(where, type, parent);
    birth_region = where;
    // place has just reset the flags and set DYN_FLAG_LIGHT, so the change to live has to come
    // after it.
    flags &= ~DYN_FLAG_LIGHT;
    flags |= DYN_FLAG_LIVE;

    // 4. Deck state follows the parent.
    map_flags = static_cast<uint8_t>(map_flags & ~3);
    if (parent != nullptr) {
        map_flags = static_cast<uint8_t>(map_flags | (parent->map_flags & 3));
        map_offset = parent->map_offset;
    }

    // 5-7.
    contact_slot = -1;
    move_mode = MOVE_FOLLOW;
    pitch_rate = 0.0f;
    roll_rate = 0.0f;
    yaw_rate = 0.0f;
    if (detail_logging())
        std::fprintf(debug_log, "Init dynamic:%s(%s)\n", group_name_of(model_group), class_name_of(entry));
    fx_timer = 0;
    anomaly = nullptr;
    // 0 is a real craft slot and a real crew id, so "none" has to be -1.
    if (!keep_slot) {
        crew_index = -1;
        slot = -1;
    }

    // 8. Orders and links.
    leader_crew_ref = 0;
    order = ORDER_STRIKE;
    ai_state = AI_STATE_PURSUE;
    jink_count = 0;
    jink_timer = 0;
    capture_timer = 0;
    abandon_ms = 0;
    // The links of a reused record are simply forgotten here; the objects at the other end are not
    // told.
    target = nullptr;
    leader = nullptr;
    escort_target = nullptr;
    order_target = nullptr;
    orbit_body = nullptr;
    watch_target = nullptr;
    support = nullptr;
    attached_owner = nullptr;
    attached = nullptr;
    towing = nullptr;
    towed_by = nullptr;
    tow_goal = nullptr;
    goal_object = nullptr;
    waypoint = 0;
    reserved_k = 0;
    n_cargo = 0;
    cargo = nullptr;
    cargo_full = nullptr;

    // 9. Thinking: the first decisions of many objects made at once are spread out.
    think_ms = def.type == 14 ? 15000 + game_rand() % 15000 : 4000 + game_rand() % 6000;
    think_period = think_ms;
    dormant_ms = 0;
    damage_skin = -1;
    goal_range = 0.0f;
    hold_altitude = 76.2f;
    clearance = 0.0f;

    // 10-11.
    vec3d_clear(steer_point);
    vec3d_clear(extra_vel);
    orbit_radius = 0;
    for (int32_t& phase : spin_phase)
        phase = 0;
    for (int16_t& tilt : orbit_tilt)
        tilt = 0;
    pilot_name = nullptr;
    label_name = nullptr;
    name_c = nullptr;
    name_d = nullptr;
    model_name = nullptr;
    script = nullptr;
    move_pc = nullptr;
    script_pc2 = nullptr;
    script_blocks = nullptr;
    script_size = 0;
    comm_flag = 255;
    integrity = 100;
    integrity_low = 100;
    attack_reported = 0;
    // Running total that the weapon steps below raise; step 19 sizes the contact array from it, so
    // it has to come after them.
    int contacts_wanted = 8;
    vec3d_clear(goal);
    vec3d_set(goal_spot, 1.0, 0.0, 0.0);
    goal_spot_index = -1;
    vec3d_clear(wander_point);
    vec3d_clear(entry_point);
    land_reach_id = -1;
    home_region = nullptr;
    ident = INT_MAX;

    // 12. Script identity and what the parent passes on.
    if (!keep_slot) {
        script_id2 = 0;
        script_id = 0;
        group_key = 0;
    }
    if (parent != nullptr) {
        // Replaces group_key even when keep_slot has just preserved it.
        group_key = parent->script_id;
        // Only hostile relations are passed on: the new object starts out hostile to its parent's
        // enemies, but does not inherit the parent's other relations.
        for (const relation_node* node = parent->relations; node != nullptr; node = node->next) {
            if (node->hostile && node->other != nullptr)
                alliance_link(this, node->other, true);
        }
    }

    // 13.
    cloak = 0;
    activity = 0;
    tubes = nullptr;
    missile_load = nullptr;
    n_missile_kinds = 0;
    missile_capacity = 0;

    // 14. Cockpit control point: where the fixed guns converge.
    const dvModel* const root = object_model_root(*this);
    int cockpits = 0;
    model_count_tags(TAG_COCKPIT, cockpits, root);
    // The local buffer has room for one tag, so tags are collected only when the count is exactly
    // 1. With none or several, the type's gun_aim_offset stays as it was.
    if (cockpits == 1) {
        tag_vector cockpit;
        tag_vector* cursor = &cockpit;
        model_collect_tags(TAG_COCKPIT, cursor, &cockpit + 1, root, model_node_placement(*root), this);
        def.gun_aim_offset = cockpit.start;
    } else if (cockpits > 1 && debug_log != nullptr) {
        std::fprintf(debug_log, "Warning: %s has more than one cockpit control object\n", group_name_of(model_group));
    }

    // 15. Missile tubes and the missile load.
    objdef_tags_on_first_use(TAG_MISSILE, def.tube_count, def.tube_tags, *this);
    if (def.tube_count > 0) {
        if (detail_logging())
            std::fprintf(debug_log, "allocate missile tubes for %s\n", class_name_of(entry));
        tubes = allocate_array<tube>(def.tube_count, __LINE__);
        // Tubes follow the model, the load follows the class: a class without a missile list still
        // gets its tubes, with missile_load null and a capacity of 0.
        if (const class_value* const missiles = class_list(entry, CLASS_VAR_MISSILES)) {
            contacts_wanted += 2;
            n_missile_kinds = missiles->count;
            missile_load = n_missile_kinds > 0 ? allocate_array<missile_entry>(n_missile_kinds, __LINE__) : nullptr;
            long loaded = 0;
            for (int i = 0; i < n_missile_kinds; ++i) {
                const class_pair pair = read_pair(missiles->payload.items[i]);
                // A malformed pair is stored as count 0 and type 0 instead of being dropped, so
                // entry i still stands for pair i of the class.
                missile_load[i].count = clamp_to_int16(pair.count);
                missile_load[i].type = pair.ref != nullptr ? pair.ref->concrete_index : 0;
                loaded += missile_load[i].count;
            }
            missile_capacity = clamp_to_int16(loaded);
        }
    }
    // Integer halving: loads of 4 and 3 add up to 7 and are stored as 3. missile_load keeps the
    // full counts.
    missile_capacity = static_cast<int16_t>(missile_capacity / 2);

    // 16. Fighter launch points and the fighters in the bays.
    bay_craft = nullptr;
    attached_tail = nullptr;
    bays = nullptr;
    n_fighters = 0;
    objdef_tags_on_first_use(TAG_SHIP, def.bay_count, def.bay_tags, *this);
    if (def.bay_count > 0) {
        // bay_craft has one entry per launch point of the model, bays one per fighter of the
        // class; the two sizes are independent.
        bay_craft = allocate_array<int16_t>(def.bay_count, __LINE__);
        // The new array holds zeros, so the -1 has to be written into each entry.
        for (int i = 0; i < def.bay_count; ++i)
            bay_craft[i] = -1;
        if (const class_value* const fighters = class_list(entry, CLASS_VAR_FIGHTERS)) {
            contacts_wanted += 2;
            if (detail_logging())
                std::fprintf(debug_log, "allocate fighters for %s\n", class_name_of(entry));
            // The first pass adds up the counts to size bays, the second fills it. Pairs {2, A},
            // {0, B}, {3, C} give 5 fighters, with A in entries 0 and 1 and C in entries 2 to 4.
            long total = 0;
            for (int i = 0; i < fighters->count; ++i)
                total += read_pair(fighters->payload.items[i]).count;
            n_fighters = clamp_to_int16(total);
            bays = n_fighters > 0 ? allocate_array<bay_entry>(n_fighters, __LINE__) : nullptr;
            int filled = 0;
            for (int i = 0; i < fighters->count && filled < n_fighters; ++i) {
                const class_pair pair = read_pair(fighters->payload.items[i]);
                // Also guards the use of ref below, since a pair with count 0 may have a null ref.
                if (pair.count == 0)
                    continue;
                // An abstract class stands for one of its concrete subclasses, drawn once per pair.
                const int16_t craft_type = pair.ref->concrete_index != 0
                    ? pair.ref->concrete_index
                    : static_cast<int16_t>(class_pick_concrete(static_cast<int>(pair.ref - class_table)));
                // The test against n_fighters matters when total was cut to 32767: the pairs then
                // ask for more entries than bays has.
                for (int k = 0; k < pair.count && filled < n_fighters; ++k, ++filled) {
                    bays[filled].state = 0;
                    bays[filled].craft_type = craft_type;
                    bays[filled].craft = nullptr;
                    bays[filled].word = 0;
                }
            }
        }
    }

    // 17. Turrets: the class must name one round per turret tag of the model.
    turrets = nullptr;
    objdef_tags_on_first_use(TAG_TURRET, def.turret_count, def.turret_tags, *this);
    if (def.turret_count > 0) {
        const class_value* const rounds = class_list(entry, CLASS_VAR_TURRETS);
        if (rounds != nullptr && rounds_match(*rounds, def.turret_count)) {
            if (detail_logging())
                std::fprintf(debug_log, "allocate turrets for %s\n", class_name_of(entry));
            turrets = allocate_array<turret>(def.turret_count, __LINE__);
            for (int i = 0; i < def.turret_count; ++i)
                turret_setup(turrets[i], def.turret_tags[i], round_type(*rounds, i));
            contacts_wanted += 2 * def.turret_count;
        } else {
            // With no matching rounds turrets stays null, and a count of 0 keeps loops over the
            // turrets from indexing it.
            def.turret_count = 0;
        }
    }

    // 18. Fixed guns: likewise one round per gun tag.
    guns = nullptr;
    objdef_tags_on_first_use(TAG_GUN, def.gun_count, def.gun_tags, *this);
    const class_value* const gun_rounds = class_list(entry, CLASS_VAR_GUNS);
    if (def.gun_count <= 0 || gun_rounds == nullptr) {
        def.gun_count = 0;
    } else {
        // Added as soon as the model has gun tags and the class a gun list, even if the rounds
        // then fail to match.
        contacts_wanted += 2;
        if (rounds_match(*gun_rounds, def.gun_count)) {
            guns = allocate_array<gun>(def.gun_count, __LINE__);
            for (int i = 0; i < def.gun_count; ++i)
                guns[i].ammo = round_type(*gun_rounds, i);
        } else {
            def.gun_count = 0;
        }
    }

    // 19. Contacts: 8, and 2 more per kind of weapon, at most 24.
    n_contacts = static_cast<uint8_t>(contacts_wanted < max_contacts ? contacts_wanted : max_contacts);
    contacts = allocate_array<dynamic*>(n_contacts, __LINE__);

    // 20. Pods.
    objdef_tags_on_first_use(TAG_POD, def.pod_count, def.pod_tags, *this);
    // Held to what a byte can store: 300 becomes 255 and -2 becomes 0. def.pod_count itself is not
    // changed.
    n_pods = static_cast<uint8_t>(def.pod_count > 255 ? 255 : (def.pod_count < 0 ? 0 : def.pod_count));

    // 21. Damage and energy.
    shield_max = def.shield_max;
    shield = shield_max;
    hull_max = def.hull_max;
    hull = hull_max;
    gun_charge = def.gun_charge;
    jump_recharge = 0;
    on_ground = 0;

    // 22. Lists and counters.
    n_known_regions = 0;
    list_word_a = 0;
    list_word_b = 0;
    list_word_c = 0;
    n_waypoints = 0;
    waypoint_index = 0;
    n_evade = 0;
    evade_index = 0;
    // These null arrays go with the zero counts set above; whoever allocates one later has to set
    // its count as well.
    order_list = nullptr;
    waypoints = nullptr;
    evade = nullptr;
    known_regions = nullptr;
    sweep_timer = 0;
    derelict = 0;
    invulnerable = 0;
    stealth = 0;
    avoid_timer = 0;
    align_timer = 0;
    cloak_flicker_ms = 0;
    cloak_report_ms = 0;
    ground_timer = 0;
    listing_timer = 0;
    sink_timer = 0;
    hold_ms = 0;
    stranded_ms = 0;
    fp_float = 0.0f;
    dustoff_ms = 0;
    tow_ms = 0;

    // 23. Air.
    air_ms = air_capacity();
    air_aux = 0;
    transport_delay = 0;
    fp_timer_c = 0;
    fp_busy = 0;

    // 24. Sites, levels and standing orders.
    fixed_site = (def.type == 15 || def.type == 26) ? 1 : 0;
    halted = 0;
    hold_fire = 0;
    script_flag_c = 0;
    cloak_detector = 0;
    level_a = 100;
    level_b = 100;
    health = 100;
    level_c = 100;
    ai_flags = 0;
    nav_region = -1;
    dock_target = nullptr;
    docked_stay_ms = 0;
    order_param = 0;
    order_param2 = 0;

    // 25. Flags.
    coll_flags = static_cast<uint8_t>(coll_flags & ~(COLL_CLOAK_FADE | COLL_ORBITAL_STRUCK | COLL_COUNTERMEASURES |
                                                     COLL_INIT_CLEARED | COLL_FIRST_ACTIVATION));
    script_fire_word = -1;
    fx_flags = static_cast<uint8_t>(fx_flags & ~(FX_TUBE_LOCKING | FX_FIRED | FX_TRANSITION | FX_UNTARGETABLE));
    fx_flags |= FX_INIT_MARK;

    // 26. Person state.
    fp_anim = -1;
    fp_weapon_name = nullptr;
    // Starts from the current tick and not from 0, so that time is not counted from the start of
    // the clock.
    fp_anim_time = last_tick_ms;
    fp_byte_c = 0;
    fp_byte_a = 0;
    fp_byte_d = 0;
    fp_byte_b = 1;
    fp_move_state = 255;
    fp_flying = 0;
    fp_byte_g = 0;
    fp_throw_ms = 0;
    fp_byte_f = 0;
    fp_fuse_ms = 0;
    fp_word_c = 0;
    fp_timer_a = 0;
    pain_ms = 0;
    fp_action = 0;
    fp_gesture_ms = 0;
    fp_selected = -1;
    fp_byte_j = 0;
    fp_stamina = 60000;
    fp_ride = 0;
    fp_word_a = 0;
    choke_timer = 0;
    medkit_half = 0;
    fp_byte_i = 0;
    fp_byte_e = 0;
    fp_word_d = 0;
    fp_word_e = 0;
    prone_ms = 0;
    fp_byte_k = 0;
    fire_cooldown = 0;
    items = nullptr;

    // 27. Model effects start afresh.
    fx_flags = static_cast<uint8_t>(fx_flags & ~(FX_EFFECTS_STARTED | FX_NO_EFFECT));
    effects_start();

    // 28.
    fp_weapon_attached = 0;
    fp_weapon_item = -1;
    saved_record_kind = 0;
    // free_parts deletes this pointer, so it must be null and not a leftover value.
    saved_record = nullptr;
    class_override = -1;

    // 29. Wheels and mounts are found again on first use.
    for (tire_state& tire : tires) {
        tire.node = nullptr;
        tire.present = 0;
    }
    // Node pointers from an earlier model would be stale, so the looked-up marks are cleared along
    // with the nodes, both here and for the mounts.
    tires_looked_up = 0;
    mounts_built = 0;
    mount_groups = 0;
    weapon_group = 0;
    weapon_mount_index = 0;
    for (auto& group : mounts) {
        for (weapon_mount& mount : group) {
            mount.turret_node = nullptr;
            mount.barrel_node = nullptr;
            mount.present = 0;
            mount.flag_b = 0;
            mount.limits_set = 0;
            mount.tag_kind = 0;
        }
    }

    // 30.
    for (uint8_t& b : reserved_q)
        b = 0;
}

// Moves the object to from and points its nose, column 0 of orient, at toward. The two points must
// differ, or there is no direction to normalize. Both branches end in a right-handed frame in
// which column 0 x column 1 = column 2.
void dynamic::face_towards(const vec3d& from, const vec3d& toward)
{
    vec3d d;
    vec3d_sub(d, toward, from);
    vec3d_normalize(d, d);
    const double ax = std::fabs(d.x);
    const double ay = std::fabs(d.y);
    const double az = std::fabs(d.z);

    // The side axes are built against the world axis the nose is furthest from.
    vec3d c1;
    vec3d c2;
    // Taken when z is the smallest component, ties included. For d = (1, 0, 0), c1 = up x d = (0,
    // 1, 0) and c2 = d x c1 = (0, 0, 1), which are the world axes themselves.
    if (ax >= az && ay >= az) {
        const vec3d up{0.0, 0.0, 1.0};
        vec3d_cross(c1, up, d);
        // The cross product of unit vectors that are not perpendicular is shorter than 1, so it
        // has to be scaled back before it can serve as an axis.
        vec3d_normalize(c1, c1);
        vec3d_cross(c2, d, c1);
        vec3d_normalize(c2, c2);
    } else {
        // y is the reference axis when it is strictly the smallest component, otherwise x. For d =
        // (0, 0, 1) x is taken, giving c2 = (0, 1, 0) and c1 = (1, 0, 0).
        const bool use_y = ay < az && ax > ay;
        vec3d r{};
        if (use_y)
            r.y = d.x >= 0.0 ? 1.0 : -1.0;
        else
            r.x = d.y >= 0.0 ? 1.0 : -1.0;
        vec3d_cross(c2, d, r);
        vec3d_normalize(c2, c2);
        vec3d_cross(c1, c2, d);
        vec3d_normalize(c1, c1);
    }
    frame3d_set_column(orient, 0, d.x, d.y, d.z);
    frame3d_set_column(orient, 1, c1.x, c1.y, c1.z);
    frame3d_set_column(orient, 2, c2.x, c2.y, c2.z);

    pos = from;
    // pos and the origin of the frame hold the same point and have to change together.
    orient.origin = from;
    // The earlier positions move along, so that the jump to from does not look like a path
    // travelled. A record that has only been through place_in_region has neither flag, and its
    // earlier positions are left alone.
    if ((flags & (DYN_FLAG_LIVE | DYN_FLAG_LIGHT)) != 0) {
        prev_pos = from;
        sweep_from = from;
    }
}
