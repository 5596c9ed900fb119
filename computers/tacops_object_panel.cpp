/*
 * Draws the tactical map's object panel and the list of what lies under the mouse. The panel shows
 * the selected object through a camera of its own, built from the object's orientation and the
 * angles and zoom that the mouse code changes; its rectangle is also the mouse code's hit area.
 * The hover list first has tacops_collect_picks mark the labels, then turns the marked ones into
 * tab-separated text lines of a menu. That menu is built, drawn and freed within one call.
 */
#include "computers/tacops_object_panel.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>

#include "computers/tacops_camera.h"
#include "computers/tacops_flag_bits.h"
#include "computers/tacops_mouse.h"
#include "core/diagnostics.h"
#include "core/dv_math.h"
#include "core/fixed_math.h"
#include "core/race_names.h"
#include "core/text_table.h"
#include "draw/camera_view.h"
#include "hud/hud_canvas.h"
#include "hud/hud_helpers.h"
#include "hud/object_view.h"
#include "menus/popup_menu.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "render/gfx.h"
#include "render/host_services.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_objects.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/menu_selection.h"
#include "world/tacops_state.h"
#include "world/waypoint_sets.h"

namespace {

// In units of a screen 640 wide, like the other panel measures; object_panel_x scales it.
constexpr int object_panel_shift = 62;
constexpr uint32_t object_panel_fill = 0xB0181864u;
constexpr uint32_t object_panel_outline = 0xFFFFC000u;
// Stands in for a natural item's own radius, which puts the eye 400000 away at a panel zoom of 1.
constexpr float object_panel_natural_radius = 200000.0f;
constexpr int object_panel_no_target_colour = 4;
constexpr uint32_t object_panel_hidden_stats = 0x1000000u;
constexpr int hover_contacts_shown = 25;
constexpr char hover_colour_escape = 0x1B;
constexpr int hover_alloc_line = 1809;

// Layout positions are given for a 640 x 480 screen and scaled to the real one: on a screen 1280
// wide, 195 becomes 390.
int object_panel_x(int x)
{
    return fmuldiv(static_cast<float>(x), static_cast<float>(screen_width), 640.0f);
}

int object_panel_y(int y)
{
    return fmuldiv(static_cast<float>(y), static_cast<float>(screen_height), 480.0f);
}

// The selection shows when it has a model and lies in the map's region; a selection that has
// left the region is dropped.
dynamic* object_panel_shown()
{
    dynamic* const selected = selected_object;
    if (selected == nullptr)
        return nullptr;
    // Drawing has a side effect here: the shared selection itself is cleared, so the mouse code no
    // longer sees it either. An object without a model stays selected and is merely not shown.
    if (selected->region != map_region) {
        selected_object = nullptr;
        return nullptr;
    }
    return selected->model_group != nullptr ? selected : nullptr;
}

// The panel's own turn, carried along with the object's orientation; the eye lies back along the
// view axis at twice the radius times the panel's zoom.
void object_panel_camera(frame3d& camera, const dynamic& object, float radius)
{
    frame3d turn;
    tacops_rotation(turn, tacops_panel_view[0], tacops_panel_view[1], 0);
    float world[3][3];
    // The panel's turn is applied within the object's own axes, so the object keeps its place in
    // the picture while it turns in the world.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            world[r][c] = object.orient.rotation[r][0] * turn.rotation[0][c] +
                          object.orient.rotation[r][1] * turn.rotation[1][c] +
                          object.orient.rotation[r][2] * turn.rotation[2][c];
    // The camera's rows are the columns of world in another order: columns 1 and 2 first, and
    // column 0, the view axis, last.
    constexpr int row_column[3] = {1, 2, 0};
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 3; ++i)
            camera.rotation[r][i] = world[i][row_column[r]];
    // With a radius of 50 and a zoom of 1 the eye stands 100 back; at the least zoom of 0.5 it is
    // 50 back, right at the radius.
    const double back = 2.0 * radius * tacops_panel_zoom;
    const vec3d eye{object.pos.x - world[0][0] * back, object.pos.y - world[1][0] * back,
                    object.pos.z - world[2][0] * back};
    vec3d relative;
    // Works relative to view_origin, then turns the result into camera axes and negates it. The
    // rotation must be complete by now, because frame3d_rotate reads it from the same camera.
    vec3d_sub(relative, eye, view_origin);
    frame3d_rotate(camera.origin, camera, relative);
    vec3d_scale(camera.origin, camera.origin, -1.0f);
}

void object_panel_frame(int x0, int x1, int y0, int y1)
{
    hud_canvas& canvas = hud_target();
    // The fill goes first, as the outline runs along the same edges and would be painted over.
    canvas.fillRect(x0, y0, x1, y1, object_panel_fill, false);
    hud_pen pen;
    pen.argb = object_panel_outline;
    canvas.line(pen, x0, y0, x1, y0);
    canvas.line(pen, x1, y0, x1, y1);
    canvas.line(pen, x1, y1, x0, y1);
    canvas.line(pen, x0, y1, x0, y0);
}

