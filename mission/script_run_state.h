// What the actions of a run share: the context object, the script the run walks and whether the
// run has navigated yet. Each run has its own, on the stack.
#pragma once

#include <cstdint>

#include "core/vec3d.h"
#include "mission/script_bytecode.h"

struct dynamic;

struct script_run_state {
    dynamic* self = nullptr;
    script_bytes bytes;
    // The first navigate action of a run empties the navigating object's waypoint list.
    bool first_navigation = true;
};

// A line in the debug log, when it is open.
void script_log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Appends a waypoint to the object's list and sends it along the list; the first navigation of a
// run (first_navigation set, then cleared) empties the list first.
void script_navigate_to(dynamic& object, const vec3d& goal, int32_t id, uint8_t kind, bool& first_navigation);
// The navigate-on-planet instruction for the object: a point of a map zone of its region; nothing
// when the zone is not found.
void script_navigate_on_planet(dynamic& object, const uint8_t* instr, bool& first_navigation);

// The object an id names for the run's context, and the same only when it is live.
dynamic* script_run_find(const script_run_state& run, int id);
dynamic* script_run_find_live(const script_run_state& run, int id);

// The region operand of the jump, patrol and zone orders: one past the last region stands for
// the context object's own region.
int script_region_operand(const script_run_state& run, int index);

// The actions, by group. Each returns false for an opcode that is not its own.
bool script_order_action(script_run_state& run, const uint8_t* instr);
bool script_object_action(script_run_state& run, const uint8_t* instr);
// The visitor actions report failure by skipping the next instruction: `failed` is set then.
bool script_visitor_action(const script_run_state& run, const uint8_t* instr, bool& failed);
// The actions on the world, the player record and the campaign, and the groups they fall in:
// cargo, messages and the player record, world settings and the campaign, who the player is,
// new objects, and time, sound and planets.
void script_world_action(script_run_state& run, const uint8_t* instr);
bool script_cargo_action(const script_run_state& run, const uint8_t* instr);
bool script_record_action(const script_run_state& run, const uint8_t* instr);
bool script_setting_action(const uint8_t* instr);
bool script_player_action(const uint8_t* instr);
bool script_launch_action(const script_run_state& run, const uint8_t* instr);
bool script_planet_action(const script_run_state& run, const uint8_t* instr);

// The offset of the time of day that moves a planet's local time on to the time wanted (both in
// minutes of a 24-hour day), counted in the planet's own day of day_length game minutes.
uint32_t script_time_of_day_offset(int wanted, int local_minutes, int32_t day_length);

// The tow action's mode and follow-up order, from the opcode tokens a script names them by.
int script_tow_mode(uint8_t token);
int script_tow_follow_up(uint8_t token);
