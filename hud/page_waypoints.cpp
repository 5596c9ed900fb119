// The second display's page 1: the command craft's hyperspace route to its navigation target one
// jump at a time (the waypoint page), or the eight waypoints of the craft's waypoint set with range
// and time of arrival (the route page).
#include <cstdint>
#include <cstdio>

#include "core/frame_clock.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "core/vec3d.h"
#include "draw/camera_view.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "hud/mfd_pages.h"
#include "hud/object_markers.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "world/nav_route.h"
#include "world/region_load.h"
#include "world/region_names.h"
#include "world/routes.h"
#include "world/waypoint_sets.h"

namespace {

constexpr int waypoint_empty_action = 200;
constexpr int waypoint_object_kind = 2;
// At this speed or below no arrival time is given, which also keeps a craft at rest from causing a
// division by zero.
constexpr float eta_least_speed = 1000.0f;
constexpr int eta_longest_s = 7200;
constexpr int eta_blink_below_s = 5;
constexpr int route_align_left = 0;
constexpr int route_align_right = 4;
constexpr int route_align_centre = 8;
constexpr int route_align_centre_bottom = 10;
constexpr uint32_t route_title_colour = 15;
constexpr uint32_t route_value_colour = 7;
constexpr uint32_t waypoint_empty_colour = 96;
constexpr uint32_t waypoint_colour = 10;
constexpr uint32_t no_way_colour = 4;

const char* sector_of(int index)
{
    // An index outside the table or a region without a sector name gives an empty text, so the
    // caller's row stays blank but still takes up its line.
    if (index < 0 || index >= region_count || regions[index].sector_name == nullptr)
        return "";
    return regions[index].sector_name;
}

const char* name_of(int index)
{
    return index >= 0 && index < region_count ? region_display_name(regions[index].name) : "";
}

// Rows drawn centred one under the other in font 1.
class centred_rows {
public:
    centred_rows(int x, int y, int step) : x_(x), y_(y), step_(step) {}

    // Moves down one step after drawing, even for an empty text, so the rows below keep their
    // places.
    void row(const char* text, uint32_t colour)
    {
        hud_target().textPalette(text, x_, y_, route_align_centre, 1, colour, false);
        y_ += step_;
    }

private:
    int x_;
    int y_;
    int step_;
};

// Where the shown hop lies against the hop of the ship's own region.
const char* hop_status_key(const route& shown, int hops, int cursor, int here)
{
    // The ship's place on the route is the first hop that departs from its region. If that is hop
    // 2, cursor 2 is the next jump, cursor 1 a prior one and cursor 3 an upcoming one.
    for (int i = 0; i < hops; ++i)
        if (shown.hops[i].from == here) {
            if (i == cursor)
                return "HUD_W_NEXT";
            return i > cursor ? "HUD_W_PRIOR" : "HUD_W_UPCOMING";
        }
    // A ship whose region starts none of the hops is off the route or already at its end, and then
    // each hop reads as upcoming. The caller's -1 for a ship without a region is meant to end here
    // too.
    return "HUD_W_UPCOMING";
}

// The seconds to the waypoint at the craft's speed; 0 when it is too slow or too far to tell.
int eta_seconds(const dynamic& craft, float distance)
{
    const float speed = vec3d_length(craft.vel);
    if (speed <= eta_least_speed)
        return 0;
    // The factor of 1000 brings the distance to the units of the speed: distance 50 at speed 5000
    // gives 10 seconds. The fraction is dropped, so less than a second also gives 0, which
    // route_page_draw treats as no time to show.
    const int seconds = static_cast<int>(distance * 1000.0f / speed);
    return seconds > eta_longest_s ? 0 : seconds;
}

// The marker needs the direction from the craft as the camera sees it, so the craft's position is
// taken off first and the difference is then turned into the camera's frame. A waypoint of the
// object kind gets a disc and others a square.
void waypoint_marker_draw(const waypoint_set& set, int n, const vec3d& at, const dynamic& craft)
{
    vec3d d;
    vec3d_sub(d, at, craft.pos);
    vec3d view;
    frame3d_rotate(view, camera, d);
    const int kind = set.kind[n] == waypoint_object_kind ? marker_numbered_disc : marker_numbered_square;
    object_marker_draw(nullptr, craft.pos, view, hud_colour(), kind, false, false, n);
}

// The right-hand text of waypoint n; false when the row has none. The next waypoint also gets its
// marker and the time of arrival.
bool waypoint_range_text(char* out, size_t size, waypoint_set& set, int n, bool next, dynamic& craft, int& eta)
{
    region* const where = waypoint_set_region(set, n);
    if (where == nullptr)
        return false;
    // Range and arrival time make sense within one region alone. For a waypoint elsewhere the row
    // names its region instead, and eta is left untouched, so the caller's starting 0 suppresses
    // the arrival line.
    if (where != craft.region) {
        // A region with a surface is named plainly, and one without stands in brackets under its
        // display name.
        if (where->surface_kind != 0)
            std::snprintf(out, size, "%s", region_name(where));
        else
            std::snprintf(out, size, " (%s) ", region_display_name(where->name));
        return true;
    }
    const vec3d at = set.position_of(craft, n);
    vec3d to;
    const float d = vec3d_length(vec3d_sub(to, at, craft.pos));
    // The marker is drawn from here because the position and distance are already worked out;
    // calling this for the next waypoint therefore draws on the screen as well as filling the
    // text.
    if (next) {
        waypoint_marker_draw(set, n, at, craft);
        eta = eta_seconds(craft, d);
    }
    format_range(out, size, "R:", d);
    return true;
}

}  // namespace

