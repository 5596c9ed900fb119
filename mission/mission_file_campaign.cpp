/*
 * Reads the campaign steps of a mission file and puts the campaign at its first step. The steps
 * are parsed into a local vector and moved into campaign_steps once the whole section has proved
 * readable. The old steps and the position are cleared before parsing, so a refused section leaves
 * an empty campaign and not the previous one.
 */
#include "mission/mission_file_campaign.h"

#include <vector>

#include "core/table_codec.h"
#include "mission/campaign.h"
#include "mission/mission_file.h"

int script_gear_profile = -1;

namespace {

bool campaign_read_step(table_cursor& in, CampaignStep& step)
{
    step.id = read_i32(in);
    step.region = read_i32(in);
    step.start_signal = read_i32(in);
    step.arrival_signal = read_i32(in);
    step.third_signal = read_i32(in);
    step.repeat_signal = read_i32(in);
    for (int32_t& minutes : step.stage_minutes)
        minutes = read_i32(in);
    const int32_t n = read_i32(in);
    // Each log entry takes two bytes, so with 10 bytes left a count above 5 is refused. The test
    // comes before resize, which keeps a damaged count from causing a huge allocation.
    if (in.failed || n < 0 || static_cast<size_t>(n) > in.remaining() / 2)
        return false;
    step.log_entries.resize(static_cast<size_t>(n));
    for (uint16_t& entry : step.log_entries)
        entry = read_u16(in);
    return true;
}

bool campaign_read_steps(table_cursor& in, std::vector<CampaignStep>& steps)
{
    const int32_t count = read_i32(in);
    // A step takes at least its ten values: a larger count cannot be in the file.
    if (in.failed || count < 0 || static_cast<size_t>(count) > in.remaining() / 40)
        return false;
    steps.resize(static_cast<size_t>(count));
    for (CampaignStep& step : steps) {
        if (!campaign_read_step(in, step))
            return false;
    }
    return true;
}

void campaign_clear_position()
{
    campaign_step_count = 0;
    campaign_step_index = -1;
    campaign_step_due = 0;
    campaign_state = 0;
}

}  // namespace

void script_campaign_free()
{
    campaign_steps.clear();
    // clear alone keeps the vector's capacity; this asks for the storage to be given back as well.
    campaign_steps.shrink_to_fit();
    campaign_clear_position();
}

bool mission_campaign_load_image(std::span<const uint8_t> image, const char* file_name)
{
    script_campaign_free();
    table_cursor in = mission_section(image, MISSION_CAMPAIGN_SLOT);
    std::vector<CampaignStep> steps;
    if (in.failed || !campaign_read_steps(in, steps)) {
        mission_file_refused(file_name, "campaign steps past the end of the file");
        return false;
    }
    campaign_steps = std::move(steps);
    campaign_step_count = static_cast<int>(campaign_steps.size());
    // An index of -1 stands for no current step, so an empty list never leaves index 0 pointing at
    // nothing.
    campaign_step_index = campaign_steps.empty() ? -1 : 0;
    return true;
}

void script_load_campaign()
{
    script_gear_profile = -1;
    // Needed here as well as in mission_campaign_load_image, which is not reached when the player
    // has no scenario; the old steps would otherwise stay.
    script_campaign_free();
    if (const auto image = mission_file_read(".MIS", "SCRIPT_BAD_ACM")) {
        char name[64];
        mission_file_name(name, sizeof name, ".MIS");
        mission_campaign_load_image(*image, name);
    }
}
