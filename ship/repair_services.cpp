#include "ship/repair_services.h"

// TODO(stand-in): the crew is not built yet, so no chief engineer is ever on station.
int chief_engineer_station_skill()
{
    return -1;
}

// TODO(stand-in): the player record has no repair service yet; the repair is not restarted.
void gamer_restart_repair(int system_id)
{
    (void)system_id;
}
