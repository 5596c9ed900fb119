/*
 * Draws one frame of the player's HUD as a fixed order of layers. hud_draw gathers the craft, its
 * control record, the camera and the shown panel groups into a draw_frame, sets the render states,
 * then draws the displays, the centre instruments, the lower panels and finally the comm window
 * and pointer. On-foot, vehicle and naval views take different branches on the way. The viewport
 * and the texture mode are shared state that the stages change, so the order of the resets between
 * them matters.
 */
#include "hud/hud_draw.h"

#include "core/frame_clock.h"
#include "core/object_types.h"
#include "draw/camera_view.h"
#include "draw/g2d_frame.h"
#include "draw/hud_visibility.h"
#include "hud/cockpit_view.h"
#include "hud/crew_card.h"
#include "hud/crosshairs.h"
#include "hud/flight_instruments.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_draw_lines.h"
#include "hud/hud_helpers.h"
#include "hud/hud_panels.h"
#include "hud/object_markers.h"
#include "menus/hotbar.h"
#include "mission/save_file_globals.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/flight_modes.h"
#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "render/host_services.h"
#include "ship/comm_messages.h"
#include "world/contact_list.h"

namespace {

constexpr uint32_t draw_focus_colour = 0xFFFFA92A;  // (255, 169, 42)
constexpr uint32_t draw_dim_colour = 0xFFA06A1A;    // (160, 106, 26)
constexpr int draw_group_buttons = 1;
constexpr int draw_group_status = 2;
constexpr int draw_group_instruments = 4;
constexpr int32_t draw_type_flies = 0x20;
constexpr int draw_missile_records = 9;
constexpr uint32_t draw_map_colour = 0x80FFC000;
constexpr int draw_vision_displays = 1;
constexpr int draw_column_start = 112;
constexpr int draw_step_on_foot = 40;
constexpr int draw_step_vehicle = 20;

// What one frame's HUD is drawn for.
struct draw_frame {
    // The references reach the live game objects, so a write through the frame, such as the
    // autopilot bits, lasts beyond the frame.
    dynamic& craft;
    craft_control& control;
    const frame3d& camera;
    region* where;
    int colour;
    bool on_foot;
    bool naval;
    int groups;  // draw_group_ bits of the groups shown
};

// The panel switches with the alert bits: a group shows while its switch or its alert is on; the
// instrument switch has the inverse sense.
int draw_groups_shown(const craft_control& control)
{
    const int switches = control.hud_mode_b;  // the panel groups: bits 0 and 1 show, bit 2 hides
    int groups = (switches | hud_alert_bits) & (draw_group_buttons | draw_group_status);
    // With all switches and alerts at 0 only the instruments show (groups 4). With switches 7 and
    // no alert the other two show (groups 3), and an alert bit of 4 then brings the instruments
    // back (groups 7).
    if ((switches & draw_group_instruments) == 0 || (hud_alert_bits & draw_group_instruments) != 0)
        groups |= draw_group_instruments;
    return groups;
}

void draw_set_up_states(const draw_frame& frame)
{
    // Being on foot clears the two low autopilot bits on each drawn frame. This stands before the
    // renderer test, so it happens without a renderer too.
    if (frame.on_foot)
        frame.control.autopilot &= static_cast<uint8_t>(~3u);
    if (renderer == nullptr)
        return;
    // Source alpha over the screen, with depth test and depth writes off: the HUD covers the scene
    // whatever its depth and leaves the depth buffer as it was.
    renderer->setState(RS_ALPHABLENDENABLE, 1);
    renderer->setState(RS_SRCBLEND, platform::gpu::blend_src_alpha);
    renderer->setState(RS_DESTBLEND, platform::gpu::blend_inv_src_alpha);
    renderer->setState(RS_ZENABLE, 0);
    renderer->setState(RS_ZWRITEENABLE, 0);
}

void draw_view_rect()
{
    set_viewport(hud_view_rect.left, hud_view_rect.top, hud_view_rect.right, hud_view_rect.bottom);
}

void draw_displays(const draw_frame& frame)
{
    contact_list_unplace();
    hud_target().textureMode(false);
    const craft_control& control = frame.control;
    // The focused display gets the brighter frame. The numbers 0, 1 and 2 are the same ones passed
    // to display_frame_draw, so the two must be kept in step.
    const auto frame_colour = [&control](int focus) {
        return control.mfd_focus == focus ? draw_focus_colour : draw_dim_colour;
    };
    // The third display is the target display, shown by mfd_toggle_a; the first by mfd_toggle_b.
    if (control.mfd_toggle_a != 0) {
        target_display_draw(hud_w(220), hud_w(419), hud_h(344), hud_h(477), frame.camera);
        display_frame_draw(hud_w(220), hud_w(419), hud_h(344), hud_h(477), 0, frame_colour(0));
    }
    if (control.mfd2_on != 0) {
        mfd2_draw(hud_w(2), hud_w(197), hud_h(344), hud_h(477), frame.camera);
        display_frame_draw(hud_w(2), hud_w(197), hud_h(344), hud_h(477), 1, frame_colour(1));
    }
    if (control.mfd_toggle_b != 0) {
        mfd1_draw(hud_w(442), hud_w(637), hud_h(344), hud_h(477));
        display_frame_draw(hud_w(442), hud_w(637), hud_h(344), hud_h(477), 2, frame_colour(2));
    }
    // Only the tabs are drawn with texture mode on; it is switched off again before the next
    // stage.
    hud_target().textureMode(true);
    display_tabs_draw();
    hud_target().textureMode(false);
}

void draw_vehicle_instruments(const draw_frame& frame)
{
    dynamic& craft = frame.craft;
    heading_strip_draw(screen_width / 2, hud_h(123), hud_w(100), frame.control.view_heading, 1);
    target_pointer_draw(hud_h(148), frame.camera, hud_view_rect.left + hud_w(10), hud_h(128),
                        hud_view_rect.right - hud_w(10), hud_h(311));
    const ::objdef* const type = craft.type_record();
    // A craft without a type record counts as one that does not fly. Flying types all get the
    // speed tape, but the altitude tape is kept for fighter, shuttle and command craft.
    if (type != nullptr && (type->flags & draw_type_flies) != 0) {
        flight_hud_draw(hud_w(241), hud_h(140), hud_w(402), hud_h(317));
        if (craft.is_fighter_slot() || craft.is_shuttle_slot() || craft.is_command_craft())
            altitude_tape_draw(hud_w(440), hud_h(218), hud_h(80), true);
        speed_tape_draw(hud_w(200), hud_h(219), hud_h(80), false);
    }
    if (frame.control.weapons_armed != 0)
        missile_lock_reticle_draw(screen_width / 2, aim_center_y, hud_w(40));
    attack_envelope_draw(hud_w(190), hud_h(140), hud_h(12), hud_h(6));
}

void draw_person_instruments(const draw_frame& frame)
{
    // The tapes matter only off the ground; the map is drawn either way.
    if (frame.craft.on_ground == 0) {
        altitude_tape_draw(hud_w(605), hud_h(240), hud_h(80), false);
        speed_tape_draw(hud_w(35), hud_h(240), hud_h(80), true);
    }
    hud_map_draw(hud_w(560), hud_h(90), hud_w(65), hud_h(65), frame.control.view_heading, draw_map_colour);
}

void draw_instrument_group(const draw_frame& frame)
{
    if (frame.on_foot)
        draw_person_instruments(frame);
    else
        draw_vehicle_instruments(frame);
    target_info_table_draw();
    if (!frame.on_foot) {
        if (frame.craft.has_missile_system())
            missile_status_draw(hud_w(180), 315, 460, 315, 460, 300);
        if (missile_lock_ready())
            hud_fatal_line(frame.colour);
        radar_target_readout(frame.control.target, hud_w(460), hud_h(135), 6, hud_w(460), hud_h(150), 6, frame.colour);
        hud_right_column(frame.where, frame.colour);
        if (frame.control.is_fighter != 0 || frame.control.is_atv != 0)
            gun_aim_marks_draw(frame.camera);
    } else if (fp_free_look != 0) {
        fp_free_look_pointer_draw();
    } else {
        fp_crosshair_draw();
    }
    // Undoes the narrow viewport that draw_centre set, so that the lower panels are not cut to the
    // view rectangle.
    clip_rect_full_screen();
}

void draw_centre(const draw_frame& frame)
{
    // Stands outside the instrument group test, so hiding the instruments does not stop the
    // hotbar. It also runs before the viewport is narrowed.
    if (iod_on == 0 || view_mode == view_mode_tactical_map)
        hotbar_update();
    draw_view_rect();
    if ((frame.groups & draw_group_instruments) != 0)
        draw_instrument_group(frame);
}

void draw_status_group(const draw_frame& frame)
{
    status_readouts_draw();
    if (frame.on_foot && frame.craft.items != nullptr)
        weapon_panel_draw();
    if (frame.on_foot)
        fp_status_line_draw();
    // A naval view keeps the status readouts above but goes without the clock line and the weapon
    // grids.
    if (frame.naval)
        return;
    hud_clock_line(frame.on_foot, frame.colour);
    if (frame.craft.has_mine_system())
        mine_grid_draw(50, 268, 36);
    if (frame.craft.has_missile_system())
        weapon_slot_grid_draw(50, 290, 36);
}

void draw_lower(const draw_frame& frame)
{
    // Only the naval gun gauge reads this: it starts at 112, or at 132 when a vehicle's status
    // group is shown above it.
    int column_y = draw_column_start;
    hud_target().textureMode(true);
    if ((frame.groups & draw_group_status) != 0) {
        if (!frame.on_foot)
            column_y += draw_step_vehicle;
        draw_status_group(frame);
    }
    if ((frame.groups & draw_group_instruments) != 0 && !frame.on_foot && !frame.naval)
        lamp_row_draw();
    if ((frame.groups & draw_group_buttons) != 0)
        craft_button_readouts_draw();
    if (frame.naval)
        naval_gun_gauge_draw(column_y);
    // The flush comes before the two resets, so that held-back text goes out while texture mode is
    // still on and the clip unchanged.
    hud_target().flush();
    hud_target().textureMode(false);
    clip_rect_full_screen();
}

}  // namespace

