// Object markers and the target pointer: what is marked, which read-outs an object earns by
// being identified, the distance window of the name labels and the pointer to a target out of
// view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "draw/camera_view.h"
#include "draw/view_projection.h"
#include "hud/cockpit_view.h"
#include "hud/object_markers.h"
#include "hud/view_points.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "objects/object_identification.h"
#include "render/host_services.h"
#include "sensor_fixture.h"
#include "support/hud_recorder.h"
#include "support/screen_size.h"

namespace {

using sensor_test::SensorFixture;
using test_support::hud_call;
using test_support::hud_op;

// Checks what is drawn over objects in the view by placing them around a craft whose nose points
// along x and reading the recorded calls. mark() turns an object's position into view axes and
// passes it to object_marker_draw, while target_pointer_draw takes its target from the craft's
// controls. The outcome also depends on globals: the projection and view rectangle from SetUp, the
// zoom step and the blink phase. Tests set these before they draw and clear the recorder between
// cases.
constexpr int markers_test_colour = 10;

class ObjectMarkersTest : public SensorFixture {
protected:
    void SetUp() override
    {
        SensorFixture::SetUp();
        view_center_y = 240;
        // With a scale of 1 on both axes, a point reaches the view's side edge when its sideways
        // offset equals its depth.
        projection_matrix.m[0][0] = 1.0f;
        projection_matrix.m[1][1] = 1.0f;
        hud_view_rect = {479, 0, 639, 0};
        aim_center_y = 240;
        // Step 0 hides neither names nor values, so the other tests see the full label.
        map_zoom_level = 0;
    }

    void TearDown() override
    {
        view_center_y = kept_centre_y_;
        map_zoom_level = 4;
        hud_blink_phase = 0;
        blink_on = 0;
        SensorFixture::TearDown();
    }

    void mark(dynamic* object, int kind)
    {
        // The marker needs both forms of the position: the view point says where on the screen it
        // goes, and the object with the player's position gives the range.
        vec3d at;
        view_position(at, view, object->pos);
        object_marker_draw(object, player->pos, at, markers_test_colour, kind, false, false, 0);
    }

    bool shows(const std::string& text) const { return recorder.text(text) != nullptr; }

