/*
 * Two full-screen viewers, paged pictures and a scrolling galaxy map, run as modal loops on the
 * one helper run_viewer. A show function sets the open flag and start values, drains waiting keys
 * and enters the loop. Each pass draws a whole frame, then hands one key to that viewer's key
 * function, which ends the loop by clearing the flag. The page picture is dropped on each page key
 * and on closing, and the next frame loads it again, while the map picture stays loaded once it
 * has been read.
 */
#include "scene/picture_viewer.h"

#include <cstdio>

#include "core/fixed_math.h"
#include "draw/bitmap_cache.h"
#include "draw/g2d_images.h"
#include "draw/g2d_text.h"
#include "render/gfx.h"
#include "render/host_services.h"
#include "sound/frame_sound.h"
#include "sound/music_list.h"

uint8_t picture_viewer_open = 0;
int picture_page = 1;
int picture_page_count = 0;
int picture_page_height = 0;
Bitmap* picture_page_bitmap = nullptr;
uint8_t galaxy_map_open = 0;
int galaxy_scroll_x = 0;
int galaxy_scroll_y = 0;
Bitmap* galaxy_map_bitmap = nullptr;
int (*picture_viewer_read_key)() = nullptr;

namespace {

constexpr int key_galaxy_close = 34;
constexpr int key_close = 35;
constexpr int key_shift_close = 135;
constexpr int key_up = 72;
constexpr int key_left = 75;
constexpr int key_right = 77;
constexpr int key_down = 80;
constexpr int galaxy_map_size = 2048;
constexpr int galaxy_scroll_step = 8;
constexpr int help_font = 0;
constexpr int help_align_centre = 8;
constexpr uint32_t help_colour = 15;
// Full-height pictures (1024 pixels) take the help line in colour 0.
constexpr uint32_t help_colour_on_tall_page = 0;
constexpr int tall_page_height = 1024;
constexpr int blend_opaque = 4;
constexpr int blend_additive = 0;
constexpr uint32_t untinted = 0xFFFFFFFF;
constexpr const char* page_help = "PRESS UP AND DOWN TO CHANGE PAGES; PRESS H TO QUIT";
constexpr const char* galaxy_help = "PRESS ARROW KEYS TO SCROLL MAP; PRESS G TO QUIT";
constexpr const char* galaxy_map_file = "GAME_GALAXY_MAP.JPG";

// picture_page_file builds names from these two strings. They are empty until picture_pages_show
// fills them, so picture_viewer_run relies on that call having come first.
std::string picture_page_prefix;
std::string picture_page_suffix;
// Keeps a failed map load from being repeated on every frame of the loop; galaxy_map_show resets
// it.
bool galaxy_map_load_tried = false;

// The key that opened a viewer must not act in it.
void discard_pending_keys()
{
    while (picture_viewer_read_key != nullptr && picture_viewer_read_key() != 0) {
    }
}

// The null pointer is the signal picture_viewer_draw goes by: its next frame loads whatever
// picture_page then names.
void free_page_bitmap()
{
    bitmap_free(picture_page_bitmap);
    picture_page_bitmap = nullptr;
}

void begin_viewer_frame()
{
    // Text still queued from before is flushed ahead of the clear, so that it cannot turn up in
    // the viewer's own frame.
    renderer->flushText();
    renderer->clear(1);
    renderer->beginScene();
}

void end_viewer_frame(const char* help, uint32_t colour)
{
    // The position is given for a 640 by 480 screen and scaled to the real one: at 1280 by 960 the
    // line is centred on x = 640 with y = 20.
    draw_text_palette(help, fmuldiv(320.0f, static_cast<float>(screen_width), 640.0f),
        fmuldiv(10.0f, static_cast<float>(screen_height), 480.0f), help_align_centre, help_font, colour, false);
    // The help line must be flushed while the scene is still open, or it would miss the frame that
    // flip shows.
    renderer->flushText();
    renderer->endScene();
    renderer->flip(-1, 0, 0);
}

// Runs one viewer until `open` drops; the world stands still and silent meanwhile.
void run_viewer(const uint8_t& open, void (*draw)(), void (*key)(int), int quit_key)
{
    sound_mute_all();
    music_mute();
    // `open` is a reference to the viewer's global flag, so the change made by the key function is
    // seen here. Taken by value, it would leave the loop running forever.
    while (open != 0) {
        draw();
        const int code = picture_viewer_read_key != nullptr ? picture_viewer_read_key() : quit_key;
        if (code != 0)
            key(code);
    }
    music_unmute();
}

}  // namespace

std::string picture_page_file(int page)
{
    char number[16];
    // Page 7 gives "07", 12 gives "12" and 123 gives "123". The buffer holds any 32-bit int with
    // its sign.
    std::snprintf(number, sizeof number, "%.2i", page);
    return picture_page_prefix + number + picture_page_suffix;
}

