// The tractor beam: making the lock by reach and kind of load, the command craft's report, the
// load updated through its tower, a lock that would close a ring, and a load dragged under the
// ground of a planet.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "object_update_fixture.h"
#include "support/object_kit.h"
#include "support/scripted_terrain.h"

namespace update_kit {
namespace {

using TractorBeamTest = UpdateFixture;

TEST_F(TractorBeamTest, ALockNeedsReachAndATowableLoadWithoutCrewToResist)
{
    test_support::CapturedDebugLog log(2);
    struct lock_case {
        const char* what;
        int16_t load_type;
        double distance;  // from the tower's anchor, along -x
        bool locked;
        bool destroyed;
    };
    const lock_case cases[] = {
        {"a pod within reach", UPD_POD, 900.0, true, false},
        {"a pod out of reach", UPD_POD, 1100.0, false, false},
        {"a station", UPD_STATION, 500.0, false, false},
        {"a person within a person's reach", UPD_PERSON, 1500.0, false, true},
    };
    for (const lock_case& c : cases) {
        SCOPED_TRACE(c.what);
        dynamic* const tower = make(UPD_TRANSPORT, vec3d{});
        dynamic* const load = make(c.load_type, vec3d{});
        load->dormant_ms = INT_MIN;
        if (c.load_type == UPD_PERSON)
            load->objdef->flags |= 0x200000;
        tower->towing = load;
        vec3d anchor;
        tower->tow_anchor(anchor);
        load->pos = load->orient.origin = vec3d{anchor.x - c.distance, anchor.y, anchor.z};
        tower->update(update_frame_ms);
        EXPECT_EQ(load->towed_by == tower, c.locked);
        EXPECT_EQ(destroyed(load), c.destroyed);
        if (c.destroyed) {
            EXPECT_EQ(tower->towing, nullptr);
        }
        if (c.load_type == UPD_PERSON)
            load->objdef->flags &= ~0x200000;
        tower->towing = nullptr;
        load->towed_by = nullptr;
    }
    EXPECT_NE(log.text().find(" tractor lock on \n"), std::string::npos);
}

TEST_F(TractorBeamTest, TheCommandCraftsLockIsReportedAndTheLoadIsUpdatedThroughIt)
{
    dynamic* const tower = make_slot(0, UPD_TRANSPORT, vec3d{});
    dynamic* const pod = make(UPD_POD, vec3d{});
    tower->towing = pod;
    vec3d anchor;
    tower->tow_anchor(anchor);
    pod->pos = pod->orient.origin = anchor;
    pod->life_ms = 10000;
    tower->update(update_frame_ms);
    ASSERT_EQ(pod->towed_by, tower);
    EXPECT_TRUE(comm_said("DVV88HTO"));
    EXPECT_EQ(pod->life_ms, 10000) << "not updated in the frame of the lock";
    tower->update(update_frame_ms);
    EXPECT_EQ(pod->life_ms, 10000 - update_frame_ms);
    EXPECT_EQ(tower->tow_ms, update_frame_ms);
    EXPECT_NE(pod->coll_flags & COLL_TOWED, 0);
}

// B, held by A, asks to lock onto A: both would be held, and neither updated again.
TEST_F(TractorBeamTest, ALockThatWouldCloseARingIsRefused)
{
    dynamic* const a = make(UPD_TRANSPORT, vec3d{});
    dynamic* const b = make(UPD_TRANSPORT, vec3d{});
    a->objdef->flags |= 0x200000;
    a->towing = b;
    b->towed_by = a;
    b->towing = a;
    vec3d anchor;
    b->tow_anchor(anchor);
    a->pos = a->orient.origin = anchor;
    a->update(update_frame_ms);
    b->update(update_frame_ms);
    EXPECT_EQ(a->towed_by, nullptr);
    EXPECT_EQ(b->towed_by, a);
    update_region_objects(update_frame_ms, sol_, false);
    EXPECT_EQ(a->towed_by, nullptr);
    a->objdef->flags &= ~0x200000;
}

TEST_F(TractorBeamTest, ALoadDraggedUnderTheGroundBreaksLooseAfterTenSeconds)
{
    test_support::terrain_layout ground;
    ground.sea_to_x = -100000.0;
    ground.land_height = 0.0f;
    ground.plateau_from_x = 4000.0;
    ground.plateau_height = 500.0f;
    test_support::ScriptedTerrain terrain(ground);
    sol_->surface_kind = 7;
    dynamic* const tower = make(UPD_TRANSPORT, vec3d{3995.0, 0.0, 300.0});
    // Facing -x the load hangs behind it, over the plateau.
    tower->face_towards(tower->pos, vec3d{0.0, 0.0, 300.0});
    dynamic* const pod = make(UPD_POD, vec3d{});
    tower->towing = pod;
    vec3d anchor;
    tower->tow_anchor(anchor);
    ASSERT_GT(anchor.x, 4000.0);
    pod->pos = pod->orient.origin = anchor;
    pod->towed_by = tower;
    int elapsed = 0;
    while (elapsed <= 10000 + update_frame_ms && pod->towed_by == tower) {
        tower->update(update_frame_ms);
        elapsed += update_frame_ms;
        if (elapsed <= 10000 + update_frame_ms) {
            ASSERT_TRUE(pod->towed_by == tower || tower->tow_ms > 10000) << "let go early at " << elapsed;
        }
    }
    EXPECT_EQ(pod->towed_by, nullptr);
    EXPECT_EQ(tower->towing, nullptr);
    sol_->surface_kind = 0;
}

}  // namespace
}  // namespace update_kit
