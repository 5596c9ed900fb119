/*
 * Wraps the renderer for pages that draw images, saved screen areas and text. A ui_bitmap holds a
 * size and a texture index, and a negative index means that there is no image: blits skip it, and
 * the grab and copy-into calls make a texture first. The text calls end in draw_text, which adds
 * the shared background colour, while most of them also take the shared text colour. Without a
 * renderer, drawing does nothing and the texture and font indices stay at -1.
 */
#include "frontend/ui_toolkit.h"

#include <cctype>
#include <cstring>

#include "core/power_of_two.h"
#include "render/gfx.h"

uint32_t text_color = 0xFFFFFFFF;
uint32_t text_back_color = 0;
int ui_default_font = -1;

namespace {

constexpr uint32_t keyed_colour = 0xFF000000;
constexpr uint32_t load_flags = 9;
constexpr uint32_t render_target_flag = 0x800;
constexpr int blank_format = 20;
constexpr uint32_t blank_flags = 0x809;
constexpr int message_length = 259;
constexpr int message_y = 384;
constexpr int message_x = 512;
constexpr int font_height = 12;
constexpr uint32_t font_flags = 1;
constexpr int fallback_font = 1;

uint32_t key_colour(int key)
{
    return key != 0 ? keyed_colour : 0;
}

// Index 0 counts as a valid texture; only negative values mean none.
bool has_texture(const ui_bitmap& bitmap)
{
    return bitmap.texture >= 0;
}

}  // namespace

void ui_bitmap_init(ui_bitmap* bitmap)
{
    *bitmap = {0, 0, -1, 0};
}

void ui_bitmap_load(const char* file, ui_bitmap* bitmap)
{
    // Clearing the record first gives a failed load its 0x0 size. A texture the record already
    // held is forgotten, not released, so free it before loading again.
    ui_bitmap_init(bitmap);
    if (renderer == nullptr)
        return;
    bitmap->texture = renderer->loadTexture(file, 0, load_flags, 0, 0);
    if (!has_texture(*bitmap))
        return;
    bitmap->width = renderer->textureWidth(bitmap->texture);
    bitmap->height = renderer->textureHeight(bitmap->texture);
}

void ui_bitmap_free(ui_bitmap* bitmap)
{
    // Texture 0 is released only when the record is marked as a render target. Records are copied
    // by value, so other copies still hold the released index after this call.
    if ((bitmap->texture > 0 || bitmap->render_target != 0) && renderer != nullptr)
        renderer->releaseTexture(bitmap->texture);
    bitmap->texture = -1;
}

void ui_blit(const ui_bitmap& bitmap, int y, int x, int key)
{
    ui_blit_part(bitmap, 0, 0, bitmap.height, bitmap.width, y, x, key);
}

void ui_blit_part(const ui_bitmap& bitmap, int srcY, int srcX, int height, int width, int y, int x, int key)
{
    if (renderer == nullptr || !has_texture(bitmap))
        return;
    // The renderer gathers text until the frame ends; text drawn before this image must go down
    // first, or it would show through the image that was meant to cover it.
    renderer->flushText();
    renderer->blit(bitmap.texture, x, y, srcX, srcY, width, height, key_colour(key), 1.0f);
}

void ui_blit_into(ui_bitmap* dst, const ui_bitmap& src, int srcY, int srcX, int height, int width, int dstY,
    int dstX, int key)
{
    // The new texture is just height x width, without room added for dstY and dstX. A texture that
    // already exists keeps its size.
    if (!has_texture(*dst))
        ui_subscreen_copy(dst, nullptr, height, width);
    if (renderer == nullptr)
        return;
    renderer->copyTexture(dst->texture, src.texture, dstX, dstY, srcX, srcY, width, height, key_colour(key));
}

void ui_subscreen_create(ui_bitmap* bitmap, const ui_bitmap* like, int height, int width)
{
    // `like` must be another record than bitmap, because this clears bitmap before the size is
    // read from `like`.
    ui_bitmap_init(bitmap);
    if (like != nullptr) {
        height = like->height;
        width = like->width;
    }
    bitmap->height = height;
    bitmap->width = width;
    bitmap->render_target = 1;
    if (renderer == nullptr)
        return;
    // A 300 x 200 area gets a 512 x 256 texture, while the record keeps 300 x 200, so ui_blit
    // draws only the part in use.
    bitmap->texture = renderer->createTexture(static_cast<int>(next_power_of_two(static_cast<uint32_t>(width))),
        static_cast<int>(next_power_of_two(static_cast<uint32_t>(height))), "Subscreened texture", 0,
        render_target_flag);
}

