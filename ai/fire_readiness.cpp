#include "ai/first_person_view.h"
#include "core/region_table.h"
#include "objects/dynamic.h"

frame3d fp_camera = [] {
    frame3d identity;
    frame3d_identity(identity);
    return identity;
}();

namespace {

// Beyond this range nothing is seen across a planet surface.
constexpr float sight_surface_range = 250000.0f;

}  // namespace

// TODO(stand-in): the terrain test between the two objects is not built yet; on a planet surface
// everything within the range is seen.
bool dynamic::has_line_of_sight(const dynamic* other) const
{
    if (other == nullptr)
        return false;
    if (region == nullptr || region->surface_kind == 0)
        return true;
    vec3d between;
    vec3d_sub(between, other->pos, pos);
    return !vec3d_longer_than(between, sight_surface_range);
}

// TODO(stand-in): the AI's hold-fire-while-cloaked rule is not built yet; nothing decloaks.
void dynamic::uncloak_to_fire()
{
}

// TODO(stand-in): person equipment is not built yet; no weapon model is ever in hand.
dvModel* dynamic::fp_weapon_model() const
{
    return nullptr;
}
