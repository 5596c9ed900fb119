// The tractor beam: making the lock by reach and kind of load, the command craft's report, the
// load updated through its tower, a lock that would close a ring, and a load dragged under the
// ground of a planet, and the roll of a crew that resists.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "object_update_fixture.h"
#include "objects/object_update_steps.h"
#include "support/object_kit.h"
#include "support/random_draws.h"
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

// The crew's roll to resist is drawn once: a crew that resists always costs the command craft's
// beam the damage of the draw after the roll, and one that gives in is taken without damage.
TEST_F(TractorBeamTest, ACrewThatResistsDamagesTheBeamByTheDrawAfterItsRoll)
{
    struct resist_case {
        int roll;  // the crew of a craft at integrity 50 resists for a roll of 26 to 49
        bool resists;
    };
    const resist_case cases[] = {{26, true}, {49, true}, {25, false}};
    for (const resist_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "roll " << c.roll);
        set_coming_draw(1, c.roll);
        game_rand();
        const int damage = game_rand() % 50;
        ASSERT_NE(damage, 0) << "a case whose damage draw would show nothing";
        record_->systems[29].health = 100;
        dynamic* const tower = make_slot(0, UPD_CARRIER, vec3d{});
        dynamic* const load = make_slot(2, UPD_FIGHTER, vec3d{});
        craft_slots[2].deploy_state = 5;
        load->integrity = 50;
        load->objdef->flags |= 0x200000;
        tower->towing = load;
        vec3d anchor;
        tower->tow_anchor(anchor);
        load->pos = load->orient.origin = anchor;
        set_coming_draw(1, c.roll);
        tractor_beam_step(*tower, update_frame_ms);
        load->objdef->flags &= ~0x200000;
        EXPECT_EQ(destroyed(load), c.resists);
        EXPECT_EQ(load->towed_by == tower, !c.resists);
        EXPECT_EQ(record_->systems[29].health, c.resists ? 100 - damage : 100);
        sol_->free_lists();
        tower->free_parts(false);
        load->free_parts(false);
    }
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
