/*
 * Draws a flare that grows and fades over the aimed strike point. Each call projects the point,
 * moves one global clock on, and feeds that same clock to the size and the colour before a single
 * bitmap is drawn. The clock outlives the call and stands still while no strike is aimed or the
 * point does not project.
 */
#include "computers/tacops_strike_flare.h"

#include <algorithm>

#include "computers/tacops_camera.h"
#include "core/object_types.h"
#include "draw/bitmap_cache.h"
#include "draw/camera_view.h"
#include "draw/view_projection.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "objects/craft_weapons.h"
#include "world/item_models.h"
#include "world/tacops_state.h"

int tacops_ots_flare_ms = 0;

namespace {

constexpr int flare_cycle_ms = 2000;
constexpr int flare_open_ms = 1000;
constexpr float flare_open_scale = 800.0f;
constexpr int flare_ready_colour = 99;
constexpr int flare_aiming_colour = 79;
constexpr int flare_ready_state = 2;
constexpr int flare_additive = 0;

float strike_weapon_range()
{
    const int type = item_model_index(hardpoint_item(tacops_selected_line));
    if (type < 0 || type >= object_type_count || object_types == nullptr)
        return 0.0f;
    return object_types[type].max_range;
}

// The flare's size: the weapon's reach across, projected at the point's depth, halved.
int flare_size(const vec3d& in_view, int sx)
{
    int reach_x = 0;
    int reach_y = 0;
    project_point(in_view.x + 2.0 * strike_weapon_range(), in_view.y, in_view.z, reach_x, reach_y);
    // The added 1 keeps the size at least 1 even when the reach projects onto the point itself.
    return std::abs(reach_x - sx) / 2 + 1;
}

Bitmap* flare_bitmap()
{
    return bitmap_load("flare4.bmp", BITMAP_TYPE_BMP, 0, 0);
}

}  // namespace

uint32_t tacops_strike_flare_colour(int clock, bool ready)
{
    const uint32_t argb = base_palette_argb(ready ? flare_ready_colour : flare_aiming_colour);
    // Clock 0 gives alpha 255, 1000 gives 127 and 1999 gives 0; a clock above 2000 would turn it
    // negative.
    const uint32_t alpha = static_cast<uint32_t>(255 * (flare_cycle_ms - clock) / flare_cycle_ms);
    uint32_t faded = alpha << 24;
    for (const int shift : {16, 8, 0})
        faded |= ((argb >> shift & 0xFF) * alpha / 256) << shift;
    return faded;
}

float tacops_strike_flare_half(int clock, int r)
{
    // Dividing by 800 lets the flare outgrow r: with r = 40 it is 25 at clock 500 and 50 from 1000
    // on.
    return static_cast<float>(r) * static_cast<float>(std::min(clock, flare_open_ms)) / flare_open_scale;
}

void tacops_draw_strike_flare(int frame_ms)
{
    if (tacops_ots_state == 0)
        return;
    int sx = 0;
    int sy = 0;
    if (!tacops_project(tacops_ots_target, sx, sy))
        return;
    tacops_ots_flare_ms += 2 * frame_ms;
    // The overshoot is dropped, so the colour never sees a clock of 2000 or more.
    if (tacops_ots_flare_ms >= flare_cycle_ms)
        tacops_ots_flare_ms = 0;
    vec3d relative;
    // flare_size shifts the point along x, so it needs view coordinates rather than world ones.
    vec3d_sub(relative, tacops_ots_target, view_origin);
    vec3d in_view;
    frame3d_rotate(in_view, camera, relative);
    vec3d_add_assign(in_view, camera.origin);
    const float half = tacops_strike_flare_half(tacops_ots_flare_ms, flare_size(in_view, sx));
    const uint32_t colour = tacops_strike_flare_colour(tacops_ots_flare_ms, tacops_ots_state == flare_ready_state);
    Bitmap* const image = flare_bitmap();
    if (image == nullptr)
        return;
    hud_target().bitmap(sy - half, sy + half, sx - half, sx + half, image, 0.0f, static_cast<float>(image->height),
        0.0f, static_cast<float>(image->width), flare_additive, colour);
}
