/*
 * Turns the mouse's state into camera moves, picks and targets for the armed pick state on the
 * tactical map. A poll finds the map point under the pointer, lets the armed state follow it, then
 * handles the right button and after it the left. Press, hold and release are told apart by
 * comparing the buttons held now with the down flags left by the poll before. The hit test works
 * on the screen positions in tacops_labels, and the marks it leaves there also serve the hover
 * list. While menu_redraw is set, polls do nothing until the buttons stored by tacops_keep_mouse
 * are up.
 */
#include "computers/tacops_mouse.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>

#include "computers/tacops_camera.h"
#include "computers/tacops_draw.h"
#include "computers/tacops_flag_bits.h"
#include "computers/tacops_object_panel.h"
#include "computers/tacops_strike.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "frontend/ui_host.h"
#include "hud/hud_input.h"
#include "menus/hotbar.h"
#include "menus/object_menus.h"
#include "mission/save_file_globals.h"
#include "objects/dynamic.h"
#include "render/host_services.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"
#include "world/command_state.h"
#include "world/collision.h"
#include "world/contact_list.h"
#include "world/ground_objects.h"
#include "world/menu_selection.h"
#include "world/tacops_state.h"
#include "world/tacops_view.h"
#include "world/waypoint_sets.h"

uint8_t tacops_left_down = 0;
uint8_t tacops_right_down = 0;
uint8_t tacops_pan_drag = 0;
uint8_t tacops_rotate_drag = 0;
uint8_t tacops_left_moved = 0;
uint8_t tacops_right_moved = 0;
int32_t tacops_drag_in_panel = 0;
uint8_t tacops_mouse_consumed = 0;
int32_t tacops_mouse_pos[2] = {};
int32_t tacops_prev_buttons = 0;
uint32_t tacops_panel_view[2] = {};
float tacops_panel_zoom = 1.0f;
int32_t tacops_panel_scroll = 0;

