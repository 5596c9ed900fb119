/*
 * Handles due wing events: each one first queues its successor, then may create a formation in the
 * generator's region, and may go on to put boarders on the player's ship. A wing forms only while
 * autogen is on, the chance fires and the player is in that region. The random draws share one
 * sequence, so adding, dropping or reordering a draw changes the results of those after it.
 */
#include "world/wings.h"

#include <algorithm>
#include <cstdio>

#include "core/asset_manager.h"
#include "core/class_registry.h"
#include "core/diagnostics.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "world/caste_picks.h"
#include "world/event_queue.h"
#include "world/random_directions.h"
#include "world/region_load.h"

int autogen = 0;

namespace {

constexpr int wing_object_limit = 16;
constexpr int boarder_crew_group = 5;
constexpr int room_count = 58;
constexpr int no_intruder_place = 255;

bool generator_in_region(const wing_generator& generator, const region* where)
{
    return where != nullptr && where->index == generator.region;
}

// 1 or 2 craft for a fighter type, else 1.
int wing_size(int type)
{
    if (object_types == nullptr || type <= 0 || type >= object_type_count || object_types[type].type != OBJTYPE_FIGHTER)
        return 1;
    return 1 + game_rand() % 2;
}

bool ship_takes_boarders(const craft_slot& ship)
{
    return ship.anomaly == nullptr && (ship.coll_flags & COLL_COUNTERMEASURES) == 0 &&
           (ship.fx_flags & FX_UNTARGETABLE) == 0 && ship.cloak == 0;
}

// A room the ship's class allows; 0 when every room is excluded.
int boarding_room(const AssetClass& asset)
{
    const auto allowed = [&asset](int room) {
        return std::find(asset.excluded_locations.begin(), asset.excluded_locations.end(), room) ==
               asset.excluded_locations.end();
    };
    // A class that excludes every room would draw forever.
    bool any = false;
    for (int room = 1; room <= room_count && !any; ++room)
        any = allowed(room);
    if (!any)
        return 0;
    int room;
    do {
        room = game_rand() % room_count + 1;
    } while (!allowed(room));
    return room;
}

}  // namespace

// 65535 scales to 32768, above every draw, so it always fires; 32768 scales to 16384, half the
// draws; 0 and 1 scale to 0 and never fire. The largest product, 65535 * 32768, still fits a
// 32-bit int.
bool chance_fires(uint16_t chance)
{
    // The draw runs 0..32767: scale the chance to it rather than compare out of 65535.
    return game_rand() < static_cast<int>(chance) * 32768 / 65535;
}

void queue_wing_event(const wing_generator& generator, int32_t minute)
{
    // Never due before the next minute: a generator of interval 0 would otherwise come due again
    // in the walk that fired it.
    event_add_generator(&generator, std::max(minute, game_minute + 1), &minute_events);
}

void generate_wing(const wing_generator& generator, region* where)
{
    region* const home = generator.region >= 0 && generator.region < region_count ? &regions[generator.region] : nullptr;
    if (home == nullptr)
        return;
    // A crowded region (17 objects or more) or a barred one is tried again next minute, not after
    // the full interval.
    if (home->object_count > wing_object_limit || (home->flags & region_no_wings_flag) != 0) {
        queue_wing_event(generator, game_minute + 1);
        return;
    }
    // Queued before the tests below, so that a failed chance or an absent player does not end the
    // chain of events.
    queue_wing_event(generator, game_minute + generator.interval);
    // The chance is drawn before the region test, so a draw is used up even when the player is
    // elsewhere.
    if (autogen == 0 || !chance_fires(generator.chance) || !generator_in_region(generator, where))
        return;
    const vec3d look_offset = random_offset(65536.0, 3145727.0, 65536);
    const vec3d spawn = home->random_spawn_point();
    if (debug_log != nullptr)
        std::fprintf(debug_log, "wing generated in %s\n", region_name(home));
    const int type = class_pick_concrete(generator.object_class);
    if (type == 0)
        return;
    vec3d look;
    vec3d_add(look, spawn, look_offset);
    const uint8_t race = race_pick(generator.race_code);
    home->create_formation(race, caste_pick(generator.caste_code), wing_size(type), spawn, look, type, nullptr,
                           nullptr, true, true);
    if (generator.extra_mask == 0 || !chance_fires(generator.extra_chance))
        return;
    // The mask picks bits of the draw: 3 gives 1 to 4 boarders, but 4 gives either 1 or 5.
    wing_bonus_items(race, (game_rand() & generator.extra_mask) + 1);
}

void wing_bonus_items(uint8_t race, int count)
{
    craft_slot& ship = craft_slots[0];
    const AssetClass* const asset = player_asset_class();
    if (gamer == nullptr || asset == nullptr || !ship_takes_boarders(ship) ||
        asset->crewGroup[boarder_crew_group].count == 0)
        return;
    game_rand();
    const int room = boarding_room(*asset);
    if (room == 0)
        return;
    bool aboard = false;
    for (int i = 0; i < count; ++i)
        aboard = gamer->addIntruder(room) != no_intruder_place || aboard;
    if (aboard)
        ship.intruder_race = race;
}
