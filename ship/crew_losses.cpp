#include "core/recorded_calls.h"
#include "ship/craft_crew.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"

// TODO(stand-in): a crew member's death (the room, the roster, the captain's log) is not built
// yet; only the player's own death is kept, as the end of the career.
void GAMER_CLASS::crewMemberDied(int id)
{
    record_call({"crewMemberDied", nullptr, nullptr, id, nullptr, {}});
    if (id == 0)
        status = player_status_killed;
}

// TODO(stand-in): the loss of a fighter's pilot and copilot is not built yet; it is only recorded.
void GAMER_CLASS::fighterCrewLost(int n)
{
    record_call({"fighterCrewLost", nullptr, nullptr, n, nullptr, {}});
}

// TODO(stand-in): the pilot and copilot are not yet assigned to the escape unit; only the record's
// state changes.
void GAMER_CLASS::fighterBailOut(int n)
{
    if (craft_index_valid(n))
        fighters[n].state = CRAFT_EVACUATED;
}
