#include "mission/script_run_state.h"
#include "objects/recorded_calls.h"

// TODO(stand-in): the actions on the world, the player record and the campaign (launches and
// new hostiles, cargo, relations, weather and time, sound, signals, the campaign, messages,
// medals and the record) are not built yet; each is only recorded with its opcode.
void script_world_action(script_run_state& run, const uint8_t* instr)
{
    record_call({"script_world_action", run.self, nullptr, instr[0], nullptr, {}});
}
