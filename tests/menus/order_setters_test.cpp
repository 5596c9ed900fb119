/*
 * Calls the order setters of dynamic directly and reads back the fields they leave: order code,
 * targets, AI state, speed and parameters. Fields are often given a marker value first, so that a
 * setter which should leave one alone can be told from one that overwrites it. The setters depend
 * on the global type table and region count, which the fixture replaces for the length of a test
 * and then puts back.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/dynamic.h"

namespace {

// Two craft outside the player's slots, in space, with a type whose cruise speed is 250.
class OrderSetters : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_types_ = object_types;
        saved_type_count_ = object_type_count;
        saved_region_count_ = region_count;
        type_.vcruise = 250;
        object_types = &type_;
        object_type_count = 1;
        // With four regions the valid zones are 0 to 3, so the area orders' test can use 4 as the
        // first zone past the end.
        region_count = 4;
        for (dynamic* craft : {&craft_, &other_, &third_}) {
            craft->slot = -1;
            craft->objdef_index = 0;
            craft->region = &space_;
        }
    }
    // object_types points at a member of this fixture, so the saved table has to be back before
    // the fixture is destroyed.
    void TearDown() override
    {
        object_types = saved_types_;
        object_type_count = saved_type_count_;
        region_count = saved_region_count_;
    }

    ::objdef type_{};
    region space_{};
    region surface_{};
    dynamic craft_;
    dynamic other_;
    dynamic third_;

private:
    ::objdef* saved_types_ = nullptr;
    int saved_type_count_ = 0;
    int saved_region_count_ = 0;
};

TEST_F(OrderSetters, DockStaysByMinutesAndKeepsServicesOnlyWhenGiven)
{
    struct Case {
        int32_t minutes;
        int services;
        int32_t stay_ms;
        int16_t param;
    };
    // Minutes become milliseconds, 10 * 60000 = 600000, but -1 passes through as -1 and is not
    // multiplied. Services of 0 leave the parameter at the 7 set before the call.
    const Case cases[] = {{10, 0x39, 600000, 0x39}, {0, 0, 0, 7}, {-1, 0, -1, 7}};
    for (const Case& c : cases) {
        // The same craft serves all three cases, so the order and parameter are set back before
        // each call.
        craft_.order = ORDER_HOLD;
        craft_.order_param = 7;
        craft_.order_dock(&other_, c.minutes, c.services);
        EXPECT_EQ(craft_.order, ORDER_DOCK) << c.minutes;
        EXPECT_EQ(craft_.docked_stay_ms, c.stay_ms) << c.minutes;
        EXPECT_EQ(craft_.order_param, c.param) << c.minutes;
        EXPECT_EQ(craft_.dock_target, &other_);
        EXPECT_EQ(craft_.order_target, &other_);
        EXPECT_EQ(craft_.target, &other_);
        EXPECT_EQ(craft_.speed_set, 250.0f);
        EXPECT_EQ(craft_.ai_state, AI_STATE_COLLIDE);
    }
}

TEST_F(OrderSetters, DockOnNothingOrItselfChangesNothing)
{
    craft_.order = ORDER_HOLD;
    craft_.order_dock(nullptr, 10, 0x39);
    craft_.order_dock(&craft_, 10, 0x39);
    EXPECT_EQ(craft_.order, ORDER_HOLD);
    EXPECT_EQ(craft_.dock_target, nullptr);
    // The refused calls asked for ten minutes, so a stay still at 0 shows that they returned
    // before setting anything.
    EXPECT_EQ(craft_.docked_stay_ms, 0);
}

TEST_F(OrderSetters, TheCommandCraftDocksWithoutStayOrServices)
{
    // Slot 0 marks the command craft. The order itself is taken, while the stay and services
    // passed with it are ignored.
    craft_.slot = 0;
    craft_.order_param = 7;
    craft_.order_dock(&other_, 10, 0x39);
    EXPECT_EQ(craft_.docked_stay_ms, 0);
    EXPECT_EQ(craft_.order_param, 7);
    EXPECT_EQ(craft_.order, ORDER_DOCK);
}

TEST_F(OrderSetters, DockFromASurfaceToSpaceClimbsFirst)
{
    surface_.surface_kind = 7;
    craft_.region = &surface_;
    // The climb goes straight up: x and y carry over to entry_point, and the height of 30 is
    // replaced by 152400.
    craft_.pos = {10.0, 20.0, 30.0};
    craft_.order_dock(&other_, 10, 0x39);
    EXPECT_EQ(craft_.ai_state, AI_STATE_LEAVE_PLANET);
    EXPECT_EQ(craft_.entry_point.x, 10.0);
    EXPECT_EQ(craft_.entry_point.y, 20.0);
    EXPECT_EQ(craft_.entry_point.z, 152400.0);

    // Both craft now share the surface region, so no climb is needed and the dock approach starts
    // at once.
    other_.region = &surface_;
    craft_.order_dock(&other_, 10, 0x39);
    EXPECT_EQ(craft_.ai_state, AI_STATE_COLLIDE);
}

TEST_F(OrderSetters, AreaOrdersKeepAZoneOutsideTheTableAndOnlyMinelayingKeepsItsFlag)
{
    struct Case {
        const char* name;
        // A member pointer lets three setters with the same signature run through one set of
        // checks.
        void (dynamic::*order)(int, int);
        uint8_t code;
        bool keeps_flag;
    };
    const Case cases[] = {{"sead", &dynamic::order_sead, ORDER_SEAD, false},
                          {"cap", &dynamic::order_cap, ORDER_CAP, false},
                          {"lay", &dynamic::order_lay, ORDER_LAY, true}};
    for (const Case& c : cases) {
        // From a nav_region of 1, zones -1 and 4 lie outside the table and leave it at 1, while 2
        // is stored.
        for (const int zone : {-1, 4, 2}) {
            craft_.nav_region = 1;
            // Starts at 1 so that clearing shows: the sead and cap orders set it to 0, and the lay
            // order leaves it.
            craft_.order_param2 = 1;
            craft_.ai_state = AI_STATE_COLLIDE;
            (craft_.*c.order)(zone, 10);
            EXPECT_EQ(craft_.order, c.code) << c.name;
            EXPECT_EQ(craft_.order_param, 10) << c.name;
            EXPECT_EQ(craft_.nav_region, zone == 2 ? 2 : 1) << c.name << " zone " << zone;
            EXPECT_EQ(craft_.order_param2, c.keeps_flag ? 1 : 0) << c.name;
            EXPECT_EQ(craft_.ai_state, AI_STATE_COLLIDE) << c.name;
        }
    }
}

TEST_F(OrderSetters, EscortSetsTheLeaderOnlyWhenThereIsNone)
{
    craft_.order_escort(&other_);
    EXPECT_EQ(craft_.order, ORDER_ESCORT);
    EXPECT_EQ(craft_.ai_state, AI_STATE_PURSUE);
    EXPECT_EQ(craft_.escort_target, &other_);
    EXPECT_EQ(craft_.order_target, &other_);
    EXPECT_EQ(craft_.target, &other_);
    EXPECT_EQ(craft_.leader, &other_);

    // A second escort order moves the escort target but not the leader, which was already set by
    // the first.
    craft_.order_escort(&third_);
    EXPECT_EQ(craft_.leader, &other_);
    EXPECT_EQ(craft_.escort_target, &third_);

    // An order to escort itself is ignored, so the previous escort target stays.
    craft_.order_escort(&craft_);
    EXPECT_EQ(craft_.escort_target, &third_);
}

TEST_F(OrderSetters, EndingAnEscortClearsOnlyWhatPointsAtTheEscortedObject)
{
    craft_.order_escort(&other_);
    // Moves the current target off the escorted craft, so that ending the escort finds one pointer
    // it must not clear.
    craft_.set_target(&third_);
    craft_.order_escort(nullptr);
    EXPECT_EQ(craft_.escort_target, nullptr);
    EXPECT_EQ(craft_.order_target, nullptr);
    EXPECT_EQ(craft_.target, &third_);
    // Ending the escort clears pointers but leaves the order code in place.
    EXPECT_EQ(craft_.order, ORDER_ESCORT);
}

TEST_F(OrderSetters, StrikePursuesTheTargetAndNothingClearsOnlyTheTarget)
{
    craft_.order_strike(&other_);
    EXPECT_EQ(craft_.order, ORDER_STRIKE);
    EXPECT_EQ(craft_.ai_state, AI_STATE_PURSUE);
    EXPECT_EQ(craft_.target, &other_);
    EXPECT_EQ(craft_.order_target, &other_);

    // Striking itself is ignored. Striking null clears target and leaves order_target on the
    // earlier object.
    craft_.order_strike(&craft_);
    EXPECT_EQ(craft_.target, &other_);
    craft_.order_strike(nullptr);
    EXPECT_EQ(craft_.target, nullptr);
    EXPECT_EQ(craft_.order_target, &other_);
}

}  // namespace
