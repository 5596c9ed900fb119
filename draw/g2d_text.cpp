/*
 * Draws, wraps and measures text through the renderer, with fonts that are created at first use.
 * The drawing and measuring calls check their arguments and then go through select_font, which
 * loads a missing font and makes it current. The palette variants turn palette indices into
 * colours and hand over to draw_text_font or draw_text_box, which translate colour order and
 * alignment for the renderer. These calls share the handles in font_handles until g2d_release
 * resets them, after which the next use creates the font again.
 */
#include "draw/g2d_text.h"

#include <cstring>

#include "core/diagnostics.h"
#include "core/palette.h"
#include "draw/g2d_frame.h"
#include "draw/scene_setup.h"
#include "draw/sky_box.h"
#include "draw/texture_tree.h"
#include "platform/font/font.h"
#include "render/gfx.h"
#include "render/host_services.h"

FontHandle font_handles[g2d_font_count];

namespace {

// Passed as the background to ask for no rectangle. A colour with a clear top byte, such as
// 0x010101, cannot be mistaken for it.
constexpr uint32_t no_background = 0xFF000000;
constexpr uint32_t shadow_colour = 0xFF000000;
// A palette background of index 0 is drawn near-black rather than taken for "none".
constexpr uint32_t black_background = 0x010101;

// The stored records of the 2-D fonts 0..4: the name given to the renderer and the logical
// font (character set 1, quality 2 (proof), everything not listed 0).
struct FontRecord {
    const char* name;
    platform::font::LogicalFont logical;
};

platform::font::LogicalFont logical_font(int height, int width, uint8_t pitchAndFamily, const char* face)
{
    platform::font::LogicalFont f;
    f.height = height;
    f.width = width;
    f.charSet = 1;
    f.quality = 2;
    f.pitchAndFamily = pitchAndFamily;
    std::strncpy(f.faceName, face, sizeof f.faceName - 1);
    return f;
}

// Indexed by font number, so the order matters. Name and face are separate: fonts 0 and 1 pair a
// Courier name with a Tahoma face.
const FontRecord font_records[5] = {
    {"Courier New Bold", logical_font(16, 0, 0, "Tahoma Bold")},
    {"Courier New Bold", logical_font(20, 0, 0, "Tahoma Bold")},
    {"Arial", logical_font(12, 4, 1, "Arial")},
    {"Arial", logical_font(18, 6, 1, "Arial")},
    {"Courier New Bold", logical_font(8, 0, 1, "Courier New Bold")},
};

// Font 5 scales with the screen height; its record is built at its first use and kept for the run.
FontRecord font5_record = {nullptr, {}};

bool text_disabled()
{
    return diagnostic_flags[diag_disable_font_display] != 0;
}

// Its own inverse: 0x000000FF, red as callers write it, becomes 0x00FF0000, while green and the
// top byte stay put.
uint32_t swap_red_blue(uint32_t colour)
{
    return (colour & 0xFF00FF00) | (colour & 0xFF) << 16 | (colour >> 16 & 0xFF);
}

// Renderer alignment codes: horizontal 0 left, 1 right, 2 centre; vertical 0 top, 1 bottom,
// 2 middle.
int horizontal_code(int align)
{
    // These bits already use the renderer's numbering; the spare value 3 falls back to left.
    const int h = align >> 2 & 3;
    return h == 1 || h == 2 ? h : 0;
}

int vertical_code(int align)
{
    // The renderer numbers middle and bottom the other way round, so 1 becomes 2 and 2 becomes 1;
    // 3 falls back to top.
    switch (align & 3) {
    case 1:
        return 2;
    case 2:
        return 1;
    default:
        return 0;
    }
}

uint32_t base_palette_text_colour(int index)
{
    // The mask keeps the index within 0..255. A component of 63 becomes 252, not 255.
    const palette_entry& e = base_palette[index & 0xFF];
    return static_cast<uint32_t>(e.red * 4) | static_cast<uint32_t>(e.green * 4) << 8 |
           static_cast<uint32_t>(e.blue * 4) << 16;
}

// Callers must have checked the font number and the renderer. The loaded test matters because
// font_load creates a new handle on every call.
void select_font(int font)
{
    if (font_handles[font].loaded == 0)
        font_load(font);
    renderer->selectFont(font_handles[font].handle);
}

bool valid_font(int font)
{
    return font >= 0 && font < g2d_font_count;
}

}  // namespace

