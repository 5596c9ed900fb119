/*
 * Sets up the directional light of the local star and the matching ambient for the shaders' scene
 * light. In space the colours are constants; on a surface the local time is turned into day and
 * night levels, and these into colours. The renderer's light is made once and its handle kept in
 * region_light, so later calls only set it again.
 */
#include "scene/region_light.h"

#include <cfloat>
#include <cmath>

#include "core/dv_math.h"
#include "core/region_table.h"
#include "draw/scene_setup.h"
#include "draw/scene_view.h"
#include "render/gfx.h"
#include "render/gfx_d3d.h"
#include "render/scene_light.h"
#include "scene/starfield.h"
#include "terrain/pte_interface.h"

namespace {

constexpr int64_t full_level = 65536;
constexpr int noon_minutes = 720;
constexpr uint32_t space_specular = 0x00FFFFFF;
constexpr uint32_t space_ambient = 0xFF7F7F7F;
constexpr uint32_t space_diffuse = 0xFFFFFFFE;

// The level must lie in 0..255, or it spills into the next channel. Level 255 with full alpha
// gives 0xFFFFFFFE, the same value as space_diffuse.
uint32_t grey(int64_t level, uint32_t alpha)
{
    const auto g = static_cast<uint32_t>(level);
    return (alpha | g << 16 | g << 8 | g) & ~1u;
}

int surface_local_time(const region& r)
{
    int minutes = noon_minutes;
    if (pte_planet == nullptr)
        return minutes;
    const vec3d eye = camera_eye_point();
    // Returns noon itself rather than minutes, which a failed query may have changed.
    if (!pte_local_time(&r, eye.x, eye.y, minutes))
        return noon_minutes;
    return minutes;
}

void set_light_colours(const region& r)
{
    // The space branch leaves the scene light's ambient as it was.
    if (r.surface_kind == 0) {
        renderer->setLightSpecular(region_light, space_specular);
        renderer->setLightAmbient(region_light, space_ambient);
        renderer->setLightDiffuse(region_light, space_diffuse);
        return;
    }
    const star_light_colours colours = surface_star_light(surface_local_time(r));
    for (int i = 0; i < 3; ++i)
        SceneLight::instance()->ambient[i] = colours.scene_ambient[i];
    renderer->setLightSpecular(region_light, colours.specular);
    renderer->setLightAmbient(region_light, colours.ambient);
    renderer->setLightDiffuse(region_light, colours.diffuse);
}

}  // namespace

star_light_levels star_light_at(int t)
{
    star_light_levels levels;
    // Night lasts until 300 and from 1260, day from 480 to 1080, with linear ramps of 180 minutes
    // between. At 390 day is 90 * 65536 / 180 = 32768 and night the other half; the two add up to
    // 65536 at any time.
    if (t < 300 || t > 1260) {
        levels.night = full_level;
    } else if (t < 480) {
        levels.day = (t - 300) * full_level / 180;
        levels.night = full_level - levels.day;
    } else if (t <= 1080) {
        levels.day = full_level;
    } else {
        levels.night = (t - 1080) * full_level / 180;
        levels.day = full_level - levels.night;
    }
    levels.specular = levels.day;
    return levels;
}

star_light_colours surface_star_light(int minutes)
{
    const star_light_levels levels = star_light_at(minutes);
    const int64_t d = levels.day * 255 / full_level;
    const int64_t s = levels.specular * 255 / full_level;
    // Ambient runs from 63 by day down to 32 at night, so a surface is never black. At 390 minutes
    // the integer divisions give d = 127 and a = 63 - 15 = 48.
    const int64_t a = 63 - levels.night * 31 / full_level;
    star_light_colours colours;
    colours.ambient = grey(a, 0xFF000000u);
    colours.diffuse = grey(d, 0xFF000000u);
    colours.specular = grey(s, 0);
    colours.scene_ambient[0] = static_cast<float>(a) * 2.01f / 255.0f;
    colours.scene_ambient[1] = static_cast<float>(a) * 1.98f / 255.0f;
    colours.scene_ambient[2] = static_cast<float>(a) * 1.98f / 255.0f;
    return colours;
}

bool set_region_light(const region& r)
{
    // A negative handle means no light exists yet; after a failed attempt the next call tries
    // again.
    if (region_light < 0)
        region_light = renderer->createLight();
    if (region_light < 0)
        return false;
    dvVector direction(static_cast<float>(-sun_position.x), static_cast<float>(-sun_position.y),
        static_cast<float>(-sun_position.z));
    // A sun at the origin gives no direction at all, so a fixed one along z stands in.
    if (direction.x == 0.0f && direction.y == 0.0f && direction.z == 0.0f)
        direction = dvVector(0.0f, 0.0f, 1.0f);
    renderer->setLightType(region_light, LIGHT_DIRECTIONAL);
    renderer->setLightDirection(region_light, direction);
    // The largest range whose square still fits a float.
    renderer->setLightRange(region_light, std::sqrt(FLT_MAX));
    set_light_colours(r);
    renderer->setLightAttenuation(region_light, 1.0f, 0.0f, 0.0f);
    renderer->setLightPosition(region_light, dvVector(0.0f, 0.0f, 0.0f));
    renderer->setLightFalloff(region_light, 0.0f);
    renderer->enableLight(region_light, true);
    // The scene light takes the opposite vector, pointing towards the sun.
    SceneLight::instance()->setDirection(dvVector(-direction.x, -direction.y, -direction.z));
    return true;
}
