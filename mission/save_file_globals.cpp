/*
 * Holds several game-wide values and carries the save's global block between the live globals, the
 * file and saved_globals. save_write_globals and save_read_globals pass through the same fields in
 * the same order and widths, with nothing in the block to mark them, so a change to one needs the
 * same change in the other. Reading fills the staged copy and ends with globals_check;
 * save_apply_globals later copies it to the live values. Object references reach the live places
 * as null with their pending entries redirected, so it must run before the references are
 * resolved.
 */
#include "mission/save_file_globals.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/diagnostics.h"
#include "core/frame_clock.h"
#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "mission/campaign.h"
#include "mission/save_file_staging.h"
#include "mission/save_primitives.h"
#include "mission/script_groups.h"
#include "objects/craft_slots.h"
#include "objects/flight_modes.h"
#include "objects/player_views.h"
#include "objects/scoring.h"
#include "ship/commlink_settings.h"
#include "world/tacops_state.h"
#include "world/wings.h"

// Saved as 16 bits; a non-zero value loads as 1.
int view_toggle = 0;
uint8_t campaign_skip_enabled = 0;
// Kept in the file as one bit, so a non-zero level comes back as 1.
int fleet_command_level = 0;
// The sizes of these three arrays are part of the file's layout, since no count is written.
dynamic* recently_ordered[recent_selection_count] = {};
dynamic* recently_observed[recent_selection_count] = {};
dynamic* priority_targets[priority_target_count] = {};
int32_t tacops_flags = 0;
int32_t tacops_filter = 0;
// Just the first element goes into the file and comes back.
int32_t weather_override[2] = {};

namespace {

// These bits are stored in the file, so their values have to stay as they are.
constexpr uint8_t globals_switch_campaign_skip = 2;
constexpr uint8_t globals_switch_iod_on = 4;
constexpr uint8_t globals_switch_fleet_command = 8;
constexpr uint8_t globals_switch_iod_mode = 16;
// Makes -1 to 6 the accepted weather_override values.
constexpr int globals_weather_rows = 7;

// Settings outside their range load as their defaults.
constexpr int globals_comm_delay_default = 2;
constexpr int globals_comm_delay_max = 9;
constexpr int globals_comm_icons_default = 8;
constexpr int globals_comm_icons_max = 8;
constexpr int globals_comm_lines_default = 8;
constexpr int globals_comm_lines_min = 2;
constexpr int globals_comm_lines_max = 8;

// A value outside the range is replaced, not clamped: a comm delay of 12 loads as 2 and not as 9.
int globals_in_range(int32_t value, int low, int high, int fallback)
{
    return value >= low && value <= high ? value : fallback;
}

// A set of option bits with a bit outside the known ones loads as the start value, logged.
int32_t globals_known_bits(int32_t value, int32_t known, int32_t fallback, const char* name)
{
    // One unknown bit rejects the whole set. With known 0x0F, 0x13 leaves 0x10 and gives the
    // fallback, and its bits 0x03 are lost too.
    if ((value & ~known) == 0)
        return value;
    if (debug_log != nullptr)
        std::fprintf(debug_log, "Save file: %s 0x%X out of range, 0x%X used\n", name, static_cast<unsigned>(value),
                     static_cast<unsigned>(fallback));
    return fallback;
}

// Packs four switches as the sum of their bits: campaign skip and iod_mode alone give 2 + 16 = 18.
uint8_t globals_switch_bits()
{
    const int bits = (campaign_skip_enabled != 0 ? globals_switch_campaign_skip : 0) |
        (iod_on != 0 ? globals_switch_iod_on : 0) | (fleet_command_level != 0 ? globals_switch_fleet_command : 0) |
        (iod_mode != 0 ? globals_switch_iod_mode : 0);
    return static_cast<uint8_t>(bits);
}

void globals_write_refs(std::vector<uint8_t>& out, std::span<dynamic* const> objects)
{
    for (const dynamic* object : objects)
        save_write_object_ref(out, object);
}

void globals_read_refs(save_reader& in, std::span<dynamic*> objects)
{
    for (dynamic*& object : objects)
        save_read_object_ref(in, object);
}

void globals_write_comm_log(std::vector<uint8_t>& out)
{
    // Empty lines are left out of both the count and the text: 8 lines with 3 empty give a count
    // of 5, and on loading those 5 sit together at the front.
    const auto count = std::count_if(comm_log_lines.begin(), comm_log_lines.end(),
                                     [](const std::string& line) { return !line.empty(); });
    save_write_int32(out, static_cast<int32_t>(count));
    for (const std::string& line : comm_log_lines) {
        if (!line.empty())
            save_write_string(out, line.c_str());
    }
}

// The lists are read into the world's places and moved aside at once, so the world keeps its own.
bool globals_read_visitors(save_reader& in, saved_globals& globals)
{
    for (int type = 0; type < visitor_type_count; ++type)
        std::swap(globals.visitors[static_cast<size_t>(type)], visitor_lists[type]);
    const bool read = visitor_load(in.in);
    // The second swap puts the world's lists back and leaves the loaded ones in globals. It has to
    // run even when the load failed, so the result is tested afterwards.
    for (int type = 0; type < visitor_type_count; ++type)
        std::swap(globals.visitors[static_cast<size_t>(type)], visitor_lists[type]);
    // Unread although the image did not run out means bad data, not a cut file.
    if (!read && !in.failed())
        save_corrupt("Save file Corrupt, invalid visitor list");
    return read;
}

bool globals_read_comm_log(save_reader& in, saved_globals& globals)
{
    save_read_int32(in, globals.comm_log_count);
    if (in.failed())
        return false;
    // Bounds the index into comm_log in the loop below; the failure test comes first because a
    // count from a cut file means nothing.
    if (globals.comm_log_count < 0 || globals.comm_log_count > comm_log_line_count)
        save_corrupt("Save file Corrupt, invalid comm log count");
    for (int i = 0; i < globals.comm_log_count; ++i)
        save_read_string(in, globals.comm_log[static_cast<size_t>(i)]);
    return !in.failed();
}

void globals_check(const saved_globals& globals)
{
    // The slot becomes an index into craft_slots when the globals are applied.
    if (globals.player_slot >= craft_slot_count)
        save_corrupt("Save file Corrupt, invalid player slot");
    // -1 is accepted as well as the indexes 0 to campaign_step_count - 1.
    if (globals.campaign_step < -1 || globals.campaign_step >= campaign_step_count)
        save_corrupt("Save file Corrupt, invalid campaign step");
    if (globals.weather_override < -1 || globals.weather_override >= globals_weather_rows)
        save_corrupt("Save file Corrupt, invalid weather override");
}

// Points the references waiting for a staged place at the global that takes its value.
// The staged places hold null until the fix-up pass; the references waiting for them are pointed
// at the globals.
template <size_t N>
void globals_move_refs(std::vector<save_fixup>& fixups, dynamic* const (&staged)[N], dynamic* (&real)[N])
{
    std::copy(staged, staged + N, real);
    // staged is a reference to the array, so sizeof covers the N pointers: 4 of 8 bytes give 32.
    // Passed as a plain pointer it would cover one.
    save_fixups_rebase(fixups, staged, sizeof staged, real);
}

// Both are taken by reference since their addresses matter: the pending entry holds the address of
// the staged field, and a copy would not match it.
void globals_move_ref(std::vector<save_fixup>& fixups, dynamic* const& staged, dynamic*& real)
{
    real = staged;
    save_fixups_rebase(fixups, &staged, sizeof staged, &real);
}

}  // namespace

