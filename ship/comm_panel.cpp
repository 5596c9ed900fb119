// The comm panel's frame: each channel shows its first message, speaks it once, counts its time
// down and hands over to the next; on the flight screen the texts and portraits are drawn.
#include <cstddef>
#include <cstdint>

#include "core/frame_clock.h"
#include "core/palette.h"
#include "core/text_table.h"
#include "draw/bitmap_cache.h"
#include "draw/camera_view.h"
#include "draw/g2d_images.h"
#include "draw/g2d_shapes.h"
#include "draw/g2d_text.h"
#include "draw/hud_visibility.h"
#include "objects/craft_slots.h"
#include "render/host_services.h"
#include "ship/comm_messages.h"
#include "ship/commlink_settings.h"
#include "ship/gamer.h"
#include "ship/screens.h"
#include "ship/speaker_names.h"
#include "sound/frame_sound.h"
#include "world/world_tick.h"

namespace {

constexpr uint32_t panel_transit_none = 0;
constexpr uint32_t panel_transit_arrived = 6;
constexpr int panel_view_external = 31;
constexpr int panel_comm_system = 5;
constexpr int panel_comm_power_level = 2;
constexpr int16_t panel_state_last = -5;
constexpr float panel_voice_volume = 0.935f;
constexpr float panel_fighter_voice_volume = 0.925f;
constexpr uint32_t panel_background = 0xB0101018;
constexpr size_t panel_highlight_colour = 1;
constexpr uint32_t panel_highlight_alpha = 0x80000000;
constexpr int panel_row_height = 12;  // in 640 x 480 units
constexpr int panel_style_plain = 9;  // centred both ways
constexpr int panel_style_question = 9 | text_align_background;
constexpr int panel_font = 0;
constexpr uint32_t panel_malfunction_colour = 15;
constexpr int panel_portrait_size = 58;
constexpr int panel_portrait_step = 63;
constexpr int panel_portrait_top = 40;

int panel_scale_x(int x)
{
    return x * screen_width / 640;
}

int panel_scale_y(int y)
{
    return y * screen_height / 480;
}

bool panel_row_taken(int row, int16_t comm_node::*field)
{
    for (const comm_node* first : comm_channels) {
        for (const comm_node* node = first; node != nullptr; node = node->next) {
            if (node->*field == row)
                return true;
        }
    }
    return false;
}

// The lowest row no message holds; false while all are taken (the message tries next frame).
bool panel_claim_row(comm_node& node, int16_t comm_node::*field, int rows)
{
    if (node.*field >= 0)
        return true;
    for (int row = 0; row < rows; ++row) {
        if (!panel_row_taken(row, field)) {
            node.*field = static_cast<int16_t>(row);
            return true;
        }
    }
    return false;
}

bool panel_has_area(int x0, int y0, int x1, int y1)
{
    return x0 != 0 || y0 != 0 || x1 != 0 || y1 != 0;
}

// Palette colour 1 at half alpha.
uint32_t panel_highlight()
{
    const palette_entry& e = base_palette[panel_highlight_colour];
    return panel_highlight_alpha | static_cast<uint32_t>(e.red * 4) << 16 | static_cast<uint32_t>(e.green * 4) << 8 |
           static_cast<uint32_t>(e.blue * 4);
}

// The panel is the radio of the craft the player is in: a player on a planet in a shuttle or on
// foot hears his messages whether the command craft is in play with its reactor running or not.
bool panel_comm_powered()
{
    return player_craft == nullptr || player_craft->power_available(panel_comm_system, panel_comm_power_level);
}

void panel_draw_portrait(const comm_node& node)
{
    const int left = panel_portrait_step * node.portrait_row + 1;
    const int top = panel_scale_y(panel_portrait_top);
    const int bottom = panel_scale_y(panel_portrait_top + panel_portrait_size);
    const int right = panel_scale_x(left + panel_portrait_size);
    fill_rect_clip(panel_scale_x(left), top, right, bottom, panel_background, true);
    if (Bitmap* const picture = bitmap_load(crew_portrait_file(node.speaker), BITMAP_TYPE_BMP, PIXELS_8888, 0))
        draw_tiled_image(top, bottom, panel_scale_x(left), right, picture, 2, 0xFFFFFFFF);
}

// Who is on the panel now, and his portrait when he has one and a slot is free.
void panel_show_speaker(comm_node& node)
{
    if (comm_shown_speaker == 0)
        comm_shown_speaker = node.speaker;
    if (crew_portrait_file(node.speaker) == nullptr || comm_portrait_busy ||
        hud_alert_timers[hud_info_timer] > 0 || !panel_claim_row(node, &comm_node::portrait_row, comm_icons))
        return;
    panel_draw_portrait(node);
}

// The message is over: logged, its successor shown from the start of its time, and freed.
void panel_finish(comm_node*& first)
{
    comm_node* const done = first;
    if (gamer != nullptr)
        gamer->captainsLogEntry(done->name.c_str(), done->text.c_str());
    first = done->next;
    if (first != nullptr)
        first->timer = (comm_delay + 1) * first->delay;
    comm_log_add(std::move(done->text));
    delete done;
}

void panel_count_time(comm_node& node)
{
    if (node.timer == 0) {
        comm_panel_mode = node.panel_mode;
        if (comm_panel_mode == 0)
            node.timer = -1;
    }
    if (node.timer < 0) {
        comm_shown_speaker = comm_next_speaker;
        comm_next_speaker = node.next != nullptr ? node.next->speaker : 0;
        node.state = -1;
    } else if (node.timer > 0) {
        node.timer -= frame_ms;
        if (node.timer == 0)
            node.timer = -1;
    }
}

// Advances the channel's first message; false when it ended.
bool panel_step(comm_node*& first, int channel)
{
    comm_node& node = *first;
    if (node.state == 0) {
        panel_count_time(node);
        return true;
    }
    if (node.state == comm_state_queued && !node.voice.empty()) {
        const float volume = channel < comm_first_fighter_channel ? panel_voice_volume : panel_fighter_voice_volume;
        play_sound(node.voice.c_str(), node.voice2.empty() ? nullptr : node.voice2.c_str(), nullptr, 0, volume, 0);
    }
    if (node.state < panel_state_last) {
        panel_finish(first);
        return false;
    }
    --node.state;
    return true;
}

void panel_draw_text(comm_node& node, bool powered, int x0, int y0, int x1, int y1)
{
    if ((node.timer == 0 || !powered) && comm_panel_mode == 0)
        return;
    if ((node.colour & comm_colour_hud_only) != 0 && hud_visible == 0 && node.state == 0 && comm_panel_mode == 0)
        return;
    if (!panel_has_area(x0, y0, x1, y1) || !panel_claim_row(node, &comm_node::text_row, comm_lines))
        return;
    const int style = comm_panel_mode != 0 ? panel_style_question : panel_style_plain;
    // The styles centre the text on y: row 0 stands in the middle of the area, not across its top edge.
    const int y = (y0 + y1) / 2 + panel_scale_y(panel_row_height * node.text_row);
    draw_text_palette(node.text.c_str(), (x0 + x1) / 2, y, style, panel_font, static_cast<uint32_t>(node.colour & 0xFF),
        true);
}

}  // namespace

