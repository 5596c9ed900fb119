// A carrier with fighters and shuttles and a station with fighters in their bays, and raiders, in one space region: for the
// launch tests of the AI and of the command menus.
#pragma once

#include <vector>

#include "core/object_types.h"
#include "core/region_table.h"
#include "model/model_tag.h"
#include "objects/dynamic.h"
#include "support/object_kit.h"
#include "world/alliance.h"
#include "world/object_groups.h"
#include "world/region_load.h"
#include "world/relations.h"

namespace bay_world {

// Type indexes, each the concrete index of the class of the same name.
enum : int16_t { BAY_NONE, BAY_FIGHTER, BAY_CARRIER, BAY_STATION, BAY_SHUTTLE, BAY_TYPE_COUNT };

// The carrier's bays: its fighters first, then its shuttles.
inline constexpr int16_t bay_carrier_fighters = 4;
inline constexpr int16_t bay_carrier_shuttles = 2;
inline constexpr int16_t bay_station_fighters = 2;
// Carrier-launched craft.
inline constexpr int32_t bay_carrier_launched = 0x20;

class BayWorld {
public:
    BayWorld()
    {
        using test_support::class_of;
        using test_support::object_type;
        object_type_source fighter = object_type("FIGHTER.3D", OBJTYPE_FIGHTER, OBJDEF_FLAG_FLIES | bay_carrier_launched);
        fighter.def.vmax = 300;
        object_type_source station = object_type("STATION.3D", OBJTYPE_STATION);
        station.def.max_range = 100000.0f;
        object_type_source shuttle = object_type("SHUTTLE.3D", OBJTYPE_SHUTTLE, OBJDEF_FLAG_FLIES | bay_carrier_launched);
        kit_.types({object_type("NONE.3D", 0), fighter, object_type("CARRIER.3D", OBJTYPE_CARRIER), station, shuttle});
        std::vector<test_support::class_source> classes = {class_of("OBJECT", 0, {}),
            class_of("FIGHTER", BAY_FIGHTER, {"OBJECT"}), class_of("CARRIER", BAY_CARRIER, {"OBJECT"}),
            class_of("STATION", BAY_STATION, {"OBJECT"}), class_of("SHUTTLE", BAY_SHUTTLE, {"OBJECT"})};
        classes[BAY_CARRIER].fighters = {{{bay_carrier_fighters, "FIGHTER"}, {bay_carrier_shuttles, "SHUTTLE"}}};
        classes[BAY_STATION].fighters = {{{bay_station_fighters, "FIGHTER"}}};
        kit_.classes(classes);
        kit_.regions({"Sol"});
        sol_ = kit_.region_named("Sol");
        keep(kit_.group("FIGHTER.3D", 10.0f, test_support::model_node("FIGHTER")));
        keep(kit_.group("SHUTTLE.3D", 10.0f, test_support::model_node("SHUTTLE")));
        for (const char* file : {"CARRIER.3D", "STATION.3D"})
            keep(kit_.group(file, 100.0f, test_support::model_node(file, test_support::tags_of_kind(TAG_SHIP, 1))));
        region_load(sol_, false, false);
        alliance_init();
    }
    BayWorld(const BayWorld&) = delete;
    BayWorld& operator=(const BayWorld&) = delete;
    ~BayWorld()
    {
        free_regions();
        while (flush_groups()) {
        }
    }

    // A live object of the type at pos facing +x.
    dynamic* make(int16_t type, const vec3d& pos = {})
    {
        return sol_->create_object(type, pos, {pos.x + 1.0, pos.y, pos.z});
    }

    // The bay entries of the object that are out.
    static int out(const dynamic& from)
    {
        int n = 0;
        for (int j = 0; j < from.n_fighters; ++j)
            n += from.bays[j].state == 1 ? 1 : 0;
        return n;
    }

    // Each treats the other as an enemy.
    static void enemies(dynamic* a, dynamic* b)
    {
        alliance_link(a, b, true);
        alliance_link(b, a, true);
    }

    region* sol() const { return sol_; }

private:
    static void keep(object_group* group) { group->flags |= OBJECT_GROUP_KEEP; }

    test_support::ObjectKit kit_;
    region* sol_ = nullptr;
};

}  // namespace bay_world
