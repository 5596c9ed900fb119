/*
 * Draws what lies over the scene in the current view mode: the HUD, the perscan screen, the
 * on-foot overlays or, in other modes, text lines about the viewed object. cockpit_view_draw sets
 * the shared hud_view_rect and the viewport first, lets one branch draw, then adds the action text
 * and the landing marker. On foot, cockpit_person_view handles zoom input before it picks between
 * scope, zoom overlay and HUD. view_zoom carries the zoom from one draw to the next and goes back
 * to 1 in the other view modes.
 */
#include "hud/cockpit_view.h"

#include <cstdio>
#include <cstring>

#include "ai/item_manager.h"
#include "computers/perscan.h"
#include "core/config_mgr.h"
#include "core/diagnostics.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "core/vec3d.h"
#include "draw/camera_view.h"
#include "draw/g2d_frame.h"
#include "draw/scene_view.h"
#include "hud/cockpit_overlays.h"
#include "hud/cockpit_zoom.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_draw.h"
#include "hud/hud_helpers.h"
#include "hud/hud_input.h"
#include "hud/hud_panels.h"
#include "hud/object_markers.h"
#include "hud/view_labels.h"
#include "hud/view_points.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "render/host_services.h"
#include "ship/comm_messages.h"
#include "sound/frame_sound.h"
#include "terrain/pte_place_texts.h"
#include "world/region_load.h"

hud_rect hud_view_rect{};
// Null means no text. The pointer is neither copied nor cleared here, so the string must outlive
// its display and whoever sets it has to reset it.
const char* fp_action_text = nullptr;

namespace {

constexpr int cockpit_command_forward = 0;
constexpr int cockpit_fighter_forward = 6;
constexpr int cockpit_shuttle_forward = 12;
constexpr int cockpit_ground_forward = 18;
constexpr int cockpit_person_forward = 24;
constexpr int cockpit_scan_zoom_out = 0x47;  // keypad 7
constexpr int cockpit_scan_zoom_in = 0x4F;   // keypad 1
constexpr int cockpit_label_colour = 15;
constexpr int cockpit_label_font = 0;
constexpr int cockpit_label_size = 256;
constexpr int cockpit_action_align = 0x109;  // centred both ways on a background box
// Used as a divisor, turning metres into feet: a height of 100 shows as 328 after the cast drops
// the fraction.
constexpr double cockpit_feet_per_metre = 0.3048;
constexpr uint32_t cockpit_moving_flags = DYN_FLAG_LIVE | DYN_FLAG_LIGHT;
constexpr int32_t cockpit_type_moves = 0x20;

void cockpit_text(const char* text, int y)
{
    hud_target().textPalette(text, 1, y, 0, cockpit_label_font, cockpit_label_colour, false);
}

// Region, then the terrain's site, zone and scene names at the object.
void cockpit_place_line(const dynamic& object)
{
    char line[cockpit_label_size];
    // An object between regions has no region to name.
    const char* const where = object.region != nullptr ? region_name(object.region) : "";
    std::snprintf(line, sizeof line, "%s:%s/%s/%s/%s", text_lookup("REGION"), where,
                  pte_site_text_at(object.pos, '-'), pte_mzone_name_at(object.pos), pte_scene_name_at(object.pos));
    cockpit_text(line, hud_h(456));
}

// Where the next part of a line goes, and the room left for it (at least the final zero).
struct cockpit_line_end {
    char* at;
    size_t room;
};

cockpit_line_end cockpit_end_of(char (&line)[cockpit_label_size])
{
    // Measuring the text itself, not summing snprintf results, keeps the room at 1 or more even
    // after a cut line, because snprintf returns the uncut length. With 12 characters used, 244
    // bytes are left. The array reference matters too: with a plain pointer, sizeof would give the
    // pointer's size.
    const size_t used = std::strlen(line);
    return {line + used, sizeof line - used};
}

void cockpit_motion_line(dynamic& object)
{
    char line[cockpit_label_size];
    std::snprintf(line, sizeof line, "%s: %03d", text_lookup("HEADING"), view_heading(object.orient));
    const ::objdef* const type = object.type_record();
    // Speed needs both a live or light object and a type with the 0x20 flag; the null test must
    // come before the type's flags are read.
    if ((object.flags & cockpit_moving_flags) != 0 && type != nullptr && (type->flags & cockpit_type_moves) != 0) {
        const cockpit_line_end end = cockpit_end_of(line);
        std::snprintf(end.at, end.room, " %s %f MPS ", text_lookup("SPEED"), vec3d_length(object.vel));
    }
    // Altitude appears just in regions whose surface_kind is nonzero. The line's end is taken anew
    // after the label, since the earlier one points at text already written.
    if (object.region != nullptr && object.region->surface_kind != 0) {
        const cockpit_line_end label = cockpit_end_of(line);
        std::snprintf(label.at, label.room, " %s: ", text_lookup("ALTITUDE"));
        const cockpit_line_end end = cockpit_end_of(line);
        // Live objects write their own altitude text; for the others the plain z coordinate is
        // converted to feet.
        if ((object.flags & DYN_FLAG_LIVE) != 0)
            object.altitude_text(end.at, end.room, true, false, false);
        else
            std::snprintf(end.at, end.room, "%d MSL", static_cast<int>(object.pos.z / cockpit_feet_per_metre));
    }
    cockpit_text(line, hud_h(468));
}

void cockpit_camera_line()
{
    char line[cockpit_label_size];
    // Shares the row of the motion line but is aligned to the screen's right edge; the angles are
    // printed as raw hexadecimal values.
    std::snprintf(line, sizeof line, "P,R,Y Dist: %g (%08X,%08X,%08X)", external_view_distance, view_pitch, view_roll,
                  view_yaw);
    hud_target().textPalette(line, screen_width, hud_h(468), 4, cockpit_label_font, cockpit_label_colour, false);
}

void cockpit_view_label()
{
    char label[cockpit_label_size];
    view_label(label, sizeof label);
    // An empty label hides the object lines as well, yet the message window below is still drawn.
    if (label[0] != '\0') {
        cockpit_text(label, hud_h(444));
        if (viewed_object != nullptr) {
            cockpit_place_line(*viewed_object);
            cockpit_motion_line(*viewed_object);
            if (debug_log != nullptr)
                cockpit_camera_line();
        }
    }
    cockpit_comm_window();
}

// The on-foot view: the zoom input, then the scope, the zoom overlay or the HUD.
void cockpit_person_view(const frame3d& camera, region* where)
{
    dynamic& person = *player_craft;
    // Without an item manager there is no weapon to ask for a zoom limit, so zoom input is skipped
    // and the plain HUD is drawn.
    if (person.items == nullptr) {
        hud_draw(camera, where);
        return;
    }
    const zoom_input input{hud_key_down(cockpit_scan_zoom_out), hud_key_down(cockpit_scan_zoom_in),
                           config_mgr.mouseWheel()};
    // The limit depends on both the weapon and the raised scope, so it is worked out again at each
    // draw.
    const float max_zoom = weapon_zoom_max(person.items->getWeapon(), person.fp_scope_raised != 0);
    if (const char* const sound = weapon_zoom_step(input, frame_ms, max_zoom))
        play_sound(sound, nullptr, &person, 0.0f, 1.0f, 0.0f);
    // A raised scope wins over the zoom overlay. The exact comparison with 1.0f below works
    // because cockpit_view_draw stores that very value as the unzoomed state.
    if (person.fp_scope_raised != 0) {
        weapon_scope_draw(camera);
        cockpit_comm_window();
    } else if (view_zoom != 1.0f) {
        weapon_zoom_draw(camera);
        cockpit_comm_window();
    } else {
        hud_draw(camera, where);
    }
}

void cockpit_landing_point(const frame3d& camera)
{
    const craft_control* const control = craft_control_of(player_craft);
    // The marker needs the landing state and bit 0 of autopilot together; the caller has already
    // checked player_craft for null.
    if (control == nullptr || player_craft->ai_state != AI_STATE_LAND || (control->autopilot & 1) == 0)
        return;
    vec3d view;
    view_position(view, camera, player_craft->entry_point);
    object_marker_draw(nullptr, player_craft->pos, view, hud_colour(), marker_approach, false, false, 0);
}

}  // namespace