void save_write_globals(std::vector<uint8_t>& out)
{
    save_write_uint8(out, player_race);
    save_write_uint8(out, player_caste);
    // Without a player craft slot 0 is written, which loads as the first craft slot.
    save_write_uint16(out, static_cast<uint16_t>(player_craft != nullptr ? player_craft->slot : 0));
    save_write_uint16(out, static_cast<uint16_t>(autogen));
    save_write_uint16(out, static_cast<uint16_t>(view_mode));
    save_write_uint16(out, static_cast<uint16_t>(view_toggle));
    save_write_uint16(out, static_cast<uint16_t>(external_view_on));
    save_write_int32(out, static_cast<int32_t>(view_yaw));
    save_write_int32(out, static_cast<int32_t>(view_pitch));
    save_write_float32(out, external_view_distance);
    save_write_object_ref(out, viewed_object);
    save_write_object_ref(out, player_missile);
    save_write_uint8(out, globals_switch_bits());
    // The file has one byte for this, so 0 to 255 come back unchanged.
    save_write_uint8(out, static_cast<uint8_t>(player_score & 0xFF));
    // Fills two bytes that the reader reads and drops.
    save_write_uint16(out, 0);
    save_write_int32(out, campaign_step_due);
    save_write_int32(out, campaign_state);
    save_write_int32(out, campaign_step_index);
    save_write_int32(out, time_of_day_offset);
    globals_write_refs(out, recently_ordered);
    globals_write_refs(out, recently_observed);
    globals_write_refs(out, priority_targets);
    // Written as raw bytes, so the table in saved_globals must have the same dimensions.
    save_write_bytes(out, {&race_relations[0][0], sizeof race_relations});
    visitor_save(out);
    save_write_int32(out, comm_delay);
    save_write_int32(out, comm_icons);
    save_write_int32(out, comm_lines);
    globals_write_comm_log(out);
    save_write_int32(out, tacops_flags);
    save_write_int32(out, tacops_filter);
    save_write_int32(out, weather_override[0]);
    for (const int32_t word : script_group_flags)
        save_write_int32(out, word);
}

