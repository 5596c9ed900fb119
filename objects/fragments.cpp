// The fragments a wreck throws out when its break-apart ends: light objects in the region's
// static list that fly outward from the wreck and tumble.
#include "objects/fragments.h"

#include <cstdio>
#include <new>

#include "core/class_registry.h"
#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "effects/contrails.h"
#include "effects/effects_manager.h"
#include "effects/model_effects.h"
#include "effects/particle_system_trails.h"
#include "model/dv_model.h"
#include "model/redraw_passes.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "objects/object_names.h"
#include "objects/type_tables.h"
#include "world/random_directions.h"

// Entry i holds the concrete class index of the type named with i + 1: frag_types[0] is FRAG01,
// frag_types[15] FRAG16. Read it only after fragments_look_up_types has run.
int frag_types[frag_type_count] = {};
bool frag_types_ready = false;

namespace {

constexpr int fragments_per_size = 10;
constexpr float fragments_grenade_size = 5.0f;
constexpr float fragments_rocket_size = 10.0f;
constexpr uint8_t fragments_rocket_subtype = 11;
constexpr uint32_t fragment_flag_tumbling = 0x10000u;
constexpr uint32_t fragment_flag_thrown = 0x200000u;
constexpr int fragment_contrail_kind = 2;

void fragments_look_up_types()
{
    if (frag_types_ready)
        return;
    for (int i = 0; i < frag_type_count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "FRAG%02d", i + 1);
        frag_types[i] = class_find_by_name(name)->concrete_index;
    }
    frag_types_ready = true;
}

float fragments_size(const dynamic& wreck, const objdef& type)
{
    // A munition of the rocket subtype and a grenade use fixed sizes instead of their own radius.
    // The size sets both how far out a fragment starts and how fast it flies.
    if (objdef_is_munition(type) && type.subtype == fragments_rocket_subtype)
        return fragments_rocket_size;
    if (objdef_is_grenade(type))
        return fragments_grenade_size;
    return wreck.radius;
}

// Which of the sixteen fragment types, by the wreck's type code.
int fragment_class(int type_code)
{
    // The result is a zero-based index into frag_types, so a station's 12 to 15 are FRAG13 to
    // FRAG16. The ranges overlap: index 7 can come from a base or from a cruiser. Indexes 9 to 11
    // are not picked here.
    switch (type_code) {
    case OBJTYPE_CIVIL:
    case OBJTYPE_MILIT:
    case OBJTYPE_BASE:
        return 5 + game_rand() % 3;
    case OBJTYPE_TRANSPORT:
    case OBJTYPE_CRUISER:
    case OBJTYPE_CARRIER:
        return 7 + game_rand() % 2;
    case OBJTYPE_FIGHTER:
        return 2 + game_rand() % 5;
    case OBJTYPE_STATION:
        return 12 + game_rand() % 4;
    default:
        return game_rand() % 2;
    }
}

float fragment_speed(const objdef& type, float size)
{
    // k runs from 2 to 17; about a quarter of the fragments that don't come from grenades roll
    // again for 5 to 20. With size 10, k = 2 gives a speed of 5 and k = 20 gives 50.
    int k = game_rand() % 16 + 2;
    if (!objdef_is_grenade(type) && (game_rand() & 3) == 0)
        k = game_rand() % 16 + 5;
    return static_cast<float>(k) * size * 0.25f;
}

bool fragment_grenade_has_trail(int type_code)
{
    return type_code == 30 || type_code == 38 || type_code == 40;
}

// One fragment in five of these grenades smokes, one in five of the rest sparks; a trailed
// fragment may be thrown steeper and last twice as long.
void fragment_grenade_trail(dynamic& fragment, vec3d& direction)
{
    dvParticleSystem* (*trail)(dvModel*) = nullptr;
    if (game_rand() % 5 == 0)
        trail = grenade_fragment_smoke;
    else if (game_rand() % 5 == 0)
        trail = blast_fragment_sparks;
    else
        return;
    // Only a fragment that got a trail comes this far. Scaling z by 1 to 5 steepens the direction
    // whether it points up or down, and leaves it no longer a unit vector.
    if ((game_rand() & 1) == 0) {
        direction.z *= 1.0 + 4.0 * game_rand() / 32767.0;
        fragment.life_ms *= 2;
    }
    fragment.effect = trail(fragment.model_instance);
}

