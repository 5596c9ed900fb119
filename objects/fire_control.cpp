// The guns and the target-directed missile volley of a computer-controlled object, and the
// target choices that depend on its order.
#include "objects/fire_control.h"

#include <iterator>
#include <strings.h>

#include "core/config_mgr.h"
#include "core/fixed_math.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/type_tables.h"
#include "ship/weapon_arrays.h"
#include "sound/object_sounds.h"
#include "world/alliance.h"
#include "world/relations.h"

namespace {

constexpr int fire_kind_gun = 1;
constexpr int fire_kind_tube = 4;
// Tested only when ai_flags is nonzero: flags of 0 leave the object free to fire, 0x02 alone keeps
// it idle, and 0x06 lets it run with its missiles held back.
constexpr uint8_t fire_ai_may_fire = 0x04;
constexpr uint8_t fire_ai_no_missiles = 0x02;
constexpr int16_t fire_region_no_missiles = 0x100;
constexpr int16_t fire_region_no_carrier_missiles = 0x400;
// Set in objdef.flags, this bit makes the guns need an aimed nose. It also switches off the
// missile altitude check and decides a CAP order that has no type parameter.
constexpr int32_t fire_forward_guns = 0x8;
// Angles run at 4096 units to the full turn, so 1024 is 90 degrees.
constexpr int fire_right_angle = 1024;
constexpr int16_t fire_eager_integrity = 80;
constexpr float fire_slow_target = 15.0f;
// Goes into gun_charge, and the guns fire only while that is 0, so a launch silences them from the
// same call on.
constexpr int32_t fire_gun_pause_after_missile = 3000;
// Area orders and their reach.
constexpr float fire_order_reach_surface = 240000.0f;
constexpr float fire_order_reach_space = 1200000.0f;
constexpr int16_t fire_sead_types[] = {10, 11, 13, 14, 18, 27, 28};

// A type without a file entry gets no flags, so over a surface no missile suits it; in space the
// target's flags are not consulted.
uint32_t fire_type_flags(const dynamic& object)
{
    const object_type_file* const file = object_type_file_at(object.objdef_index);
    return file != nullptr ? file->type_flags : 0;
}

int fire_missiles_carried(const dynamic& object)
{
    int total = 0;
    for (int j = 0; j < object.n_missile_kinds; ++j)
        total += object.missile_load[j].count;
    return total;
}

// A live target the object cannot or should not keep: it drops it, though this run still fires.
bool fire_target_lost(const dynamic& object, const dynamic& at)
{
    // A munition keeps its target whatever becomes of it. For other objects the line of sight is
    // waived only in the player's fleet; a cloak or the other conditions still cost them the
    // target.
    if (objdef_is_munition(*object.objdef))
        return false;
    return (!object.has_line_of_sight(&at) && !object.in_player_fleet()) || at.cloak != 0 || at.fp_is_prone() ||
           (at.fx_flags & FX_UNTARGETABLE) != 0 || at.is_stranded();
}

// Every gun fires; true when the last one put a round into the world.
bool fire_all_guns(dynamic& object, dynamic* at)
{
    // Overwritten on each pass: if the first two of three guns launch and the third does not, the
    // result is false. With no guns it is false as well.
    dynamic* last = nullptr;
    for (int n = 0; n < object.objdef->gun_count; ++n)
        last = object.launch(object.region, fire_kind_gun, n, at, 0, nullptr, 1.0f, -1);
    return last != nullptr;
}

// A missile launched by the object is already on its way to the target.
bool fire_missile_under_way(const dynamic& object, const dynamic* at)
{
    // Walks the whole object list of the region, so the object must be in one.
    for (const dynamic* other = object.region->objects; other != nullptr; other = other->next) {
        if (other->launcher == &object && other->target == at)
            return true;
    }
    return false;
}

// A limit of 0 means no limit, and the limits themselves are inside the band. With a minimum of 0
// and a ceiling of 5000, a difference of -200 or 5000 passes and 5001 does not.
bool fire_in_altitude_band(const objdef& missile, float height_diff)
{
    return !(missile.min_altitude != 0.0f && height_diff < missile.min_altitude) &&
           !(missile.ceiling != 0.0f && height_diff > missile.ceiling);
}

bool fire_type_listed(int16_t type, const int16_t* first, const int16_t* last)
{
    for (const int16_t* p = first; p != last; ++p) {
        if (*p == type)
            return true;
    }
    return false;
}

// A negative order_param accepts any type. The target's objdef must not be null, which
// target_suits_order checks first.
bool fire_matches_param(const dynamic& object, const dynamic& at)
{
    return object.order_param < 0 || at.objdef->type == object.order_param;
}

}  // namespace