void object_panel_object(dynamic& object, int x0, int x1, int y0, int y1)
{
    const bool natural = object.is_natural_item();
    const float radius = natural ? object_panel_natural_radius : object.radius;
    frame3d camera{};
    object_panel_camera(camera, object, radius);
    // The scroll goes through an 8-bit copy and is stored back after the draw, so it has to stay
    // within -128 .. 127 to keep its value.
    int8_t scroll = static_cast<int8_t>(tacops_panel_scroll);
    object_view_draw(x0, x1, y0, y1, camera, &object, (tacops_flags & tacops_panel_text) != 0, natural, scroll);
    tacops_panel_scroll = scroll;
}

// Changes only the text from `from` on, leaving what was there before. The cast matters because
// std::toupper is undefined for negative char values.
void hover_upper(std::string& text, size_t from)
{
    for (size_t i = from; i < text.size(); ++i)
        text[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
}

void hover_append_format(std::string& text, const char* format, int value)
{
    // Longer results are cut to 63 characters, so formats passed here must stay short.
    char part[64];
    std::snprintf(part, sizeof part, format, value);
    text += part;
}

void hover_contact_stats(std::string& text, dynamic& object)
{
    if ((object_display_flags(&object) & object_panel_hidden_stats) != 0) {
        // Three bare tabs take the place of the three values, which keeps the range in its column.
        text += "\t\t\t";
    } else {
        hover_append_format(text, "\tSHE:%d", object.shield);
        hover_append_format(text, "\tHUL:%d", object.hull);
        hover_append_format(text, "\tINT:%d", object.integrity);
    }
    // The range needs the player's craft in the object's region; otherwise the line ends after the
    // values.
    if (player_craft == nullptr || object.region != player_craft->region)
        return;
    vec3d d;
    vec3d_sub(d, object.pos, player_craft->pos);
    char range[48];
    format_range(range, sizeof range, "\tRNG:", static_cast<float>(vec3d_length(d)));
    text += range;
}

// Builds one line of tab-separated columns, so a column without a value still needs its tab. The
// caller must have checked that the contact has an object, as it is dereferenced at once.
void hover_contact(std::string& text, const contact_record& contact, bool only)
{
    dynamic& object = *contact.object;
    // The colour code is three characters long: the escape, a 'c' and the colour as a single byte.
    text += hover_colour_escape;
    text += 'c';
    text += static_cast<char>(contact_colour(&object, 0) & 0xFF);
    if (only) {
        text += text_lookup("TACOPS_ZOOM_TO");
        text += ' ';
    }
    // An object that is not live gets two tabs in place of race and caste, then its display name,
    // and no order, target or values.
    if ((object.flags & DYN_FLAG_LIVE) == 0) {
        text += "\t\t";
        menu_append_name(text, object_display_name(&object));
        return;
    }
    const char* const fields[] = {race_abbrev(object.race), caste_abbrev(object.side)};
    for (const char* field : fields) {
        menu_append_name(text, field);
        text += '\t';
    }
    menu_append_name(text, object_short_name(&object));
    text += '\t';
    menu_append_name(text, object.order_name());
    text += '\t';
    // An object that targets itself is listed as having no target.
    if (object.target != nullptr && object.target != &object)
        menu_append_name(text, object_short_name(object.target));
    text += '\t';
    hover_contact_stats(text, object);
}

// Counts through the placements of tacops_zone, so a scene label's ref means something only for
// the zone now chosen. A list that is too short gives null.
const pte_scene_placement* hover_zone_placement(int ref)
{
    if (tacops_zone == nullptr || ref < 0)
        return nullptr;
    const pte_scene_placement* placement = tacops_zone->placements;
    for (int i = 0; i < ref && placement != nullptr; ++i)
        placement = placement->next;
    return placement;
}

void hover_scene(std::string& text, const TacopsLabel& label)
{
    const size_t from = text.size();
    const pte_scene_placement* const placement = hover_zone_placement(label.ref);
    // Without a placement or scene the line falls back to a number counted from 1: ref 0 reads
    // "SCENE: 1".
    if (placement == nullptr || placement->scene == nullptr) {
        hover_append_format(text, "\t\tSCENE: %d", label.ref + 1);
        return;
    }
    text += "\t\tSCENE: ";
    menu_append_name(text, placement->scene->name);
    text += '\t';
    // The caste is looked at only when a race is given, so the brackets hold a race alone or a
    // race and caste with a slash between them.
    if (placement->race[0] != '\0') {
        text += '[';
        menu_append_name(text, race_abbrev(race_from_name(placement->race)));
        if (placement->caste[0] != '\0') {
            text += '/';
            menu_append_name(text, caste_abbrev(caste_from_name(placement->caste)));
        }
        text += ']';
    }
    hover_upper(text, from);
}

void hover_waypoint(std::string& text, const TacopsLabel& label)
{
    // One character longer than the code and filled with zeros, so the text ends properly even
    // when the code takes up its full size.
    char code[craft_slot_code_size + 1] = {};
    craft_slot_code(label.ref, code);
    text += code;
    hover_append_format(text, "\tWaypoint %d:\t", label.aux + 1);
    menu_append_name(text, waypoint_action_name(label.ref, label.aux));
}

// One entry's text; false for a label that gives no entry.
bool hover_entry(std::string& text, const TacopsLabel& label, bool only)
{
    // The caller uses one string for all entries, so the last one's text has to go first.
    text.clear();
    switch (label.kind) {
    case tacops_label_contact: {
        if (label.ref < 0 || label.ref >= contact_capacity || contact_list[label.ref].object == nullptr)
            return false;
        hover_contact(text, contact_list[label.ref], only);
        return true;
    }
    case tacops_label_zone: {
        const pte_mzone* const zone = tacops_zone_by_ordinal(label.ref);
        text += "\t\tMZONE: ";
        menu_append_name(text, zone != nullptr ? zone->name : "???");
        hover_upper(text, 0);
        return true;
    }
    case tacops_label_scene: hover_scene(text, label); return true;
    case tacops_label_waypoint_point:
    case tacops_label_waypoint_object: hover_waypoint(text, label); return true;
    default: return false;
    }
}

void hover_fill(Menu* menu, int count)
{
    if (count > 1)
        menu_add_item(menu, menu_item_text, text_lookup("TACOPS_ZOOM_TO"));
    std::string text;
    int contacts = 0;
    for (int i = 0; i < tacops_label_count; ++i) {
        const TacopsLabel& label = tacops_labels[i];
        if (label.picked == 0)
            continue;
        // Checked before a label is added and with a strict comparison, so 26 contacts can be
        // listed. With 30 picked, the next marked label after those is replaced by the closing
        // line; with exactly 26 there is no such line.
        if (contacts > hover_contacts_shown && count > contacts) {
            menu_add_item(menu, menu_item_text, text_lookup("TACOPS_MORE_NOT_SHOWN"));
            return;
        }
        // A lone contact carries the zoom text on its own line, as the heading above is added only
        // for two or more.
        const bool only = count == 1 && label.kind == tacops_label_contact;
        if (!hover_entry(text, label, only))
            continue;
        contacts += label.kind == tacops_label_contact ? 1 : 0;
        menu_add_item(menu, menu_item_text, text.c_str(), only ? 1 : 0);
    }
}

}  // namespace

