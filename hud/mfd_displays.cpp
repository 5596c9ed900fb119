// The first and second multi-function displays: background, power check and the page chosen by
// the craft kind and the page byte kept in the craft's control record.
#include <cstdint>

#include "draw/g2d_frame.h"
#include "hud/hud_helpers.h"
#include "hud/hud_panels.h"
#include "hud/mfd_frame.h"
#include "hud/mfd_pages.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"

namespace {

constexpr int first_display_power_entry = 4;
constexpr int second_display_power_entry = 6;
// Compared with mfd_focus in the control record; the first display answers to 2 and the second to
// 1, not the other way round.
constexpr int first_display_focus = 2;
constexpr int second_display_focus = 1;

// These values are kept in the mfd1_page byte, so renumbering would change what a stored page
// means. The redirect in first_page_draw also needs pages 3-5 to stay next to each other.
enum first_page : uint8_t {
    page_craft_status = 0,
    page_scanning = 1,
    page_scanning_second = 2,
    page_power = 3,
    page_crew = 4,
    page_support_craft = 5,
    page_career = 6,
    page_filters = 7,
};

enum second_page : uint8_t {
    page_radar = 0,
    page_route = 1,
    page_location = 2,
    page_probes = 3,
};

// Pages 3-5 belong to the command craft; other kinds are sent to the career page.
void first_page_draw(craft_control& control, const mfd_rect& r)
{
    const bool person = control.is_person != 0;
    // Both redirects write the new page back before the switch, so it is drawn in this same call
    // and stays chosen afterwards.
    if (control.mfd1_page == page_craft_status && person)
        control.mfd1_page = page_scanning;
    if (control.is_command_craft == 0 && control.mfd1_page >= page_power && control.mfd1_page <= page_support_craft)
        control.mfd1_page = page_career;
    switch (control.mfd1_page) {
    case page_craft_status: craft_status_page_draw(r.left, r.right, r.top, r.bottom); break;
    case page_scanning: scanning_page_draw(r.left, r.right, r.top, r.bottom, false); break;
    case page_scanning_second: scanning_page_draw(r.left, r.right, r.top, r.bottom, true); break;
    case page_power: power_page_draw(r.left, r.right, r.top, r.bottom); break;
    case page_crew: crew_page_draw(r.left, r.right, r.top, r.bottom); break;
    case page_support_craft: support_craft_page_draw(r.left, r.right, r.top, r.bottom); break;
    case page_career: career_page_draw(r.left, r.right, r.top, r.bottom); break;
    case page_filters:
        // Here the list is centred as ten rows of 12 layout units: with top 100, bottom 300 and
        // hud_h(12) at 12, it starts at (400 - 120) / 2 = 140.
        if (control.is_command_craft != 0 || control.is_fighter != 0)
            rtm_filter_page_draw(r.left + hud_w(16), (r.top + r.bottom - 10 * hud_h(12)) / 2);
        else
            rtm_filter_page_draw(r.left, r.top);
        break;
    default: {
        // A page byte out of range (a damaged save, say) goes back to the kind's first page.
        const uint8_t first = person ? page_scanning : page_craft_status;
        // No page is drawn in this call; the corrected one appears on the next.
        control.mfd1_page = first;
        control.mfd_sub_page = first;
        break;
    }
    }
}

void second_page_draw(craft_control& control, const mfd_rect& r, const frame3d& camera)
{
    const bool command_craft = control.is_command_craft != 0;
    switch (control.mfd2_page) {
    case page_radar: radar_page_draw(r.left, r.right, r.top, r.bottom, camera); break;
    case page_route:
        if (command_craft)
            waypoint_page_draw(r.left, r.right, r.top, r.bottom);
        else
            route_page_draw(r.left, r.right, r.top, r.bottom);
        break;
    case page_location: location_page_draw(r.left, r.right, r.top, r.bottom); break;
    case page_probes:
        // Another craft kind gets no page in this call, only the reset byte, unlike the default
        // case below, which resets it and draws the radar at once.
        if (command_craft)
            probe_page_draw(r.left, r.right, r.top, r.bottom);
        else
            control.mfd2_page = page_radar;
        break;
    default:
        control.mfd2_page = page_radar;
        radar_page_draw(r.left, r.right, r.top, r.bottom, camera);
        break;
    }
}

}  // namespace

void mfd1_draw(int left, int right, int top, int bottom)
{
    craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr)
        return;
    clip_record saved;
    clip_rect_get(saved);
    clip_rect_full_screen();
    mfd_rect r{left, right, top, bottom};
    // The rectangle is shrunk in place, so page and interference both get the inset one: left 10
    // and right 110 become 12 and 108. When the power fails, mfd_close is skipped too, leaving the
    // message free of noise.
    if (mfd_open(r, *control, first_display_focus, 2, first_display_power_entry)) {
        first_page_draw(*control, r);
        mfd_close(r, *control);
    }
    // Reached with and without power, so the caller's clip rectangle comes back either way.
    clip_rect_restore(saved);
}

void mfd2_draw(int left, int right, int top, int bottom, const frame3d& camera)
{
    craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr)
        return;
    clip_record saved;
    clip_rect_get(saved);
    if (control->mfd2_on != 0) {
        // Unlike the first display, which clips to the whole screen, this one limits drawing to
        // its own rectangle. The edges go in as left, top, right, bottom, not in mfd_rect's order.
        set_viewport(left, top, right, bottom);
        mfd_rect r{left, right, top, bottom};
        if (mfd_open(r, *control, second_display_focus, 2, second_display_power_entry)) {
            second_page_draw(*control, r, camera);
            mfd_close(r, *control);
        }
    }
    clip_rect_restore(saved);
}
