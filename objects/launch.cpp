// dynamic::launch: every object made by another object. This file holds the dispatch, what the
// kinds share and the full objects (missiles, craft, escape units, probes, objects set beside the
// parent, cargo units); launch_rounds.cpp holds the rounds of guns, turrets and persons.
#include <cstdio>
#include <strings.h>

#include "core/class_registry.h"
#include "core/diagnostics.h"
#include "core/fixed_math.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "model/model_registry.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/launch_kinds.h"
#include "objects/object_lifetime.h"
#include "objects/object_names.h"
#include "objects/player_target.h"
#include "ship/marine_chatter.h"
#include "ship/pilot_chatter.h"
#include "sound/frame_sound.h"
#include "sound/object_sounds.h"
#include "world/contact_list.h"
#include "world/object_groups.h"
#include "world/random_directions.h"

namespace {

constexpr int class_var_escape_units = 8;
// Missile subtypes the player's camera follows.
constexpr uint8_t followed_subtypes[] = {3, 4, 10};
constexpr uint8_t cargo_side = 19;
// Far along the direction an object set beside the parent faces.
constexpr double beside_look = 1048576.0;
constexpr float bay_exit_spread = 2.0f;
constexpr float bay_heading_spread = 6.0f;

// The object of a full launch after its own set-up: the parent's cloak gives way, spinning types
// start at a random roll, and the HUD rebuilds its contacts.
dynamic* launch_common_end(dynamic& parent, dynamic* launched)
{
    parent.cloak_disturbed();
    // The product wraps at 32 bits, so the low 16 bits of the draw become the upper half of the
    // angle.
    if (launched->objdef->spin[0] != 0)
        frame3d_rotate_x(launched->orient, static_cast<uint32_t>(game_rand()) * 65536u);
    contact_count = -1;
    return launched;
}

bool launch_followed_subtype(uint8_t subtype)
{
    for (const uint8_t followed : followed_subtypes) {
        if (subtype == followed)
            return true;
    }
    return false;
}

// Fires from tube `index`. The tag and the type are checked before launch_toward allocates the
// missile, so a refusal leaves nothing to release.
dynamic* launch_missile(dynamic& parent, ::region* where, int index, dynamic* target, int type)
{
    const tag_vector* const tag = launch_tag(parent.objdef->tube_tags, parent.objdef->tube_count, index);
    if (tag == nullptr || !launch_type_valid(type))
        return nullptr;
    dynamic* const missile = launch_toward(parent, where, type, tag->start, tag->end, target);
    if (&parent == player_craft) {
        // The missile becomes the player's own target only when it was fired at something and its
        // subtype is one of the followed ones.
        if (target != nullptr && launch_followed_subtype(missile->objdef->subtype))
            player_target = missile;
        play_object_sound(missile, "MISSILE_LAUNCH1.WAV");
    }
    // Reads the target that set_target left on the missile, not the argument.
    if (missile->target != nullptr && missile->target == player_craft) {
        queue_sound("DVV15.WAV", 1000);
        queue_sound("DVV13.WAV", 4000);
    }
    launch_warn_target(target);
    where->insert_object(missile, target);
    launch_report(*missile, parent, target);
    return launch_common_end(parent, missile);
}

// A random unit vector turned to the side of `along`.
vec3d launch_unit_toward(const vec3d& along)
{
    vec3d r = random_unit_vector();
    // Flipping a vector that points the wrong way confines the result to the half of the sphere
    // around `along`; one exactly at right angles is kept.
    if (vec3d_dot(r, along) < 0.0f)
        vec3d_negate(r, r);
    return r;
}

// A craft whose model file the data lacks would fly without a size: it stays in its bay, with a
// logged line.
bool launch_refuses_modelless(dynamic& craft, const dynamic& parent)
{
    const char* const model = craft.model_group != nullptr ? craft.model_group->file_name : nullptr;
    if (!model_file_missing(model))
        return false;
    // The name was taken from the craft's model group, so it is logged before the parts are freed.
    if (debug_log != nullptr)
        std::fprintf(debug_log, "Bay launch from %s refused: model %s missing\n", object_display_name(&parent), model);
    // The craft is not yet inserted into the region, so it is undone here: parts first, then the
    // object itself. The caller must not touch it after a true result.
    craft.free_parts(false);
    dynamic_release(&craft);
    return true;
}

// Launches the craft that bay entry `index` names. The entry gives the type, the class's bay tags
// give the way out, and a random spread in position and heading keeps craft from the same bay
// apart.
dynamic* launch_from_bay(dynamic& parent, ::region* where, int index, dynamic* target, int16_t crew)
{
    const objdef& def = *parent.objdef;
    // The index comes from the caller's bay list; one outside the entries launches nothing.
    if (def.bay_tags == nullptr || def.bay_count < 1 || parent.bays == nullptr || index < 0 ||
        index >= parent.n_fighters)
        return nullptr;
    const int type = parent.bays[index].craft_type;
    if (!launch_type_valid(type))
        return nullptr;
    // There can be more craft than bay tags, so entries share them in turn: with 3 tags, entry 7
    // leaves by tag 1.
    const tag_vector& tag = def.bay_tags[index % def.bay_count];
    dynamic* const craft = launch_full_object(where, type, parent);
    if (launch_refuses_modelless(*craft, parent))
        return nullptr;

    // Works in the parent's frame and in multiples of the craft's radius, so large craft get more
    // room. For radius 10, p lies 10 out along the bay plus 20 in a random outward direction,
    // which is 22 to 30 from the tag's start; d lies 10 out from the tag's end plus 60 in another
    // random direction.
    vec3d clear_of_bay;
    vec3d_sub(clear_of_bay, tag.end, tag.start);
    vec3d_normalize(clear_of_bay, clear_of_bay);
    vec3d_scale_assign(clear_of_bay, craft->radius);
    vec3d p;
    vec3d d;
    vec3d_scale(p, launch_unit_toward(clear_of_bay), bay_exit_spread * craft->radius);
    vec3d_add_assign(p, clear_of_bay);
    vec3d_add_assign(p, tag.start);
    vec3d_scale(d, launch_unit_toward(clear_of_bay), bay_heading_spread * craft->radius);
    vec3d_add_assign(d, clear_of_bay);
    vec3d_add_assign(d, tag.end);
    dynamic::place_relative(parent, *craft, p, d);

    const bool surface = where->surface_kind != 0;
    // A person keeps just the parent's velocity and, over a surface, is put on the ground at the x
    // and y it was placed at. Other craft also get their own top speed.
    if (craft->is_person()) {
        craft->crew_index = crew;
        craft->fp_equip();
        craft->fp_best_weapon(0);
        craft->vel = parent.vel;
        if (surface)
            craft->place_on_ground(craft->pos.x, craft->pos.y);
    } else {
        vec3d heading;
        // d - p is a direction in the parent's frame, so it is only rotated into the world,
        // without the origin. A craft with vmax 200 leaving straight ahead of a parent moving at
        // 50 starts at 250.
        frame3d_rotate(heading, parent.orient, vec3d_sub(heading, d, p));
        vec3d_normalize(heading, heading);
        vec3d_scale_assign(heading, static_cast<float>(craft->objdef->vmax));
        vec3d_add(craft->vel, parent.vel, heading);
    }
    craft->set_target(target);
    craft->order_target = target;
    where->insert_object(craft, target);
    // The altitude text itself is not wanted: no buffer is passed and only the returned number is
    // used. Map flag bit 0 marks a craft above the surface; launch_beside clears the same bit for
    // a person on the ground.
    if (surface && craft->altitude_text(nullptr, 0, false, false, false) > 0.0f)
        craft->map_flags |= 1;
    launch_report(*craft, parent, target);
    return launch_common_end(parent, craft);
}

// Entry index of the parent class's escape-unit list as a type; 0 when the list or the entry
// does not fit, with a debug line for an index past the list.
int escape_unit_type(const dynamic& parent, int index)
{
    // The 0 returned on a mismatch is not a valid type, so launch_escape_unit's type test turns it
    // into a refused launch.
    const class_var* const var = class_find_var(parent.class_ref, class_var_escape_units);
    if (var == nullptr || var->value.type != CLASS_VALUE_LIST)
        return 0;
    // Only the upper bound is tested here. A negative index has already been refused by launch_tag
    // in launch_escape_unit, and another caller would have to do the same.
    if (index >= var->value.count) {
        if (debug_log != nullptr)
            std::fprintf(debug_log, "LAUNCH_POD from %s: bounds overflow in class list reference (%d of %d)\n",
                         object_display_name(&parent), index, var->value.count);
        return 0;
    }
    const class_value& entry = var->value.payload.items[index];
    if (entry.type != CLASS_VALUE_CLASS || entry.payload.class_ref == nullptr)
        return 0;
    return entry.payload.class_ref->concrete_index;
}

dynamic* launch_escape_unit(dynamic& parent, ::region* where, int index)
{
    // The limit is the parent's own n_pods, not the class's pod_count that launch_from_pod uses.
    const tag_vector* const tag = launch_tag(parent.objdef->pod_tags, parent.n_pods, index);
    if (tag == nullptr)
        return nullptr;
    const int type = escape_unit_type(parent, index);
    if (!launch_type_valid(type))
        return nullptr;
    dynamic* const unit = launch_full_object(where, type, parent);
    dynamic::place_relative(parent, *unit, tag->start, tag->end);
    // The unit takes over the parent's speed but not its direction: with the parent at 100 and
    // speed_set 50 it leaves at 150 along its own nose. The nose is only right once place_relative
    // has turned the unit.
    vec3d_scale(unit->vel, launch_nose(*unit), vec3d_length(parent.vel) + unit->speed_set);
    where->insert_object(unit, &parent);
    if (debug_log != nullptr)
        std::fprintf(debug_log, "%s launched escape unit\n", object_display_name(&parent));
    return launch_common_end(parent, unit);
}

// Launches an object of the caller's type from a pod tag. Placing, velocity and target come from
// launch_toward as for a missile, but nobody is warned and the player's target stays as it is.
dynamic* launch_from_pod(dynamic& parent, ::region* where, int index, dynamic* target, int type)
{
    const tag_vector* const tag = launch_tag(parent.objdef->pod_tags, parent.objdef->pod_count, index);
    if (tag == nullptr || !launch_type_valid(type))
        return nullptr;
    dynamic* const object = launch_toward(parent, where, type, tag->start, tag->end, target);
    where->insert_object(object, target);
    if (debug_log != nullptr)
        std::fprintf(debug_log, "%s launched from %s\n", object_display_name(object), object_display_name(&parent));
    return launch_common_end(parent, object);
}

// Creates an object touching the parent on one of four sides and facing straight away from it. The
// type is found by model file name, and an unknown or null name launches nothing.
dynamic* launch_beside(dynamic& parent, ::region* where, int kind, const char* model_file, int16_t crew)
{
    const int type = launch_type_by_model(model_file);
    if (type == 0)
        return nullptr;
    dynamic* const object = launch_full_object(where, type, parent);
    // The sum of the radii puts the two bounding spheres in contact without overlap.
    const double s = parent.radius + object->radius;
    // +x, -x, +y, -y in the parent's frame.
    const int axis = (kind - LAUNCH_BESIDE_PLUS_X) / 2;
    // Kinds run from 9 to 12: kind 12 is offset 3, giving axis 1 and sign -1, the parent's -y
    // side.
    const double sign = (kind - LAUNCH_BESIDE_PLUS_X) % 2 == 0 ? 1.0 : -1.0;
    // Zeroed first, because only one component of each is written below.
    vec3d p{};
    vec3d d{};
    (axis == 0 ? p.x : p.y) = sign * s;
    (axis == 0 ? d.x : d.y) = sign * beside_look;
    dynamic::place_relative(parent, *object, p, d);
    if (object->is_person()) {
        object->crew_index = crew;
        object->fp_equip();
        // Beside a parent on the ground a person stands on it too, so the airborne map flag and
        // the map offset are reset together with on_ground being set.
        if (parent.on_ground != 0) {
            object->on_ground = 1;
            object->map_flags &= static_cast<uint8_t>(~1u);
            object->map_offset = 0.0f;
        }
    }
    object->vel = parent.vel;
    where->insert_object(object, &parent);
    if (debug_log != nullptr)
        std::fprintf(debug_log, "%s created\n", object_display_name(object));
    return launch_common_end(parent, object);
}

dynamic* launch_cargo_unit(dynamic& parent, ::region* where, int kind, int index)
{
    const tag_vector* const tag = launch_tag(parent.objdef->pod_tags, parent.n_pods, index);
    if (tag == nullptr)
        return nullptr;
    const class_entry* const cargo_class = class_find_by_name(kind == LAUNCH_CARGO1 ? "CARGO1" : "CARGO2");
    dynamic* const cargo = launch_full_object(where, cargo_class->concrete_index, parent);
    // Cargo gets a fixed side and race whoever drops it. They are set before the insertion, so the
    // region receives the object with them in place.
    cargo->side = cargo_side;
    cargo->race = 0;
    dynamic::place_relative(parent, *cargo, tag->start, tag->end);
    where->insert_object(cargo, &parent);
    if (debug_log != nullptr)
        std::fprintf(debug_log, "Cargo units detected\n");
    return launch_common_end(parent, cargo);
}

}  // namespace

