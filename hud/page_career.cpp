/*
 * Draws a page of label and value rows about the campaign step and the player's record.
 * career_page_draw asks campaign_times for the three stage times, their colours and the theatre,
 * then feeds career_rows, which moves down after each row, so the order of the calls is the order
 * on the page. The data comes from the shared campaign state and from gamer, without which nothing
 * is drawn.
 */
#include "hud/page_career.h"

#include <algorithm>
#include <cstdio>

#include "core/race_names.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "hud/hud_canvas.h"
#include "hud/hud_helpers.h"
#include "hud/mfd_pages.h"
#include "hud/rank_names.h"
#include "mission/campaign.h"
#include "objects/craft_slots.h"
#include "ship/gamer.h"
#include "world/region_names.h"

namespace {

constexpr int career_font = 0;
constexpr int career_label_align = 4;  // right end, top
constexpr int career_value_align = 0;  // left end, top
constexpr uint32_t career_colour = 7;
constexpr uint32_t career_idle = 8;
constexpr uint32_t career_running = 95;
constexpr uint32_t career_left = 79;
constexpr uint32_t career_next = 99;
// As wide in characters as a formatted time of up to 999 days.
constexpr const char* career_no_time = "---:--:--";
constexpr const char* career_no_theatre = "--------";

// The three times of the campaign step and their colours; without a running step none is shown.
struct career_times {
    bool shown = false;
    int32_t minutes[3] = {};
    uint32_t colours[3] = {career_idle, career_idle, career_idle};
    const char* theatre = career_no_theatre;
};

// Stages before the current one read zero, the current one counts down, and later ones keep their
// full length.
career_times campaign_times()
{
    career_times times;
    const CampaignStep* const step = current_campaign_step();
    // The defaults returned here make the page show dashes in the idle colour.
    if (campaign_state <= 0 || campaign_state == campaign_finished || step == nullptr || gamer == nullptr)
        return times;
    times.shown = true;
    // Copies the whole of stage_minutes, which must not have more entries than times.minutes.
    std::copy(std::begin(step->stage_minutes), std::end(step->stage_minutes), times.minutes);
    std::fill(std::begin(times.colours), std::end(times.colours), career_running);
    if (step->region >= 0 && step->region < region_count)
        times.theatre = region_display_name(regions[step->region].name);
    // Past the third stage no countdown applies; all three keep their full lengths in the running
    // colour.
    if (campaign_state > 3)
        return times;
    // A step already due shows no time left, never a negative one.
    const auto left = static_cast<int32_t>(std::max<int64_t>(0, int64_t{campaign_step_due} - gamer->getClock()));
    // With stage lengths 120, 300 and 60, state 2, due at 5000 and the clock at 4800, the minutes
    // become 0, 200 and 60.
    const int stage = campaign_state - 1;
    for (int i = 0; i < stage; ++i) {
        times.minutes[i] = 0;
        times.colours[i] = career_idle;
    }
    times.minutes[stage] = left;
    times.colours[stage] = stage == 2 ? career_next : career_left;
    return times;
}

class career_rows {
public:
    career_rows(int x, int y, int step) : x_(x), y_(y), step_(step) {}

    // The label ends at x_ and the value begins there, so the two columns meet on one line.
    void row(const char* label_key, const char* value, uint32_t colour = career_colour)
    {
        hud_target().textPalette(text_lookup(label_key), x_, y_, career_label_align, career_font, career_colour, false);
        hud_target().textPalette(value, x_, y_, career_value_align, career_font, colour, false);
        y_ += step_;
    }

    void first_row(const char* label_key, const char* value)
    {
        hud_target().textPalette(text_lookup(label_key), x_, y_, career_label_align, career_font, career_colour, false);
        hud_target().textPalette(value, x_ + 3, y_, career_value_align, career_font, career_colour, false);
        // The double step leaves an empty row under the heading.
        y_ += 2 * step_;
    }

private:
    int x_;
    int y_;
    int step_;
};

}  // namespace

void format_days_hours_minutes(char* out, size_t size, int32_t minutes)
{
    // 3005 minutes give 2 days, 50 % 24 = 2 hours and 5 minutes: 002:02:05.
    std::snprintf(out, size, "%03d:%02d:%02d", minutes / 1440, minutes / 60 % 24, minutes % 60);
}

void career_page_draw(int left, int right, int top, int bottom)
{
    if (gamer == nullptr)
        return;
    const int width = right - left;
    const int row = hud_h(12);
    // The columns meet at three eighths of the width. The height is ten rows, two for the heading
    // and eight single ones; adding a row means changing the 10 to keep the page centred.
    career_rows rows(left + (width >> 1) - (width >> 3), (top + bottom - 10 * row) / 2, row);
    rows.first_row("HUD_A_ACM", text_lookup("HUD_STATUS"));

    const career_times times = campaign_times();
    rows.row("HUD_A_THEATRE", times.theatre);
    static constexpr const char* time_keys[] = {"HUD_A_START", "HUD_A_END", "HUD_A_NEXT"};
    for (int i = 0; i < 3; ++i) {
        char text[16];
        if (times.shown)
            format_days_hours_minutes(text, sizeof text, times.minutes[i]);
        else
            std::snprintf(text, sizeof text, "%s", career_no_time);
        rows.row(time_keys[i], text, times.colours[i]);
    }

    char number[16];
    // The cast keeps the low 16 bits as an unsigned value, so the number shown is not negative.
    std::snprintf(number, sizeof number, "%d", static_cast<uint16_t>(gamer->violations));
    rows.row("HUD_A_VIO", number);
    std::snprintf(number, sizeof number, "%d", gamer->experience);
    rows.row("HUD_A_EXP", number);
    rows.row("HUD_A_RANK", player_rank_name());
    rows.row("HUD_A_CAREER", caste_name(player_caste));
}
