// The run's actions on world settings and the campaign: relations, wing generation, fleet
// command, the weather, signals now or later, re-arming a detection, and the campaign's steps.
#include "core/region_table.h"
#include "mission/campaign.h"
#include "mission/save_file_globals.h"
#include "mission/script_object.h"
#include "mission/script_run_state.h"
#include "mission/script_signals.h"
#include "world/alliance.h"
#include "world/clock_texts.h"
#include "world/contact_list.h"
#include "world/event_queue.h"
#include "world/wings.h"

namespace {

constexpr uint8_t setting_op_alliance = 54;
constexpr uint8_t setting_op_autogen = 56;
constexpr uint8_t setting_op_signal = 102;
constexpr uint8_t setting_op_acm_off = 106;
constexpr uint8_t setting_op_acm_next = 107;
constexpr uint8_t setting_op_acm_skip_enable = 108;
constexpr uint8_t setting_op_reenable = 112;
constexpr uint8_t setting_op_set_weather = 138;
constexpr uint8_t setting_op_fleetcmd = 145;

constexpr int setting_weather_rows = 7;
constexpr int setting_campaign_running = 2;
constexpr int setting_campaign_resolved = 3;

void setting_alliance(const uint8_t* instr)
{
    // The signed race codes are at 1 and 3, the relation byte at 5.
    const int a = script_int16(instr, 1);
    const int b = script_int16(instr, 3);
    // Both codes index race_relations, so they are checked before the write; a refused instruction
    // changes neither the table nor contact_count.
    if (a < 0 || a >= race_code_count || b < 0 || b >= race_code_count) {
        script_log("SCRIPT ERROR: alliance of races %d and %d\n", a, b);
        return;
    }
    // Only the entry [a][b] is written, so the relation of b towards a keeps its value until an
    // instruction names the codes the other way round.
    race_relations[a][b] = instr[5];
    contact_count = -1;
}

// A region's own switch, or with a negative index the switch of the whole game.
void setting_autogen(const uint8_t* instr)
{
    const bool on = instr[1] != 0;
    const int index = script_int16(instr, 2);
    // Taken first, so that no negative index gets as far as regions; the test below then needs
    // only the upper bound.
    if (index < 0) {
        script_log("autogen now %s\n", on ? "ON" : "OFF");
        autogen = on ? 1 : 0;
        return;
    }
    if (index >= region_count) {
        script_log("SCRIPT ERROR: autogen of region %d\n", index);
        return;
    }
    int16_t& flags = regions[index].flags;
    // The flag bit means "no wings", so the sense turns round: on clears the bit and off sets it,
    // with the region's other flags kept.
    flags = static_cast<int16_t>(on ? flags & ~region_no_wings_flag : flags | region_no_wings_flag);
}

// A signal already waiting with the key is not queued twice; without a delay it runs the
// matching blocks before the next instruction.
void setting_signal(const uint8_t* instr)
{
    const int16_t key = script_int16(instr, 1);
    const int32_t delay = script_int32(instr, 3);
    script_log("signal...event %d ", key);
    // While an event with the key waits, the new signal is dropped whole, even one without a
    // delay.
    if (!events_has_user_event(minute_events, key)) {
        // Any delay but 0 is queued as a due time: at clock 600, a delay of 15 falls due at 615,
        // and a negative delay gives a time already past.
        if (delay != 0) {
            script_log("adding %d minutes\n", delay);
            event_add(EVENT_ONE_OFF, nullptr, static_cast<int32_t>(game_clock()) + delay, &minute_events, 0, key, 0);
        } else {
            script_log("as user event\n");
            script_fire_signal(key);
        }
    }
    script_log("\n");
}

// Only a detection block's run knows which block to re-arm.
void setting_reenable(const uint8_t* instr)
{
    if (script_object == nullptr)
        return;
    // The event carries the object and the block's offset, as both globals speak only of the block
    // running now. Unlike a signal, a delay of 0 is queued too.
    event_add(EVENT_RST_DETECT, script_object, static_cast<int32_t>(game_clock()) + script_int32(instr, 1), &minute_events,
              script_block_offset, 0, 0);
}

void setting_campaign_off(const uint8_t* instr)
{
    // An empty campaign has no last step to stand on, and the index would become -1. With 5 steps
    // the index goes to 4, and that step counts as resolved with nothing due.
    if (!campaign_steps.empty()) {
        campaign_step_index = static_cast<int>(campaign_steps.size()) - 1;
        campaign_state = setting_campaign_resolved;
        campaign_step_due = 0;
    }
    // Stands outside the test above and after it, so an operand of 1 replaces the resolved state
    // and also finishes a campaign without steps.
    if (instr[1] == 1)
        campaign_state = campaign_finished;
}

}  // namespace

// True tells the caller that the opcode belongs to this group, not that it had an effect: a
// refused race or region still gives true.
bool script_setting_action(const uint8_t* instr)
{
    switch (instr[0]) {
    case setting_op_alliance: setting_alliance(instr); return true;
    case setting_op_autogen: setting_autogen(instr); return true;
    case setting_op_fleetcmd: fleet_command_level = instr[1] != 0 ? 1 : 0; return true;
    case setting_op_set_weather:
        // The remainder keeps the row from 0 to 6 whatever the byte holds; 9 gives row 2.
        weather_override[0] = instr[1] % setting_weather_rows;
        weather_override[1] = -1;
        return true;
    case setting_op_signal: setting_signal(instr); return true;
    case setting_op_reenable: setting_reenable(instr); return true;
    case setting_op_acm_off: setting_campaign_off(instr); return true;
    case setting_op_acm_next:
        // In any other campaign state the instruction is accepted and changes nothing.
        if (campaign_state == setting_campaign_running)
            campaign_step_due = 1;
        return true;
    case setting_op_acm_skip_enable: campaign_skip_enabled = instr[1] != 0 ? 1 : 0; return true;
    default: return false;
    }
}