const tag_vector* launch_tag(const tag_vector* tags, int count, int index)
{
    // The shared bounds check for the tag lists. The result points into the caller's list, so it
    // is valid only as long as that list.
    if (tags == nullptr || index < 0 || index >= count)
        return nullptr;
    return &tags[index];
}

vec3d launch_world_point(const dynamic& parent, const vec3d& local)
{
    // Rotation comes before the origin is added, because the local point is measured along the
    // parent's axes.
    vec3d world;
    frame3d_rotate(world, parent.orient, local);
    vec3d_add_assign(world, parent.orient.origin);
    return world;
}

bool launch_type_valid(int type)
{
    // 0 is kept as the "no type" result of launch_type_by_model and escape_unit_type, so their
    // failures are caught here as well.
    return type > 0 && type < object_type_count;
}

int launch_type_by_model(const char* model_file)
{
    if (model_file == nullptr)
        return 0;
    for (int type = 1; type < object_type_count; ++type) {
        // Types without a model file are passed over, since strcasecmp needs two strings.
        const char* const name = object_type_files[type].model_file;
        if (name != nullptr && strcasecmp(name, model_file) == 0)
            return type;
    }
    return 0;
}

int32_t launch_flight_ms(int32_t range, float speed)
{
    // The speed loses its fraction before the division, so it has to be at least 1. A range of
    // 3000 at speed 1000 gives 3000 ms.
    return muldiv(1000, range, static_cast<int32_t>(speed));
}

