/*
 * Draws the tactical map of a region's planet and works out the rectangles, timing and colours for
 * it. tacops_take_planet has to succeed before the planet map is drawn, because the site and zone
 * lists hang off pte_planet. The planet map lays everything on one flat plane at the cursor's
 * ground height; the zone map shows terrain around the cursor and boxes for the placements of
 * tacops_zone. Map y comes from u and map x from v reversed, and only the planet map halves x.
 * Growth follows from the milliseconds passed in, so no animation state is kept.
 */
#include "computers/tacops_planet_map.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "computers/tacops_camera.h"
#include "computers/tacops_flag_bits.h"
#include "core/diagnostics.h"
#include "core/race_names.h"
#include "core/region_table.h"
#include "draw/bitmap_cache.h"
#include "draw/camera_view.h"
#include "draw/g2d_images.h"
#include "draw/hud_visibility.h"
#include "draw/view_projection.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "render/host_services.h"
#include "scene/scene_space.h"
#include "terrain/ground_probe.h"
#include "terrain/planet_textures.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_interface.h"
#include "terrain/pte_objects.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/start_services.h"
#include "world/surface_objects.h"
#include "world/tacops_state.h"
#include "world/tacops_view.h"

uint8_t tacops_planet_reload = 0;

namespace {

constexpr double planet_zone_size = 204800.0;
constexpr double planet_cursor_share = 0.15;
constexpr uint32_t site_step_ms = 64;
constexpr int site_steps = 8;
constexpr uint32_t zone_delay_ms = 4000;
constexpr uint32_t zone_step_ms = 192;
// Zones whose index differs by a multiple of 62 start together, so no zone waits more than 61
// steps after the delay, however many the planet has.
constexpr int zone_cycle = 62;
constexpr int box_steps = 24;
constexpr uint32_t scene_cycle_ms = 4000;
constexpr uint32_t scene_step_ms = 32;
constexpr int scene_cycle_steps = 128;
constexpr int minutes_per_day = 1440;
constexpr int band_colour = 11;
constexpr int site_colour = 10;
constexpr int zone_plain = 14;
constexpr int zone_base = 11;
constexpr int zone_minor_base = 4;
constexpr int placement_plain = 15;
constexpr int placement_growing = 71;
constexpr int zone_outline = 9;
constexpr uint32_t hour_line_argb = 0xFF0000FF;
constexpr uint32_t map_text = 0xFFFFFE;
constexpr uint32_t label_background = 0x3F3F3F;
constexpr int band_align = 5;
constexpr int hour_align = 8;
constexpr int site_align = 0x102;
constexpr int map_font = 1;
constexpr int label_buffer = 256;
constexpr double least_label_depth = 1.0 / 2097152.0;
constexpr int hour_greys[8] = {80, 120, 160, 210, 255, 210, 160, 120};

void map_line(const vec3d& a, const vec3d& b, uint32_t argb)
{
    draw_line_3d(camera, a, b, argb, true);
}

void map_rect_lines(const tacops_map_rect& r, double z, int colour)
{
    const uint32_t argb = base_palette_argb(colour);
    const vec3d c[4] = {{r.x0, r.y0, z}, {r.x1, r.y0, z}, {r.x1, r.y1, z}, {r.x0, r.y1, z}};
    for (int i = 0; i < 4; ++i)
        map_line(c[i], c[(i + 1) % 4], argb);
}

bool upper_contains(const char* text, const char* part)
{
    // Only the first 63 characters are searched, and only text is raised to upper case, so part
    // has to be given in capitals.
    char upper[64];
    std::snprintf(upper, sizeof upper, "%s", text != nullptr ? text : "");
    for (char* c = upper; *c != '\0'; ++c)
        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    return std::strstr(upper, part) != nullptr;
}

const char* placement_model(const pte_scene_placement& placement)
{
    return placement.scene != nullptr ? placement.scene->name : "";
}

// Queues a pick label for a map point that falls on the screen.
void queue_point(const vec3d& at, const vec3d& stored, int ref, int kind)
{
    int sx = 0;
    int sy = 0;
    if (!tacops_project(at, sx, sy))
        return;
    tacops_queue_label(sx, sy, ref, 0, kind, static_cast<int>(stored.x), static_cast<int>(stored.y),
        static_cast<int>(stored.z));
}

bool region_texture_loaded()
{
    return std::find(std::begin(planet_texture_owners), std::end(planet_texture_owners), map_region) !=
           std::end(planet_texture_owners);
}

void load_planet_texture()
{
    // The load is skipped only when no reload is asked for and a slot already belongs to
    // map_region. Entering the region in slot 0 below is what lets region_texture_loaded find it
    // on the next frame.
    if (tacops_planet_reload == 0 && region_texture_loaded())
        return;
    planet_texture_load(*map_region);
    planet_texture_owners[0] = map_region;
    if (debug_log != nullptr)
        std::fprintf(debug_log, "Tacops palette %s\n", map_region->texture_name != nullptr ? map_region->texture_name : "");
    tacops_planet_reload = 0;
}

void draw_planet_texture(double half, double z)
{
    const vec3d corners[4] = {{-half / 2, -half, z}, {-half / 2, half, z}, {half / 2, half, z}, {half / 2, -half, z}};
    draw_tiled_image_3d(camera, planet_texture_lookup(map_region), corners);
}

void draw_band_name(const char* name, double x, double half, double z)
{
    tacops_draw_label(name, {x, -half, z}, band_align, map_font, map_text, -1);
    // Bands are mirrored about x = 0; without this test the middle band would get its name twice
    // on the same spot.
    if (x != 0.0)
        tacops_draw_label(name, {-x, -half, z}, band_align, map_font, map_text, -1);
}

void draw_climate_bands(double half, double z)
{
    if (pte_current_type == nullptr)
        return;
    const pte_planet_type& type = *pte_current_type;
    const int count = std::clamp(type.climate_count, 0, pte_max_climates);
    const uint32_t argb = base_palette_argb(band_colour);
    double previous = 0.0;
    for (int i = 1; i < count; ++i) {
        // Neighbouring climates meet halfway between one's lat_max and the next's lat_min: 60 and
        // 68 give 64, which tacops_band_x puts at 0.375 of half. The name goes midway between this
        // boundary and the previous one, which starts as latitude 0 at the map's edge, so the
        // table has to run in rising latitude.
        const double boundary = (type.climates[i - 1].lat_max + type.climates[i].lat_min) / 2.0;
        const double x = tacops_band_x(boundary, half);
        map_line({x, -half, z}, {x, half, z}, argb);
        map_line({-x, -half, z}, {-x, half, z}, argb);
        draw_band_name(type.climates[i - 1].name, tacops_band_x((previous + boundary) / 2.0, half), half, z);
        previous = boundary;
    }
    if (count > 0)
        draw_band_name(type.climates[count - 1].name, 0.0, half, z);
}

void draw_hour_lines(double half, double z)
{
    const int minute = tacops_map_minute();
    for (int hour = 0; hour < 24; ++hour) {
        const double y = tacops_hour_line_y(hour, minute, half);
        map_line({-half / 2, y, z}, {half / 2, y, z}, hour_line_argb);
        char text[8];
        std::snprintf(text, sizeof text, "%02i", hour);
        const uint32_t grey = static_cast<uint32_t>(tacops_hour_grey(hour));
        tacops_draw_label(text, {-half / 2, y, z}, hour_align, map_font, grey << 16 | grey << 8 | grey, -1);
    }
}

void draw_sites(uint32_t ms, double half, double z)
{
    // k goes up for sites not shown yet as well, so each site appears one step after the one
    // before it.
    int k = 1;
    for (const pte_site* site = pte_planet->sites; site != nullptr; site = site->next, ++k) {
        const int age = tacops_site_age(ms, k);
        if (age <= 0)
            continue;
        const tacops_map_rect r = tacops_grow_rect(tacops_site_rect(*site, half), std::min(age, site_steps), site_steps);
        map_rect_lines(r, z, site_colour);
        if ((tacops_flags & tacops_show_labels) == 0)
            continue;
        char text[80];
        std::snprintf(text, sizeof text, " %s/%s ", race_abbrev(race_from_name(site->race)),
            caste_abbrev(caste_from_name(site->caste)));
        // The box is full at age 8, but age keeps rising and uncovers the label by one character
        // every two steps: age 1 shows no text, age 6 three characters.
        tacops_draw_label(text, {std::max(r.x0, r.x1), std::min(r.y0, r.y1), z}, site_align, map_font, map_text, age / 2);
    }
}

void draw_zones(uint32_t ms, double half, double z)
{
    const world_line_batch batch;
    int k = 0;
    for (const pte_mzone* zone = pte_planet->zones; zone != nullptr; zone = zone->next, ++k) {
        const tacops_map_rect cell = tacops_zone_rect(*zone, half);
        const vec3d centre{(cell.x0 + cell.x1) / 2, (cell.y0 + cell.y1) / 2, z};
        // Queued before the growth test, so the label does not wait for the cell to be drawn.
        // Doubling x undoes the half scale for the stored position; y is already full scale.
        queue_point(centre, {centre.x * 2, centre.y, z}, k, tacops_label_zone);
        const int d = tacops_zone_growth(ms, k);
        if (d >= 0)
            map_rect_lines(tacops_grow_rect(cell, d, box_steps), z, tacops_zone_colour(*zone));
    }
}

// The map square of a scene placement's model box, full scale.
tacops_map_rect placement_rect(const pte_scene_placement& placement, double half)
{
    const pte_scene_def& box = *placement.scene;
    return {half - (placement.v + box.extent_min_v), placement.u + box.extent_min_u - half,
            half - (placement.v + box.extent_max_v), placement.u + box.extent_max_u - half};
}

void draw_placements(uint32_t ms, double half)
{
    const world_line_batch batch;
    // k goes up even for placements without a scene, so k - 1 stays the zero-based place in the
    // zone's list, while the growth counts from 1.
    int k = 1;
    for (const pte_scene_placement* placement = tacops_zone->placements; placement != nullptr;
         placement = placement->next, ++k) {
        if (placement->scene == nullptr)
            continue;
        const tacops_map_rect full = placement_rect(*placement, half);
        const vec3d centre{(full.x0 + full.x1) / 2, (full.y0 + full.y1) / 2, 0.0};
        queue_point(centre, centre, k - 1, tacops_label_scene);
        const int d = tacops_placement_growth(ms, k);
        if (d < 0)
            continue;
        const int colour = tacops_placement_colour(placement_model(*placement), d, hud_visible != 0);
        map_rect_lines(tacops_grow_rect(full, d, box_steps), 0.0, colour);
    }
}

void draw_terrain_square()
{
    // Half of a zone's edge: the square is one zone across, but centred on the cursor, not on the
    // zone's cell.
    constexpr double side = planet_zone_size / 2;
    const double z = tacops_cursor.z;
    const vec3d corners[4] = {{tacops_cursor.x - side, tacops_cursor.y - side, z},
                              {tacops_cursor.x - side, tacops_cursor.y + side, z},
                              {tacops_cursor.x + side, tacops_cursor.y + side, z},
                              {tacops_cursor.x + side, tacops_cursor.y - side, z}};
    planet_map_image.texture = planet_map_texture;
    draw_tiled_image_3d(camera, &planet_map_image, corners);
    map_rect_lines({corners[0].x, corners[0].y, corners[2].x, corners[2].y}, z, zone_outline);
}

}  // namespace

