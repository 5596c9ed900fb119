// Frame passes over kit regions loaded as the game loads them: a V of fighters is made in the
// player's region, its leader is destroyed, ages, loses every reference to it and is purged, and
// the rest of the formation follows. The pass's drawing ages the shown region's wrecks, and the
// region's own pass purges what is gone.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "core/region_table.h"
#include "flight_frames.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "recording_renderer.h"
#include "render/host_services.h"
#include "shell/frame_loop.h"
#include "shell/front_switch.h"
#include "shell/key_input.h"
#include "ship/screens.h"
#include "support/object_kit.h"
#include "world/command_state.h"
#include "world/object_groups.h"
#include "world/region_load.h"
#include "world/tacops_state.h"

namespace {

enum : int { trace_none, trace_fighter, trace_freighter };

constexpr int16_t trace_region_active = 0x02;

// The pass draws on a recording renderer, so the shown region's drawing runs.
class RegionTraceTest : public shell_test::RecordingRendererTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RecordingRendererTest::SetUp());
        using test_support::class_of;
        using test_support::object_type;
        kit_.classes({class_of("OBJECT", 0, {}), class_of("FIGHTER", trace_fighter, {"OBJECT"}),
                      class_of("FREIGHTER", trace_freighter, {"OBJECT"})});
        kit_.types({object_type("NONE.3D", 0), object_type("FIGHTER.3D", 22), object_type("FREIGHT.3D", 21)});
        kit_.regions({"Sol", "Vega"});
        kit_.craft_slots();
        // The kit owns its groups: a flush must never take them. The fighters have no model, so their
        // wrecks are counted down by the region's ageing that this trace follows; a wreck with a model
        // takes its status from its break-apart clock instead.
        kit_.group("FIGHTER.3D", 10.0f, nullptr)->flags |= OBJECT_GROUP_KEEP;
        sol_ = region_load(kit_.region_named("Sol"), false, false);
        vega_ = region_load(kit_.region_named("Vega"), false, false);

        host_services.present_frame = [] {};
        craft_slots[0].deploy_state = 1;
        craft_slots[1].deploy_state = 1;
        craft_slots[1].slot = 1;
        player_craft = &craft_slots[1];
        player_craft->flags = DYN_FLAG_PLACED | DYN_FLAG_LIVE;
        player_craft->status = STATUS_ACTIVE;
        sol_->insert_object(player_craft, nullptr);
        shell_test::begin_flight_frames(player_craft);
        last_tick_ms -= 40;
    }

    void TearDown() override
    {
        free_regions();
        while (flush_groups()) {
        }
        host_services.present_frame = kept_present_;
        pause_count = 0;
        map_region = map_region_opened = nullptr;
        shell_test::end_flight_frames();
        RecordingRendererTest::TearDown();
    }

    // The chain of Sol by name, each with its leader when it has one: "L F1>L F2>L freighter P".
    std::string chain() const
    {
        std::string text;
        for (const dynamic* object = sol_->objects; object != nullptr; object = object->next) {
            if (!text.empty())
                text += ' ';
            text += name_of(object);
            if (object->leader != nullptr)
                text += '>' + name_of(object->leader);
        }
        return text;
    }

    std::string name_of(const dynamic* object) const
    {
        if (object == player_craft)
            return "P";
        const auto found = names_.find(object);
        return found != names_.end() ? found->second : "?";
    }

    // A frame pass, then what the game does after it.
    void pass_then_step(bool purge)
    {
        ASSERT_FALSE(run_frame_pass());
        ASSERT_NE(sol_->flags & trace_region_active, 0) << "the player's region was not made active";
        ASSERT_NE(vega_->flags & trace_region_active, 0) << "a loaded space region was not made active";
        if (purge)
            sol_->purge_dead(true);
    }

    test_support::ObjectKit kit_;
    region* sol_ = nullptr;
    region* vega_ = nullptr;
    std::map<const dynamic*, std::string> names_;
    const decltype(host_services.present_frame) kept_present_ = host_services.present_frame;
};

TEST_F(RegionTraceTest, AFormationIsMadeItsLeaderAgesAndIsPurgedThenTheRest)
{
    dynamic* const freighter = sol_->create_object(trace_freighter, {5000, 0, 0}, {5001, 0, 0});
    names_[freighter] = "freighter";
    dynamic* const leader =
        sol_->create_formation(4, 0, 3, {0, 0, 0}, {1, 0, 0}, trace_fighter, freighter, nullptr, true, false);
    ASSERT_NE(leader, nullptr);
    names_[leader] = "L";
    names_[leader->next] = "F1";
    names_[leader->next->next] = "F2";
    dynamic* const f1 = leader->next;
    dynamic* const f2 = f1->next;
    for (const dynamic* member : {leader, f1, f2})
        EXPECT_EQ(member->target, freighter) << name_of(member) << " has not the formation's target";

    // Each step: what happens to the formation before the pass, and the chain after the pass.
    struct Step {
        const char* what;
        std::string chain;
    };
    std::vector<Step> trace;
    const auto record = [&](const char* what, bool purge) {
        pass_then_step(purge);
        trace.push_back({what, chain()});
    };

    record("made", true);
    leader->status = STATUS_DESTROYED;
    record("leader destroyed", true);
    EXPECT_EQ(static_cast<uint8_t>(leader->status), 0x82) << "the wreck did not age one step";
    leader->status = 29;
    record("wreck at 30", true);
    leader->status = STATUS_VANISHED - 1;
    record("wreck vanished", true);
    f1->vanish();
    f2->vanish();
    record("followers gone", true);

    const std::vector<Step> expected{
        {"made", "P freighter L F1>L F2>L"},
        {"leader destroyed", "P freighter L F1>L F2>L"},
        {"wreck at 30", "P freighter L F1 F2"},
        {"wreck vanished", "P freighter F1 F2"},
        {"followers gone", "P freighter"},
    };
    ASSERT_EQ(trace.size(), expected.size());
    for (size_t i = 0; i < trace.size(); ++i) {
        EXPECT_EQ(trace[i].what, std::string(expected[i].what));
        EXPECT_EQ(trace[i].chain, expected[i].chain) << "after: " << expected[i].what;
    }
    EXPECT_EQ(sol_->object_count, 2);
    EXPECT_GE(game_ms, 40) << "the passes did not run the clock";
}

TEST_F(RegionTraceTest, OnlyTheRegionShownAgesItsWrecks)
{
    dynamic* const here = sol_->create_object(trace_fighter, {100, 0, 0}, {101, 0, 0});
    dynamic* const there = vega_->create_object(trace_fighter, {100, 0, 0}, {101, 0, 0});
    here->status = STATUS_DESTROYED;
    there->status = STATUS_DESTROYED;
    ASSERT_FALSE(run_frame_pass());
    EXPECT_EQ(static_cast<uint8_t>(here->status), 0x82) << "the player's region is drawn";
    EXPECT_EQ(there->status, STATUS_DESTROYED);

    // The tactical map shows Vega instead, opened from its menu.
    map_region = map_region_opened = vega_;
    ASSERT_FALSE(run_frame_pass());
    EXPECT_EQ(static_cast<uint8_t>(here->status), 0x82);
    EXPECT_EQ(static_cast<uint8_t>(there->status), 0x82);
}

}  // namespace