namespace {

constexpr int tacops_left_button = 1;
constexpr int tacops_right_button = 2;
constexpr int both_buttons = tacops_left_button | tacops_right_button;
// Squared pixels, compared with a strict less-than: a label 9 pixels straight to the side is hit,
// while one 6 across and 8 down gives 36 + 64 = 100 and is missed.
constexpr int pick_reach_squared = 100;
constexpr int zone_reach_x = 3;
constexpr int zone_reach_y = 2;
// The three reaches are half sides, as box_around goes this far both ways from the centre: a
// waypoint's box is 200 across, and a zone's is 204800, the same as zone_zoom.
constexpr double waypoint_reach = 100.0;
constexpr double zone_reach = 102400.0;
constexpr double scene_reach = 1600.0;
constexpr float zone_zoom = 204800.0f;
constexpr float scene_zoom = 1600.0f;
constexpr float panel_zoom_most = 100.0f;
// The panel's eye stands 2 x radius x factor away: below a half it would enter the object, and
// below 0 the view would turn over.
constexpr float panel_zoom_least = 0.5f;
constexpr int transport_on_ground = 15;
constexpr int transport_on_installation = 9;
constexpr int transport_on_object = 4;

// The position at the last poll that got as far as the movement test; a difference from it is what
// counts as a move during a drag.
int32_t tacops_last_mouse[2] = {};

// Values taken when a turn or zoom drag begins. Later polls work from these and the total mouse
// travel instead of adding small steps, so rounding does not build up. The zoom drag has its own
// zoom_y and leaves the turn's x and y alone.
struct drag_start {
    int32_t zoom_y = 0;
    int32_t x = 0;
    int32_t y = 0;
    uint32_t yaw = 0;
    uint32_t pitch = 0;
    float zoom = 0.0f;
};
drag_start tacops_drag_start;

struct mouse_now {
    int x;
    int y;
    int buttons;
};

// Reads the mouse anew at each call, so helpers called within one poll do their own reading.
// Without a window_state callback the buttons stay 0, which the poll takes as both released.
mouse_now read_mouse()
{
    mouse_now now{-1, -1, 0};
    hud_mouse(now.x, now.y);
    if (ui_host.window_state != nullptr)
        now.buttons = ui_host.window_state().mouse_buttons & both_buttons;
    return now;
}

// Clearing tacops_object stops the camera from following an object, which belongs with a fixed
// view from above.
void look_straight_down()
{
    tacops_object = nullptr;
    view_yaw = 0;
    view_pitch = tacops_straight_down;
    view_roll = 0;
}

// The cursor, the pointer's map point and the pan anchor move together, so none of them keeps a
// place from the view before the jump.
void move_cursor_to(const vec3d& point)
{
    tacops_cursor = point;
    tacops_view_center = point;
    tacops_drag_point = point;
}

// On these two maps tacops_pan_begin and tacops_rotate_begin refuse to start unless the press lies
// in the object panel.
bool flat_level()
{
    return tacops_mode == tacops_planet_map || tacops_mode == tacops_zone_map;
}

// Zones on the planet map use a small rectangle, up to 3 pixels across and 2 down from the mouse,
// where other labels use a circle. A zone 4 pixels to the side is therefore missed there, but is
// hit in other modes.
bool under_mouse(const TacopsLabel& label, const mouse_now& mouse)
{
    const int dx = label.sx - mouse.x;
    const int dy = label.sy - mouse.y;
    if (label.kind == tacops_label_zone && tacops_mode == tacops_planet_map)
        return std::abs(dx) <= zone_reach_x && std::abs(dy) <= zone_reach_y;
    return dx * dx + dy * dy < pick_reach_squared;
}

void box_around(const vec3d& centre, double reach, vec3d& low, vec3d& high)
{
    low = {centre.x - reach, centre.y - reach, centre.z - reach};
    high = {centre.x + reach, centre.y + reach, centre.z + reach};
}

// A contact's box comes from its entry in contact_list, so it has the object's radius. Other kinds
// get a cube of fixed size around the label's own position.
void label_box(const TacopsLabel& label, vec3d& low, vec3d& high)
{
    if (label.kind == tacops_label_contact) {
        tacops_contact_box(label.ref, low, high);
        return;
    }
    double reach = waypoint_reach;
    switch (label.kind) {
    case tacops_label_zone:
        reach = zone_reach;
        break;
    case tacops_label_scene:
        reach = scene_reach;
        break;
    default:
        break;
    }
    box_around({label.position[0], label.position[1], label.position[2]}, reach, low, high);
}

vec3d box_centre(const vec3d& low, const vec3d& high)
{
    return {(low.x + high.x) * 0.5, (low.y + high.y) * 0.5, (low.z + high.z) * 0.5};
}

// The largest side is used as the zoom, so the longest extent decides: a box of 200 x 600 x 100
// gives 600.
float box_side(const vec3d& low, const vec3d& high)
{
    return static_cast<float>(std::max({high.x - low.x, high.y - low.y, high.z - low.z}));
}

// Selects the contact's object whatever the shift key says; shift only keeps the camera where it
// is. The orders menu opens for a lone contact in the ordinary state alone, so a click made to
// attach a waypoint selects the object without a menu and leaves the rest to attach_waypoint.
void pick_contact(const TacopsLabel& label, const vec3d& low, const vec3d& high, int count, bool shift)
{
    if (label.ref < 0 || label.ref >= contact_capacity)
        return;
    dynamic* const obj = contact_list[label.ref].object;
    selected_object = obj;
    if (count == 1 && tacops_pick_state == tacops_pick_ordinary)
        open_object_orders_menu();
    if (shift)
        return;
    move_cursor_to(box_centre(low, high));
    if (count == 1) {
        // A radius of 50 makes a box 100 wide and a zoom of 200, leaving room around the object,
        // which the camera then follows.
        tacops_zoom = 2.0f * box_side(low, high);
        tacops_object = obj;
        return;
    }
    tacops_zoom = box_side(low, high);
    look_straight_down();
}

// Makes the waypoint current in its set. Only a lone pick arms a state: with several labels under
// the mouse and shift held, the nearest one becomes current and nothing is armed. A point arms
// moving, an object waypoint arms attaching.
void pick_waypoint(const TacopsLabel& label, int count)
{
    tacops_list_index = label.ref;
    waypoint_set_current(label.ref, label.aux);
    if (count != 1)
        return;
    tacops_pick_state = label.kind == tacops_label_waypoint_point ? tacops_pick_move_waypoint
                                                                   : tacops_pick_attach_waypoint;
}

void pick_zone(const TacopsLabel& label)
{
    // The label's ref is the zone's place in the loaded planet's list, so it holds only as long as
    // that list does.
    tacops_zone = tacops_zone_by_ordinal(label.ref);
    move_cursor_to({label.position[0], label.position[1], label.position[2]});
    tacops_set_zoom(zone_zoom);
    look_straight_down();
    tacops_mode_ms = 0;
}

void pick_scene(const vec3d& low, const vec3d& high)
{
    move_cursor_to(box_centre(low, high));
    tacops_set_zoom(scene_zoom);
    look_straight_down();
}

// With shift held, zones and scenes do nothing here, yet tacops_pick still reports a hit, so the
// press does not turn into a pan.
void pick_by_kind(const TacopsLabel& label, const vec3d& low, const vec3d& high, int count, bool shift)
{
    switch (label.kind) {
    case tacops_label_contact:
        pick_contact(label, low, high, count, shift);
        break;
    case tacops_label_waypoint_point:
    case tacops_label_waypoint_object:
        pick_waypoint(label, count);
        break;
    case tacops_label_zone:
        if (!shift)
            pick_zone(label);
        break;
    case tacops_label_scene:
        if (!shift)
            pick_scene(low, high);
        break;
    default:
        break;
    }
}

// The map point under the pointer: on the plane through the cursor facing the eye.
void take_pointer(const mouse_now& mouse)
{
    // Has to run before the rest of the poll: follow_pick_state places its target here and
    // tacops_pan_begin takes this point as its anchor.
    tacops_view_center = tacops_point_under(mouse.x, mouse.y, tacops_zoom);
}

// The transporter lands on what stands at the point: an object's surface, else the ground.
void take_transport_point(const vec3d& pointer)
{
    dynamic* const ground = pte_find_ground_object(map_region, pointer, 0.0);
    // A vertical probe through the whole object, whatever the height the pointer's plane has.
    const double middle = ground != nullptr ? ground->pos.z : 0.0;
    // For an object at height 30 with radius 20 the probe runs from 70 down to -10. With no object
    // it runs from 1 to -1 around height 0.
    const double reach = ground != nullptr ? 2.0 * ground->radius : 1.0;
    // Only the height is replaced; x and y stay those of the pointer.
    tacops_transport_point = pointer;
    tacops_transport_point.z = surface_height_at(map_region, {pointer.x, pointer.y, middle + reach},
                                                 {pointer.x, pointer.y, middle - reach}, ground);
    tacops_transport_colour = ground == nullptr              ? transport_on_ground
                              : ground->is_live_installation() ? transport_on_installation
                                                               : transport_on_object;
    tacops_transport_set = 1;
}

// Needs no held button: once a state is armed, each poll that reaches this moves the target to the
// pointer, and a later click ends it. The ordinary and attach states have nothing to follow.
void follow_pick_state()
{
    switch (tacops_pick_state) {
    case tacops_pick_move_waypoint:
        waypoint_set_position(map_region, tacops_list_index, tacops_view_center.x, tacops_view_center.y);
        break;
    case tacops_pick_strike:
        tacops_ots_target = {tacops_view_center.x, tacops_view_center.y, 0.0};
        tacops_ots_state = 1;
        // Each aimed point starts the acquisition over; the overlay counts it down once aimed.
        tacops_ots_timer = tacops_strike_acquire_ms();
        break;
    case tacops_pick_transport:
        take_transport_point(tacops_view_center);
        break;
    default:
        break;
    }
}

// Called on both press and release. Success puts the state back to ordinary, so the second call
// does nothing and the object is attached once.
void attach_waypoint()
{
    if (selected_object == nullptr || tacops_pick_state != tacops_pick_attach_waypoint)
        return;
    waypoint_set_object(map_region, tacops_list_index, selected_object);
    tacops_pick_state = tacops_pick_ordinary;
}

// The down flag still holds the last poll's state: clear means a new press, which begins the turn,
// and set means a hold, which carries it on.
void right_press_or_release(const mouse_now& mouse)
{
    if ((mouse.buttons & tacops_right_button) != 0) {
        if (tacops_right_down == 0)
            tacops_rotate_begin();
        else
            tacops_rotate();
        tacops_right_down = 1;
        return;
    }
    if (tacops_right_down == 0)
        return;
    // Tested before tacops_rotate_end, which clears the flag. On the flat maps no turn starts
    // outside the panel, so the flag stays 0 and a right press that wandered still zooms out.
    if (tacops_right_moved == 0)
        tacops_zoom_out();
    tacops_rotate_end();
    // Letting go of the right button also cancels whatever pick state was armed.
    tacops_pick_state = tacops_pick_ordinary;
    tacops_right_down = 0;
}

// A pick owns its press. The bar stepped before this poll and may not have seen the press yet:
// it would take the still held button for a fresh click off the orders menu just opened.
void take_press_from_bar()
{
    // Setting menu_redraw keeps left_held from recording the press, and later polls return until
    // the button is up. The release of a pick is thus never handled as a click that zooms in.
    menu_redraw = 1;
    hotbar_prev_buttons = read_mouse().buttons;
}

void left_press()
{
    // A press in the panel is marked as consumed until its release, so dragging out of the panel
    // does not pan the map and letting go does not zoom.
    if (tacops_pointer_in_panel())
        tacops_mouse_consumed = 1;
    // While a move, strike or transport is armed, the press neither picks nor pans; its release
    // completes the order.
    if (tacops_mouse_consumed == 0 &&
        (tacops_pick_state == tacops_pick_ordinary || tacops_pick_state == tacops_pick_attach_waypoint)) {
        if (tacops_pick())
            take_press_from_bar();
        else
            tacops_pan_begin();
    }
    attach_waypoint();
}

void left_held()
{
    // Neither button down before means a new left press. With the right button already down, the
    // left one joins it and starts the zoom drag instead of a pick.
    if (tacops_left_down == 0 && tacops_right_down == 0)
        left_press();
    else if (tacops_left_down == 0)
        tacops_zoom_drag_begin();
    else if (tacops_right_down != 0)
        tacops_zoom_drag();
    else if (tacops_mouse_consumed == 0 && tacops_pick_state == tacops_pick_ordinary)
        tacops_pan();
    // A pick has just set menu_redraw; recording the press as well would bring on left_release
    // later.
    if (menu_redraw == 0)
        tacops_left_down = 1;
}

// Completes the armed state, or zooms in if the press never became a drag. Strike and transport
// need only the state reset, because follow_pick_state has already placed the target in this same
// poll.
void left_release()
{
    if (tacops_mouse_consumed == 0) {
        switch (tacops_pick_state) {
        case tacops_pick_ordinary:
            if (tacops_left_moved == 0)
                tacops_zoom_in();
            break;
        case tacops_pick_transport:
        case tacops_pick_strike:
            tacops_pick_state = tacops_pick_ordinary;
            break;
        case tacops_pick_attach_waypoint:
            attach_waypoint();
            tacops_pick_state = tacops_pick_ordinary;
            break;
        case tacops_pick_move_waypoint:
            follow_pick_state();
            tacops_pick_state = tacops_pick_ordinary;
            break;
        default:
            break;
        }
        tacops_pan_end();
    }
    tacops_left_down = 0;
    tacops_mouse_consumed = 0;
}

// A fresh press on a hot button is the bar's, which steps while the map draws. A press that
// reached the input state after that step waits for the next one instead of panning the map.
bool press_for_hot_button(const mouse_now& mouse)
{
    // Only a new press is left to the bar. With either button already down, a drag that passes
    // over a hot button carries on.
    if ((mouse.buttons & tacops_left_button) == 0 || tacops_left_down != 0 || tacops_right_down != 0)
        return false;
    return hotbar_row_at(hotbar_main_table(), mouse.x, mouse.y) != nullptr;
}

}  // namespace

