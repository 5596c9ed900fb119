#include <cmath>
#include <cstdint>

#include "ai/item_manager.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/explosion.h"
#include "objects/person_physics.h"

namespace {

constexpr uint8_t blast_rocket_subtype = 11;

// Grenades, rockets and mines carry a blast.
bool blast_type(const objdef& def)
{
    return explosion_is_grenade(def.type) || explosion_is_rocket(def) || def.type == OBJTYPE_MINE;
}

// Cover by lying low: crouching halves the blast, lying prone leaves an eighth.
float blast_stance_factor(const dynamic& object)
{
    if (!object.is_person() || object.items == nullptr)
        return 1.0f;
    switch (fp_stance(object)) {
    case STANCE_CROUCH:
        return 0.5f;
    case STANCE_PRONE:
        return 0.125f;
    default:
        return 1.0f;
    }
}

// The blast's damage at the offset from its centre; below 1 it does nothing. Inside the inner
// radius the whole energy hits, beyond it the energy falls off with the square of the distance.
float blast_damage_at(const dynamic& object, const vec3d& d, float energy, float inner)
{
    if (vec3d_length(d) <= inner)
        return energy;
    const float dx = static_cast<float>(d.x);
    const float dy = static_cast<float>(d.y);
    const float dz = static_cast<float>(d.z);
    const float damage = energy / (dx * dx + dy * dy + dz * dz);
    if (damage < 1.0f)
        return 0.0f;
    return damage * blast_stance_factor(object);
}

}  // namespace

int16_t explosion_type_code(const dynamic& object)
{
    const objdef* const def = object.type_record();
    return def != nullptr ? def->type : -1;
}

bool explosion_is_grenade(int16_t type_code)
{
    return type_code == OBJTYPE_GRENADE || type_code == 30 || type_code == 38 || type_code == 39 || type_code == 40;
}

bool explosion_is_rocket(const objdef& def)
{
    return (def.flags & OBJDEF_FLAG_MUNITION) != 0 && def.subtype == blast_rocket_subtype;
}

bool explosion_blast(dynamic& centre)
{
    const objdef* const def = centre.type_record();
    if (def == nullptr || def->gun_range == 0 || !blast_type(*def))
        return false;
    // A type without energy has no blast; its inner radius would not be a number.
    if (def->energy <= 0 || centre.region == nullptr)
        return true;
    const float range = static_cast<float>(def->gun_range);
    const float energy = static_cast<float>(def->energy);
    const float inner = range / std::sqrt(energy);
    // The list itself is followed, not the region's walk: the blast can go off during that walk.
    for (dynamic* other = centre.region->objects; other != nullptr; other = other->next) {
        if (other == &centre || other->status != STATUS_ACTIVE)
            continue;
        vec3d d;
        vec3d_sub(d, other->pos, centre.pos);
        if (vec3d_length(d) > range)
            continue;
        const float damage = blast_damage_at(*other, d, energy, inner);
        if (damage >= 1.0f && centre.clear_line_to(other))
            other->take_damage(static_cast<int>(damage), centre.launcher, "explosion", false, false);
    }
    return true;
}