bool fire_controller_idle(const dynamic& object)
{
    return object.disabled != 0 || object.anomaly != nullptr || object.status != STATUS_ACTIVE ||
           (object.ai_flags != 0 && (object.ai_flags & fire_ai_may_fire) == 0) || (object.hold_fire & 1) != 0;
}

// Called when a target is engaged, not when a round leaves, so warn_fire rises on each such call
// even if the range or the aim then holds the shot.
void fire_warn_player(dynamic& object, const dynamic* at)
{
    if (at == nullptr || at != player_craft)
        return;
    object.fx_flags |= FX_FIRED;
    craft_control* const control = craft_control_of(player_craft);
    if (control != nullptr)
        ++control->warn_fire;
}

// A null region counts as space. There the target's flags play no part, and a missile marked for
// both ground and space is refused.
bool missile_can_engage(const region* where, int missile_type, uint32_t target_flags)
{
    const uint32_t missile_flags = object_type_files[missile_type].type_flags;
    if (where != nullptr && where->surface_kind != 0)
        return ((target_flags & TYPE_FILE_GROUND) != 0 && (missile_flags & TYPE_FILE_GROUND) != 0) ||
               ((target_flags & TYPE_FILE_AIR) != 0 && (missile_flags & TYPE_FILE_AIR) != 0);
    return (missile_flags & TYPE_FILE_GROUND) == 0 && (missile_flags & TYPE_FILE_SPACE) != 0;
}

// Goes by the target's region, not the shooter's, and lets the ground flag decide first: a missile
// with both ground and air flags is refused against an air-only target, which missile_can_engage
// would accept. The target must not be null.
bool tube_can_engage(int missile_type, const dynamic* target)
{
    const uint32_t missile_flags = object_type_files[missile_type].type_flags;
    if (target->region == nullptr || target->region->surface_kind == 0)
        return (missile_flags & TYPE_FILE_GROUND) == 0 && (missile_flags & TYPE_FILE_SPACE) != 0;
    const uint32_t target_flags = fire_type_flags(*target);
    if ((missile_flags & TYPE_FILE_GROUND) != 0)
        return (target_flags & TYPE_FILE_GROUND) != 0;
    if ((missile_flags & TYPE_FILE_AIR) != 0)
        return (target_flags & TYPE_FILE_AIR) != 0;
    return false;
}

// The setting is compared without regard to case. A missing one counts as "ALL", and any text
// other than the two named here returns heard_when_off.
bool npc_gun_sound_heard(const dynamic* target, bool heard_when_off)
{
    const char* const setting = config_mgr.getNpcCraftGunSounds();
    if (setting == nullptr || strcasecmp(setting, "ALL") == 0)
        return true;
    if (strcasecmp(setting, "AT MY CRAFT") == 0)
        return target != nullptr && target == player_craft;
    return heard_when_off;
}