tacops_map_rect tacops_grow_rect(const tacops_map_rect& full, int d, int steps)
{
    // Step 0 is a point and d equal to steps gives the full rectangle; x from 0 to 100 at step 6
    // of 24 becomes 37.5 to 62.5. Corner order is kept, so x0 may stay above x1.
    const double cx = (full.x0 + full.x1) / 2;
    const double cy = (full.y0 + full.y1) / 2;
    const double share = static_cast<double>(d) / steps;
    return {cx + (full.x0 - cx) * share, cy + (full.y0 - cy) * share, cx + (full.x1 - cx) * share,
            cy + (full.y1 - cy) * share};
}

tacops_map_rect tacops_site_rect(const pte_site& site, double half)
{
    return {(half - site.min_v * planet_zone_size) / 2, site.min_u * planet_zone_size - half,
            (half - site.max_v * planet_zone_size) / 2, site.max_u * planet_zone_size - half};
}

tacops_map_rect tacops_zone_rect(const pte_mzone& zone, double half)
{
    // With half at 819200, block_u 3 and block_v 3 give y from -204800 to 0 and x from 102400 down
    // to 0. x0 is the larger x because v runs against it.
    return {(half - zone.block_v * planet_zone_size) / 2, zone.block_u * planet_zone_size - half,
            (half - (zone.block_v + 1) * planet_zone_size) / 2, (zone.block_u + 1) * planet_zone_size - half};
}

