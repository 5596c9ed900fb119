// Frame passes over a loaded region with a craft in hyperspace: the anomaly counts its transit,
// ends it, and is freed with no pointer to it left behind.
#include <gtest/gtest.h>

#include <vector>

#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "flight_frames.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "render/host_services.h"
#include "shell/frame_loop.h"
#include "shell/front_switch.h"
#include "shell/key_input.h"
#include "ship/screens.h"
#include "support/object_kit.h"
#include "world/anomalies.h"
#include "world/command_state.h"

namespace {

// Put into the type's definition in SetUp and expected on the craft once the anomaly is gone.
constexpr int32_t trace_recharge_ms = 7000;
// Shorter than any first frame, which lasts at least 40 ms.
constexpr int32_t trace_transit_ms = 30;

class AnomalyTraceTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::vector<object_type_source> types = {test_support::object_type("JUMPER.3D", OBJTYPE_CRUISER)};
        types[0].def.jump_recharge_ms = trace_recharge_ms;
        kit_.types(types);
        kit_.regions({"Sol"});
        sol_ = kit_.region_named("Sol");
        sol_->loaded = 1;

        host_services.present_frame = [] {};
        kit_.craft_slots();
        craft_slots[0].deploy_state = 1;
        craft_slots[1].deploy_state = 1;
        shell_test::begin_flight_frames(&craft_slots[1]);
        // Moves the last tick 40 ms into the past, so the first pass measures at least that much
        // and outlasts the 30 ms transit.
        last_tick_ms -= 40;
    }

    void TearDown() override
    {
        // The anomalies are freed while the craft are still allocated, and the region's list is
        // emptied before its craft are released, so neither step meets a dead object.
        region_free_anomalies(sol_);
        sol_->objects = nullptr;
        sol_->loaded = 0;
        for (dynamic* object : objects_)
            dynamic_release(object);
        host_services.present_frame = kept_present_;
        shell_test::end_flight_frames();
    }

    // Puts a live craft at the head of the region's list with the given anomaly, and also notes it
    // in objects_, which is what TearDown releases.
    dynamic* traveller(anomaly* inside)
    {
        dynamic* const craft = dynamic_allocate();
        craft->flags = DYN_FLAG_LIVE;
        craft->status = STATUS_ACTIVE;
        craft->region = sol_;
        craft->anomaly = inside;
        craft->next = sol_->objects;
        sol_->objects = craft;
        objects_.push_back(craft);
        return craft;
    }

    test_support::ObjectKit kit_;
    region* sol_ = nullptr;
    std::vector<dynamic*> objects_;
    // Initialised when the fixture is constructed, before SetUp replaces the callback, so it holds
    // the original.
    const decltype(host_services.present_frame) kept_present_ = host_services.present_frame;
};

TEST_F(AnomalyTraceTest, TransitEndsAndTheFreedAnomalyLeavesNoPointerBehind)
{
    anomaly* const opened = anomaly_create(sol_, trace_transit_ms);
    opened->state = ANOMALY_IN_TRANSIT;
    dynamic* const craft = traveller(opened);
    // This slot is not linked into the region's list here, so its pointer is cleared only if the
    // removal also looks through the craft slots.
    craft_slots[5].anomaly = opened;  // a stowed craft holding on to it

    ASSERT_FALSE(run_frame_pass());
    EXPECT_EQ(opened->state, ANOMALY_TRANSIT_OVER);
    // The frame lasts 40 ms or more, yet elapsed stops at 30: it is held at the transit time.
    EXPECT_EQ(opened->elapsed, trace_transit_ms);
    // The end of the transit does not release the craft; that waits for the removal state set
    // below.
    EXPECT_EQ(craft->anomaly, opened);

    opened->state = ANOMALY_REMOVE;  // the jump sequence has reached the exit
    ASSERT_FALSE(run_frame_pass());
    EXPECT_EQ(sol_->anomalies, nullptr);
    EXPECT_EQ(craft->anomaly, nullptr);
    EXPECT_EQ(craft->jump_recharge, trace_recharge_ms);
    EXPECT_EQ(craft_slots[5].anomaly, nullptr);
}

}  // namespace