// The stored position places the hover list, and the stored buttons are what the poll waits on
// while menu_redraw is set.
void tacops_keep_mouse()
{
    const mouse_now mouse = read_mouse();
    tacops_mouse_pos[0] = mouse.x;
    tacops_mouse_pos[1] = mouse.y;
    tacops_prev_buttons = mouse.buttons;
}

void tacops_take_buttons()
{
    tacops_prev_buttons = read_mouse().buttons;
}

void tacops_mouse_poll()
{
    const mouse_now mouse = read_mouse();
    if (menu_redraw != 0) {
        if ((tacops_prev_buttons & both_buttons) != 0)
            return;
        menu_redraw = 0;
    }
    if (press_for_hot_button(mouse))
        return;
    // Compared before the buttons are handled, so a move that arrives together with the release
    // still counts as a drag and does not zoom.
    if (mouse.x != tacops_last_mouse[0] || mouse.y != tacops_last_mouse[1]) {
        if (tacops_pan_drag != 0)
            tacops_left_moved = 1;
        if (tacops_rotate_drag != 0)
            tacops_right_moved = 1;
        tacops_last_mouse[0] = mouse.x;
        tacops_last_mouse[1] = mouse.y;
    }
    take_pointer(mouse);
    follow_pick_state();
    // The right button goes first, so left_held sees its new state: when both go down between two
    // polls, the left press already finds tacops_right_down set and begins the zoom drag.
    right_press_or_release(mouse);
    if ((mouse.buttons & tacops_left_button) != 0)
        left_held();
    else if (tacops_left_down != 0)
        left_release();
}

