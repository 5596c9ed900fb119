/*
 * Measures the frame rate and writes the statistics lines down the right edge of the screen.
 * draw_frame_statistics counts the frame first and builds the text afterwards, so a rate that has
 * just been measured shows in the same call. The counter, the window start and the last rate are
 * globals that carry the measurement from one call to the next.
 */
#include "scene/frame_statistics.h"

#include <cstddef>
#include <cstdio>

#include "core/diagnostics.h"
#include "draw/camera_view.h"
#include "draw/g2d_text.h"
#include "hud/hud_helpers.h"
#include "mission/save_file_format.h"
#include "platform/sys/timer.h"
#include "render/host_services.h"
#include "scene/planet_draw.h"
#include "world/collision_stats.h"

int fps_frame_count = 0;
uint32_t fps_window_start = 0;
float fps_value = 0.0f;

namespace {

constexpr uint32_t fps_window_ms = 500;
constexpr int stats_align_right = 4;
constexpr int stats_font = 0;
constexpr uint32_t stats_colours = 15;
constexpr int offset_line_y = 20;
constexpr int eye_line_y = 40;
constexpr int lod_levels = 8;

bool fps_started = false;

void stats_line(const char* text, int x, int y)
{
    draw_text_palette(text, x, y, stats_align_right, stats_font, stats_colours, false);
}

}  // namespace

void fps_count_frame(uint32_t now)
{
    // The first call opens the window at the current clock; with the start left at 0, the first
    // elapsed time would be the whole reading of the clock.
    if (!fps_started) {
        fps_started = true;
        fps_window_start = now;
    }
    ++fps_frame_count;
    // The unsigned subtraction still gives the right span when the millisecond clock wraps round
    // to 0.
    const uint32_t elapsed = now - fps_window_start;
    if (elapsed > fps_window_ms) {
        // The division uses the true elapsed time, not 500: 31 frames in 516 ms give 31 * 1000 /
        // 516, about 60.1.
        fps_value = static_cast<float>(fps_frame_count) * 1000.0f / static_cast<float>(elapsed);
        fps_window_start = now;
        fps_frame_count = 0;
    }
}

void frame_statistics_text(char* out, std::size_t size)
{
    int used = collision_stats_text(out, size);
    // No rate is measured in the first half second: the frame time then reads 0, not "inf".
    const double frame_time_ms = fps_value > 0.0f ? 1000.0 / fps_value : 0.0;
    const int rate = std::snprintf(out + used, size - static_cast<std::size_t>(used), "v%s, %2.1f ms,%2.1f FPS",
                                   save_file_version, frame_time_ms, static_cast<double>(fps_value));
    if (rate < 0)
        return;
    used += rate;
    // snprintf returns the length it wanted to write, which can pass the buffer's size; this test
    // keeps the subtraction below from wrapping.
    if (debug_log != nullptr && used < static_cast<int>(size))
        std::snprintf(out + used, size - static_cast<std::size_t>(used), " LOD %d", lod_levels - planet_target_lod);
}

void draw_frame_statistics()
{
    fps_count_frame(platform::system_time_ms());
    clip_rect_full_screen();
    char text[128];
    frame_statistics_text(text, sizeof text);
    stats_line(text, screen_width, 0);
    std::snprintf(text, sizeof text, "offset_add: %5.2f %5.2f %5.2f", offset_add.x, offset_add.y, offset_add.z);
    stats_line(text, screen_width, offset_line_y);
    std::snprintf(text, sizeof text, "lgvo: %5.2f %5.2f %5.2f", lgvo.x, lgvo.y, lgvo.z);
    stats_line(text, screen_width, eye_line_y);
}
