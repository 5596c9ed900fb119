/*
 * Draws a panel showing one object of the game, with text read-outs on top. object_view_draw is
 * the way in: it sets the clip rectangle, draws the picture unless the cargo list is wanted, lays
 * noise over an object in an anomaly, picks the cargo, missile or status read-out, and ends with
 * the names and the towing reticle. Later steps paint over earlier ones, so their order is part of
 * the result. The helpers use player_craft without testing it and rely on the null test at the
 * entry. Cargo passes through the shared cargo_manifest, which is cleared and gathered again for
 * each listing.
 */
#include "hud/object_view.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "ai/cargo_manifest.h"
#include "core/frame_clock.h"
#include "core/item_defs.h"
#include "core/object_types.h"
#include "core/text_table.h"
#include "draw/g2d_frame.h"
#include "draw/g2d_images.h"
#include "hud/bar_gauges.h"
#include "hud/capture_reticle.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "hud/object_view_picture.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "objects/player_target.h"
#include "objects/type_tables.h"
#include "render/host_services.h"
#include "world/anomalies.h"
#include "world/contact_list.h"
#include "world/relations.h"

namespace {

constexpr int view_text_size = 96;
constexpr uint32_t view_dark_on_3 = 0x30000;  // dark text on palette colour 3
constexpr int view_plain_text = 15;
constexpr int view_warning_colour = 4;
// Both ends belong to the range, 17 items in all; view_manifest blanks them for persons and for
// objects without a script id.
constexpr int view_crew_first = 445;
constexpr int view_crew_last = 461;
constexpr uint32_t view_no_gauges = 0x1000000;
constexpr int16_t view_cargo_pod = 4;
// Below the object's name (at the top) and its type name (24 lower, one row high).
constexpr int view_manifest_top = 36;

void view_text(const char* text, int x, int y, int align, int font, uint32_t colour)
{
    hud_target().textPalette(text, x, y, align, font, colour, true);
}

bool view_live(const dynamic& object)
{
    return (object.flags & DYN_FLAG_LIVE) != 0;
}

// h:mm:ss of a time in ms, the colons blanked while blink is set.
void view_clock(char* out, std::size_t size, const char* format_colons, const char* format_blank, int ms, bool blink)
{
    // Each part is cut to whole units and the hours do not wrap: 3,725,000 ms gives 1, 62 % 60 = 2
    // and 3725 % 60 = 5, shown as 1:02:05. Both formats must take the same three ints.
    std::snprintf(out, size, blink ? format_blank : format_colons, ms / 3600000, ms / 60000 % 60, ms / 1000 % 60);
}

// The manifest shows for pods, friends and scripted objects only.
bool view_manifest_open(dynamic& object)
{
    if (!view_live(object))
        return false;
    // An object without an objdef is not a pod, but can still qualify as a friend or by its script
    // id.
    const bool pod = object.objdef != nullptr && object.objdef->type == view_cargo_pod;
    return pod || is_friendly(player_craft, &object) || object.has_script_id();
}

// A refused object gets the warning line alone, and page keeps its value. Otherwise one page of
// the non-zero items is listed in item-number order.
void view_manifest(int left, int right, int top, int bottom, dynamic& object, int8_t& page)
{
    if (!view_manifest_open(object)) {
        view_text(text_lookup("HUD_NO_STORES_INFO"), (left + right) / 2, top + 1, 8, 1, view_warning_colour);
        return;
    }
    const bool narrow = screen_width < 1024;
    const int font = narrow ? 2 : 0;
    const int x = left + hud_w(narrow ? 32 : 36);
    // The list keeps clear of the names above it and of the destination line below it.
    int y = top + hud_h(view_manifest_top);
    const int row_height = hud_h(12);
    // Two rows are held back, one for the title line and one for the destination line. With a row
    // height of 12, a top of 0 and a bottom of 156, the list starts at 36 and holds (156 - 36 -
    // 24) / 12 = 8 rows. A small panel can give zero or less, which the later max calls raise to
    // one.
    const int rows = (bottom - y - 2 * row_height) / std::max(row_height, 1);
    cargo_manifest_clear();
    object.cargo_gather();
    // This must come before the count, or blanked items would still take up places on the pages.
    // std::fill stops before its end, hence the + 1.
    if (!object.has_script_id() || object.is_person())
        std::fill(cargo_manifest.begin() + view_crew_first, cargo_manifest.begin() + view_crew_last + 1, 0);
    const int entries = static_cast<int>(std::count_if(cargo_manifest.begin(), cargo_manifest.end(),
                                                       [](int16_t n) { return n != 0; }));
    const int pages = manifest_page_count(entries, rows);
    // The clamped page goes back to the caller, so a page left over from a longer manifest falls
    // back to the last one that exists.
    page = static_cast<int8_t>(manifest_page_clamp(page, pages));
    char text[view_text_size];
    std::snprintf(text, sizeof text, "%s", text_lookup("HUD_CARGO_MANIFEST"));
    view_text(text, x, y, 0, font, view_plain_text);
    std::snprintf(text, sizeof text, "%d/%d", page + 1, pages);
    view_text(text, right - 1, y, 4, font, view_plain_text);
    // Counts listed entries, not item numbers: page 2 at 8 rows passes over the first 16 non-zero
    // items.
    int skip = page * std::max(rows, 1);
    int shown = 0;
    for (int item = 0; item < item_def_count && shown < std::max(rows, 1); ++item) {
        // The zero test has to stand first: it short-circuits, so an empty item does not use up a
        // step of skip.
        if (cargo_manifest[item] == 0 || skip-- > 0)
            continue;
        y += row_height;
        ++shown;
        std::snprintf(text, sizeof text, "%d: ", cargo_manifest[item]);
        // The count ends at x and the name starts there, which lines the names up whatever the
        // number of digits.
        view_text(text, x, y, 4, font, view_plain_text);
        view_text(item_defs != nullptr ? item_defs[item].name : "", x, y, 0, font, view_plain_text);
    }
}

// Mask bit 0x10 shows level_c alone. Otherwise there are four columns, level_c, level_a, level_b
// and health, with dashes where the bit is clear: mask 0x9 with level_c 100 and health 75 reads
// "100 --- --- 075". Without an objdef all four are dashes.
void view_levels(int cx, int top, const dynamic& object)
{
    const int mask = object.objdef != nullptr ? objdef_subsystem_mask(*object.objdef) : 0;
    char text[view_text_size];
    if ((mask & 0x10) != 0) {
        std::snprintf(text, sizeof text, "%03d ", object.level_c);
    } else {
        char part[4][8];
        const auto level = [](char* out, int bit_set, int value, bool last) {
            if (bit_set != 0)
                std::snprintf(out, 8, last ? "%03d" : "%03d ", value);
            else
                std::snprintf(out, 8, last ? "---" : "--- ");
        };
        level(part[0], mask & 0x8, object.level_c, false);
        level(part[1], mask & 0x4, object.level_a, false);
        level(part[2], mask & 0x2, object.level_b, false);
        level(part[3], mask & 0x1, object.health, true);
        std::snprintf(text, sizeof text, "%s%s%s%s", part[0], part[1], part[2], part[3]);
    }
    // An integrity of 9 or less turns the whole line to the warning colour.
    const int colour = object.integrity > 9 ? hud_colour() : view_warning_colour;
    view_text(text, cx, top + hud_h(12), 8, 0, static_cast<uint32_t>(colour));
}

// The drawing must not change the game: the shield is clamped for the gauge only.
void view_gauges(int left, int right, int top, int bottom, const dynamic& object)
{
    if ((object_display_flags(&object) & view_no_gauges) != 0)
        return;
    // A maximum of 0 or 1 draws no gauge, which also keeps the division below away from zero.
    if (object.shield_max > 1) {
        const int shield = std::clamp(object.shield, 0, object.shield_max);
        // 100LL widens the product to 64 bits, so a large shield cannot overflow it; 450 of 600
        // gives 75.
        const int percent = static_cast<int>(100LL * shield / object.shield_max);
        view_text("S", left + hud_w(2), top + hud_h(12), 2, 0, view_plain_text);
        gauge_vertical_draw(left + hud_w(6), bottom - hud_h(14), left + hud_w(9), top + hud_h(14), percent, percent, 1,
                            false);
    }
    if (object.hull_max > 1) {
        const int hull = std::clamp(object.hull, 0, object.hull_max);
        const int percent = static_cast<int>(100LL * hull / object.hull_max);
        view_text("A", right - hud_w(2), top + hud_h(12), 6, 0, view_plain_text);
        gauge_vertical_draw(right - hud_w(6), bottom - hud_h(14), right - hud_w(9), top + hud_h(14), percent, percent,
                            0, false);
    }
}

// The first match wins, so the order of the tests is a ranking: being afloat hides a tow, and a
// tow hides an orbit or an order. The result is null when there is nothing to show, which includes
// a strike order without a target and an escort order with neither escort target nor leader.
const char* view_movement_state(dynamic& object)
{
    if (object.is_afloat()) {
        if (object.move_mode == MOVE_LISTING)
            return " LISTING ";
        return object.move_mode == MOVE_SINKING ? " SINKING " : " FLOATING ";
    }
    if (object.move_mode == MOVE_SUNK)
        return " SINKING ";
    if (object.move_mode == MOVE_BEACHED || object.move_mode == MOVE_ON_SEABED)
        return " BEACHED ";
    if (object.towed_by != nullptr)
        return " TOWED ";
    if (object.anomaly != nullptr)
        return " HJ ";
    if (object.orbit_body != nullptr)
        return " ORBIT ";
    if (object.goal_object != nullptr)
        return " NAV ";
    switch (object.order) {
    case 0: return " RTB ";
    case ORDER_LEAVE: return " FLEE ";
    case ORDER_STRIKE: return object.order_target != nullptr ? " STRIKE/INTERCEPT " : nullptr;
    case ORDER_ESCORT: return object.escort_target != nullptr || object.leader != nullptr ? " ESCORT " : nullptr;
    case 7: case 8: case 9: case 10: return " PATROL ";
    case 4: case 5: case 6: return " SAD ";
    default: return nullptr;
    }
}

void view_status(int left, int right, int top, int bottom, dynamic& object)
{
    const int cx = (left + right) / 2;
    view_levels(cx, top, object);
    char text[view_text_size];
    // INT_MAX is kept out of the countdown; any other positive value is shown as time left.
    if (object.dormant_ms > 0 && object.dormant_ms != INT_MAX) {
        view_clock(text, sizeof text, " REBUILD %d:%02d:%02d ", " REBUILD %d:%02d:%02d ", object.dormant_ms, false);
        // The HUD colour goes in the high half of the colour word, as in view_dark_on_3, so it
        // becomes the background and the text is dark.
        hud_target().textPalette(text, cx, top + hud_h(40), 264, 2, static_cast<uint32_t>(hud_colour()) << 16, true);
    }
    if (object.emd())
        view_text(" EMD ", left + hud_w(18), bottom - hud_h(14), 258, 2, view_dark_on_3);
    view_gauges(left, right, top, bottom, object);
    // Both labels use the same corner, so a derelict that is also disabled shows SOS only.
    if (object.derelict != 0)
        view_text(" SOS ", right - hud_w(18), bottom - hud_h(14), 262, 2, view_dark_on_3);
    else if (object.disabled != 0)
        view_text(" DISABLED ", right - hud_w(18), bottom - hud_h(14), 262, 2, view_dark_on_3);
    if (const char* state = view_movement_state(object))
        view_text(state, cx, bottom - hud_h(14), 266, 2, view_dark_on_3);
}

// The three lines stack upwards from the bottom edge, 12 apart before scaling. Burn time is cut to
// whole seconds, so 4,999 ms reads 4.
void view_missile(int left, int right, int bottom, dynamic& missile)
{
    const int cx = (left + right) / 2;
    const uint32_t colour = static_cast<uint32_t>(hud_colour());
    char text[view_text_size];
    std::snprintf(text, sizeof text, "%s: %2d", text_lookup("HUD_MC_BURN"), missile.life_ms / 1000);
    view_text(text, cx, bottom - hud_h(40), 8, 0, colour);
    std::snprintf(text, sizeof text, "%s: %5f", text_lookup("HUD_MC_SPEED"), vec3d_length(missile.vel) * 0.001);
    view_text(text, cx, bottom - hud_h(52), 8, 0, colour);
    vec3d goal;
    missile.goal_position(goal, false);
    vec3d apart;
    format_range(text, sizeof text, text_lookup("HUD_MC_RANGE"), vec3d_length(vec3d_sub(apart, goal, missile.pos)));
    view_text(text, cx, bottom - hud_h(64), 8, 0, colour);
}

// Takes the colour of the object's entry in the contact list, so the name matches it there; an
// object not listed gets the HUD colour.
int view_name_colour(const dynamic* object)
{
    for (int k = 0; k < contact_count; ++k) {
        if (contact_list[k].object == object)
            return contact_list[k].colour;
    }
    return hud_colour();
}

void view_names(int left, int right, int top, int bottom, dynamic& object)
{
    const int cx = (left + right) / 2;
    const uint32_t colour = static_cast<uint32_t>(view_name_colour(&object));
    const bool live = view_live(object);
    if (live && object.objdef_index >= 0 && object.objdef_index < object_type_count) {
        const char* const type_name = object_type_files[object.objdef_index].display_name;
        // A type name equal to the short name, ignoring case, is left out so that the same words
        // do not stand twice.
        if (type_name != nullptr && strcasecmp(type_name, object_short_name(&object)) != 0)
            view_text(type_name, cx, top + hud_h(24), 8, 0, colour);
    }
    view_text(object_display_name(&object), cx, top, 8, 0, colour);
    // The destination is dropped while the player tows anything at all, not just this object, and
    // when the object is its own goal.
    if (player_craft->towing == nullptr && live) {
        const dynamic* const goal = object.get_goal();
        if (goal != nullptr && goal != &object) {
            char text[view_text_size];
            std::snprintf(text, sizeof text, "(%s)", object_display_name(goal));
            view_text(text, cx, bottom - 1, 10, 0, colour);
        }
    }
    // The noise comes after the names so that it covers them too. A craft without a control record
    // can still bring it on through emd().
    const craft_control* const control = craft_control_of(player_craft);
    if (player_craft->emd() || (control != nullptr && (control->transit_flags & transit_flag_interference) != 0))
        draw_static_noise(left, top, right, bottom);
}

// Hyperspace hides the object behind noise, with the time left until it comes out.
void view_in_hyperspace(int left, int right, int top, int bottom, const dynamic& object, bool manifest)
{
    // The noise leaves a twelfth of the panel free on each side: 20 pixels left and right in a
    // panel 240 wide.
    const int inset_x = (right - left) / 12;
    const int inset_y = (bottom - top) / 12;
    draw_static_noise(left + inset_x, top + inset_y, right - inset_x, bottom - inset_y);
    // With the manifest open only the noise is drawn here, because the list is about to be written
    // over it.
    if (manifest)
        return;
    // The caller must have checked that anomaly is not null. An elapsed time past the duration
    // shows zero.
    const int left_ms = std::max(object.anomaly->duration - object.anomaly->elapsed, 0);
    char text[view_text_size];
    view_clock(text, sizeof text, "  ETA: %d:%02d:%02d  ", "  ETA: %d %02d %02d  ", left_ms, blink_on != 0);
    view_text(text, (left + right) / 2, (top + bottom) / 2, 265, 0, view_dark_on_3);
}

}  // namespace

