/*
 * Scatters the starfield, picks a starting sun direction and looks after the handle of the local
 * star's light. init_stars places each star through reset_star, and wrap_coordinate brings a
 * coordinate that has left the bound back in from the opposite side. release_region_light sets the
 * handle back to -1, so a second call does nothing more.
 */
#include "draw/scene_setup.h"

#include "core/random.h"
#include "draw/scene_view.h"
#include "render/gfx.h"

vec3d star_positions[star_count];
dvVector star_points[star_count];
vec3d star_velocity{};
vec3d star_prev_base{};
uint32_t star_last_update = 0;
int region_light = -1;

namespace {

int random_signed_star_axis()
{
    const int value = game_rand();
    return (game_rand() & 1) != 0 ? value : -value;
}

double random_star_coordinate()
{
    return (static_cast<float>(2 * game_rand()) / 32767.0 - 1.0) * star_bound;
}

}  // namespace

void init_stars()
{
    int x = 0;
    int y = 0;
    int z = 0;
    // A zero on an axis is drawn again, so the vector given to vec3d_normalize has a length above
    // zero.
    while (x == 0 || y == 0 || z == 0) {
        x = random_signed_star_axis();
        y = random_signed_star_axis();
        z = random_signed_star_axis();
    }
    vec3d_normalize(sun_position, vec3d{static_cast<double>(x), static_cast<double>(y), static_cast<double>(z)});
    for (int i = 0; i < star_count; ++i)
        reset_star(i);
}

void reset_star(int i)
{
    star_positions[i].x = random_star_coordinate();
    star_positions[i].y = random_star_coordinate();
    star_positions[i].z = random_star_coordinate();
}

double wrap_coordinate(double a, double c)
{
    if (a >= -c && a <= c)
        return a;
    // The quotient is cut toward zero and then moved one away from it: with c 10000, 12000 gives
    // 1, then 2, and returns -8000.
    double n = static_cast<double>(static_cast<long long>(a / c));
    n += n < 0.0 ? -1.0 : 1.0;
    return a - n * c;
}

void release_region_light()
{
    if (region_light >= 0 && renderer != nullptr)
        renderer->deleteLight(region_light);
    region_light = -1;
}

// No region generates asteroid-field asteroids, so there are none to expire.
void asteroid_fields_expire(int now_ms, int force)
{
    (void)now_ms;
    (void)force;
}
