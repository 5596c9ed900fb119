/*
 * Draws text about one object down the left edge of the screen and its type's values in a column
 * further right. object_debug_overlay is the way in: a live object goes to draw_live_overlay,
 * which passes y through the line helpers, and another object gets a title and a single line. On
 * the left y counts pairs of pixel rows, so text lands at row 2 * y. A live overlay that starts
 * high enough also calls back into object_debug_overlay for the object's leader and its goal.
 */
#include "scene/debug_overlay.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "ai/item_manager.h"
#include "core/fixed_math.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "core/vec3d.h"
#include "draw/g2d_text.h"
#include "model/dv_model.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "objects/weapon_records.h"
#include "render/host_services.h"
#include "scene/frame_drawing.h"
#include "world/object_groups.h"

namespace {

constexpr uint32_t overlay_title_colour = 14;
constexpr uint32_t overlay_text_colour = 15;
constexpr uint32_t overlay_airborne_colour = 4;
constexpr int overlay_font = 0;
// Overlays that start this low are nested ones: they draw neither the type nor further overlays.
constexpr int overlay_nest_limit = 22;
constexpr int overlay_names_per_line = 6;
constexpr double feet_per_metre = 1.0 / 0.3048;
constexpr std::size_t overlay_line_size = 512;

// The position in each table is the code itself, so the empty string at 4 holds a place that keeps
// "Run" at 5. A new name must go in at its code's position.
const char* const motion_names[] = {"Stop", "Walk", "WalkLeft", "WalkRight", "", "Run", "RunBack", "Die"};
const char* const stance_names[] = {"Stand", "Crouch", "Prone", "Jump", "Float", "Swim", "Die", "Fly", "ProneDive"};

// n rows of a 480-row layout on this screen.
int overlay_units(int n)
{
    // On a 960-row screen 6 becomes 12. Callers mostly use the result as a y, which is doubled
    // again when drawn, so that step is 24 pixel rows.
    return fmuldiv(static_cast<float>(n), static_cast<float>(screen_height), 480.0f);
}

void overlay_text(const char* text, int x, int row, uint32_t colour)
{
    draw_text_palette(text, x, row, 0, overlay_font, colour, false);
}

// Formats one line and draws it at x, row.
void overlay_format(int x, int row, uint32_t colour, const char* format, va_list args)
{
    char line[overlay_line_size];
    std::vsnprintf(line, sizeof line, format, args);
    overlay_text(line, x, row, colour);
}

// A line at x 0, row 2y.
void overlay_line(int y, uint32_t colour, const char* format, ...) __attribute__((format(printf, 3, 4)));
void overlay_line(int y, uint32_t colour, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    overlay_format(0, 2 * y, colour, format, args);
    va_end(args);
}

// A line of the type's values at (x, row); the row moves down by step.
void dump_line(int x, int& row, int step, const char* format, ...) __attribute__((format(printf, 4, 5)));
void dump_line(int x, int& row, int step, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    overlay_format(x, row, overlay_text_colour, format, args);
    va_end(args);
    row += step;
}

// Appends to a line, cut at its end.
void overlay_append(char* line, const char* text)
{
    // The line must be a buffer of overlay_line_size bytes, since the room left is worked out from
    // that constant. A full line holds 511 characters, which leaves 1 byte for the terminator, so
    // further text is dropped. Going through "%s" keeps a percent sign in a name from being read
    // as a format.
    const std::size_t used = std::strlen(line);
    std::snprintf(line + used, overlay_line_size - used, "%s", text);
}

const char* group_name(const dynamic* object)
{
    return object->model_group != nullptr && object->model_group->file_name != nullptr ? object->model_group->file_name
                                                                                        : "?";
}

void append_group_name(char* line, const dynamic& object, bool blank)
{
    if (blank)
        overlay_append(line, " ");
    overlay_append(line, group_name(&object));
}

const char* animation_name(const dynamic& person)
{
    // A missing model and a missing name both end in the fallback text, because the result is
    // printed with "%s" and must not be null.
    const char* const name =
        person.model_instance != nullptr ? person.model_instance->getAnimationName(person.fp_anim) : nullptr;
    return name != nullptr ? name : "UNKNOWN ANIMATION";
}

// The speed line; a person adds its weapon, stance, motion and animation and shows red off the
// ground.
void draw_motion_line(const dynamic& object, const objdef* def, int y)
{
    char line[overlay_line_size];
    const double speed = vec3d_length(object.vel);
    // The kind comes from the region of the frame, not from the object's own. frame_region() does
    // not return null: it ends the program when there is no region. In a region with a surface the
    // height is shown in feet, so a z of 304.8 reads as 1000.
    if (frame_region()->surface_kind != 0) {
        std::snprintf(line, sizeof line, "speed: %f mps,ALT: %f,JINK %d", speed, object.pos.z * feet_per_metre,
            object.jink_count);
    } else {
        std::snprintf(line, sizeof line, "speed: %f mps,JUMP %d,JINK %d", speed, object.jump_recharge,
            object.jink_count);
    }
    uint32_t colour = overlay_text_colour;
    if (def != nullptr && objdef_is_person(*def)) {
        if (object.items != nullptr) {
            char person[overlay_line_size];
            std::snprintf(person, sizeof person, " %s %s %s %s",
                object.fp_weapon_name != nullptr ? object.fp_weapon_name : "", stance_name(object.items->stance()),
                motion_name(object.items->motion()), animation_name(object));
            overlay_append(line, person);
        }
        // This stands outside the items check but inside the person check: a person without items
        // still turns red, and a vehicle keeps the normal colour.
        if (object.on_ground == 0)
            colour = overlay_airborne_colour;
    }
    overlay_text(line, 0, 2 * y, colour);
}

// The lines of what the object is tied to, each only when it has one; y moves down by step.
int draw_link_lines(const dynamic& object, int y, int step)
{
    if (object.orbit_body != nullptr) {
        vec3d apart;
        overlay_line(y, overlay_text_colour, "ORBIT: %s, RANGE: %f Km", object_display_name(object.orbit_body),
            vec3d_length(vec3d_sub(apart, object.pos, object.orbit_body->pos)) / 1000.0);
        y += step;
    }
    // These formats reach printf through a variable, where the compiler's format check does not
    // see them, so each entry must take exactly one string.
    const struct {
        const char* format;
        const dynamic* other;
    } links[] = {
        {"LAUNCH PLATFORM: %s", object.launcher},
        {"SUPPORT PLATFORM: %s", object.support},
    };
    for (const auto& link : links) {
        if (link.other != nullptr) {
            overlay_line(y, overlay_text_colour, link.format, object_display_name(link.other));
            y += step;
        }
    }
    if (object.pilot_name != nullptr) {
        overlay_line(y, overlay_text_colour, "PILOT: %s", object.pilot_name);
        y += step;
    }
    if (object.last_collider != nullptr) {
        overlay_line(y, overlay_text_colour, "Last collided with:%s", object_display_name(object.last_collider));
        y += step;
    }
    // The region index comes from saves and scripts: one outside the table names nothing.
    if (object.nav_region >= 0 && object.nav_region < region_count) {
        overlay_line(y, overlay_text_colour, "Navigating to %s", regions[object.nav_region].name);
        y += step;
    }
    return y;
}

// "Tracking: " lines of six names; a full line's last name starts the next one again.
int draw_tracking_lines(const dynamic& object, int y)
{
    char line[overlay_line_size] = "Tracking: ";
    int names = 0;
    for (int i = 0; i < object.n_contacts && object.contacts != nullptr; ++i) {
        const dynamic* const contact = object.contacts[i];
        if (contact == nullptr)
            continue;
        append_group_name(line, *contact, i != 0);
        // With eight contacts the sixth name brings the count to 6 and the line is drawn; the next
        // line starts with that sixth name and a count of 1, then takes the seventh and eighth and
        // is drawn after the loop.
        if (++names < overlay_names_per_line)
            continue;
        overlay_text(line, 0, 2 * y, overlay_text_colour);
        y += 6;
        std::snprintf(line, sizeof line, "Tracking: ");
        append_group_name(line, *contact, i != 0);
        names = 1;
    }
    if (names > 0) {
        overlay_text(line, 0, 2 * y, overlay_text_colour);
        y += 6;
    }
    return y;
}

int draw_turret_line(const dynamic& object, const objdef& def, int y)
{
    // The count comes from the type but the array from the object, so the array must hold at least
    // turret_count entries. Turrets without a target add no name, though the number in brackets
    // still counts them.
    if (def.turret_count <= 0 || object.turrets == nullptr)
        return y;
    char line[overlay_line_size];
    std::snprintf(line, sizeof line, "Turrets (%d): ", def.turret_count);
    for (int i = 0; i < def.turret_count; ++i) {
        if (const dynamic* const target = object.turrets[i].target; target != nullptr)
            append_group_name(line, *target, i != 0);
    }
    overlay_text(line, 0, 2 * y, overlay_text_colour);
    return y + 6;
}

void draw_nested_overlays(dynamic& object, const objdef* def, int y)
{
    if (def != nullptr)
        objdef_debug_dump(*def);
    // The leader may be null, as object_debug_overlay returns at once for that.
    object_debug_overlay(object.leader, y + overlay_units(62), "LEADER");
    dynamic* const goal = object.get_goal();
    // An object that is its own goal would otherwise be drawn a second time as its own target.
    if (goal != nullptr && goal != &object)
        object_debug_overlay(goal, y + overlay_units(112), "TARGET");
}

void draw_live_overlay(dynamic& object, int y, const char* title)
{
    const objdef* const def = object.type_record();
    // This comes before y moves, because the nested offsets count from the top of this overlay. On
    // a 480-row screen an overlay at y 12 is below the limit of 22 and nests; its leader's, at 12
    // + 62 = 74, does not, which ends the recursion.
    if (y < overlay_nest_limit)
        draw_nested_overlays(object, def, y);
    y += overlay_units(2);
    overlay_text(title, 0, 2 * y, overlay_title_colour);
    y += overlay_units(8);
    const int step = overlay_units(6);
    overlay_line(y, overlay_text_colour, "%s(%s)id:%d,way:%d,state:%s,%s,%s,RANGE: %f Km", object_display_name(&object),
        group_name(&object), object.get_script_id(), object.waypoints != nullptr ? object.waypoint_index : object.waypoint,
        object.order_name(), object.ai_state_name(), object.movement_mode_name(),
        static_cast<double>(object.goal_range) / 1000.0);
    y += step;
    // This helper takes y by value and returns nothing, so the next call adds the step for its
    // line. The later helpers return the y after their last line, or the same y when they drew
    // none.
    draw_motion_line(object, def, y);
    y = draw_link_lines(object, y + step, step);
    y = draw_tracking_lines(object, y);
    overlay_line(y, overlay_text_colour, "SIZE: %f HEIGHT ABOVE GROUND %f", static_cast<double>(object.radius),
        def != nullptr ? static_cast<double>(def->ground_height) : 0.0);
    y += 6;
    if (def != nullptr)
        y = draw_turret_line(object, *def, y);
    if (object.towed_by != nullptr)
        overlay_line(y, overlay_text_colour, "TRACTORED BY: %s", object_display_name(object.towed_by));
}

}  // namespace