int manifest_page_count(int entries, int rows)
{
    // A panel too small for a row still pages one entry at a time.
    const int per_page = std::max(rows, 1);
    // Rounds up: 17 entries at 8 rows give 2 + 1 = 3 pages. No entries still give one page, so the
    // read-out says 1/1.
    return std::max(entries / per_page + (entries % per_page != 0 ? 1 : 0), 1);
}

int manifest_page_clamp(int page, int pages)
{
    // The inner max keeps the upper bound from dropping below 0, since std::clamp requires its
    // bounds in order.
    return std::clamp(page, 0, std::max(pages - 1, 0));
}

void object_view_draw(int left, int right, int top, int bottom, const frame3d& camera, dynamic* object,
                      bool manifest, bool planet, int8_t& page)
{
    // Set before the null test, so the clip rectangle ends up on the panel even when nothing is
    // drawn.
    set_viewport(left - 1, top - 1, right, bottom);
    if (object == nullptr || player_craft == nullptr)
        return;
    // The cargo list takes the panel's face: the picture behind it would run through its rows.
    if (!manifest)
        object_view_picture(left, right, top, bottom, camera, *object, planet);
    if (view_live(*object) && object->anomaly != nullptr)
        view_in_hyperspace(left, right, top, bottom, *object, manifest);
    if (player_target != nullptr)
        fill_chamfered_rect(1, 1, right, bottom, 0, 0x7FFF0000);
    // This looks at the player's target, not at the object passed in, and view_missile then reads
    // that target.
    const bool own_missile = player_target != nullptr && player_target->launcher == player_craft;
    // The manifest outranks the missile read-out. The missile branch returns early, so it has
    // neither names nor reticle; an object that is not live skips the status but keeps its name.
    if (manifest) {
        view_manifest(left, right, top, bottom, *object, page);
    } else if (own_missile) {
        view_missile(left, right, bottom, *player_target);
        return;
    } else if (view_live(*object)) {
        view_status(left, right, top, bottom, *object);
    }
    view_names(left, right, top, bottom, *object);
    if (player_craft->towing == object)
        capture_reticle_draw(left, right, top, bottom, *object);
}
