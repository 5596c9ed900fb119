#include "mission/script_run_state.h"
#include "objects/recorded_calls.h"

void script_world_action(script_run_state& run, const uint8_t* instr)
{
    if (script_cargo_action(run, instr) || script_record_action(run, instr) || script_setting_action(instr))
        return;
    // TODO(stand-in): launches and new hostiles, the player's race, caste, craft and career, the
    // time of day, sounds, the fighters' loadout and the destruction of a planet are not built
    // yet; each is only recorded with its opcode.
    record_call({"script_world_action", run.self, nullptr, instr[0], nullptr, {}});
}