// With nothing under the mouse, box_min and box_max are left untouched, so callers must check for
// -1 before reading them.
int tacops_collect_picks(vec3d& box_min, vec3d& box_max, int& count)
{
    const mouse_now mouse = read_mouse();
    // Clears the whole array, not just the labels in use, so no mark outlives a longer list.
    for (TacopsLabel& label : tacops_labels)
        label.picked = 0;
    count = 0;
    int nearest = -1;
    int nearest_distance = 0;
    for (int i = 0; i < tacops_label_count; ++i) {
        TacopsLabel& label = tacops_labels[i];
        if (!under_mouse(label, mouse))
            continue;
        vec3d low;
        vec3d high;
        label_box(label, low, high);
        if (count == 0) {
            box_min = low;
            box_max = high;
        } else {
            tacops_join_box(box_min, box_max, low, high);
        }
        label.picked = 1;
        ++count;
        const int dx = label.sx - mouse.x;
        const int dy = label.sy - mouse.y;
        const int distance = dx * dx + dy * dy;
        // The strict comparison keeps the earlier label on a tie.
        if (nearest < 0 || distance < nearest_distance) {
            nearest = i;
            nearest_distance = distance;
        }
    }
    return nearest;
}

bool tacops_pick()
{
    vec3d low;
    vec3d high;
    int count = 0;
    const int nearest = tacops_collect_picks(low, high, count);
    if (nearest < 0)
        return false;
    const bool shift = hud_key_down(tacops_scan_left_shift);
    // Several labels under the mouse zoom to the box around them all. Shift takes the nearest one
    // instead, and passes on the full count so that the single-pick actions stay off.
    if (count >= 2 && !shift) {
        tacops_zoom_to_box(low, high);
        return true;
    }
    pick_by_kind(tacops_labels[nearest], low, high, count, shift);
    return true;
}

