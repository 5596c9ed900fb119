/*
 * Draws a map centred on the player's craft: a turned background picture with heading, filter
 * letter and zoom bars, rim icons for goal and target, and, on foot only, icons for the nearest
 * services and dots for the region's objects. hud_map_draw fetches the control record and hands it
 * to the helpers, which read the filter from menu_flag_b and the range from menu_flag_c. Rim icons
 * show direction only, while dots show scaled positions. Angles count 65536 to the turn, and
 * map_turn_of gives the cosine and sine that the other helpers work with.
 */
#include <cstdint>
#include <initializer_list>

#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "draw/bitmap_cache.h"
#include "hud/heading_marks.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "hud/hud_panels.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "render/host_services.h"
#include "world/contact_list.h"

namespace {

constexpr char map_image_name[] = "fphudmap.bmp";
constexpr char map_icon_sheet[] = "caret.bmp";
constexpr int map_text_size = 64;
constexpr int map_blend_additive = 1;
constexpr float map_image_texels = 127.0f;
constexpr float map_icon_half = 10.0f;
constexpr float map_label_reach = 1.2f;
// Objects at the map's range lie this far out, as a share of its radius.
constexpr double map_range_share = 0.65;
constexpr double map_unit = 1073741824.0;  // 2^30: 1.0 of fixed_sin_cos
constexpr int map_zoom_steps = 4;
// map_step checks both saved bytes against map_zoom_steps, so this count must stay equal to it: a
// smaller filter table would be read past its end.
constexpr int map_filter_count = 4;
constexpr uint32_t map_zoom_on = 0xFF00FF00;
constexpr uint32_t map_zoom_off = 0xFF000000;
// Text alignments: 8 top and centred, 9 middle and centred.
constexpr int map_align_top = 8;
constexpr int map_align_middle = 9;

struct texel_rect {
    float left;
    float top;
    float right;
    float bottom;
};

constexpr texel_rect map_icon_pointer{62, 0, 112, 29};
constexpr texel_rect map_icon_portal{119, 0, 167, 29};
constexpr texel_rect map_icon_platform{169, 0, 251, 56};

constexpr uint64_t map_types(std::initializer_list<int> types)
{
    uint64_t bits = 0;
    for (const int t : types)
        bits |= uint64_t{1} << t;
    return bits;
}

struct map_filter_class {
    const char* label;
    uint64_t types;  // bit n: objdef.type n is shown
};

// Indexed by menu_flag_b. The last set is the union of the other three, so a type added to one of
// them has to be added there as well.
constexpr map_filter_class map_filters[map_filter_count] = {
    {"P", map_types({5, 7, 8, 9, 34, 35, 36, 37, 38, 39})},
    {"V", map_types({14, 17, 18, 27, 28, 32, 33})},
    {"C", map_types({19, 20, 21, 22, 23, 24})},
    {"A", map_types({5, 7, 8, 9, 14, 17, 18, 19, 20, 21, 22, 23, 24, 27, 28, 32, 33, 34, 35, 36, 37, 38, 39})},
};

// Metres from the centre to the range share of the radius, by range step.
constexpr float map_ranges[map_zoom_steps] = {5000.0f, 1000.0f, 200.0f, 40.0f};

// The saved steps index tables: anything outside 0-3 counts as 0.
int map_step(uint8_t value)
{
    return value < map_zoom_steps ? value : 0;
}

struct map_turn {
    double cosine;
    double sine;
};

map_turn map_turn_of(int angle)
{
    int32_t c = 0;
    int32_t s = 0;
    // The shift keeps the low 16 bits of the angle, so negative angles and sums past a full turn
    // wrap: 0x4000 - 0xC000 gives -0x8000, the same half turn as 0x8000.
    fixed_sin_cos(c, s, static_cast<uint32_t>(angle) << 16);
    return {c / map_unit, s / map_unit};
}

// A rectangle of half sizes (a, b) about (x, y) turned by the angle: top-left, top-right,
// bottom-right, bottom-left.
void map_corners(hud_point (&out)[4], float x, float y, float a, float b, map_turn turn)
{
    constexpr int signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int k = 0; k < 4; ++k) {
        const int u = signs[k][0];
        const int v = signs[k][1];
        // The corner is turned within a unit square and scaled afterwards, so unequal a and b
        // squeeze the turned shape. A quarter turn (cosine 0, sine 1) takes the top-left corner to
        // (x - a, y + b), which is anticlockwise on screen.
        out[k] = {static_cast<float>(x + a * (u * turn.cosine + v * turn.sine)),
                  static_cast<float>(y + b * (v * turn.cosine - u * turn.sine))};
    }
}