    const int kept_centre_y_ = view_center_y;
    test_support::ScreenSizeScope screen{640, 480};
    test_support::HudRecorder recorder;
    frame3d view = sensor_test::nose_view();
};

TEST_F(ObjectMarkersTest, OnlyPointsInFrontOfTheEyeAndInsideTheViewAreMarked)
{
    struct Case {
        vec3d view;
        bool marked;
    };
    // These points are already in view axes, with z as the depth. 90 at depth 100 lies nine tenths
    // of the way to the side edge and is marked; 100 at depth 100 lies on the edge and is not.
    const Case cases[] = {
        {{0, 0, 100}, true},
        {{90, -90, 100}, true},
        {{0, 0, -100}, false},   // behind
        {{100, 0, 100}, false},  // on the view's side edge
        {{0, 0, 1e-9}, false},   // at the eye
    };
    for (const Case& c : cases) {
        recorder.clear();
        // A box needs no object, so a bare point is enough to test the position check by itself.
        object_marker_draw(nullptr, player->pos, c.view, markers_test_colour, marker_box, false, false, 0);
        EXPECT_EQ(recorder.of(hud_op::rect).size(), c.marked ? 1u : 0u) << c.view.x << "," << c.view.z;
        EXPECT_EQ(last_marker_colour, markers_test_colour) << "the colour is kept even when nothing shows";
    }
}

TEST_F(ObjectMarkersTest, ValuesShowOnlyOnceTheObjectIsFullyIdentified)
{
    dynamic* const cruiser = make(test_support::SENSOR_CRUISER, {1000, 0, 0});
    // Three different numbers, so that each text found points to one value and they cannot stand
    // in for each other.
    cruiser->shield = 77;
    cruiser->hull = 55;
    cruiser->integrity = 33;
    struct Case {
        int32_t ident;
        bool values;
    };
    // ident_identified - 1 is the highest value still short of the threshold. Below it the range
    // is drawn in place of the three values, never together with them.
    const Case cases[] = {{ident_identified / 2, false}, {ident_identified - 1, false}, {ident_complete, true}};
    for (const Case& c : cases) {
        cruiser->ident = c.ident;
        recorder.clear();
        mark(cruiser, marker_square);
        EXPECT_EQ(shows("77"), c.values) << c.ident;
        EXPECT_EQ(shows("55"), c.values) << c.ident;
        EXPECT_EQ(shows("33"), c.values) << c.ident;
        // Short of it, the range past both hulls: 1000 - 10 - 10.
        EXPECT_EQ(shows("980"), !c.values) << c.ident;
    }
}

TEST_F(ObjectMarkersTest, TheZoomStepHidesNamesValuesAndClasses)
{
    dynamic* const cruiser = make(test_support::SENSOR_CRUISER, {1000, 0, 0});
    cruiser->shield = 77;
    const std::string name = cruiser->label_text(true);
    struct Case {
        int zoom;
        bool name;
        bool values;
    };
    // Step 1 drops the name and keeps the values, step 2 does the reverse, and 0 and 4 show both.
    const Case cases[] = {{0, true, true}, {1, false, true}, {2, true, false}, {4, true, true}};
    for (const Case& c : cases) {
        map_zoom_level = c.zoom;
        recorder.clear();
        mark(cruiser, marker_box);
        EXPECT_EQ(shows(name), c.name) << c.zoom;
        EXPECT_EQ(shows("77"), c.values) << c.zoom;
    }
}

TEST_F(ObjectMarkersTest, ANameLabelShowsOnlyWithinItsDistanceWindow)
{
    struct Case {
        bool surface;
        double distance;
        bool shown;
    };
    // Each limit is bracketed from both sides: in space the near one lies between 999 and 1001 and
    // the far one between 149000 and 151000, on the surface between 24 and 26 and between 49000
    // and 51000.
    const Case cases[] = {
        {false, 999, false}, {false, 1001, true}, {false, 149000, true}, {false, 151000, false},
        {true, 24, false},   {true, 26, true},    {true, 49000, true},   {true, 51000, false},
    };
    for (const Case& c : cases) {
        region* const where = c.surface ? terra : space;
        // The player moves to the same region as the person, so a surface case has both of them on
        // terra.
        player->region = where;
        dynamic* const person = make(test_support::SENSOR_PERSON, {c.distance, 0, 0}, test_support::sensor_enemy_race,
                                     where);
        recorder.clear();
        mark(person, marker_name_range);
        EXPECT_EQ(recorder.of(hud_op::text).size(), c.shown ? 1u : 0u) << c.surface << " " << c.distance;
    }
}

TEST_F(ObjectMarkersTest, APointerLeadsToATargetOutOfViewAndBlinksForOneBehind)
{
    // Takes the last line drawn and checks that it starts left of the screen's middle, 320. The
    // test for an empty list has to come first, as back() on one is undefined.
    const auto squares_left = [this] {
        const std::vector<hud_call> lines = recorder.of(hud_op::line);
        return !lines.empty() && lines.back().at[0] < 320;
    };
    struct Case {
        vec3d target;
        int fast_blink;
        bool drawn;
    };
    // The sign of x tells ahead from behind, and negative y is left. The last target has depth 2
    // and offset 1000, which is 500 half-widths of 320 pixels, or 160000 pixels from the centre.
    // That is more than 16 bits can hold, and the pointer must still lead left.
    const Case cases[] = {
        {{1000, 0, 0}, 1, false},      // in view: no pointer
        {{100, -1000, 0}, 0, true},    // ahead on the left, out of view
        {{-100, -1000, 0}, 1, true},   // behind on the left, in the blink's on phase
        {{-100, -1000, 0}, 0, false},  // and off
        {{2, -1000, 0}, 0, true},      // just ahead at the side: projected far off the screen
    };
    for (const Case& c : cases) {
        control().target = make(test_support::SENSOR_CRUISER, c.target);
        hud_blink_phase = c.fast_blink;
        recorder.clear();
        target_pointer_draw(296, view, 10, 128, 629, 311);
        EXPECT_EQ(!recorder.of(hud_op::line).empty(), c.drawn) << c.target.x << "," << c.target.y;
        if (c.drawn) {
            EXPECT_TRUE(squares_left()) << c.target.x << "," << c.target.y;
        }
    }
    // The target was made for this test, so the craft must not keep pointing at it.
    control().target = nullptr;
}

}  // namespace
