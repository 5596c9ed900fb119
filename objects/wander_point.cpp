#include <algorithm>
#include <cstdint>

#include "core/fixed_math.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "terrain/ground_probe.h"

namespace {

// A wander point lies 4 to 7 bases from the reference point, a base being the object's size plus
// this, so small craft still roam.
constexpr float wander_base_margin = 100.0f;
constexpr int wander_min_bases = 4;
constexpr int wander_base_choices = 4;
// Flyers wander no lower than 150 ft above the terrain.
constexpr float wander_flyer_floor = 45.72f;

}  // namespace

void dynamic::pick_wander_point()
{
    if (is_person() && transport_delay > 0)
        return;
    float base = radius + wander_base_margin;
    if (target != nullptr)
        if (const dynamic* const goal = get_goal())
            base += goal->radius;
    const auto reach = static_cast<int32_t>(static_cast<float>(game_rand() % wander_base_choices + wander_min_bases) * base);
    // A draw of 0..32767 in the high half: up to half a turn.
    const uint32_t angle = static_cast<uint32_t>(game_rand()) << 16;
    int32_t cosine = 0;
    int32_t sine = 0;
    fixed_sin_cos(cosine, sine, angle);
    const vec3d local{static_cast<double>(reach), static_cast<double>(fixed_mul(reach, cosine)),
                      static_cast<double>(fixed_mul(reach, sine))};
    vec3d point;
    vec3d_add(point, motion_vec_c, frame3d_rotate(point, orient, local));
    if (region != nullptr && region->surface_kind != 0) {
        const float ground = std::max(pte_height_at(point), 0.0f);
        const ::objdef* const type = type_record();
        if (type != nullptr && (type->flags & OBJDEF_FLAG_FLIES) != 0)
            point.z = std::max(point.z, static_cast<double>(ground + wander_flyer_floor));
        else
            point.z = ground;
    }
    wander_point = point;
}
