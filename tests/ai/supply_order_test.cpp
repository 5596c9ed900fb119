// A craft sent to the supply station docks at the nearest station of its region that will have it.
#include <gtest/gtest.h>

#include "ai_world.h"
#include "objects/dynamic.h"

namespace {

using test_support::TACTICAL_FIGHTER;
using test_support::TACTICAL_TANK;

TEST(SupplyOrderTest, ACraftDocksAtTheNearestStationThatIsNotHostile)
{
    struct supply_case {
        const char* name;
        bool near_station;
        bool near_hostile;
        bool far_station;
        int docks_at;  // 0 none, 1 the near station, 2 the far one
    };
    const supply_case cases[] = {
        {"the nearer of two stations", true, false, true, 1},
        {"a hostile station nearer is passed over", true, true, true, 2},
        {"no station: the craft keeps its order", false, false, false, 0},
    };
    for (const supply_case& c : cases) {
        SCOPED_TRACE(c.name);
        ai_test::AiWorld world;
        // Set on the type, so both tanks made below count as stations; the fighter's type is left
        // as it is.
        ai_test::AiWorld::type_code(TACTICAL_TANK, OBJTYPE_STATION);
        dynamic* const craft = world.make(TACTICAL_FIGHTER, vec3d{});
        dynamic* const far = c.far_station ? world.make(TACTICAL_TANK, vec3d{3000.0, 0.0, 0.0}) : nullptr;
        dynamic* const near = c.near_station ? world.make(TACTICAL_TANK, vec3d{1000.0, 0.0, 0.0}) : nullptr;
        // near is null when the case has no near station, so a case that sets near_hostile must
        // set near_station too.
        if (c.near_hostile)
            ai_test::AiWorld::enemies(craft, near);
        // A known starting order lets the last check tell that a craft which found no station kept
        // its order.
        craft->order = ORDER_NONE;
        craft->order_supply();
        // In the second case the station at 1000 is hostile, so the one at 3000 is expected.
        const dynamic* const expected = c.docks_at == 1 ? near : c.docks_at == 2 ? far : nullptr;
        EXPECT_EQ(craft->dock_target, expected);
        EXPECT_EQ(craft->order, expected != nullptr ? ORDER_DOCK : ORDER_NONE);
    }
}

}  // namespace