int tacops_site_age(uint32_t ms, int k)
{
    return static_cast<int>(ms / site_step_ms) - k;
}

int tacops_zone_growth(uint32_t ms, int k)
{
    if (ms <= zone_delay_ms)
        return -1;
    // Zones 1 and 63 both wait one step: at 4192 ms their age is 0, a mere point, and from 8800 ms
    // on it stays at 24.
    const int age = static_cast<int>((ms - zone_delay_ms) / zone_step_ms) - k % zone_cycle;
    return age < 0 ? -1 : std::min(age, box_steps);
}

int tacops_placement_growth(uint32_t ms, int k)
{
    // The time wraps every 4000 ms, so the boxes keep growing anew from nothing. At 4800 ms the
    // phase is 25, which gives placement 1 the full 24 steps and placement 11 only 14.
    const int phase = static_cast<int>((ms % scene_cycle_ms) / scene_step_ms) % scene_cycle_steps;
    const int age = phase - k;
    return age < 0 ? -1 : std::min(age, box_steps);
}

int tacops_zone_colour(const pte_mzone& zone)
{
    // A BASE_ model ends the search at once, while the other two only set the colour, since a
    // later placement may still outrank them. A zone without placements stays plain.
    int colour = zone_plain;
    for (const pte_scene_placement* placement = zone.placements; placement != nullptr; placement = placement->next) {
        const char* const model = placement_model(*placement);
        if (upper_contains(model, "BASE_"))
            return zone_base;
        if (upper_contains(model, "_MBASE") || upper_contains(model, "_NBASE"))
            colour = zone_minor_base;
    }
    return colour;
}

