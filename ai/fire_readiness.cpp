#include "ai/first_person_view.h"

#include <algorithm>

#include "ai/ai_links.h"
#include "ai/item_manager.h"
#include "objects/dynamic.h"
#include "terrain/ground_probe.h"

frame3d fp_camera = [] {
    frame3d identity;
    frame3d_identity(identity);
    return identity;
}();

namespace {

// Beyond this range nothing is seen across a planet surface; two objects neither of them a person
// see each other this close whatever lies between.
constexpr double sight_surface_range = 250000.0;
constexpr double sight_close_range = 500.0;
// The ground is probed along the line at points this far apart, at most this many of them.
constexpr double sight_probe_spacing = 400.0;
constexpr int sight_most_probes = 32;
// ai_flags: holds fire while cloaked.
constexpr uint8_t sight_cloaked_holds_fire = 4;
// Item kinds from here on (the back pack, the helmet device and the tools) are no weapons.
constexpr int sight_first_kind_not_weapon = 30;

// The ground rises above the straight line between the two points somewhere between them.
bool sight_ground_between(const vec3d& from, const vec3d& to, double length)
{
    const int probes = std::clamp(static_cast<int>(length / sight_probe_spacing), 1, sight_most_probes);
    for (int i = 1; i <= probes; ++i) {
        const double t = static_cast<double>(i) / (probes + 1);
        const vec3d at{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t};
        if (pte_height_at(at) > at.z)
            return true;
    }
    return false;
}

}  // namespace

bool dynamic::has_line_of_sight(const dynamic* other) const
{
    if (other == nullptr)
        return false;
    if (!ai_on_surface(*this))
        return true;
    const double distance = ai_distance(*this, *other);
    if (distance > sight_surface_range)
        return false;
    if (distance < sight_close_range && !is_person() && !other->is_person())
        return true;
    return !sight_ground_between(pos, other->pos, distance);
}

// An object that holds fire while cloaked shows itself before it fires.
void dynamic::uncloak_to_fire()
{
    if ((ai_flags & sight_cloaked_holds_fire) != 0 && cloak != 0)
        cloak_end();
}

dvModel* dynamic::fp_weapon_model() const
{
    if (items == nullptr)
        return nullptr;
    const int kind = items->heldKind();
    return kind >= 0 && kind < sight_first_kind_not_weapon ? items->bodyItemModel(kind) : nullptr;
}
