// A carrier for the TACTICAL tests: the player commands it, with the cargo and weapon bays, the
// fighters, shuttles and ground vehicles asked for, each craft ready, and one item table whose
// items all take the same room.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/item_defs.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"

namespace tactical_test {

struct CarrierBays {
    int cargo = 0;    // capacity of two cargo bays together; 0 none
    int weapons = 0;  // capacity of two weapon bays together; 0 none
    int fighters = 0;
    int shuttles = 0;
    int vehicles = 0;
    int item_size = 1;  // room one unit of any item takes
    int shuttle_cargo = 0;  // a shuttle's own cargo capacity; 0 none
    int vehicle_cargo = 0;
};

inline std::string carrier_classes(const CarrierBays& bays)
{
    std::string text = "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n";
    if (bays.cargo > 0)
        text += "    CARGOBAY { 2, " + std::to_string(bays.cargo) + " }\n";
    if (bays.weapons > 0)
        text += "    WEAPONBAY { 2, " + std::to_string(bays.weapons) + " }\n";
    const struct {
        const char* name;
        const char* model;
        int count;
        int cargo;
    } crafts[] = {{"fighter", "DART", bays.fighters, 0}, {"shuttle", "SHUTTLE", bays.shuttles, bays.shuttle_cargo},
        {"gv", "ROVER", bays.vehicles, bays.vehicle_cargo}};
    std::string classes;
    for (const auto& craft : crafts) {
        if (craft.count <= 0)
            continue;
        text += std::string("    CRAFTS { ") + craft.name + ", alliance, " + craft.model + ".3D, 0, " +
                std::to_string(craft.count) + " }\n";
        classes += std::string("CLASS\n{\n    ASSET { ") + craft.name + ", alliance, " + craft.model + ", " + craft.model +
                   ".3D, 0 }\n";
        if (craft.cargo > 0)
            classes += "    CARGOBAY { 1, " + std::to_string(craft.cargo) + " }\n";
        classes += "}\n";
    }
    return text + "}\n" + classes;
}

class Carrier {
public:
    explicit Carrier(const CarrierBays& bays)
    {
        items_.assign(item_def_count, ItemDef{});
        for (ItemDef& item : items_)
            item.component_display = static_cast<int16_t>(bays.item_size);
        item_defs = items_.data();
        test_support::command_first_asset_class(*kit_.record, carrier_classes(bays).c_str());
        GAMER_CLASS& record = *kit_.record;
        record.commandsCapitalShip = 1;
        for (int n = 0; n < bays.fighters; ++n)
            record.fighters[n].init(n);
        for (int n = 0; n < bays.shuttles; ++n)
            record.shuttles[n].init(n);
        for (int n = 0; n < bays.vehicles; ++n)
            record.vehicles[n].init(n);
        record.teams[0].init();
        record.recomputeBays();
    }
    ~Carrier()
    {
        item_defs = nullptr;
        asset_manager.parse("");
    }

    Carrier(const Carrier&) = delete;
    Carrier& operator=(const Carrier&) = delete;

    GAMER_CLASS& record() { return *kit_.record; }

    test_support::CrewRecordKit kit_;
    std::vector<ItemDef> items_;
};

class CarrierTest : public ::testing::Test, protected Carrier {
protected:
    explicit CarrierTest(const CarrierBays& bays) : Carrier(bays) {}
};

}  // namespace tactical_test
