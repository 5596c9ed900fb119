#include "mission/campaign.h"

#include <cstddef>

int campaign_state = 0;
int32_t campaign_step_due = 0;
int campaign_step_count = 0;
int campaign_step_index = -1;
std::vector<CampaignStep> campaign_steps;

const CampaignStep* current_campaign_step()
{
    if (campaign_step_index < 0 || campaign_step_index >= static_cast<int>(campaign_steps.size()))
        return nullptr;
    return &campaign_steps[static_cast<size_t>(campaign_step_index)];
}

// TODO(stand-in): campaigns are not built yet; the sequencer never moves.
void acm_step()
{
}
