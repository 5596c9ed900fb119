// The global block that ends the save file, and the globals it carries whose owners are not
// built yet.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ship/comm_messages.h"
#include "ship/visitors.h"
#include "world/alliance.h"

struct dynamic;
struct save_fixup;
struct save_reader;

inline constexpr int recent_selection_count = 10;
inline constexpr int priority_target_count = 20;

// The view's second toggle; the command menus' campaign skip and fleet command switches; the
// command menus' selections; the tactical map's options; the weather row forced by the weather
// keys (and the row before it). The save also keeps the clock's time_of_day_offset.
extern int view_toggle;
extern uint8_t campaign_skip_enabled;
extern int fleet_command_level;
extern dynamic* recently_ordered[recent_selection_count];
extern dynamic* recently_observed[recent_selection_count];
extern dynamic* priority_targets[priority_target_count];
extern int32_t tacops_flags;
extern int32_t tacops_filter;
extern int32_t weather_override[2];

// The global block as read.
struct saved_globals {
    uint8_t race = 0;
    uint8_t caste = 0;
    uint16_t player_slot = 0;
    int16_t autogen = 0;
    uint16_t view_mode = 0;
    uint16_t view_toggle = 0;
    uint16_t external_view = 0;
    uint32_t view_yaw = 0;
    uint32_t view_pitch = 0;
    float view_distance = 0.0f;
    dynamic* viewed_object = nullptr;
    dynamic* player_missile = nullptr;
    uint8_t switch_bits = 0;
    uint8_t stations_taken = 0;
    int32_t campaign_due = 0;
    int32_t campaign_state = 0;
    int32_t campaign_step = -1;
    int32_t time_of_day_offset = 0;
    dynamic* recently_ordered[recent_selection_count] = {};
    dynamic* recently_observed[recent_selection_count] = {};
    dynamic* priority_targets[priority_target_count] = {};
    uint8_t race_relations[race_code_count][race_code_count] = {};
    std::array<std::unique_ptr<visitor_node>, visitor_type_count> visitors;
    int32_t comm_delay = 0;
    int32_t comm_icons = 0;
    int32_t comm_lines = 0;
    int32_t comm_log_count = 0;
    std::array<std::string, comm_log_line_count> comm_log;
    int32_t tacops_flags = 0;
    int32_t tacops_filter = 0;
    int32_t weather_override = 0;
    std::array<int32_t, 2048> group_flags{};
};

void save_write_globals(std::vector<uint8_t>& out);
// False when the image ends inside the block; a player slot, campaign step, visitor list, comm
// log count or weather row that cannot be right ends the program through the corruption path.
// The visitor lists are read aside; the world's stay as they are.
bool save_read_globals(save_reader& in, saved_globals& globals);
// Puts the block into the globals; the object references still waiting in `fixups` are pointed
// at the globals instead of the block.
void save_apply_globals(saved_globals& globals, std::vector<save_fixup>& fixups);
