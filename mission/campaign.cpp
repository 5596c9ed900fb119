#include "mission/campaign.h"

int campaign_state = 0;

// TODO(stand-in): campaigns are not built yet; the sequencer never moves.
void acm_step()
{
}
