/*
 * Measures the gap left between two objects' radii.
 */
#include "objects/dynamic.h"

namespace {

constexpr int hull_distance_none = 0x3fffffff;

}  // namespace

int dynamic::distance_between_hulls(const dynamic* other) const
{
    if (other == nullptr)
        return hull_distance_none;
    vec3d between;
    vec3d_sub(between, other->pos, pos);
    // Negative when the radii overlap; the cast cuts the fraction toward zero.
    return static_cast<int>(vec3d_length(between) - radius - other->radius);
}
