/*
 * Draws one page of the in-flight key card as a picture. A page's rows come from a fixed table of
 * key codes and action texts: a code is split into modifier and key names, each name becomes a
 * cap, and the action follows in a second column. draw_cap and draw_sign pass a pen position
 * along, each returning the x where the next piece starts. The fonts are opened again for each
 * page, and if the cap or text font is missing the rows are left out.
 */
#include "tools/make_demo_data/key_card_writer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/config_mgr.h"
#include "tools/make_demo_data/canvas_text.h"

namespace {

constexpr int card_width = 1024;
constexpr int card_height = 768;
constexpr int first_row_y = 146;
// Fifteen rows fit: the last starts at 146 + 14 * 38 = 678 and its caps end at 708. A sixteenth
// would end at 746, past the frame's lower edge at 743.
constexpr int row_step = 38;
constexpr int card_left = 64;
// Counted from the row's left edge, so actions start at x = 344. The caps and signs of a row must
// stay within these 280 pixels, or the action text is drawn over them.
constexpr int action_offset = 280;
constexpr int cap_height = 30;
constexpr int cap_padding = 8;

const uint32_t card_paper = rgb(16, 26, 44);
const uint32_t card_rule = rgb(90, 130, 190);
const uint32_t card_title = rgb(240, 220, 140);
const uint32_t card_text = rgb(225, 230, 240);
const uint32_t cap_face = rgb(210, 214, 222);
const uint32_t cap_edge = rgb(120, 126, 140);
const uint32_t cap_ink = rgb(20, 24, 32);

// A key as the flight handler's table codes it: scan code + 100 Shift, + 200 Alt, + 400 Ctrl.
// A row may name a second key with the same modifiers, joined by a word or sign (a pair, an
// alternative, or the end of a range).
struct KeyRow {
    int code;
    // Zero means the row has no second key.
    int second;
    const char* action;
    const char* join = "/";
};

struct KeyPage {
    const char* title;
    std::vector<KeyRow> rows;
};

// The order here is the page order. A new topic also needs key_card_page_count raised, since that
// fixes the size of this array and the total printed in the heading. FLIGHT already holds fifteen
// rows, as many as the card has room for.
const KeyPage key_pages[key_card_page_count] = {
    {"FLIGHT",
        {{2, 11, "Throttle presets: 1 slowest, 9 full, 0 stop", "to"}, {12, 78, "Throttle up", "or"}, {74, 0, "Throttle down"},
            {33, 0, "VTOL lift"}, {418, 0, "Engines / landing gear"}, {430, 0, "Autopilot"},
            {530, 0, "Autopilot along the waypoints"}, {433, 0, "Intercept the target"},
            {50, 0, "Match the target's speed"}, {450, 0, "Hold the altitude"},
            {110, 0, "Jump, planetfall or back to space"}, {232, 0, "Dock"}, {620, 0, "Call a tow"},
            {218, 0, "Leave the craft"}, {636, 0, "Re-centre the joystick"}}},
    {"WEAPONS AND DEFENCE",
        {{28, 0, "Fire the gun"}, {57, 0, "Fire a missile"}, {14, 0, "Next weapon"}, {70, 0, "Gun mode"},
            {36, 0, "Missile jammer"}, {126, 127, "Shields a quarter down / up"}, {431, 0, "Shields off / full"},
            {420, 0, "Turrets on automatic"}, {419, 0, "Reactor on / off"}, {446, 0, "Cloak on / off"},
            {46, 0, "Tractor beam"}, {43, 0, "Sensor boost"}, {618, 0, "Eject"}}},
    {"TARGETS",
        {{51, 52, "Previous / next contact"}, {37, 0, "Nearest contact"}, {24, 0, "Closest attacker"},
            {38, 0, "Closest attacker of the target"}, {21, 0, "Nearest friend"}, {22, 0, "Nearest station"},
            {53, 0, "The contact ahead"}, {15, 0, "Next priority target"}, {25, 0, "Add the target to the priorities"},
            {45, 0, "Clear the target"}, {425, 0, "Designate the target"}, {145, 0, "Reset the designations"},
            {151, 152, "Previous / next of another model"}}},
    {"DISPLAYS",
        {{35, 0, "HUD mode"}, {20, 0, "Target display mode"}, {120, 0, "Target display on / off"},
            {23, 0, "First display page"}, {47, 0, "First display focus"}, {147, 0, "First display on / off"},
            {49, 0, "Second display focus"}, {149, 0, "Second display on / off"}, {19, 0, "Radar range"},
            {26, 27, "Map scale up / down"}, {39, 40, "IOD level down / up"}, {139, 140, "PTA level down / up"},
            {447, 0, "Statistics line"}, {449, 0, "Full light"}}},
    {"VIEWS AND ORDERS",
        {{59, 64, "Cockpit views", "to"}, {65, 0, "Watch the nearest friend"}, {66, 0, "Watch the nearest station"},
            {67, 0, "External view"}, {68, 0, "Chase view"}, {87, 0, "Watch your wingmen in turn"},
            {76, 0, "Reset the camera"}, {1, 0, "Orders to the target"}, {225, 0, "Personnel scan"},
            {231, 0, "Tactical operations map"}}},
    {"SCREENS AND GAME",
        {{220, 0, "TACTICAL"}, {238, 0, "LOGISTIX"}, {246, 0, "COMMLINK"}, {249, 0, "NAVITRON"},
            {250, 0, "Galaxy map"}, {135, 0, "This key card"}, {235, 0, "Manual"}, {435, 0, "Tutorial"},
            {234, 0, "Save the game"}, {534, 0, "Quick save"}, {434, 0, "Screenshot"}, {69, 0, "Pause"},
            {251, 252, "Previous / next music"}, {216, 0, "Quit"}}},
};

// The caps of a code: its modifiers, then the key by the game's own key names.
std::vector<std::string> key_caps(int code)
{
    std::vector<std::string> caps;
    // The hundreds digit is a sum of 4, 2 and 1, taken apart from the largest down. Code 636 gives
    // 6: CTRL leaves 2, ALT leaves 0, so no SHIFT, and the key is 36. Code 530 gives 5, which is
    // CTRL and SHIFT with key 30.
    int modifiers = code / 100;
    if (modifiers >= 4) {
        caps.emplace_back("CTRL");
        modifiers -= 4;
    }
    if (modifiers >= 2) {
        caps.emplace_back("ALT");
        modifiers -= 2;
    }
    if (modifiers >= 1)
        caps.emplace_back("SHIFT");
    // The last two digits are the scan code, so this coding can only hold keys below 100.
    caps.emplace_back(key_name(code % 100));
    return caps;
}

// One cap at x; the x after it.
int draw_cap(Canvas& canvas, const platform::font::Font& font, const std::string& name, int x, int y)
{
    const int text_width = canvas_text_width(font, name);
    // A short name still gets a cap as wide as it is high: text 10 pixels wide needs 26 and is
    // raised to 30, while text 40 wide gives 56.
    const int width = std::max(text_width + 2 * cap_padding, cap_height);
    fill_box(canvas, x, y, x + width, y + cap_height, cap_face);
    draw_frame(canvas, x, y, x + width, y + cap_height, cap_edge);
    // With its top and bottom on the same row, this frame is a single line that thickens the lower
    // edge.
    draw_frame(canvas, x + 1, y + cap_height - 1, x + width - 1, y + cap_height - 1, cap_edge);
    draw_canvas_text(canvas, font, name, x + (width - text_width) / 2, y + (cap_height - font.cellHeight()) / 2,
        cap_ink);
    return x + width;
}

// A joining sign between caps; the x after it.
int draw_sign(Canvas& canvas, const platform::font::Font& font, const char* sign, int x, int y)
{
    draw_canvas_text(canvas, font, sign, x + 4, y + (cap_height - font.cellHeight()) / 2, card_text);
    // Four blank pixels are kept on either side of the sign.
    return x + 8 + canvas_text_width(font, sign);
}

struct CardFonts {
    std::unique_ptr<platform::font::Font> title;
    std::unique_ptr<platform::font::Font> cap;
    std::unique_ptr<platform::font::Font> text;
};

void draw_row(Canvas& canvas, const CardFonts& fonts, const KeyRow& row, int x, int y)
{
    const std::vector<std::string> caps = key_caps(row.code);
    int pen = x;
    for (size_t i = 0; i < caps.size(); ++i) {
        if (i > 0)
            pen = draw_sign(canvas, *fonts.text, "+", pen, y);
        pen = draw_cap(canvas, *fonts.cap, caps[i], pen, y);
    }
    if (row.second != 0) {
        pen = draw_sign(canvas, *fonts.text, row.join, pen, y);
        // The modifiers are dropped because the first key's caps already show them: 126 with 127
        // is drawn as SHIFT + key 26, the sign, then key 27 alone.
        draw_cap(canvas, *fonts.cap, key_name(row.second % 100), pen, y);
    }
    draw_canvas_text(canvas, *fonts.text, row.action, x + action_offset,
        y + (cap_height - fonts.text->cellHeight()) / 2, card_text);
}

// Without an installed face the card keeps its frame and the block-letter heading.
void draw_heading(Canvas& canvas, const CardFonts& fonts, const KeyPage& page, int number)
{
    const std::string heading = "KEYS - " + std::string(page.title);
    const std::string count = std::to_string(number) + " / " + std::to_string(key_card_page_count);
    if (fonts.title == nullptr) {
        draw_label(canvas, heading, card_width / 2, 90, 4, card_title);
        return;
    }
    draw_canvas_text(canvas, *fonts.title, heading, card_left, 70, card_title);
    // Taking off the text's own width aligns the count to the right margin, however wide its
    // digits are.
    draw_canvas_text(canvas, *fonts.text, count, card_width - card_left - canvas_text_width(*fonts.text, count), 84,
        card_text);
}

}  // namespace

Canvas key_card_page(int page)
{
    Canvas canvas(card_width, card_height);
    fill_box(canvas, 0, 0, card_width - 1, card_height - 1, card_paper);
    draw_frame(canvas, 24, 48, card_width - 25, card_height - 25, card_rule);
    fill_box(canvas, 40, 126, card_width - 41, 127, card_rule);
    // Pages count from 1 and the table from 0. The remainder wraps a page past the end, so 7 shows
    // the rows of page 1.
    const KeyPage& keys = key_pages[(page - 1) % key_card_page_count];
    // The order must match the fields of CardFonts: title, cap, text.
    const CardFonts fonts = {open_canvas_font("Arial", 34, true), open_canvas_font("Arial", 16, true),
        open_canvas_font("Arial", 22, false)};
    draw_heading(canvas, fonts, keys, page);
    // The heading is already on the canvas here. Rows have no block-letter fallback, so the page
    // is returned without them.
    if (fonts.cap == nullptr || fonts.text == nullptr)
        return canvas;
    int y = first_row_y;
    for (const KeyRow& row : keys.rows) {
        draw_row(canvas, fonts, row, card_left, y);
        y += row_step;
    }
    return canvas;
}