int tacops_placement_colour(const char* model, int growth, bool hud_shown)
{
    // Growing boxes take colours 71 to 94, one per step, even with the HUD hidden; the model's
    // name counts only once the box is full.
    if (growth < box_steps)
        return placement_growing + growth;
    if (!hud_shown)
        return 0;
    if (upper_contains(model, "SBASE"))
        return zone_base;
    if (upper_contains(model, "MBASE"))
        return zone_minor_base;
    return placement_plain;
}

int tacops_map_minute()
{
    if (terrain.day_length <= 0)
        return 0;
    // The planet records carry no longitude offset: the clock alone sets the hour lines.
    const int64_t minute = static_cast<int64_t>(terrain.clock) * minutes_per_day / terrain.day_length;
    // The second modulo brings a negative clock into range: a quarter day before zero gives -360
    // and then 1080, which is 18:00.
    return static_cast<int>((minute % minutes_per_day + minutes_per_day) % minutes_per_day);
}

double tacops_hour_line_y(int hour, int minute, double half)
{
    // Adding a day keeps the difference from going negative for hours 0 to 23 and minutes 0 to
    // 1439. At minute 720, hour 12 lies at -half, hour 18 at -half / 2 and hour 0 at 0.
    const int since = (hour * 60 - minute + minutes_per_day) % minutes_per_day;
    return 2.0 * (since * half / minutes_per_day - half / 2);
}