void cockpit_view_draw(region* where, const frame3d& camera)
{
    const int colour = hud_colour();
    // Rebuilt at each draw, so a changed screen size is picked up; the edges are inclusive, hence
    // the - 1.
    hud_view_rect = {screen_height - 1, 0, screen_width - 1, 0};
    set_viewport(hud_view_rect.left, hud_view_rect.top, hud_view_rect.right, hud_view_rect.bottom);
    switch (view_mode) {
    case cockpit_command_forward:
        if (perscan_open != 0)
            perscan_draw();
        else
            hud_draw(camera, where);
        break;
    case cockpit_fighter_forward:
    case cockpit_shuttle_forward:
    case cockpit_ground_forward:
        hud_draw(camera, where);
        break;
    case cockpit_person_forward:
        if (player_craft != nullptr)
            cockpit_person_view(camera, where);
        break;
    default:
        cockpit_view_label();
        break;
    }
    // Leaving the on-foot view drops its zoom, so coming back starts unzoomed. This runs after the
    // switch, so the branch above still saw the old value.
    if (view_mode != cockpit_person_forward)
        view_zoom = 1.0f;
    if (fp_action_text != nullptr) {
        hud_target().textPalette(fp_action_text, screen_width / 2, screen_height / 2, cockpit_action_align,
                                 cockpit_label_font, static_cast<uint32_t>(colour) << 16, false);
    }
    if (player_craft != nullptr)
        cockpit_landing_point(camera);
}

void cockpit_comm_window()
{
    // A strip across the full width at the top of the screen. In this code the label view and the
    // two on-foot overlays ask for it, while the branches that end in hud_draw do not.
    comm_messages_update(0, 0, screen_width - 1, hud_h(12));
}
