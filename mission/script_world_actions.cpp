#include "mission/script_run_state.h"

// An action opcode of no group (create among them) does nothing.
void script_world_action(script_run_state& run, const uint8_t* instr)
{
    if (script_cargo_action(run, instr) || script_record_action(run, instr) || script_setting_action(instr) ||
        script_player_action(instr) || script_launch_action(run, instr))
        return;
    script_planet_action(run, instr);
}