void font_load(int font)
{
    if (!valid_font(font) || renderer == nullptr)
        return;
    // Marked before the handle is known, so whatever the renderer returns, the font is not created
    // again on each draw.
    font_handles[font].loaded = 1;
    if (font == 6) {
        font_handles[font].handle = renderer->createFontSized("Courier New", 12, 1);
        return;
    }
    // A null name means not built yet. A screen 1080 high gives 8 * 1080 / 480 = 18, and that
    // height stays even if the screen height changes later or g2d_release drops the font.
    if (font == 5 && font5_record.name == nullptr) {
        const int height = static_cast<int>(8.0f * static_cast<float>(screen_height) / 480.0f);
        font5_record = {"Courier New Bold", logical_font(height, 0, 1, "Courier New Bold")};
    }
    const FontRecord& record = font == 5 ? font5_record : font_records[font];
    font_handles[font].handle = renderer->createFont(record.name, &record.logical);
}

void draw_text_font(const char* text, int x, int y, int align, int font, uint32_t colour, uint32_t background,
    bool clip, bool shadow)
{
    if (text_disabled() || text == nullptr || !valid_font(font) || renderer == nullptr)
        return;
    select_font(font);
    const int h = horizontal_code(align);
    const int v = vertical_code(align);
    // The text is forced opaque whatever top byte the caller passes; a background keeps its own.
    const uint32_t fore = swap_red_blue(colour | 0xFF000000);
    const uint32_t back = (align & text_align_background) != 0 ? swap_red_blue(background) : no_background;
    const GfxClipRect box = {viewport.left, viewport.top, viewport.right, viewport.bottom};
    const GfxClipRect* const clipRect = clip ? &box : nullptr;
    // The shadow goes first, one pixel right and down, so that the text lands on top of it.
    if (shadow)
        renderer->drawText(text, x + 1, y + 1, shadow_colour, h, v, clipRect, no_background);
    renderer->drawText(text, x, y, fore, h, v, clipRect, back);
}

void draw_text_palette(const char* text, int x, int y, int align, int font, uint32_t colours, bool clip)
{
    const int foreIndex = static_cast<int>(colours & 0xFF);
    const int backIndex = static_cast<int>(colours >> 16 & 0xFF);
    const uint32_t fore = base_palette_text_colour(foreIndex);
    const uint32_t back = backIndex == 0 ? black_background : base_palette_text_colour(backIndex);
    // Index 0 was replaced above, so back is 0 only when another index names a black entry.
    // Colours 0x0000000F therefore get a shadow, and foreground index 0 gets none. Whether align
    // asks for a background plays no part.
    const bool shadow = foreIndex != 0 && back != 0;
    draw_text_font(text, x, y, align, font, fore, back, clip, shadow);
}

int draw_text_box(const char* text, int left, int top, int right, int bottom, int align, int font, uint32_t colour,
    uint32_t background, bool clip)
{
    if (text_disabled() || text == nullptr || !valid_font(font) || renderer == nullptr)
        return 0;
    select_font(font);
    const uint32_t fore = swap_red_blue(colour | 0xFF000000);
    const uint32_t back = (align & text_align_background) != 0 ? swap_red_blue(background) : no_background;
    // Clips to the text box itself, where draw_text_font clips to the viewport.
    const GfxClipRect box = {left, top, right, bottom};
    return renderer->drawTextWrapped(text, left, top, right, bottom, fore, horizontal_code(align),
        vertical_code(align), clip ? &box : nullptr, back);
}

void draw_text_box_palette(const char* text, int left, int top, int right, int bottom, int align, int font,
    uint32_t colours, bool clip)
{
    const int backIndex = static_cast<int>(colours >> 16 & 0xFF);
    const uint32_t fore = base_palette_text_colour(static_cast<int>(colours & 0xFF));
    const uint32_t back = backIndex == 0 ? black_background : base_palette_text_colour(backIndex);
    draw_text_box(text, left, top, right, bottom, align, font, fore, back, clip);
}

int text_width_font(int font, const char* text)
{
    // The text-disabled flag is not tested here, so layout code still gets real widths. The call
    // leaves this font selected.
    if (!valid_font(font) || renderer == nullptr || text == nullptr)
        return 0;
    select_font(font);
    return renderer->textWidth(text, static_cast<int>(std::strlen(text)));
}

void g2d_release()
{
    sky_box_release();
    release_region_light();
    texture_tree_free();
    // Entries are reset even without a renderer, so that select_font loads them afresh.
    for (FontHandle& font : font_handles) {
        if (font.loaded != 0 && renderer != nullptr)
            renderer->deleteFont(font.handle);
        font.handle = -1;
        font.loaded = 0;
    }
}
