// The planet an object belongs to, found through the regions when the object caches none.
#include <gtest/gtest.h>

#include "core/region_table.h"
#include "objects/dynamic.h"
#include "region_fixture.h"
#include "world/region_load.h"

namespace region_test {
namespace {

class PlanetItemTest : public RegionFixture {
protected:
    // Sol holds a jump gate and then a planet; both lead to the region given.
    void give_sol_items(region* gate_to, region* planet_to)
    {
        sol_->items = new region_item[2];
        sol_->item_count = 2;
        set_item(sol_->items[0], REGION_ITEM_JUMPGATE, gate_to);
        set_item(sol_->items[1], REGION_ITEM_PLANET, planet_to);
    }

    static void set_item(region_item& item, int16_t type, region* to)
    {
        item.type = type;
        item.links = new region*[1]{to};
        item.link_count = 1;
    }

    void drop_sol_items()
    {
        for (int i = 0; i < sol_->item_count; ++i)
            delete[] sol_->items[i].links;
        delete[] sol_->items;
        sol_->items = nullptr;
        sol_->item_count = 0;
    }

    region_item& planet() const { return sol_->items[1]; }
};

TEST_F(PlanetItemTest, AnObjectOnASurfaceFindsThePlanetLeadingThere)
{
    struct Case {
        const char* what;
        bool vega_parent_is_sol;
        bool sol_loaded;
        region* planet_leads_to;
        bool found;
    };
    const Case cases[] = {
        {"through the parent region", true, false, nullptr, true},
        {"through a loaded region", false, true, nullptr, true},
        {"not in a region that is not loaded", false, false, nullptr, false},
        {"not a planet leading elsewhere", true, true, nulspace_, false},
    };
    for (const Case& c : cases) {
        // The gate leads here too: only a planet-like item counts.
        give_sol_items(vega_, c.planet_leads_to != nullptr ? c.planet_leads_to : vega_);
        vega_->parent = c.vega_parent_is_sol ? sol_ : nullptr;
        loaded_regions = nullptr;
        if (c.sol_loaded) {
            sol_->next = nullptr;
            loaded_regions = sol_;
        }
        dynamic* const rover = spawn(vega_, type_freighter);
        EXPECT_EQ(rover->planet_item(), c.found ? &planet() : nullptr) << c.what;
        loaded_regions = nullptr;
        drop_sol_items();
    }
}

}  // namespace
}  // namespace region_test