// The vertical positions are measured up from the bottom edge. At 640 x 480 the panel covers 1 ..
// 195 across and 340 .. 463 down; with tacops_panel_page set it moves to 63 .. 257.
void tacops_object_panel_rect(int& x0, int& x1, int& y0, int& y1)
{
    const int shift = tacops_panel_page != 0 ? object_panel_shift : 0;
    x0 = object_panel_x(shift + 1);
    x1 = object_panel_x(shift + 195);
    y0 = screen_height - object_panel_y(140);
    y1 = screen_height - object_panel_y(17);
}

void tacops_draw_object_panel()
{
    if ((tacops_flags & tacops_track_video) == 0)
        return;
    // The caller's clip rectangle is saved here and must be put back before returning, as the
    // panel draws with the full screen open.
    clip_record saved;
    clip_rect_get(saved);
    clip_rect_full_screen();
    int x0 = 0;
    int x1 = 0;
    int y0 = 0;
    int y1 = 0;
    tacops_object_panel_rect(x0, x1, y0, y1);
    object_panel_frame(x0, x1, y0, y1);
    dynamic* const shown = object_panel_shown();
    if (shown != nullptr)
        object_panel_object(*shown, x0, x1, y0, y1);
    else
        hud_target().textPalette(text_lookup("HUD_NO_TARGET"), (x0 + x1) / 2, (y0 + y1) / 2, 9, 1,
                                 object_panel_no_target_colour, false);
    clip_rect_restore(saved);
    if (renderer == nullptr)
        return;
    // Puts the renderer back on view 0 with a default matrix, so what is drawn next does not
    // depend on the object's view.
    renderer->selectView(0);
    renderer->setViewMatrix(dvMatrix{});
}

void tacops_draw_hover_list()
{
    vec3d low;
    vec3d high;
    int count = 0;
    // Called for the marks and the count; the box is not used. With nothing under the mouse no
    // menu is created.
    if (tacops_collect_picks(low, high, count) < 0)
        return;
    Menu* const menu = menu_create(menu_style_standard);
    if (menu == nullptr)
        alloc_failed("Tacops", hover_alloc_line);
    hover_fill(menu, count);
    menu->side_marker = 0;
    // Placed at the mouse position stored by tacops_keep_mouse, while the picks above read the
    // mouse as it is now.
    menu_layout_vertical(menu, tacops_mouse_pos[0], tacops_mouse_pos[1], screen_height - 1);
    menu_draw(menu);
    // menu_destroy needs the menu still alive, so the delete comes last.
    menu_destroy(menu);
    delete menu;
}
