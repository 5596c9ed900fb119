#include "mission/script_run_state.h"
#include "objects/recorded_calls.h"

// An action opcode of no group (create among them) does nothing.
void script_world_action(script_run_state& run, const uint8_t* instr)
{
    if (script_cargo_action(run, instr) || script_record_action(run, instr) || script_setting_action(instr) ||
        script_launch_action(run, instr) || script_planet_action(run, instr))
        return;
    // TODO(stand-in): the player's race, caste, craft, career and first fighter's loadout are not
    // set yet; each is only recorded with its opcode.
    record_call({"script_world_action", run.self, nullptr, instr[0], nullptr, {}});
}