int tacops_hour_grey(int hour)
{
    return hour_greys[(hour / 3) & 7];
}

double tacops_band_x(double latitude, double half)
{
    // Latitude 0 gives half / 2, the outer edge, and 256 would give 0, the middle line; callers
    // negate the result for the other side.
    return (half - half * latitude / 256.0) / 2;
}

bool tacops_take_planet()
{
    const char* const name = map_region->name != nullptr ? map_region->name : "";
    // Case is ignored because the loader is given a lower-case copy of the region's name. On a
    // match the clock and the terrain are left as they are.
    if (pte_planet != nullptr && terrain.planet_ready && strcasecmp(pte_planet->name, name) == 0)
        return true;
    char lower[64];
    std::snprintf(lower, sizeof lower, "%s", name);
    for (char* c = lower; *c != '\0'; ++c)
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    pte2LoadPlanet(terrain, lower, pte_full_load);
    if (pte_planet == nullptr)
        return false;
    pte_set_planet_clock(map_region->entry_item);
    terrain.rebuild = 1;
    return true;
}

void tacops_draw_label(const char* text, const vec3d& position, int align, int font, uint32_t colour, int cut)
{
    const vec3d v = eye_relative(position);
    // Points behind the eye or almost level with it are dropped before projection, as are those
    // too far to the side for their depth. The max guards against dividing by a zero
    // view_center_x.
    if (v.z < least_label_depth || std::fabs(v.x) >= v.z ||
        std::fabs(v.y * view_center_y / std::max(view_center_x, 1)) >= v.z)
        return;
    char shown[label_buffer];
    std::snprintf(shown, sizeof shown, "%s", text);
    if (cut >= 0 && cut < static_cast<int>(std::strlen(shown)))
        shown[cut] = '\0';
    int sx = 0;
    int sy = 0;
    project_point(v.x, v.y, v.z, sx, sy);
    hud_target().textFont(shown, sx, sy, align, font, colour, label_background, false, true);
}

void tacops_draw_planet_map(uint32_t ms)
{
    const double half = tacops_planet_half();
    // Set before the height lookup, which takes the cursor's position; the height found becomes
    // the plane for everything drawn below.
    tacops_cursor = {-tacops_zoom * planet_cursor_share, 0.0, 0.0};
    tacops_cursor.z = pte_height_at(tacops_cursor);
    const double z = tacops_cursor.z;
    if (renderer != nullptr)
        load_planet_texture();
    if ((tacops_flags & tacops_show_planet) != 0) {
        if (renderer != nullptr)
            draw_planet_texture(half, z);
        draw_climate_bands(half, z);
        draw_hour_lines(half, z);
    }
    draw_sites(ms, half, z);
    draw_zones(ms, half, z);
}

void tacops_draw_zone_map(uint32_t ms)
{
    // Raised on every frame here, so the next planet map loads its texture even if a slot still
    // names map_region.
    tacops_planet_reload = 1;
    // The map's eye is never lifted off the ground; only the local map shows the terrain in full,
    // with its surface objects placed.
    if (renderer != nullptr)
        pte_update_camera(map_region, camera, 1, tacops_mode == tacops_local_map ? pte_place_surface_objects : nullptr);
    tacops_cursor.z = pte_height_at(tacops_cursor);
    if (tacops_zone != nullptr) {
        const double half = tacops_planet_half();
        // The zone's corner at full scale, from u first and v second: half 819200 with both blocks
        // 3 gives -204800 and 204800. Without a zone the old origin stays.
        tacops_zone_origin[0] = static_cast<int32_t>(tacops_zone->block_u * planet_zone_size - half);
        tacops_zone_origin[1] = static_cast<int32_t>(half - tacops_zone->block_v * planet_zone_size);
        tacops_zone_shown = 1;
    }
    if (renderer != nullptr)
        draw_terrain_square();
    if (tacops_zone != nullptr)
        draw_placements(ms, tacops_planet_half());
}