vec3d launch_nose(const dynamic& object)
{
    vec3d nose;
    return frame3d_get_column(nose, object.orient, 0);
}

// Light objects are set up by place() and full ones by init(). Either way the caller holds the new
// object until it is inserted into a region or released.
dynamic* launch_light_object(::region* where, int type, dynamic& parent)
{
    dynamic* const object = dynamic_allocate();
    object->place(where, type, &parent);
    return object;
}

dynamic* launch_full_object(::region* where, int type, dynamic& parent)
{
    dynamic* const object = dynamic_allocate();
    object->init(where, type, &parent, false);
    return object;
}

dynamic* launch_toward(dynamic& parent, ::region* where, int type, const vec3d& p, const vec3d& d, dynamic* target)
{
    dynamic* const object = launch_full_object(where, type, parent);
    // Must come before launch_nose below, which reads the orientation that this sets. With vmin
    // 100 along the flight of a parent moving at 50, the object leaves at 150.
    dynamic::place_relative(parent, *object, p, d);
    vec3d push;
    vec3d_scale(push, launch_nose(*object), static_cast<float>(object->objdef->vmin));
    vec3d_add(object->vel, parent.vel, push);
    object->set_target(target);
    return object;
}

bool launch_into_statics(::region* where, dynamic* object)
{
    if (where->insert_static(object))
        return true;
    // On false the object no longer exists, so callers must return without using the pointer.
    object->free_parts(false);
    dynamic_release(object);
    return false;
}