void comm_speaker_update(int x0, int y0, int x1, int y1, int channel)
{
    comm_node*& first = comm_channels[static_cast<size_t>(channel)];
    const bool flight = active_screen == screen_flight;
    const bool powered = flight && panel_comm_powered();
    if (flight) {
        if (!powered && comm_panel_mode == 0) {
            if (panel_has_area(x0, y0, x1, y1))
                draw_text_palette(text_lookup("MALFUNCTION"), (x0 + x1) / 2, (y0 + y1) / 2, panel_style_plain,
                    panel_font, panel_malfunction_colour, true);
        } else if (first != nullptr && (first->timer != 0 || powered || comm_panel_mode != 0)) {
            panel_show_speaker(*first);
        }
    }
    if (first == nullptr || !panel_step(first, channel))
        return;
    if (flight)
        panel_draw_text(*first, powered, x0, y0, x1, y1);
}

void comm_messages_update(int x0, int y0, int x1, int y1)
{
    if (transit_state != panel_transit_none && transit_state != panel_transit_arrived)
        return;
    if (active_screen != screen_flight) {
        // Away from the flight screen the ship computer's queue waits for the player.
        for (int channel = 1; channel < comm_channel_count; ++channel)
            comm_speaker_update(0, 0, 0, 0, channel);
        return;
    }
    if (view_mode != panel_view_external && panel_has_area(x0, y0, x1, y1))
        fill_rect_clip(x0, y0, x1, y1, comm_window_highlight ? panel_highlight() : panel_background, true);
    comm_window_highlight = false;
    for (int channel = 0; channel < comm_channel_count; ++channel)
        comm_speaker_update(x0, y0, x1, y1, channel);
    comm_portrait_busy = false;
}