// One icon on the map's rim in the direction of the relative position (craft axes); returns the
// point its label goes to.
hud_point map_rim_icon_draw(float x, float y, float a, float b, const texel_rect& texels, const vec3d& relative,
                            uint32_t argb)
{
    vec3d flat = relative;
    flat.z = 0.0;
    vec3d_normalize(flat, flat);
    // The arcsine covers only half a turn, so a positive y is mirrored into the other half. The
    // final direction has flat.y as its cosine and -flat.x as its sine: (1, 0) gives 0x4000, then
    // 0xC000, the top of the rim; (0, 1) gives 0x8000, then 0x10000, which wraps to the right-hand
    // side.
    int angle = marks_asin(flat.x);
    if (flat.y > 0.0)
        angle = 0x8000 - angle;
    const int direction = angle + 0x8000;
    const map_turn turn = map_turn_of(direction);
    const float rim_x = static_cast<float>(x + a * turn.cosine);
    const float rim_y = static_cast<float>(y + b * turn.sine);
    hud_point corners[4];
    // The icon turns with its place so that the top edge of its picture faces the centre: at the
    // bottom of the rim (0x4000) it is upright, at the top (0xC000) upside down.
    map_corners(corners, rim_x, rim_y, map_icon_half, map_icon_half, map_turn_of(0x4000 - direction));
    hud_target().bitmapCorners(corners, bitmap_load(map_icon_sheet, BITMAP_TYPE_BMP, PIXELS_1555, BITMAP_PURGEABLE),
                               texels.left, texels.top, texels.right, texels.bottom, map_blend_additive, argb);
    return {static_cast<float>(x + map_label_reach * a * turn.cosine),
            static_cast<float>(y + map_label_reach * b * turn.sine)};
}

// A rim icon for the object with its hull range at the label point when a label is given.
void map_object_icon(const dynamic& craft, const dynamic* object, const texel_rect& texels, const char* label,
                     int x, int y, int a, int b, uint32_t argb)
{
    if (object == nullptr || object == &craft)
        return;
    const hud_point at = map_rim_icon_draw(static_cast<float>(x), static_cast<float>(y), static_cast<float>(a),
                                           static_cast<float>(b), texels, craft_relative(craft, object->pos), argb);
    if (label == nullptr)
        return;
    char text[map_text_size];
    hull_range_text(text, sizeof text, label, craft, *object);
    marks_text(text, static_cast<int>(at.x), static_cast<int>(at.y), map_align_middle);
}

void map_frame(const craft_control& control, int x, int y, int a, int b, int heading, uint32_t argb)
{
    const int h = hud_h(9);
    const int row = y + h / 2 - b - b / 2 + 1;
    heading_text_draw(heading, x, row, map_align_top);
    hud_canvas& canvas = hud_target();
    canvas.fillRect(x, y, x + 1, y + 1, hud_colour_argb(), false);
    hud_point corners[4];
    map_corners(corners, static_cast<float>(x), static_cast<float>(y), static_cast<float>(a), static_cast<float>(b),
                map_turn_of(heading));
    canvas.bitmapCorners(corners, bitmap_load(map_image_name, BITMAP_TYPE_BMP, PIXELS_1555, BITMAP_PURGEABLE), 0.0f,
                         0.0f, map_image_texels, map_image_texels, map_blend_additive, argb);
    marks_text(map_filters[map_step(control.menu_flag_b)].label, x - 28, row, map_align_top);
    // The bars fill up as the map zooms in: step 0 (5000 m) lights one, step 3 (40 m) lights all
    // four.
    const int range = map_step(control.menu_flag_c);
    for (int g = 0; g < map_zoom_steps; ++g)
        canvas.fillRect(x + 20 + 6 * g, row + 6, x + 24 + 6 * g, row + 10, g <= range ? map_zoom_on : map_zoom_off,
                        false);
}