// An index out of range gives a box of no size, and an entry without an object gives just the
// point at its position.
void tacops_contact_box(int index, vec3d& low, vec3d& high)
{
    if (index < 0 || index >= contact_capacity) {
        box_around({}, 0.0, low, high);
        return;
    }
    const contact_record& contact = contact_list[index];
    box_around(contact.position, contact.object != nullptr ? contact.object->radius : 0.0, low, high);
}

// Reads only the lower corner from a and the upper from b, so they must be passed in that order: 0
// .. 10 joined with 5 .. 20 gives 0 .. 20.
void tacops_join_box(vec3d& low, vec3d& high, const vec3d& a, const vec3d& b)
{
    low = {std::min(low.x, a.x), std::min(low.y, a.y), std::min(low.z, a.z)};
    high = {std::max(high.x, b.x), std::max(high.y, b.y), std::max(high.z, b.z)};
}

void tacops_zoom_to_box(const vec3d& low, const vec3d& high)
{
    move_cursor_to(box_centre(low, high));
    tacops_set_zoom(box_side(low, high));
    look_straight_down();
}

// Counts from 0, so 0 is the first zone. A negative n or no loaded planet gives null. The zone
// still belongs to the planet's list.
const pte_mzone* tacops_zone_by_ordinal(int n)
{
    if (pte_planet == nullptr || n < 0)
        return nullptr;
    const pte_mzone* zone = pte_planet->zones;
    for (int i = 0; i < n && zone != nullptr; ++i)
        zone = zone->next;
    return zone;
}

bool tacops_pointer_in_panel()
{
    if ((tacops_flags & tacops_track_video) == 0)
        return false;
    int x0 = 0;
    int x1 = 0;
    int y0 = 0;
    int y1 = 0;
    tacops_object_panel_rect(x0, x1, y0, y1);
    const mouse_now mouse = read_mouse();
    return mouse.x >= x0 && mouse.x <= x1 && mouse.y >= y0 && mouse.y <= y1;
}

void tacops_pan_begin()
{
    tacops_drag_in_panel = tacops_pointer_in_panel() ? 1 : 0;
    if (flat_level() && tacops_drag_in_panel == 0)
        return;
    // A followed object is let go, since the pan moves the cursor itself.
    if (tacops_drag_in_panel == 0)
        tacops_object = nullptr;
    tacops_pan_drag = 1;
    tacops_left_moved = 0;
    tacops_drag_point = tacops_view_center;
}