bool missile_lock_ready()
{
    const craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr || control->is_command_craft == 0 || control->weapons_armed == 0 ||
        control->mtd_states == nullptr)
        return false;
    for (int k = 1; k < draw_missile_records; ++k) {
        const lock_record& record = control->mtd_states[k];
        // The slot is read as a signed byte: 1 to 127 count as a weapon, while 0 and a stored 0xFF
        // (-1) do not. One record with both a slot and a target is enough.
        if (static_cast<int8_t>(record.weapon_slot) > 0 && record.target != nullptr)
            return true;
    }
    return false;
}

void hud_draw(const frame3d& camera, region* where)
{
    // Cleared first, so that the early return below leaves the HUD marked as not shown.
    hud_visible = 0;
    craft_control* const control = craft_control_of(player_craft);
    if (view_toggle != 0 || control == nullptr) {
        // A waiting question takes every command key until it is answered: hidden, the game would
        // look frozen.
        if (comm_panel_mode != 0)
            cockpit_comm_window();
        return;
    }
    hud_visible = 1;
    draw_frame frame{*player_craft, *control, camera, where, hud_colour(), control->is_person != 0,
                     player_craft->naval_view_active(), draw_groups_shown(*control)};
    draw_set_up_states(frame);
    if (!frame.on_foot) {
        hud_view_rect = {hud_h(325), hud_h(110), hud_w(450), hud_w(190)};
        draw_view_rect();
    }
    // The displays lie below the view rectangle, so clipping must be opened to the full screen
    // before they are drawn.
    clip_rect_full_screen();
    if (!frame.on_foot && !frame.naval)
        draw_displays(frame);
    clip_rect_full_screen();
    // The markers are left out only while the scope is raised in this one vision mode; either
    // condition alone keeps them.
    if (frame.on_foot && !(player_craft->fp_scope_raised != 0 && player_craft->fp_vision_mode == draw_vision_displays))
        person_markers_draw(camera);
    // Skipping the centre in a naval view also skips the hotbar update made there.
    if (!frame.naval)
        draw_centre(frame);
    draw_lower(frame);
    if (frame.on_foot)
        crew_card_draw(0, 0, hud_w(460), hud_h(377), 64, 12, 0, 14);
    // Drawn after the panels so that it lies over them; in a vehicle the mouse pointer follows and
    // stays on top of both.
    cockpit_comm_window();
    if (!frame.on_foot)
        mouse_flight_pointer_draw();
}
