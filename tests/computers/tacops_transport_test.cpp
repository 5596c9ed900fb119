// The tactical map's transporter point: wherever the pointer's plane lies, the point is set on
// what stands under the pointer, an object's surface or the ground, and its marker tells which.
#include <gtest/gtest.h>

#include <vector>

#include "computers/tacops_camera.h"
#include "computers/tacops_draw.h"
#include "computers/tacops_mouse.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "draw/scene_view.h"
#include "frontend/ui_host.h"
#include "objects/dynamic.h"
#include "support/collision_meshes.h"
#include "support/object_kit.h"
#include "support/screen_size.h"
#include "terrain/ground_probe.h"
#include "world/object_groups.h"
#include "world/region_load.h"
#include "world/tacops_state.h"

namespace {

// The values index the type table built in SetUp, so TRANSPORT_TYPES must stay last: it is the
// table's size, here 3.
enum : int16_t { TRANSPORT_NONE, TRANSPORT_DEPOT, TRANSPORT_CRATE, TRANSPORT_TYPES };

constexpr int transport_screen_w = 640;
constexpr int transport_screen_h = 480;
constexpr float transport_ground = 120.0f;
constexpr double transport_object_z = 300.0;
constexpr float transport_half_box = 50.0f;

// Reports the pointer at rest at the screen's centre, (320, 240), the same pixel that SetUp gives
// to tacops_point_under.
UiWindowState transport_pointer()
{
    return {transport_screen_w / 2, transport_screen_h / 2, 0, 0, 0, true};
}

class TacopsTransportTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::vector<object_type_source> types(TRANSPORT_TYPES);
        types[TRANSPORT_NONE] = test_support::object_type("NONE.3D", 1);
        types[TRANSPORT_DEPOT] = test_support::object_type("DEPOT.3D", 22, OBJDEF_FLAG_INSTALLATION);
        types[TRANSPORT_CRATE] = test_support::object_type("CRATE.3D", 22);
        kit_.types(types);
        kit_.classes({test_support::class_of("OBJECT", 0, {}),
                      test_support::class_of("DEPOT", TRANSPORT_DEPOT, {"OBJECT"}),
                      test_support::class_of("CRATE", TRANSPORT_CRATE, {"OBJECT"})});
        kit_.regions({"Sol"});
        sol_ = kit_.region_named("Sol");
        // A box of 50 each way around its centre puts the top of an object standing at z 300 at
        // 350, well clear of the ground at 120.
        const dvVector low(-transport_half_box, -transport_half_box, -transport_half_box);
        const dvVector high(transport_half_box, transport_half_box, transport_half_box);
        // Both models get the same box, so the depot and the crate cases share one expected height
        // and differ only in the marker's colour.
        for (const char* model : {"DEPOT.3D", "CRATE.3D"})
            kit_.group(model, transport_half_box, test_support::box_model(low, high))->flags |= OBJECT_GROUP_KEEP;
        region_load(sol_, false, false);
        sol_->surface_kind = 7;
        map_region = sol_;
        // ui_host and view_center_y are globals, so their values are kept here and put back in
        // TearDown.
        saved_host_ = ui_host;
        ui_host.window_state = transport_pointer;
        saved_centre_y_ = view_center_y;
        view_center_y = transport_screen_h / 2;
        flat_terrain_height = transport_ground;
        // The pointer's plane lies far above the ground.
        tacops_cursor = {1000.0, 2000.0, 5000.0};
        tacops_zoom = 1000.0f;
        tacops_pick_state = tacops_pick_transport;
        // Taken last, after the view centre, the cursor and the zoom are set; the test compares
        // the point's x and y with this result.
        under_ = tacops_point_under(transport_screen_w / 2, transport_screen_h / 2, tacops_zoom);
    }

    void TearDown() override
    {
        tacops_pick_state = tacops_pick_ordinary;
        tacops_transport_set = 0;
        tacops_transport_colour = 15;
        map_region = nullptr;
        ui_host = saved_host_;
        view_center_y = saved_centre_y_;
        flat_terrain_height = 0.0f;
        // The objects go before free_regions, while sol_ still points to a live region.
        test_support::free_region_objects(sol_);
        free_regions();
        // Each group's collision caches are freed while the group is still on the list; the flush
        // below then removes groups until it reports that none went.
        for (object_group* g = group_newest; g != nullptr; g = g->older)
            test_support::free_collision_caches(*g);
        while (flush_groups()) {
        }
    }

    test_support::ScreenSizeScope screen_{transport_screen_w, transport_screen_h};
    test_support::ObjectKit kit_;
    region* sol_ = nullptr;
    UiHost saved_host_{};
    int saved_centre_y_ = 0;
    vec3d under_{};  // the map point under the pointer, on the pointer's plane
};

TEST_F(TacopsTransportTest, ThePointLiesOnWhatStandsUnderThePointer)
{
    struct transport_case {
        const char* what;
        int16_t type;  // 0: nothing stands there
        int colour;
    };
    const std::vector<transport_case> cases = {
        {"bare ground", TRANSPORT_NONE, 15},
        {"a live installation", TRANSPORT_DEPOT, 9},
        {"any other object", TRANSPORT_CRATE, 4},
    };
    for (const transport_case& c : cases) {
        // Without this the depot of the second case would still stand under the pointer in the
        // third.
        test_support::free_region_objects(sol_);
        double z = transport_ground;
        if (c.type != TRANSPORT_NONE) {
            // The object is centred on the pointer's map point, so its top face, at 300 + 50 =
            // 350, is what the pointer meets first from above.
            const dynamic* const standing = sol_->create_object(
                c.type, {under_.x, under_.y, transport_object_z}, {under_.x + 1.0, under_.y, transport_object_z});
            z = standing->pos.z + transport_half_box;
        }
        // Cleared for each case, so that the 1 checked below can only come from this poll.
        tacops_transport_set = 0;
        tacops_mouse_poll();
        EXPECT_EQ(tacops_transport_set, 1) << c.what;
        EXPECT_NEAR(tacops_transport_point.x, under_.x, 0.01) << c.what;
        EXPECT_NEAR(tacops_transport_point.y, under_.y, 0.01) << c.what;
        // Only z leaves the pointer's plane at 5000: it becomes 120 on bare ground and 350 on
        // either object, while x and y stay as they were.
        EXPECT_NEAR(tacops_transport_point.z, z, 0.01) << c.what;
        EXPECT_EQ(tacops_transport_colour, c.colour) << c.what;
    }
}

}  // namespace
