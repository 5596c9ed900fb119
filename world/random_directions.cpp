/*
 * Draws directions by picking from a table of normalized random vectors, so a draw costs one
 * game_rand call and no square root once the table exists. The first call fills the table and uses
 * up many game_rand values, which shifts the sequence later callers see.
 */
#include "world/random_directions.h"

#include <array>
#include <cstddef>

#include "core/random.h"

namespace {

// Has to stay a power of two: random_unit_vector masks the draw with this count minus 1.
constexpr int unit_vector_count = 256;

// A component of 1..32767 with a random sign.
double random_component()
{
    const double magnitude = game_rand();
    return (game_rand() & 1) != 0 ? -magnitude : magnitude;
}

std::array<vec3d, unit_vector_count> make_unit_vectors()
{
    std::array<vec3d, unit_vector_count> table{};
    for (vec3d& v : table) {
        vec3d drawn;
        do {
            drawn = {random_component(), random_component(), random_component()};
        } while (drawn.x == 0.0 || drawn.y == 0.0 || drawn.z == 0.0);
        vec3d_normalize(v, drawn);
    }
    return table;
}

}  // namespace

const vec3d& random_unit_vector()
{
    static const std::array<vec3d, unit_vector_count> table = make_unit_vectors();
    return table[static_cast<size_t>(game_rand() & (unit_vector_count - 1))];
}

vec3d random_offset(double min, double max, int steps)
{
    const vec3d& direction = random_unit_vector();
    const int k = steps > 0 ? game_rand() % steps : 0;
    // With min 10, max 50 and 100 steps, k runs from 0 to 99 and the length from 10 to 49.6. Zero
    // or negative steps give min and skip the draw of k.
    const double length = steps > 0 ? min + k * (max - min) / steps : min;
    return {direction.x * length, direction.y * length, direction.z * length};
}