// Turns the frame itself, so throw_fragment must have read the nose axis for the velocity before
// calling this.
void fragment_tumble(dynamic& fragment)
{
    fragment.spin_rate = game_rand() % 200000 + 100000;
    fragment.spin_axis = random_unit_vector();
    frame3d_rotate_z(fragment.orient, static_cast<uint32_t>(game_rand() % 65536) << 16);
    frame3d_rotate_y(fragment.orient, static_cast<uint32_t>(game_rand() % 65536) << 16);
}

void fragment_contrail(dynamic& fragment)
{
    dvModel* const model = fragment.model_instance;
    if (model == nullptr || (game_rand() & 3) != 0)
        return;
    auto* const contrail = new (std::nothrow)
        dvFastSmokeContrail(fragment_contrail_kind, model, nullptr, nullptr, nullptr, false, false);
    if (contrail == nullptr)
        return;
    model->setAttachedEffect(contrail);
    // Drawn with the model's effects, which capture where the fragment is.
    model->addEffect(contrail);
    effects_manager.addEffect(contrail);
}

void throw_fragment(dynamic& wreck, const objdef& type, float size)
{
    const int frag_class = fragment_class(type.type);
    const float speed = fragment_speed(type, size);
    vec3d direction = random_unit_vector();
    // Nothing is thrown into the ground under a wreck lying on it.
    if (wreck.region->surface_kind != 0 && wreck.on_ground != 0 && direction.z < 0.0)
        direction.z = -direction.z;
    vec3d offset;
    // Worked out before the trail is chosen, so the offset keeps the length size even when
    // fragment_grenade_trail steepens the direction afterwards.
    vec3d_scale(offset, direction, size);

    dynamic* const fragment = dynamic_allocate();
    fragment->place(wreck.region, frag_types[frag_class], &wreck);
    fragment->flags |= fragment_flag_tumbling;
    if (fragment_grenade_has_trail(type.type))
        fragment_grenade_trail(*fragment, direction);
    fragment->flags |= fragment_flag_thrown;

    vec3d look;
    // The look point lies one direction back from the offset, on the wreck's side. A nose that
    // faces it points inward, which is why the velocity below subtracts the nose: the fragment
    // gets the wreck's velocity plus its own speed outward.
    dynamic::place_relative(wreck, *fragment, offset, vec3d_sub(look, offset, direction));
    vec3d nose;
    frame3d_get_column(nose, fragment->orient, 0);
    vec3d_scale(nose, nose, speed);
    vec3d_sub(fragment->vel, wreck.vel, nose);
    fragment_tumble(*fragment);
    fragment_contrail(*fragment);
    // When the region refuses the fragment, no list holds it, so it is given up here, its parts
    // before the object itself.
    if (!wreck.region->insert_static(fragment)) {
        fragment->free_parts(false);
        dynamic_release(fragment);
    }
}

}  // namespace

void dynamic::blast_fragments()
{
    const ::objdef* const type = type_record();
    // The type is checked for null before objdef_is_person reads it, and the region because
    // throw_fragment dereferences it.
    if (redraw_pass_flags[redraw_pass_fragments] == 0 || type == nullptr || objdef_is_person(*type) ||
        crash_camera_state != 0 || region == nullptr)
        return;
    const int size_class = objdef_blast_size(*type);
    // What an asteroid's fragments should be is not settled: it throws none.
    if (size_class == 0 || type->type == OBJTYPE_ASTEROID)
        return;
    const float size = fragments_size(*this, *type);
    fragments_look_up_types();
    if (debug_log != nullptr)
        std::fprintf(debug_log, "%s creating blast\n", object_display_name(this));
    // Ten fragments per step of size class, so class 3 throws thirty; each draws its own type,
    // speed and direction.
    for (int i = 0; i < fragments_per_size * size_class; ++i)
        throw_fragment(*this, *type, size);
}