// Missiles are handled before guns, because a launch sets gun_charge and so keeps the guns quiet
// in the same call. The vectors motion_vec_a, motion_vec_b and motion_vec_c are shared scratch and
// must already hold this object's values when the call is made.
void dynamic::fire_control()
{
    if (fire_controller_idle(*this) || objdef == nullptr || region == nullptr)
        return;
    dynamic* const at = get_target();
    if (at == nullptr || at->status != STATUS_ACTIVE || at->objdef == nullptr)
        return;
    // The strike exception covers only the ordered target; any other target is judged by the plain
    // relation.
    const bool strike = order == ORDER_STRIKE && order_target == at;
    if (!is_hostile(this, at, strike))
        return;
    // Carriers answer to a region flag of their own: 0x100 stops everyone else's missiles but not
    // theirs, and 0x400 stops only theirs.
    const bool carrier = objdef->type == OBJTYPE_CARRIER;
    const bool missiles_allowed =
        (region->flags & (carrier ? fire_region_no_carrier_missiles : fire_region_no_missiles)) == 0;
    // Stays true for a target without the live flag, so the load and speed tests below never hold
    // missiles back from it.
    bool eager = true;

    vec3d between;
    vec3d_sub(between, motion_vec_c, pos);
    const float hulls = radius + at->radius;
    // The gap between the hulls, not the centres. Radii of 30 and 20 with centres 40 apart give
    // -10, which is replaced by 50; that also passes the d < hulls test of the forward guns and
    // keeps the later division off a negative distance.
    float d = vec3d_length(between) - hulls;
    if (d < 0.0f)
        d = hulls;

    if ((at->flags & DYN_FLAG_LIVE) != 0) {
        if (fire_target_lost(*this, *at)) {
            order_target = nullptr;
            set_target(nullptr);
        }
        // Against a listed type, missiles go only when more are carried than missile_capacity:
        // with a capacity of 8, a load of 9 is eager and 8 is not. An unlisted type is eager at
        // once.
        const bool listed = type_may_engage(objdef->type, at->objdef->type);
        eager = !listed || (missiles_allowed && fire_missiles_carried(*this) > missile_capacity);
        // In space a target slower than 15 overrides the result above; from then on only an
        // integrity below 80 opens the tubes.
        if (region->surface_kind == 0 && vec3d_length(at->vel) < fire_slow_target)
            eager = false;
    }
    fire_warn_player(*this, at);

    vec3d nose;
    frame3d_get_column(nose, orient, 0);
    vec3d to_goal;
    vec3d_sub(to_goal, motion_vec_b, motion_vec_a);
    vec3d_normalize(to_goal, to_goal);
    int side = 0;
    // Only the size of the angle matters here; the side it lies on is discarded.
    const int e = vec3d_turn_angle(nose, to_goal, world_up, side);

    // A target behind, or missiles held back: the tubes lose their lock and only guns may fire.
    if (e >= fire_right_angle || (ai_flags & fire_ai_no_missiles) != 0) {
        // Zero means no lock has begun, so the full lock-on time must pass again once the nose
        // comes round. When missiles are merely not eager, the clocks are left alone.
        for (int i = 0; i < objdef->tube_count && tubes != nullptr; ++i)
            tubes[i].acquire_ms = 0;
    } else if (objdef->tube_count > 0 && tubes != nullptr && missiles_allowed &&
               (eager || integrity < fire_eager_integrity)) {
        const bool check_altitude = region->surface_kind != 0 && (objdef->flags & fire_forward_guns) == 0;
        fire_missiles(at, static_cast<int>(d), check_altitude,
                      check_altitude ? static_cast<float>(at->pos.z - pos.z) : 0.0f);
    }

    const float gun_range = static_cast<float>(objdef->gun_range);
    // Without the forward flag the guns need only range and an empty gun_charge: neither the
    // heading nor the minimum distance counts. The sound is asked for only after a round has left.
    if ((objdef->flags & fire_forward_guns) == 0) {
        if (gun_charge == 0 && d < gun_range && fire_all_guns(*this, at) && npc_gun_sound_heard(at, false))
            play_gun_sound(this);
        return;
    }
    // Closer than the two radii together the forward guns hold. The aim allowed next shrinks with
    // distance: a target of radius 50 at 500 gives 1024 * 50 / 500, about 102 units or 9 degrees
    // to either side.
    if (gun_charge != 0 || objdef->gun_count <= 0 || d >= gun_range || d < hulls)
        return;
    // The target must fill the aim: its angular size at the distance.
    if (e >= muldiv(fire_right_angle, static_cast<int32_t>(at->radius), static_cast<int32_t>(d)))
        return;
    // An object without a craft_control is not held back by the arming switch.
    const craft_control* const control = craft_control_of(this);
    if (control != nullptr && control->weapons_armed == 0)
        return;
    // Comes after the last gate, so a shot that is held leaves the cloak on.
    uncloak_to_fire();
    if (!fire_all_guns(*this, at))
        return;
    const bool heard = npc_gun_sound_heard(at, false);
    if (heard && (objdef->type == OBJTYPE_CARRIER || objdef->type == OBJTYPE_CRUISER))
        play_gun_sound_b(this);
    if (heard)
        play_gun_sound_c(this);
}

