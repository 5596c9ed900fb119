// The label of the views that show no HUD, and the heading the information lines give.
#include <gtest/gtest.h>

#include <string>

#include "core/fixed_math.h"
#include "core/vec3d.h"
#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "hud/view_labels.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "support/object_kit.h"

namespace {

// Builds two named craft in the global slots and reads back the label and heading that the view
// globals and a frame produce.
class ViewLabelsTest : public testing::Test {
protected:
    // Index 1 of the two types is the fighter, which gives slots 2 and 3 their FC names. Slot 3 is
    // not marked live until a test needs it as the viewed object.
    void SetUp() override
    {
        // The player's fleet is named by craft slot: FC-2 and FC-3.
        objects.types({test_support::object_type("NONE.3D", OBJTYPE_CARGO),
                       test_support::object_type("FIGHTER.3D", OBJTYPE_FIGHTER)});
        objects.craft_slots();
        player_craft = &craft_slots[2];
        player_craft->flags = DYN_FLAG_LIVE;
        player_craft->objdef_index = 1;
        craft_slots[3].objdef_index = 1;
        sine_table_fill();
    }

    // These are globals; the two pointers are cleared while the object kit still exists, since
    // members are destroyed only after TearDown.
    void TearDown() override
    {
        player_craft = nullptr;
        viewed_object = nullptr;
        view_mode = 0;
        external_view_mode = 0;
    }

    // Returns a copy as a string, so expectations compare text and not the address of the local
    // buffer.
    static std::string label()
    {
        char text[256];
        view_label(text, sizeof text);
        return text;
    }

    test_support::ObjectKit objects;
};

// View codes below 30 come in groups of six, and the remainder picks the direction: 13 % 6 is 1,
// the rear view. Remainder 0 has no label.
TEST_F(ViewLabelsTest, EachViewCodeNamesItsDirection)
{
    const char* const by_offset[6] = {
        "", "COCKPIT_REAR_VIEW: FC-2", "COCKPIT_LEFT_VIEW: FC-2", "COCKPIT_RIGHT_VIEW: FC-2",
        "COCKPIT_UP_VIEW: FC-2", "COCKPIT_DOWN_VIEW: FC-2",
    };
    for (int mode = 0; mode <= 32; ++mode) {
        view_mode = mode;
        std::string expected;
        // Two codes break the pattern: 30 is a left view though its remainder is 0, and 20 has no
        // label though its remainder is 2.
        if (mode == 30)
            expected = "COCKPIT_LEFT_VIEW: FC-2";  // the ground vehicle's left view
        else if (mode < 30 && mode != 20)
            expected = by_offset[mode % 6];
        // Code 31 depends on external_view_mode as well, so it has its own test.
        if (mode == 31)
            continue;
        EXPECT_EQ(label(), expected) << "view " << mode;
    }
}

// The label is put together from up to three parts: the camera kind, the viewed object, and that
// object's target in brackets.
TEST_F(ViewLabelsTest, ExternalViewsNameTheCameraTheObjectAndItsGoal)
{
    view_mode = 31;
    const char* const kinds[] = {
        "",                      "COCKPIT_VIEW_LOCKED",       "COCKPIT_VIEW_FLOATING",  "COCKPIT_VIEW_STATIC",
        "COCKPIT_SPECTATOR_VIEW", "COCKPIT_VIEW_TACTICAL",    "COCKPIT_VIEW_ITACTICAL", "COCKPIT_THIRD_PERSON_VIEW",
        "",
    };
    // No object is viewed during this loop, so the camera's name stands alone, without a trailing
    // blank; kinds 0 and 8 have no name.
    for (int kind = 0; kind <= 8; ++kind) {
        external_view_mode = kind;
        EXPECT_EQ(label(), kinds[kind]) << "kind " << kind;
    }
    // Kind 9 lies past the named kinds, which shows the object part on its own.
    external_view_mode = 9;
    viewed_object = &craft_slots[3];
    craft_slots[3].flags = DYN_FLAG_LIVE;
    EXPECT_EQ(label(), " COCKPIT_VIEW_OF FC-3") << "an unknown camera kind leaves the leading blank";
    craft_slots[3].nav_region = -1;
    craft_slots[3].set_target(player_craft);
    player_craft->status = STATUS_ACTIVE;
    external_view_mode = 1;
    EXPECT_EQ(label(), "COCKPIT_VIEW_LOCKED COCKPIT_VIEW_OF FC-3(COCKPIT_VIEW_TARGET FC-2)");
    craft_slots[3].set_target(nullptr);
    EXPECT_EQ(label(), "COCKPIT_VIEW_LOCKED COCKPIT_VIEW_OF FC-3") << "without a target the goal is itself";
}

// Headings are whole degrees counted up from +x towards +y and kept non-negative, so a nose along
// -y reads 270 and not -90.
TEST_F(ViewLabelsTest, HeadingFollowsTheNose)
{
    struct Case {
        float e0;
        float e1;
        float e2;
        int heading;
    };
    // The nose is column 0 of the rotation: x east-west, y north-south, z up.
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f, 0},
        {0.0f, 1.0f, 0.0f, 90},
        {-1.0f, 0.0f, 0.0f, 180},
        {0.0f, -1.0f, 0.0f, 270},
        {0.0f, 0.0f, 1.0f, 0},   // straight up: no heading to divide out
        {0.0f, 0.0f, -1.0f, 0},
    };
    for (const Case& c : cases) {
        frame3d frame{};
        // Only the nose column is replaced below. For a nose along +y, columns 0 and 1 are then
        // equal, which is no true rotation, so these cases hold only while the heading is read
        // from the nose alone.
        frame3d_identity(frame);
        frame.rotation[0][0] = c.e0;
        frame.rotation[1][0] = c.e1;
        frame.rotation[2][0] = c.e2;
        EXPECT_EQ(view_heading(frame), c.heading) << c.e0 << " " << c.e1 << " " << c.e2;
    }
}

}  // namespace