void picture_pages_show(const char* prefix, const char* suffix, int count, int page_height)
{
    picture_page = 1;
    picture_page_prefix = prefix;
    picture_page_suffix = suffix;
    picture_page_count = count;
    picture_page_height = page_height;
    // The flag has to be up before picture_viewer_run, whose loop tests it before the first frame.
    picture_viewer_open = 1;
    discard_pending_keys();
    picture_viewer_run();
}

void picture_viewer_run()
{
    run_viewer(picture_viewer_open, picture_viewer_draw, picture_viewer_key, key_close);
}

void picture_viewer_key(int code)
{
    if (code == key_close || code == key_shift_close) {
        picture_viewer_open = 0;
    } else if (code == key_up || code == key_down) {
        // The page stays within 1..picture_page_count: with 3 pages, down on page 3 leaves it at
        // 3. The bitmap is dropped even then, so the same page is loaded afresh.
        if (code == key_up && picture_page > 1)
            --picture_page;
        else if (code == key_down && picture_page < picture_page_count)
            ++picture_page;
        free_page_bitmap();
    }
    // Closing rewinds to page 1 and releases the picture, so nothing of this set is left for the
    // next one opened.
    if (picture_viewer_open == 0) {
        picture_page = 1;
        free_page_bitmap();
    }
}

void picture_viewer_draw()
{
    if (picture_viewer_open == 0 || renderer == nullptr)
        return;
    begin_viewer_frame();
    if (picture_page_bitmap == nullptr)
        picture_page_bitmap = bitmap_load(picture_page_file(picture_page).c_str(), BITMAP_TYPE_TEXTURE, PIXELS_8888, 0);
    uint32_t colour = help_colour;
    // A page that cannot be loaded leaves the cleared page and its help line.
    if (const Bitmap* const page = picture_page_bitmap; page != nullptr) {
        // The rectangle is centred and may reach past the screen: a height of 1024 on a 768-line
        // screen runs from -128 to 896. Its height comes from the caller but the source area from
        // the bitmap, so a picture of another height is stretched to fit.
        const int top = screen_height / 2 - picture_page_height / 2;
        const int bottom = screen_height / 2 + picture_page_height / 2;
        const int left = screen_width / 2 - page->width / 2;
        const int right = screen_width / 2 + page->width / 2;
        draw_bitmap(static_cast<float>(top), static_cast<float>(bottom), static_cast<float>(left),
            static_cast<float>(right), picture_page_bitmap, 0.0f, static_cast<float>(page->height), 0.0f,
            static_cast<float>(page->width), blend_opaque, untinted);
        if (page->height == tall_page_height)
            colour = help_colour_on_tall_page;
    }
    end_viewer_frame(page_help, colour);
}

void galaxy_map_show()
{
    galaxy_map_open = 1;
    // A map that could not be loaded is tried again once per opening.
    galaxy_map_load_tried = false;
    discard_pending_keys();
    galaxy_map_run();
}

void galaxy_map_run()
{
    run_viewer(galaxy_map_open, galaxy_map_draw, galaxy_map_key, key_galaxy_close);
}

void galaxy_map_key(int code)
{
    // Each step checks the position before it moves, so the last one may pass the edge by 8.
    switch (code) {
    case key_galaxy_close:
        galaxy_map_open = 0;
        break;
    case key_up:
        if (galaxy_scroll_y > 0)
            galaxy_scroll_y -= galaxy_scroll_step;
        break;
    case key_down:
        // On a 768-line screen the limit is 1280: a step from 1280 still goes to 1288, and the
        // next is refused. On a screen taller than the map the limit is negative, so a position of
        // 0 never moves down.
        if (galaxy_scroll_y <= galaxy_map_size - screen_height)
            galaxy_scroll_y += galaxy_scroll_step;
        break;
    case key_left:
        if (galaxy_scroll_x > 0)
            galaxy_scroll_x -= galaxy_scroll_step;
        break;
    case key_right:
        if (galaxy_scroll_x <= galaxy_map_size - screen_width)
            galaxy_scroll_x += galaxy_scroll_step;
        break;
    default:
        break;
    }
}

void galaxy_map_draw()
{
    if (galaxy_map_open == 0 || renderer == nullptr)
        return;
    begin_viewer_frame();
    if (galaxy_map_bitmap == nullptr && !galaxy_map_load_tried) {
        galaxy_map_load_tried = true;
        galaxy_map_bitmap = bitmap_load(galaxy_map_file, BITMAP_TYPE_TEXTURE, PIXELS_8888, 0);
    }
    if (galaxy_map_bitmap != nullptr) {
        // The map is always placed at its full 2048 pixels and shifted against the scroll: a
        // vertical scroll of 256 puts it from -256 to 1792.
        draw_tiled_image(-galaxy_scroll_y, galaxy_map_size - galaxy_scroll_y, -galaxy_scroll_x,
            galaxy_map_size - galaxy_scroll_x, galaxy_map_bitmap, blend_additive, untinted);
    }
    end_viewer_frame(galaxy_help, help_colour);
}
