#include "mission/campaign.h"

int campaign_state = 0;
int32_t campaign_step_due = 0;
int campaign_step_count = 0;
int campaign_step_index = -1;

// TODO(stand-in): campaigns are not built yet; the sequencer never moves.
void acm_step()
{
}