bool save_read_globals(save_reader& in, saved_globals& globals)
{
    save_read_uint8(in, globals.race);
    save_read_uint8(in, globals.caste);
    save_read_uint16(in, globals.player_slot);
    save_read_uint16(in, globals.autogen);
    save_read_uint16(in, globals.view_mode);
    save_read_uint16(in, globals.view_toggle);
    save_read_uint16(in, globals.external_view);
    save_read_int32(in, globals.view_yaw);
    save_read_int32(in, globals.view_pitch);
    save_read_float32(in, globals.view_distance);
    save_read_object_ref(in, globals.viewed_object);
    save_read_object_ref(in, globals.player_missile);
    save_read_uint8(in, globals.switch_bits);
    save_read_uint8(in, globals.stations_taken);
    uint16_t reserved = 0;
    save_read_uint16(in, reserved);
    save_read_int32(in, globals.campaign_due);
    save_read_int32(in, globals.campaign_state);
    save_read_int32(in, globals.campaign_step);
    save_read_int32(in, globals.time_of_day_offset);
    globals_read_refs(in, globals.recently_ordered);
    globals_read_refs(in, globals.recently_observed);
    globals_read_refs(in, globals.priority_targets);
    save_read_bytes(in, {&globals.race_relations[0][0], sizeof globals.race_relations});
    // Checked before the visitor lists, so that a cut block does not reach the swap with live
    // data.
    if (in.failed() || !globals_read_visitors(in, globals))
        return false;
    save_read_int32(in, globals.comm_delay);
    save_read_int32(in, globals.comm_icons);
    save_read_int32(in, globals.comm_lines);
    if (!globals_read_comm_log(in, globals))
        return false;
    save_read_int32(in, globals.tacops_flags);
    save_read_int32(in, globals.tacops_filter);
    save_read_int32(in, globals.weather_override);
    for (int32_t& word : globals.group_flags)
        save_read_int32(in, word);
    if (in.failed())
        return false;
    // Runs once the block is complete, since fields left unread by a cut file would be judged by
    // values not from the file.
    globals_check(globals);
    return true;
}

void save_apply_globals(saved_globals& globals, std::vector<save_fixup>& fixups)
{
    player_race = globals.race;
    player_caste = globals.caste;
    player_craft = &craft_slots[globals.player_slot];
    autogen = globals.autogen;
    view_mode = globals.view_mode;
    view_toggle = globals.view_toggle != 0 ? 1 : 0;
    external_view_on = globals.external_view;
    view_yaw = globals.view_yaw;
    // Not in the file, so it starts at 0.
    view_roll = 0;
    view_pitch = globals.view_pitch;
    external_view_distance = globals.view_distance;
    globals_move_ref(fixups, globals.viewed_object, viewed_object);
    globals_move_ref(fixups, globals.player_missile, player_missile);
    // Not saved either; cleared so that it does not point at an object of the former world.
    view_target = nullptr;
    campaign_skip_enabled = (globals.switch_bits & globals_switch_campaign_skip) != 0 ? 1 : 0;
    iod_on = (globals.switch_bits & globals_switch_iod_on) != 0 ? 1 : 0;
    fleet_command_level = (globals.switch_bits & globals_switch_fleet_command) != 0 ? 1 : 0;
    iod_mode = (globals.switch_bits & globals_switch_iod_mode) != 0 ? 1 : 0;
    player_score = globals.stations_taken;
    campaign_step_due = globals.campaign_due;
    campaign_state = globals.campaign_state;
    campaign_step_index = globals.campaign_step;
    time_of_day_offset = globals.time_of_day_offset;
    globals_move_refs(fixups, globals.recently_ordered, recently_ordered);
    globals_move_refs(fixups, globals.recently_observed, recently_observed);
    globals_move_refs(fixups, globals.priority_targets, priority_targets);
    std::memcpy(race_relations, globals.race_relations, sizeof race_relations);
    for (int type = 0; type < visitor_type_count; ++type)
        visitor_lists[type] = std::move(globals.visitors[static_cast<size_t>(type)]);
    comm_delay = globals_in_range(globals.comm_delay, 0, globals_comm_delay_max, globals_comm_delay_default);
    comm_icons = globals_in_range(globals.comm_icons, 1, globals_comm_icons_max, globals_comm_icons_default);
    comm_lines = globals_in_range(globals.comm_lines, globals_comm_lines_min, globals_comm_lines_max,
                                  globals_comm_lines_default);
    comm_log_lines = globals.comm_log;
    tacops_flags = globals_known_bits(globals.tacops_flags, tacops_flags_known, tacops_flags_start,
                                      "tactical map flags");
    tacops_filter = globals_known_bits(globals.tacops_filter, tacops_filter_known, tacops_filter_start,
                                       "tactical map filter");
    weather_override[0] = globals.weather_override;
    std::copy(globals.group_flags.begin(), globals.group_flags.end(), script_group_flags);
}