void launch_warn_target(const dynamic* target)
{
    if (target == nullptr || (target->flags & DYN_FLAG_LIVE) == 0)
        return;
    // A nonzero result means the pilot's message was taken, and the marines are then not asked as
    // well.
    if (pilot_chatter(target->slot, text_lookup("PILOT_DETECT_INCOMING")) != 0)
        return;
    craft_control* const control = craft_control_of(const_cast<dynamic*>(target));
    if (control != nullptr && control->is_deployed())
        marine_chatter(target->slot, text_lookup("MARINE_UNDER_ATTACK"));
}

void launch_report(const dynamic& launched, const dynamic& parent, const dynamic* target)
{
    if (debug_log == nullptr)
        return;
    if (target != nullptr)
        std::fprintf(debug_log, "%s launched from %s at %s\n", object_display_name(&launched),
                     object_display_name(&parent), object_display_name(target));
    else
        std::fprintf(debug_log, "%s launched from %s\n", object_display_name(&launched), object_display_name(&parent));
}

dynamic* dynamic::launch(::region* where, int kind, int index, dynamic* launch_target, int type,
                         const char* model_file, float scale, int16_t launch_crew)
{
    // The launch functions below use the region and the parent's objdef without testing them, so
    // this guard has to stay ahead of the dispatch.
    if (where == nullptr || objdef == nullptr)
        return nullptr;
    switch (kind) {
    case LAUNCH_GUN:
        return launch_gun_round(*this, where, index, launch_target);
    case LAUNCH_TURRET:
    case LAUNCH_TURRET_AIMED:
        return launch_turret_round(*this, where, kind, index, launch_target);
    case LAUNCH_TUBE:
        return launch_missile(*this, where, index, launch_target, type);
    case LAUNCH_BAY:
        return launch_from_bay(*this, where, index, launch_target, launch_crew);
    case LAUNCH_ESCAPE:
        return launch_escape_unit(*this, where, index);
    case LAUNCH_POD:
        return launch_from_pod(*this, where, index, launch_target, type);
    case LAUNCH_CARGO1:
    case LAUNCH_CARGO2:
        return launch_cargo_unit(*this, where, kind, index);
    default:
        break;
    }
    // Kinds 9 to 12 and 15 to 18 are ranges that their functions take apart themselves. Kind 8 and
    // anything outside 1 to 18 falls through to null.
    if (kind >= LAUNCH_BESIDE_PLUS_X && kind <= LAUNCH_BESIDE_MINUS_Y)
        return launch_beside(*this, where, kind, model_file, launch_crew);
    if (kind >= LAUNCH_FOOT_FIRST && kind <= LAUNCH_FOOT_LAST)
        return launch_on_foot(*this, where, kind, index, launch_target, model_file, scale);
    return nullptr;
}