bool map_shows(const dynamic& object, uint64_t types)
{
    const ::objdef* const type = object.type_record();
    // The range test has to come before the shift, since shifting a 64-bit value by a negative
    // count or by 64 and more is undefined.
    return type != nullptr && type->type >= 0 && type->type < 64 && (types >> type->type & 1) != 0;
}

// The region's objects of the filter class, and the target, as dots around the centre.
void map_dots(const dynamic& craft, const craft_control& control, int x, int y, int a, int b, int heading)
{
    const uint64_t types = map_filters[map_step(control.menu_flag_b)].types;
    // Turns metres into a share of the radius. At heading 0, range 1000 and a = 60, an object 500
    // m along +x gives px = 500 * 0.00065 * 60 = 19.5, so dx is 0 and dy is 19: a dot 19 pixels
    // above the centre.
    const double scale = map_range_share / map_ranges[map_step(control.menu_flag_c)];
    // The smaller half size sets the cut-off, so on an oval map the dots still stay within a
    // circle; with a equal to b it falls at the chosen range.
    const double reach = map_range_share * (a < b ? a : b);
    const map_turn turn = map_turn_of(heading);
    const int half = screen_width > 1023 ? 2 : 1;
    hud_canvas& canvas = hud_target();
    bool target_seen = false;
    int target_x = 0;
    int target_y = 0;
    uint32_t target_argb = 0;
    for (dynamic* object = craft.region->objects; object != nullptr; object = object->next) {
        const bool target = object == control.target;
        // The target skips the filter but not the live flag or the range cut-off.
        if (object == &craft || (object->flags & DYN_FLAG_LIVE) == 0 || !(target || map_shows(*object, types)))
            continue;
        const double px = (object->pos.x - craft.pos.x) * scale * a;
        const double py = (object->pos.y - craft.pos.y) * scale * b;
        if (px * px + py * py >= reach * reach)
            continue;
        const int dx = static_cast<int>(-(px * turn.sine + py * turn.cosine));
        const int dy = static_cast<int>(px * turn.cosine - py * turn.sine);
        const uint32_t argb = palette_fade_argb(contact_colour(object, object_display_flags(object)), 1);
        canvas.fillRect(x + dx - half, y - dy - half, x + dx + half, y - dy + half, argb, false);
        if (target) {
            target_seen = true;
            target_x = x + dx;
            target_y = y - dy;
            target_argb = argb;
        }
    }
    // Drawn after the walk so that no later dot covers the target's larger, blinking mark.
    if (target_seen && hud_blink_phase != 0)
        canvas.fillRect(target_x - half - 1, target_y - half - 1, target_x + half + 1, target_y + half + 1,
                        target_argb, false);
}

}  // namespace

void hud_map_draw(int x, int y, int a, int b, int heading, uint32_t argb)
{
    dynamic* const craft = player_craft;
    const craft_control* const control = craft_control_of(craft);
    if (control == nullptr)
        return;
    map_frame(*control, x, y, a, b, heading, argb);
    map_object_icon(*craft, craft->get_goal(), map_icon_pointer, nullptr, x, y, a, b, argb);
    const bool person = craft->is_player_person();
    map_object_icon(*craft, control->target, map_icon_pointer, person ? "T:" : nullptr, x, y, a, b, argb);
    if (person) {
        const nearest_services near = nearest_services_find(*craft);
        map_object_icon(*craft, near.portal, map_icon_portal, "D:", x, y, a, b, argb);
        map_object_icon(*craft, near.platform, map_icon_platform, "S:", x, y, a, b, argb);
        if (craft->region != nullptr)
            map_dots(*craft, *control, x, y, a, b, heading);
    }
    next_waypoint_draw(*craft, {x, y - b, a, hud_h(9), x + a, y + hud_h(21), y + hud_h(34)});
}