int ui_subscreen_copy(ui_bitmap* bitmap, const ui_bitmap* source, int height, int width)
{
    if (bitmap == nullptr)
        return 0;
    // As in ui_subscreen_create, an old texture is dropped without release and source must be a
    // different record.
    ui_bitmap_init(bitmap);
    if (source != nullptr) {
        bitmap->height = source->height;
        bitmap->width = source->width;
        if (renderer != nullptr)
            bitmap->texture = renderer->duplicateTexture(source->texture);
        return bitmap->texture;
    }
    bitmap->height = height;
    bitmap->width = width;
    // Unlike ui_subscreen_create, this asks for the exact size and leaves render_target at 0.
    if (renderer != nullptr)
        bitmap->texture = renderer->createTexture(width, height, nullptr, blank_format, blank_flags);
    return bitmap->texture;
}

int ui_subscreen_grab(ui_bitmap* bitmap, int y, int x, int height, int width)
{
    // An existing texture is reused and the recorded size is not updated, so a caller whose area
    // changes size frees the bitmap first, as the tooltip does.
    if (!has_texture(*bitmap))
        ui_subscreen_create(bitmap, nullptr, height, width);
    if (renderer != nullptr)
        renderer->copyScreenToTexture(bitmap->texture, x, y, 0, 0, width, height);
    return 1;
}

int ui_subscreen_fill(const ui_bitmap& source, ui_bitmap* bitmap, int srcY, int srcX, int height, int width)
{
    // Freed here because ui_subscreen_copy would only forget the old texture. For the same reason
    // source must not be bitmap itself.
    ui_bitmap_free(bitmap);
    ui_subscreen_copy(bitmap, nullptr, height, width);
    ui_blit_into(bitmap, source, srcY, srcX, height, width, 0, 0, 0);
    return 1;
}

void set_text_color(uint32_t argb)
{
    text_color = argb;
}

void set_shadow_color(uint32_t argb)
{
    text_back_color = argb;
}

void draw_text(const char* text, int x, int y, uint32_t colour, int hAlign, int vAlign)
{
    if (renderer != nullptr)
        renderer->drawText(text, x, y, colour, hAlign, vAlign, nullptr, text_back_color);
}

void draw_text_left(const char* text, int x, int y)
{
    draw_text(text, x, y, text_color, ui_align_left, 0);
}

void draw_text_right(const char* text, int x, int y)
{
    draw_text(text, x, y, text_color, ui_align_right, 0);
}

void draw_text_centered(const char* text, int x, int y)
{
    draw_text(text, x, y, text_color, ui_align_centre, 0);
}

// For a text 51 wide at x = 512, right alignment gives 461 and centring gives 512 - 25 = 487. Any
// other alignment code returns x unchanged, as for left.
int ui_align_x(int x, int align, const char* text)
{
    if (renderer == nullptr || (align != ui_align_right && align != ui_align_centre))
        return x;
    const int width = renderer->textWidth(text, static_cast<int>(std::strlen(text)));
    return align == ui_align_right ? x - width : x - width / 2;
}

void ui_text(int y, int x, int align, const char* text)
{
    // The alignment is already worked into x, so the text is always drawn as left-aligned.
    draw_text_left(text, ui_align_x(x, align, text), y);
}

void ui_text_left(int y, int x, const char* text)
{
    ui_text(y, x, ui_align_left, text);
}

void ui_text_right(int y, int x, const char* text)
{
    ui_text(y, x, ui_align_right, text);
}

void ui_text_centre(int y, int x, const char* text)
{
    ui_text(y, x, ui_align_centre, text);
}

// The ui_print calls differ from the ui_text ones only in taking the text first.
void ui_print_left(const char* text, int y, int x)
{
    ui_text(y, x, ui_align_left, text);
}

void ui_print_right(const char* text, int y, int x)
{
    ui_text(y, x, ui_align_right, text);
}

void ui_print_centre(const char* text, int y, int x)
{
    ui_text(y, x, ui_align_centre, text);
}

void ui_center_message(const char* text)
{
    char upper[message_length + 1];
    int n = 0;
    // Text beyond 259 characters is cut off, which leaves the last byte of the array for the
    // terminator. The cast to unsigned char is needed because toupper is undefined for negative
    // char values.
    for (; n < message_length && text[n] != '\0'; ++n)
        upper[n] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[n])));
    upper[n] = '\0';
    ui_set_font(nullptr);
    set_text_color(ui_alert_colour);
    ui_print_centre(upper, message_y, message_x);
}

bool ui_font_create(int* font)
{
    *font = renderer != nullptr ? renderer->createFontSized("Courier New", font_height, font_flags) : -1;
    return *font >= 0;
}

void ui_font_free(int* font)
{
    // Setting the id to -1 afterwards makes a second call harmless.
    if (*font >= 0 && renderer != nullptr)
        renderer->deleteFont(*font);
    *font = -1;
}

void ui_set_font(const int* font)
{
    // The default font goes through the same test, so until it has been made the fallback font is
    // selected.
    const int id = font != nullptr ? *font : ui_default_font;
    if (renderer != nullptr)
        renderer->selectFont(id < 0 ? fallback_font : id);
}