// For each loaded tube the first missile kind that passes flags, altitude and range decides the
// outcome; later kinds are tried only when a filter rejects it.
void dynamic::fire_missiles(dynamic* at, int range, bool check_altitude, float height_diff)
{
    if ((ai_flags != 0 && (ai_flags & fire_ai_may_fire) == 0) || (coll_flags & COLL_COUNTERMEASURES) != 0)
        return;
    if (at == nullptr || objdef == nullptr || tubes == nullptr || missile_load == nullptr)
        return;
    const uint32_t target_flags = fire_type_flags(*at);
    for (int i = 0; i < objdef->tube_count; ++i) {
        tube& launcher_tube = tubes[i];
        if (launcher_tube.reload_ms != 0)
            continue;
        for (int j = 0; j < n_missile_kinds; ++j) {
            missile_entry& entry = missile_load[j];
            if (entry.count <= 0 || !missile_can_engage(region, entry.type, target_flags))
                continue;
            const ::objdef& missile = object_types[entry.type];
            if (check_altitude && !fire_in_altitude_band(missile, height_diff))
                continue;
            const float r = static_cast<float>(range);
            // Both ends are excluded: a target exactly at min_range or max_range is not fired on.
            if (!(missile.min_range < r && r < missile.max_range))
                continue;
            // A clock of 0 means not started, so 1 starts it. A type with a lock-on time of 0 then
            // fires in this same call, while one of 2000 needs the clock at 2001.
            if (launcher_tube.acquire_ms == 0)
                launcher_tube.acquire_ms = 1;
            // Leaves the kinds loop instead of trying the next kind, so the tube waits for this
            // lock. A finished lock also waits while an earlier missile is still flying to the
            // target.
            if (launcher_tube.acquire_ms <= missile.acquire_ms || fire_missile_under_way(*this, at))
                break;
            launch(region, fire_kind_tube, i, at, entry.type, nullptr, 1.0f, -1);
            gun_charge = fire_gun_pause_after_missile;
            launcher_tube.reload_ms = objdef->reload_ms;
            --entry.count;
            // The other tubes keep half their progress: 1800 becomes 900, while a clock just
            // started at 1 drops to 0 and begins again.
            for (int k = 0; k < objdef->tube_count; ++k)
                tubes[k].acquire_ms /= 2;
            launcher_tube.acquire_ms = 0;
            if (in_player_fleet())
                craft_empty_weapon_slots(slot);
            break;
        }
    }
}

// Only the orders named here narrow the choice; under any other order each target with an objdef
// suits.
bool dynamic::target_suits_order(const dynamic* at) const
{
    if (at == nullptr || at->objdef == nullptr)
        return false;
    const int16_t type = at->objdef->type;
    switch (order) {
    case ORDER_SAD:
        return fire_matches_param(*this, *at);
    case ORDER_SEAD:
        return fire_type_listed(type, std::begin(fire_sead_types), std::end(fire_sead_types)) &&
               fire_matches_param(*this, *at);
    case ORDER_CAP:
        if (type != OBJTYPE_MINE && (type < OBJTYPE_CLOSEAIR || type > OBJTYPE_CARRIER))
            return false;
        // Without a type parameter the answer depends on this object's own forward-gun flag, not
        // on the target.
        return order_param < 0 ? (objdef->flags & fire_forward_guns) != 0 : type == order_param;
    case ORDER_PATROL:
    case ORDER_LAY:
    case ORDER_SWEEP:
    case ORDER_SAR: {
        // These orders ignore order_param and go by distance from the object's present position;
        // an object without a region gets the longer reach of space.
        vec3d between;
        vec3d_sub(between, at->pos, pos);
        const bool surface = region != nullptr && region->surface_kind != 0;
        return vec3d_not_longer_than(between, surface ? fire_order_reach_surface : fire_order_reach_space);
    }
    default:
        return true;
    }
}
