/*
 * Checks the camera state behind the tacops view: zoom, mode, cursor and followed object, the
 * stack of saved views, the label queue and the region that supplies the daylight, along with the
 * text codes of craft slots. Nearly all of it is global, so a test writes the globals, calls one
 * operation and reads them back. Each test starts from a full reset. The followed objects are
 * locals of the tests, so the stack and the object pointers are cleared afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "world/command_state.h"
#include "world/menu_selection.h"
#include "world/tacops_objects.h"
#include "world/tacops_state.h"
#include "world/tacops_view.h"

namespace {

class TacopsStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tacops_init();
        tacops_reset(1);
        selected_object = nullptr;
    }
    void TearDown() override
    {
        tacops_clear_view_stack();
        tacops_object = nullptr;
        selected_object = nullptr;
        tacops_label_count = 0;
    }

    // The push takes no arguments and saves whatever the globals hold, so zoom and object are set
    // first. They stay set afterwards and are the current view for the next step.
    static void push_at(float zoom, dynamic* object)
    {
        tacops_zoom = zoom;
        tacops_object = object;
        tacops_push_view();
    }
};

TEST_F(TacopsStateTest, APushWhileFollowingTheSameObjectKeepsOneFrame)
{
    dynamic followed;
    dynamic other;
    push_at(800.0f, &followed);
    push_at(400.0f, &followed);
    EXPECT_EQ(tacops_view_stack.size(), 1u);
    // A different object adds a second frame, and the two pushes without an object add one each: 1
    // + 1 + 2 = 4. Two nulls in a row do not count as following the same object.
    push_at(200.0f, &other);
    push_at(100.0f, nullptr);
    push_at(50.0f, nullptr);
    EXPECT_EQ(tacops_view_stack.size(), 4u);
}

TEST_F(TacopsStateTest, PopSkipsFramesNotFartherOutThanTheCurrentZoom)
{
    // Pushed bottom first, so the top holds 800.
    push_at(6400.0f, nullptr);
    push_at(1600.0f, nullptr);
    push_at(800.0f, nullptr);
    // At 1600 the frames of 800 and 1600 are both dropped, as an equal zoom is not farther out.
    // The 6400 frame is restored and leaves the stack too.
    tacops_zoom = 1600.0f;
    tacops_pop_view();
    EXPECT_FLOAT_EQ(tacops_zoom, 6400.0f);
    EXPECT_TRUE(tacops_view_stack.empty());
}

TEST_F(TacopsStateTest, PopRestoresTheSavedCameraAndDropsTheObjectOnPlanetLevels)
{
    dynamic followed;
    tacops_mode = tacops_zone_map;
    tacops_cursor = {1.0, 2.0, 3.0};
    push_at(204800.0f, &followed);
    tacops_cursor = {};
    // The current zoom must be below the saved 204800, or the pop would skip the frame. The cursor
    // is cleared so that a restored one can be seen.
    tacops_zoom = 100.0f;
    tacops_pop_view();
    EXPECT_DOUBLE_EQ(tacops_cursor.y, 2.0);
    EXPECT_EQ(tacops_mode, tacops_zone_map);
    EXPECT_EQ(tacops_object, nullptr);
}

TEST_F(TacopsStateTest, SetZoomPicksThePlanetLevelFromTheDistance)
{
    struct zoom_case {
        int mode;
        float distance;
        int expected;
    };
    // The zone map gives way to the local map at 25600 and stays at 25601. The local map becomes
    // the zone map at 204800 but stays local at 300000, and the planet and space maps keep their
    // mode.
    const zoom_case cases[] = {
        {tacops_local_map, 300000.0f, tacops_local_map}, {tacops_zone_map, 25600.0f, tacops_local_map},
        {tacops_zone_map, 25601.0f, tacops_zone_map},    {tacops_local_map, 204800.0f, tacops_zone_map},
        {tacops_planet_map, 900000.0f, tacops_planet_map}, {tacops_space_map, 100.0f, tacops_space_map},
    };
    for (const zoom_case& c : cases) {
        tacops_mode = c.mode;
        tacops_set_zoom(c.distance);
        EXPECT_EQ(tacops_mode, c.expected) << c.mode << " at " << c.distance;
        EXPECT_FLOAT_EQ(tacops_zoom, c.distance);
    }
    // Each zoom change saves one frame. No object is followed after the reset, so none of the
    // pushes merge.
    EXPECT_EQ(tacops_view_stack.size(), std::size(cases));
}

TEST_F(TacopsStateTest, ForgettingAnObjectPurgesEveryFrameThatFollowsIt)
{
    dynamic gone;
    dynamic kept;
    // The object to forget is at both ends of the stack with another between them, so removing
    // only the top or only the first match would fail.
    push_at(6400.0f, &gone);
    push_at(3200.0f, &kept);
    push_at(1600.0f, &gone);
    tacops_object = &gone;
    selected_object = &gone;
    tacops_forget_object(&gone);
    EXPECT_EQ(tacops_object, nullptr);
    EXPECT_EQ(selected_object, nullptr);
    ASSERT_EQ(tacops_view_stack.size(), 1u);
    EXPECT_EQ(tacops_view_stack.back().object, &kept);
    tacops_forget_object(nullptr);
    EXPECT_EQ(tacops_view_stack.size(), 1u);
}

TEST_F(TacopsStateTest, CraftSlotCodes)
{
    // Slot 0 is the carrier code and four runs of sixteen follow, each numbered from 1: slot 48 is
    // 48 - 32 = 16 in the run that starts at 33. Numbers outside 0 to 64 give an empty text.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "CC"},     {1, "FC1"},     {16, "FC16"},      {17, "SC1"},    {33, "OC1"},
        {48, "OC16"},  {49, "TEAM1"},  {64, "TEAM16"},    {65, ""},       {-1, ""},
    };
    for (const auto& [slot, code] : cases) {
        char out[craft_slot_code_size] = {};
        craft_slot_code(slot, out);
        EXPECT_EQ(std::string(out), code) << slot;
    }
}

TEST_F(TacopsStateTest, TheLabelQueueStopsAtItsCapacity)
{
    // The loop runs one time more than the queue can hold. The extra label must be dropped,
    // leaving the last place with its own ref.
    for (int i = 0; i <= tacops_label_capacity; ++i)
        tacops_queue_label(i, 0, i, 0, tacops_label_zone, 10, 20, 30);
    EXPECT_EQ(tacops_label_count, tacops_label_capacity);
    EXPECT_EQ(tacops_labels[tacops_label_capacity - 1].ref, tacops_label_capacity - 1);
    EXPECT_DOUBLE_EQ(tacops_labels[0].position[1], 20.0);
}

TEST_F(TacopsStateTest, AFullResetPutsTheCameraBackAndAPartialOneKeepsIt)
{
    dynamic followed;
    tacops_object = &followed;
    tacops_zoom = 500.0f;
    push_at(500.0f, &followed);
    // A partial reset empties the stack but leaves the followed object and the zoom alone.
    tacops_reset(0);
    EXPECT_EQ(tacops_object, &followed);
    EXPECT_FLOAT_EQ(tacops_zoom, 500.0f);
    EXPECT_TRUE(tacops_view_stack.empty());
    tacops_reset(1);
    EXPECT_EQ(tacops_object, nullptr);
    EXPECT_FLOAT_EQ(tacops_zoom, tacops_zoom_far);
}

TEST_F(TacopsStateTest, ZoomOutGoesBackThenDoublesAndZoomInStopsAtTheNearLimit)
{
    tacops_zoom = 1000.0f;
    tacops_zoom_out();
    EXPECT_FLOAT_EQ(tacops_zoom, 2000.0f);
    // Zooming in moves the cursor to the view's centre but puts its z at 0, so the 7 is not
    // carried over.
    tacops_view_center = {5.0, 6.0, 7.0};
    tacops_zoom_in();
    EXPECT_FLOAT_EQ(tacops_zoom, 1000.0f);
    EXPECT_DOUBLE_EQ(tacops_cursor.x, 5.0);
    EXPECT_DOUBLE_EQ(tacops_cursor.z, 0.0);
    tacops_zoom_out();
    EXPECT_FLOAT_EQ(tacops_zoom, 2000.0f);
    tacops_zoom = 2.0f;
    tacops_zoom_in();
    tacops_zoom_in();
    EXPECT_FLOAT_EQ(tacops_zoom, tacops_zoom_near);
}

TEST_F(TacopsStateTest, TheDaylightComesFromTheMapsPlanetLevelsOrThePlayersRegion)
{
    region own{};
    region shown{};
    dynamic craft;
    craft.region = &own;
    // The globals are about to point at locals of this test, so the earlier values are kept and
    // put back at the end.
    dynamic* const saved_player = player_craft;
    region* const saved_map = map_region;
    struct daylight_case {
        dynamic* player;
        region* map;
        int mode;
        const region* expected;
    };
    // Without a map the player's region counts, or null without a player. With a map the player no
    // longer matters: the map's region counts on the planet levels, and the space map gives null.
    const daylight_case cases[] = {
        {&craft, nullptr, tacops_space_map, &own},
        {nullptr, nullptr, tacops_space_map, nullptr},
        {&craft, &shown, tacops_space_map, nullptr},
        {&craft, &shown, tacops_zone_map, &shown},
        {nullptr, &shown, tacops_planet_map, &shown},
    };
    for (const daylight_case& c : cases) {
        player_craft = c.player;
        map_region = c.map;
        tacops_mode = c.mode;
        EXPECT_EQ(tacops_daylight_region(), c.expected) << c.mode;
    }
    player_craft = saved_player;
    map_region = saved_map;
    tacops_mode = tacops_space_map;
}

}  // namespace
