// The view keys by vehicle kind, the external camera's presets and its mode cycle.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "objects/view_selection.h"
#include "scene/camera_fixture.h"

namespace {

using scene_test::vehicle;

// Adds nothing to the shared camera fixture; it gives these tests their own suite name.
class ViewSelectionTest : public scene_test::CameraTest {};

// One key press: view_before is the view when the key comes, the last two fields are what must
// stand afterwards. The toggle starts at 0 in each case, so a toggle_after of 1 means the press
// flipped it.
struct view_key_case {
    const char* what;
    vehicle kind;
    int key;
    int view_before;
    int view_after;
    int toggle_after;
};

TEST_F(ViewSelectionTest, KeysGiveTheVehicleKindsViewCodes)
{
    const view_key_case cases[] = {
        {"forward from the rear view selects forward", vehicle::fighter, 1, 7, 6, 0},
        {"forward in the forward view flips the toggle", vehicle::fighter, 1, 6, 6, 1},
        {"fighter left", vehicle::fighter, 2, 6, 8, 0},
        {"fighter right", vehicle::fighter, 3, 6, 9, 0},
        {"fighter rear", vehicle::fighter, 4, 6, 7, 0},
        {"fighter up", vehicle::fighter, 5, 6, 10, 0},
        {"fighter down", vehicle::fighter, 6, 6, 11, 0},
        {"command craft left", vehicle::command_craft, 2, 6, 2, 0},
        {"command craft forward", vehicle::command_craft, 1, 6, 0, 0},
        {"shuttle rear", vehicle::shuttle, 4, 6, 13, 0},
        {"ground vehicle left is 30, not 20", vehicle::ground_vehicle, 2, 6, 30, 0},
        {"ground vehicle right", vehicle::ground_vehicle, 3, 6, 21, 0},
        {"on foot forward", vehicle::person, 1, 6, 24, 0},
        {"on foot down", vehicle::person, 6, 6, 29, 0},
        {"no kind flag changes nothing", vehicle::none, 2, 6, 6, 0},
        {"an unknown key changes nothing", vehicle::fighter, 7, 6, 6, 0},
    };
    for (const view_key_case& c : cases) {
        SCOPED_TRACE(c.what);
        scene_test::set_vehicle(*player, c.kind);
        view_mode = c.view_before;
        view_toggle = 0;
        // The external view is switched on with an object in it before each key. The last two
        // checks then prove that the key leaves it, even an unknown key or one pressed without a
        // vehicle kind.
        external_view_on = 1;
        viewed_object = player;
        select_view(c.key);
        EXPECT_EQ(view_mode, c.view_after);
        EXPECT_EQ(view_toggle, c.toggle_after);
        EXPECT_EQ(external_view_on, 0);
        EXPECT_EQ(viewed_object, nullptr);
    }
}

TEST_F(ViewSelectionTest, TheFirstKindFlagWins)
{
    // With both flags set, the result tells which is looked at first: 7 is the fighter's rear
    // view.
    controls().is_fighter = 1;
    controls().is_person = 1;
    select_view(4);
    EXPECT_EQ(view_mode, 7);
}

TEST_F(ViewSelectionTest, CyclingFromTheCockpitEntersFloatingThenGoesRound)
{
    external_view_mode = external_floating;  // the frame loop holds it outside the external view
    // Entering from the cockpit keeps the floating mode as it stands; the calls in the loop below
    // do the stepping.
    set_external_view(0, external_cycle, 2.0f);
    EXPECT_EQ(view_mode, view_mode_external);
    EXPECT_EQ(external_view_mode, external_floating);
    std::vector<int> modes;
    for (int i = 0; i < 4; ++i) {
        set_external_view_mode(external_cycle);
        modes.push_back(external_view_mode);
    }
    // The first entry is the mode after one step, not the starting mode. Four steps close the
    // ring, back at floating.
    EXPECT_EQ(modes, (std::vector<int>{external_itactical, external_locked, external_tactical, external_floating}));
}

TEST_F(ViewSelectionTest, CyclingStepsModesOutsideTheCycleToLocked)
{
    view_mode = 6;
    external_view_mode = external_static;
    set_external_view_mode(external_cycle);
    EXPECT_EQ(external_view_mode, external_locked);
    // A mode asked for by name is set as it is, even though cycling does not reach this one.
    set_external_view_mode(external_spectator);
    EXPECT_EQ(external_view_mode, external_spectator);
}

struct preset_case {
    int preset;
    double yaw_degrees;
    double pitch_degrees;
};

// With scale 2.0 the anchor lies 4 radii back along the nose of the player's frame turned by
// the preset's yaw and pitch.
TEST_F(ViewSelectionTest, PresetAnchorIsFourRadiiBackAlongTheTurnedNose)
{
    // Angles are fractions of a 32-bit turn, so preset 0 has a yaw of 360 / 4096, about 0.088
    // degrees, and not exactly 0.
    const preset_case cases[] = {
        {0, 360.0 * 0x00100000 / 4294967296.0, -5.625},
        {1, 135.0, -5.625},
        {2, -135.0, -5.625},
        {3, 180.0, -5.625},
        {4, 0.0, -84.375},
    };
    player->pos = {100.0, 200.0, 300.0};
    // Four radii of 5 make the 20 in the expected anchor below.
    player->radius = 5.0f;
    for (const preset_case& c : cases) {
        SCOPED_TRACE(c.preset);
        view_roll = 0;
        set_external_view(c.preset, external_locked, 2.0f);
        const double yaw = c.yaw_degrees * std::numbers::pi / 180.0;
        const double pitch = c.pitch_degrees * std::numbers::pi / 180.0;
        // A positive yaw turns the nose toward negative y. For preset 1 the nose is about (-0.704,
        // -0.704, -0.098), which puts the anchor near (114.1, 214.1, 302.0).
        const vec3d nose{std::cos(yaw) * std::cos(pitch), -std::sin(yaw) * std::cos(pitch), std::sin(pitch)};
        scene_test::expect_near(external_view_offset,
                                {100.0 - 20.0 * nose.x, 200.0 - 20.0 * nose.y, 300.0 - 20.0 * nose.z},
                                0.1);  // table-driven trigonometry
        EXPECT_EQ(view_mode, view_mode_external);
        EXPECT_EQ(viewed_object, player);
        EXPECT_EQ(external_view_distance, 2.0f);
    }
}

TEST_F(ViewSelectionTest, TargetPresetWithoutTargetEndsEarly)
{
    // The mode and yaw get recognizable values, so that a late exit would show: without a target
    // the call ends with external_view_on at 1 but leaves both of these alone.
    view_mode = 6;
    view_yaw = 0x1234;
    set_external_view(5, external_locked, 2.0f);
    EXPECT_EQ(external_view_on, 1);
    EXPECT_EQ(viewed_object, nullptr);
    EXPECT_EQ(view_mode, 6);
    EXPECT_EQ(view_yaw, 0x1234u);
}

TEST_F(ViewSelectionTest, TargetPresetLooksAtAnIdentifiedTarget)
{
    dynamic target;  // not live: fully identified
    controls().target = &target;
    // A nonzero roll to start with, so that the check for 0 proves the preset clears it.
    view_roll = 0x5000;
    set_external_view(5, external_tactical, 2.0f);
    EXPECT_EQ(viewed_object, &target);
    EXPECT_EQ(view_roll, 0u);
    EXPECT_EQ(external_view_mode, external_tactical);
    // The target is a local of this test, so the controls must let go of it before it is
    // destroyed.
    controls().target = nullptr;
}

}  // namespace
