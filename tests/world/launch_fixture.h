// The launch and docking tests' world: the player's command craft with its support craft.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "core/asset_manager.h"
#include "core/object_types.h"
#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/slot_image.h"
#include "ship/comm_messages.h"
#include "ship/craft_records.h"
#include "ship/crew_classes.h"
#include "ship/person.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"
#include "support/object_kit.h"
#include "world/transit_craft.h"

namespace test_support {

enum : int16_t { LAUNCH_T_NONE, LAUNCH_T_CARRIER, LAUNCH_T_FIGHTER, LAUNCH_T_SHUTTLE, LAUNCH_T_STATION, LAUNCH_T_BASE };

// Fighters 0-4 are darts, fighter 5 a class the registry does not know; one shuttle.
const char* const launch_test_assets =
    "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
    "    POWER\n    {\n        launch control, 10, 6;\n    }\n"
    "    CRAFTS { fighter, alliance, DART.3D, 0, 5 }\n"
    "    CRAFTS { fighter, alliance, GHOST.3D, 0, 1 }\n"
    "    CRAFTS { shuttle, alliance, FERRY.3D, 0, 2 }\n}\n"
    "CLASS\n{\n    ASSET { fighter, alliance, DART, DART.3D, 0 }\n}\n"
    "CLASS\n{\n    ASSET { fighter, alliance, GHOST, GHOST.3D, 0 }\n}\n"
    "CLASS\n{\n    ASSET { shuttle, alliance, FERRY, FERRY.3D, 0 }\n}\n";

// The command craft out in "Sol" as the player's craft, a player record that carries five darts,
// a fighter class it does not know and a shuttle, with launch control powered and every craft
// record fresh.
class LaunchTest : public testing::Test {
protected:
    void SetUp() override
    {
        kit_.classes({class_of("OBJECT", 0, {}), class_of("CARRIER", LAUNCH_T_CARRIER, {"OBJECT"}),
                      class_of("DART", LAUNCH_T_FIGHTER, {"OBJECT"}), class_of("FERRY", LAUNCH_T_SHUTTLE, {"OBJECT"})});
        kit_.types({object_type("NONE.3D", 0), object_type("SHIP.3D", OBJTYPE_CARRIER),
                    object_type("DART.3D", OBJTYPE_FIGHTER), object_type("FERRY.3D", OBJTYPE_SHUTTLE),
                    object_type("STATION.3D", OBJTYPE_STATION), object_type("BASE.3D", OBJTYPE_BASE)});
        kit_.regions({"Sol"});
        kit_.craft_slots();
        sol_ = kit_.region_named("Sol");
        sol_->loaded = 1;
        command_first_asset_class(record_, launch_test_assets);
        record_.commandsCapitalShip = 1;
        record_.recomputeBays();
        record_.powerAllocation[0] = 10;
        for (int n = 0; n < craft_records_per_kind; ++n) {
            record_.fighters[n].init(n);
            record_.fighters[n].charge = 50;
            record_.shuttles[n].init(n);
        }
        comm_messages_init();
        clear_recorded_calls();

        craft_slot& carrier = craft_slots[0];
        carrier.init(sol_, LAUNCH_T_CARRIER, nullptr, true);
        carrier.slot = 0;
        carrier.radius = 300.0f;
        carrier.deploy_state = DEPLOY_OUT;
        // Turned a quarter round its vertical axis, so the carrier's frame is not the world's.
        carrier.orient.rotation[0][0] = 0.0f;
        carrier.orient.rotation[0][1] = -1.0f;
        carrier.orient.rotation[1][0] = 1.0f;
        carrier.orient.rotation[1][1] = 0.0f;
        carrier.pos = carrier.orient.origin = {5000.0, 2000.0, 100.0};
        sol_->insert_object(&carrier, nullptr);
        player_craft = &carrier;
    }

    void TearDown() override
    {
        comm_messages_flush();
        for (int slot = 0; slot < craft_slot_count; ++slot) {
            craft_slot& craft = craft_slots[slot];
            if (craft.region != nullptr)
                craft.region->remove_object(&craft, false);
            craft.free_parts(false);
        }
        player_craft = nullptr;
        asset_manager.parse("");
    }

    // Pilot index p seated in fighter n's cockpit as its pilot.
    PILOT_CLASS& pilot_in(int p, int n, int16_t code = ASSIGN_FC_PILOT)
    {
        return crew_.place<SCORPION_CLASS>(9 + p, static_cast<int16_t>(9 + p), static_cast<int16_t>(code + n), 59 + n);
    }

    static std::array<uint8_t, craft_slot_image_size> image_of(const craft_slot& slot)
    {
        std::array<uint8_t, craft_slot_image_size> image{};
        craft_slot_encode(slot, image);
        return image;
    }

    ObjectKit kit_;
    CrewRecordKit crew_;
    GAMER_CLASS& record_ = *crew_.record;
    region* sol_ = nullptr;
};

}  // namespace test_support