// Falls back to the route page when there is no route or the route has no jumps. It follows the
// command craft in slot 0, whereas route_page_draw follows player_craft, which may be another
// craft.
void waypoint_page_draw(int left, int right, int top, int bottom)
{
    const route* const shown = hud_route_current();
    if (shown == nullptr) {
        route_page_draw(left, right, top, bottom);
        return;
    }
    craft_control& control = *craft_control_of(&craft_slots[0]);
    // The count comes from the control while the hops come from the current route, so both must
    // describe the same route for the indexing below to hold.
    const int hops = control.route_hop_count;
    if (hops <= 0) {
        // A target in this very region needs no jump: there is nothing to page through.
        route_page_draw(left, right, top, bottom);
        return;
    }
    // The wrapped cursor is stored back in the control, so paging past either end goes round: with
    // 3 hops, 3 becomes 0 and -1 becomes 2.
    if (control.route_cursor > hops - 1)
        control.route_cursor = 0;
    else if (control.route_cursor < 0)
        control.route_cursor = static_cast<int8_t>(hops - 1);
    const int cursor = control.route_cursor;
    const int here = craft_slots[0].region != nullptr ? craft_slots[0].region->index : -1;
    const route_step& hop = shown->hops[cursor];
    // The final destination is where the last hop ends; the return above for a count of 0 or less
    // keeps this index from going negative.
    const route_step& last = shown->hops[hops - 1];

    centred_rows rows((left + right) / 2, top + hud_h(8), hud_h(12));
    char text[96];
    std::snprintf(text, sizeof text, "%s %d %s %d", text_lookup("HUD_W_WAYPOINT"), cursor + 1, text_lookup("HUD_W_OF"),
        hops);
    rows.row(text, route_title_colour);
    std::snprintf(text, sizeof text, "%s %s:", text_lookup(hop_status_key(*shown, hops, cursor, here)),
        text_lookup("HUD_W_JUMP"));
    rows.row(text, route_title_colour);
    rows.row(sector_of(hop.to), route_value_colour);
    rows.row(name_of(hop.to), route_value_colour);
    rows.row("---/---", route_value_colour);
    rows.row(text_lookup("HUD_W_DEST"), route_title_colour);
    rows.row(sector_of(last.to), route_value_colour);
    rows.row(name_of(last.to), route_value_colour);
    rows.row("---/---", route_value_colour);
}

void route_page_draw(int left, int right, int top, int bottom)
{
    dynamic* const craft = player_craft;
    waypoint_set* const set = craft != nullptr ? craft->waypoint_set() : nullptr;
    const int cx = (left + right) / 2;
    const int cy = (top + bottom) / 2;
    if (set == nullptr) {
        // The two lines sit on either side of the middle: the first has its bottom edge just above
        // it, the second its top edge just below.
        hud_target().textPalette(text_lookup("HUD_NO_WAY1"), cx, cy - 1, route_align_centre_bottom, 1, no_way_colour, false);
        hud_target().textPalette(text_lookup("HUD_NO_WAY2"), cx, cy + 1, route_align_centre, 1, no_way_colour, false);
        return;
    }
    // The set's number is its distance from the start of the array, so the set must be an element
    // of that array. waypoint_action_name takes this number, not the pointer.
    const int set_index = static_cast<int>(set - waypoint_sets_base());
    const int step = hud_h(12);
    // The row to frame is the one after the active waypoint. With the last waypoint active no row
    // matches, so there is no frame, marker or arrival time.
    const int next = set->active + 1;
    // Ten rows' height is centred, more than the waypoints and the arrival line fill. With top 0,
    // bottom 200 and a step of 12 the first row is at 40.
    int y = (top + bottom - 10 * step) / 2;
    int eta = 0;
    for (int i = 0; i < waypoints_per_set; ++i, y += step) {
        const bool empty = craft->waypoint_action_at(i) == waypoint_empty_action;
        const uint32_t colour = empty ? waypoint_empty_colour : waypoint_colour;
        if (i == next)
            hud_target().rect(left, y, right, y + step, static_cast<int>(waypoint_colour), false);
        char text[96];
        std::snprintf(text, sizeof text, "%d: %s", i + 1, waypoint_action_name(set_index, i));
        hud_target().textPalette(text, left + 2, y, route_align_left, 0, colour, false);
        // An empty waypoint is skipped before the range is worked out, so even as the next one it
        // gets its frame but no marker or time.
        if (!empty && waypoint_range_text(text, sizeof text, *set, i, i == next, *craft, eta))
            hud_target().textPalette(text, right - 2, y, route_align_right, 0, colour, false);
    }
    // The loop has left y one step below the last waypoint, which is where the arrival line goes.
    if (eta <= 0)
        return;
    // A value of 3725 splits into 1:02:05. The limit in eta_seconds keeps the longest at 2:00:00.
    const int hours = eta / 3600;
    const int minutes = eta / 60 % 60;
    const int seconds = eta % 60;
    // The last seconds before arrival blink.
    if (hours == 0 && minutes == 0 && seconds < eta_blink_below_s && blink_on != 0)
        return;
    char text[32];
    std::snprintf(text, sizeof text, "ETA: %d:%02d:%02d", hours, minutes, seconds);
    hud_target().textPalette(text, right - 2, y, route_align_right, 0, waypoint_colour, false);
}
