#include <cstdint>
#include <cstdio>

#include "ai/item_manager.h"
#include "core/diagnostics.h"
#include "core/frame_clock.h"
#include "core/vec3d.h"
#include "draw/view_projection.h"
#include "hud/crosshairs.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "model/dv_model.h"
#include "model/model_tag.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/model_tags.h"
#include "objects/object_names.h"
#include "sound/frame_sound.h"

namespace {

constexpr int fp_lock_ms = 500;
constexpr int fp_lock_debug_ms = 100;
constexpr int fp_crosshair_size = 12;
constexpr int fp_tagging_tool = 32;
constexpr int fp_debug_colour = 4;
constexpr int fp_align_right = 0x105;
constexpr int fp_align_left = 0x101;
constexpr int fp_align_below = 0x108;
constexpr int fp_align_above = 0x10a;

// Weapons that pick the object under the aim and lock onto it.
bool fp_picks(int kind)
{
    return kind == 18 || kind == 19 || kind == 20 || kind == 23 || kind == fp_tagging_tool;
}

// Weapons with a crosshair; the grenades and the empty hand have none.
bool fp_aims(int kind)
{
    return (kind >= 1 && kind <= 23) || kind == fp_tagging_tool;
}

// A new object under the aim restarts the lock; an unchanged one counts down to the beep.
dynamic* fp_pick_step(dynamic& person)
{
    dynamic* picked = person.fp_pick_aim();
    if (picked != person.fp_pick) {
        person.fp_pick = picked;
        person.fp_pick_ms = debug_log != nullptr ? fp_lock_debug_ms : fp_lock_ms;
    }
    if (person.fp_pick_ms != 0 && picked != nullptr) {
        person.fp_pick_ms -= frame_ms;
        if (person.fp_pick_ms < 1) {
            person.fp_pick_ms = 0;
            play_sound("MENU_SELECT.WAV", nullptr, &person, 0.0f, 1.0f, 0.0f);
        }
    }
    return picked;
}

// The lock square, the name or countdown below it and, for the tagging tool, the tag time above.
void fp_pick_marks(const dynamic& person, const dynamic& picked, int kind, int x, int y, uint32_t colours)
{
    hud_canvas& canvas = hud_target();
    const int lock_ms = person.fp_pick_ms;
    if (lock_ms == 0 || hud_blink_phase != 0) {
        const int w = hud_w(8);
        const int h = hud_h(8);
        const int colour = hud_colour();
        canvas.rect(x - w, y - h, x + w, y + h, colour, false);
        canvas.rect(x - w - 1, y - h - 1, x + w + 1, y + h + 1, colour, false);
    }
    char text[96];
    if (lock_ms == 0)
        std::snprintf(text, sizeof text, " %s ", object_display_name(&picked));
    else
        std::snprintf(text, sizeof text, " %d:%02d ", lock_ms / 1000, lock_ms / 10 % 100);
    canvas.textPalette(text, x, y + hud_h(12), fp_align_below, 0, colours, true);
    if (kind == fp_tagging_tool && picked.tag_ms != 0) {
        std::snprintf(text, sizeof text, " %d:%02d ", picked.tag_ms / 60000, picked.tag_ms / 1000 % 60);
        canvas.textPalette(text, x, y - hud_h(12), fp_align_above, 0, colours, true);
    }
}

// Where the weapon points on the screen: along its model's gun tag seen from the person's view
// frame, else along the view itself.
void fp_aim_point(dynamic& person, int& x, int& y)
{
    vec3d along{1.0, 0.0, 0.0};
    const dvModel* const model = person.fp_weapon_model();
    const craft_control* const control = craft_control_of(&person);
    vec3d start;
    vec3d end;
    if (model != nullptr && control != nullptr && model_find_tag(model, start, end, TAG_GUN, model->drawMatrix)) {
        vec3d direction;
        vec3d_sub(direction, end, start);
        vec3d local;
        frame3d_unrotate(local, control->view_frame, direction);
        vec3d_normalize(along, local);
    }
    // The view's axes are the frame's second (right), third (up) and first (ahead).
    project_point(along.y, along.z, along.x, x, y);
}

}  // namespace

void fp_crosshair_draw()
{
    dynamic* person = player_craft;
    if (person == nullptr || person->items == nullptr)
        return;
    const int colour = hud_colour();
    const int kind = person->items->getWeapon();
    const dynamic* picked = fp_picks(kind) ? fp_pick_step(*person) : nullptr;
    if (!fp_aims(kind))
        return;
    int x = 0;
    int y = 0;
    fp_aim_point(*person, x, y);
    const int crosshair_colour = debug_log != nullptr && picked != nullptr ? fp_debug_colour : colour;
    crosshair_draw(hud_pen{.argb = base_palette_argb(crosshair_colour)}, x, y, fp_crosshair_size);
    // Palette colour 0 on a box of the HUD colour.
    const uint32_t colours = static_cast<uint32_t>(colour) << 16;
    if (kind == fp_tagging_tool) {
        hud_target().textPalette(" TDU ", x - hud_w(12), y, fp_align_right, 0, colours, true);
        hud_target().textPalette(" TDU ", x + hud_w(12), y, fp_align_left, 0, colours, true);
    }
    if (picked != nullptr)
        fp_pick_marks(*person, *picked, kind, x, y, colours);
}
