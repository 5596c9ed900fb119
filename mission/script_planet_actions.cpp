// The run's actions on time, sound and planets: the local time of day, a sound now or repeated,
// and a planet's destruction with everything on it.
#include <cctype>
#include <cstdio>

#include "core/command_switches.h"
#include "core/frame_clock.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "mission/save_file_globals.h"
#include "mission/script_run_state.h"
#include "mission/script_strings.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "sound/frame_sound.h"
#include "terrain/pte_interface.h"
#include "terrain/pte_planet_load.h"
#include "world/event_queue.h"
#include "world/event_sounds.h"
#include "world/group_members.h"
#include "world/region_tios.h"

namespace {

constexpr uint8_t planet_op_set_tod = 139;
constexpr uint8_t planet_op_set_sound = 140;
constexpr uint8_t planet_op_destroy_planet = 144;

constexpr int planet_minutes_per_day = 1440;
constexpr int16_t planet_destroyed_flag = 0x20;
constexpr int planet_flash_white = 1;
constexpr float planet_blast_volume = 0.9f;
constexpr uint32_t planet_member_gone = 0x1;
constexpr uint32_t planet_member_saved = 0x80;

// The clock moves on to the time asked for (hours x 100 + minutes) at the player's place on his
// planet: the offset is replaced, counted in the planet's own day.
void planet_set_time_of_day(const uint8_t* instr)
{
    if (player_craft == nullptr || player_craft->region == nullptr)
        return;
    const region_item* const planet = player_craft->planet_item();
    int local = 0;
    if (planet == nullptr || !pte_local_time(player_craft->region, player_craft->pos.x, player_craft->pos.y, local))
        return;
    const int hhmm = static_cast<uint16_t>(script_int16(instr, 1));
    const int wanted = hhmm / 100 * 60 + hhmm % 100;
    if (wanted != local)
        time_of_day_offset = static_cast<int32_t>(script_time_of_day_offset(wanted, local, planet->day_length));
}

// A repeated sound goes on the millisecond queue; one played once, or whose event is new, plays
// now.
void planet_set_sound(const uint8_t* instr)
{
    const char* const name = script_string(script_int16(instr, 1));
    int repeats = instr[3];
    const int32_t delay = script_int32(instr, 4);
    const uint8_t volume = instr[8];
    const int16_t parameter = script_int16(instr, 9);
    if (repeats != 1) {
        if (repeats > 1)
            --repeats;
        if (event_set_sound(name, game_ms + delay, &ms_events, static_cast<int16_t>(repeats), delay, volume, parameter))
            return;
    }
    play_sound(name, nullptr, nullptr, 0.0f, static_cast<float>(volume), 0.0f);
}

// Objects of the player's side die; anything else simply goes. The invulnerability switch
// spares the player's craft.
void planet_destroy_objects(region& surface, const dynamic& self)
{
    dynamic* next = nullptr;
    for (dynamic* object = surface.objects; object != nullptr; object = next) {
        next = object->next;
        if (object == &self || (object == player_craft && invulnerable != 0))
            continue;
        if (object->slot < 0 && object->crew_index < 0)
            object->vanish();
        else
            object->kill(nullptr, false, "RANDOM Weapon");
    }
}

// The surface's instances go with their objects; their group members are marked gone.
void planet_clear_instances(region& surface)
{
    while (TIO* const instance = surface.tios) {
        dynamic* const object = instance->object;
        if (object != nullptr && (object->flags & DYN_FLAG_LIVE) != 0) {
            if (object->group_member != nullptr)
                object->group_member->flags = (object->group_member->flags | planet_member_gone) & ~planet_member_saved;
            object->group_member = nullptr;
            object->vanish();
        }
        surface.tios = instance->next;
        delete instance;
    }
}

void planet_destroy(const script_run_state& run, const uint8_t* instr)
{
    const int index = script_int16(instr, 1);
    if (index < 0 || index >= region_count) {
        script_log("SCRIPT ERROR: destroy planet %d is not a region\n", index);
        return;
    }
    region& surface = regions[index];
    if (surface.surface_kind == 0 || surface.name == nullptr)
        return;
    surface.flags = static_cast<int16_t>(surface.flags | planet_destroyed_flag);
    char lower[64];
    std::snprintf(lower, sizeof lower, "%s", surface.name);
    for (char* c = lower; *c != '\0'; ++c)
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    pte2DestroyPlanet(lower);
    screen_flash(planet_flash_white);
    play_sound("EXPLODE_PLANET3.WAV", nullptr, nullptr, 0.0f, planet_blast_volume, 0.0f);
    planet_destroy_objects(surface, *run.self);
    planet_clear_instances(surface);
    surface.purge_dead(false);
}

}  // namespace

uint32_t script_time_of_day_offset(int wanted, int local_minutes, int32_t day_length)
{
    const unsigned delta = static_cast<unsigned>(wanted >= local_minutes ? wanted - local_minutes
                                                                         : wanted + planet_minutes_per_day - local_minutes);
    return static_cast<unsigned>(day_length) * delta / planet_minutes_per_day;
}

bool script_planet_action(const script_run_state& run, const uint8_t* instr)
{
    switch (instr[0]) {
    case planet_op_set_tod: planet_set_time_of_day(instr); return true;
    case planet_op_set_sound: planet_set_sound(instr); return true;
    case planet_op_destroy_planet: planet_destroy(run, instr); return true;
    default: return false;
    }
}