const char* motion_name(int code)
{
    // The table has eight names, so codes 0 to 7 are looked up, and -1 or 8 gives an empty string
    // that can still be printed.
    return code >= 0 && code < static_cast<int>(std::size(motion_names)) ? motion_names[code] : "";
}

const char* stance_name(int code)
{
    return code >= 0 && code < static_cast<int>(std::size(stance_names)) ? stance_names[code] : "";
}

void object_debug_overlay(dynamic* object, int y, const char* title)
{
    if (object == nullptr)
        return;
    if ((object->flags & DYN_FLAG_LIVE) != 0) {
        draw_live_overlay(*object, y, title);
        return;
    }
    // On a 480-row screen with y at 74 the title stands at row 152 and the line below it at 2 * 84
    // = 168.
    overlay_text(title, 0, 2 * y + 4, overlay_title_colour);
    y += overlay_units(10);
    overlay_line(y, overlay_text_colour, "%s (instance of %s), radius %f", object_display_name(object), group_name(object),
        static_cast<double>(object->radius));
}

void objdef_debug_dump(const objdef& def)
{
    const int x = fmuldiv(500.0f, static_cast<float>(screen_width), 640.0f);
    const int step = overlay_units(12);
    // Rows here are plain pixel rows, not doubled as on the left. The column is placed by counting
    // 18 steps up from the bottom: at 480 rows the step is 12 and the first line stands at 479 -
    // 216 = 263. The 17 lines below end with one at 455, so one more fits at 467; beyond that the
    // 18 has to grow with the list.
    int row = fmuldiv(479.0f, static_cast<float>(screen_height), 480.0f) - 18 * step;
    dump_line(x, row, step, "ENERGY %d", def.energy);
    dump_line(x, row, step, "FLAGS %04X", static_cast<unsigned>(def.flags));
    dump_line(x, row, step, "CLASS %d", def.type);
    dump_line(x, row, step, "VALUE %d", def.value);
    dump_line(x, row, step, "ACC %f", static_cast<double>(def.accel));
    dump_line(x, row, step, "DEC %f", static_cast<double>(def.decel));
    dump_line(x, row, step, "VMAX %d", def.vmax);
    dump_line(x, row, step, "VMIN %d", def.vmin);
    dump_line(x, row, step, "VCRS %d", def.vcruise);
    dump_line(x, row, step, "SPIN %d,%d,%d", def.spin[0], def.spin[1], def.spin[2]);
    // The rates are printed from index 2 down to 0, the reverse of the spin line above, so the two
    // lines do not match up column by column.
    dump_line(x, row, step, "RATES %f,%f,%f", static_cast<double>(def.rates[2]), static_cast<double>(def.rates[1]),
        static_cast<double>(def.rates[0]));
    dump_line(x, row, step, "GRANGE %d", def.gun_range);
    dump_line(x, row, step, "TGCHARGE %d", def.gun_charge);
    dump_line(x, row, step, "TMRELOAD %d", def.reload_ms);
    dump_line(x, row, step, "TMACQ %d", def.acquire_ms);
    dump_line(x, row, step, "MIN R %f", static_cast<double>(def.min_range));
    dump_line(x, row, step, "MAX R %f", static_cast<double>(def.max_range));
}