void tacops_pan()
{
    if (tacops_pan_drag == 0 || tacops_drag_in_panel != 0)
        return;
    const mouse_now mouse = read_mouse();
    const vec3d under = tacops_point_under(mouse.x, mouse.y, tacops_zoom);
    vec3d offset;
    vec3d_sub(offset, under, tacops_cursor);
    // Keeps the grabbed point under the pointer. With the anchor at 100, the cursor at 40 and 130
    // now under the mouse, the offset is 90 and the cursor goes to 10: the view shifts by -30 and
    // brings 100 back under the mouse.
    vec3d_sub(tacops_cursor, tacops_drag_point, offset);
}

void tacops_pan_end()
{
    tacops_pan_drag = 0;
    tacops_left_moved = 0;
    tacops_drag_in_panel = 0;
}

void tacops_rotate_begin()
{
    tacops_drag_in_panel = tacops_pointer_in_panel() ? 1 : 0;
    if (flat_level() && tacops_drag_in_panel == 0)
        return;
    const mouse_now mouse = read_mouse();
    tacops_rotate_drag = 1;
    tacops_right_moved = 0;
    tacops_drag_start.x = mouse.x;
    tacops_drag_start.y = mouse.y;
    // The start angles come from the camera this drag will turn, the panel's or the map's;
    // tacops_drag_in_panel holds that choice until the drag ends.
    tacops_drag_start.yaw = tacops_drag_in_panel != 0 ? tacops_panel_view[0] : view_yaw;
    tacops_drag_start.pitch = tacops_drag_in_panel != 0 ? tacops_panel_view[1] : view_pitch;
}

// A drag across the whole screen turns one full turn.
void tacops_rotate()
{
    if (tacops_rotate_drag == 0)
        return;
    const mouse_now mouse = read_mouse();
    // Angles fill 32 bits. On a screen 1025 wide, 256 pixels give 16384, then 0x40000000, a
    // quarter turn. The products need 64 bits, and the cast to uint32_t wraps, so drags to the
    // left or past a full turn come out right.
    const int64_t turn_x = static_cast<int64_t>(mouse.x - tacops_drag_start.x) * 65536 / (screen_width - 1);
    const int64_t turn_y = static_cast<int64_t>(mouse.y - tacops_drag_start.y) * 65536 / (screen_height - 1);
    const uint32_t yaw = tacops_drag_start.yaw + static_cast<uint32_t>(turn_x * 65536);
    const uint32_t pitch = tacops_drag_start.pitch + static_cast<uint32_t>(turn_y * 65536);
    uint32_t* const target = tacops_drag_in_panel != 0 ? tacops_panel_view : nullptr;
    if (target != nullptr) {
        target[0] = yaw;
        target[1] = pitch;
        return;
    }
    view_yaw = yaw;
    view_pitch = pitch;
}

void tacops_rotate_end()
{
    tacops_rotate_drag = 0;
    tacops_right_moved = 0;
    tacops_drag_in_panel = 0;
}

// Neither button's release zooms once both were held.
void tacops_zoom_drag_begin()
{
    // Ends the pan and the turn, so tacops_rotate, still called while the right button is held,
    // returns at once.
    tacops_pan_drag = 0;
    tacops_rotate_drag = 0;
    tacops_left_moved = 1;
    tacops_right_moved = 1;
    tacops_drag_in_panel = tacops_pointer_in_panel() ? 1 : 0;
    tacops_drag_start.zoom = tacops_drag_in_panel != 0 ? tacops_panel_zoom : tacops_zoom;
    tacops_drag_start.zoom_y = read_mouse().y;
}

// Pulling down moves the eye away.
void tacops_zoom_drag()
{
    const int dy = read_mouse().y - tacops_drag_start.zoom_y;
    if (tacops_drag_in_panel != 0) {
        // Four units for each pixel, then clamped: from 1, ten pixels down give 41, while one
        // pixel up gives -3 and is held at 0.5.
        tacops_panel_zoom =
            std::clamp(static_cast<float>(dy * 4) + tacops_drag_start.zoom, panel_zoom_least, panel_zoom_most);
        return;
    }
    // A pull over the full screen height adds 4294967296 to the zoom; on a screen 1024 high one
    // pixel is worth 4194304.
    tacops_zoom = static_cast<float>(static_cast<double>(dy) * 4294967296.0 / screen_height) + tacops_drag_start.zoom;
}
