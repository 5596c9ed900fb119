// The player's craft against the bodies of its region: the three rings of each item type, the
// black hole's pull, the first item in order winning, the fall into nulspace and the climb out of
// a planet.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/object_types.h"
#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "support/object_kit.h"
#include "world/region_hazards.h"
#include "world/world_tick.h"

namespace {

// The values index the type list built in SetUp, so both must keep the same order.
enum : int16_t { HAZARD_FIGHTER, HAZARD_CRUISER, HAZARD_BODY };
constexpr float hazards_test_body_radius = 1000.0f;
constexpr float hazards_test_craft_radius = 10.0f;

// Places the player's craft at Sol's origin and bodies along +x at chosen gaps, then runs one
// hazard check per call. The craft is a global craft slot and much of the tested state is global
// too, so reset_world runs in SetUp, in TearDown and between the cases of a table.
class RegionHazardsTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::vector<object_type_source> types = {
            test_support::object_type("FIGHTER.3D", OBJTYPE_FIGHTER), test_support::object_type("CRUISER.3D", OBJTYPE_CRUISER),
            test_support::object_type("BODY.3D", OBJTYPE_BASE)};
        // Lies above the 8500 that a fighter's altitude is held to, so the limit and not the
        // ceiling decides in the altitude tests.
        types[HAZARD_FIGHTER].def.ceiling = 10000.0f;
        types[HAZARD_CRUISER].def.ceiling = 10000.0f;
        kit_.types(types);
        kit_.regions({"Sol", "Vega"});
        kit_.craft_slots();
        sol_ = kit_.region_named("Sol");
        vega_ = kit_.region_named("Vega");
        nulspace_ = kit_.region_named("nulspace");
        // Loaded already: a jump finds no mission objects to place.
        for (region* where : {sol_, vega_, nulspace_})
            where->loaded = 1;
        // Sol's own item array is set aside and items_ stands in for it, so add_item can fill up
        // to four entries without allocating.
        kept_items_ = sol_->items;
        kept_count_ = sol_->item_count;
        sol_->items = items_.data();
        sol_->item_count = 0;
        gamer = record_.get();
        craft_.objdef_index = HAZARD_FIGHTER;
        craft_.objdef = &object_types[HAZARD_FIGHTER];
        craft_.region = sol_;
        craft_.flags = DYN_FLAG_LIVE;
        craft_.status = STATUS_ACTIVE;
        craft_.radius = hazards_test_craft_radius;
        player_craft = &craft_;
        // The message channels have to be set up before reset_world flushes them.
        comm_messages_init();
        reset_world();
    }

    // No items, no messages, no recorded calls, no pause, no transition; the craft at the origin
    // of Sol.
    void reset_world()
    {
        // An earlier case may have left the craft in Vega or nulspace. It must be moved back
        // through change_region, so that the region lists stay right, rather than by setting the
        // pointer.
        if (craft_.region != sol_)
            craft_.change_region({}, {1.0, 0.0, 0.0}, craft_.region, sol_);
        transit_state = TRANSIT_STATE_NONE;
        transit_timer_ms = 0;
        sol_->item_count = 0;
        comm_messages_flush();
        clear_recorded_calls();
        hazard_warning_ms = 0;
        wormhole_turbulence = 0;
        craft_.pos = {};
        control().target = nullptr;
        control().mfd1_page = 0;
    }

    // Debug-log lines of black-hole damage.
    static size_t black_hole_hits(const std::string& log)
    {
        size_t hits = 0;
        // Searching again from one past the last find counts every hit in the log once.
        for (size_t at = log.find("100 unit hit"); at != std::string::npos; at = log.find("100 unit hit", at + 1))
            ++hits;
        return hits;
    }

    void TearDown() override
    {
        comm_messages_flush();
        sol_->items = kept_items_;
        sol_->item_count = kept_count_;
        reset_world();
        // The craft slot is global and outlives this fixture, so it leaves Sol's list while the
        // region still exists.
        sol_->remove_object(&craft_, false);
        player_craft = nullptr;
        gamer = nullptr;
        hazard_warning_ms = 0;
        wormhole_turbulence = 0;
    }

    // An item of the type whose body lies `gap` beyond the touching distance along +x.
    region_item& add_item(int16_t type, double gap, const char* name = "Terra")
    {
        // The body takes the index before the count is raised below, so body and item share one
        // index. A fifth item would run past both arrays.
        dynamic& body = bodies_[static_cast<size_t>(sol_->item_count)];
        body.radius = hazards_test_body_radius;
        // The centre lies both radii plus the gap away from the origin: a gap of 499 puts it at
        // 1000 + 10 + 499 = 1509.
        body.pos = {hazards_test_body_radius + hazards_test_craft_radius + gap, 0.0, 0.0};
        region_item& item = items_[static_cast<size_t>(sol_->item_count++)];
        // Entries are reused from case to case, so clearing also forgets that an earlier body was
        // already announced.
        item = region_item{};
        item.type = type;
        item.object = &body;
        item.name = name;
        // Gates and jump points lead to Vega.
        item.links = &vega_;
        item.link_count = 1;
        return item;
    }

    craft_control& control() { return *craft_control_of(&craft_); }

    // What the speaker was asked to say since the last reset; "" for nothing. The ship computer's
    // words are read from its channel, where the panel shows them; the officers, absent from this
    // crew, only from the recorded request.
    static std::string said(int speaker)
    {
        if (speaker == 0)
            return comm_channels[0] != nullptr ? comm_channels[0]->text : "";
        // The count can pass the number of calls the array holds, so both limits are needed. The
        // first message of the speaker is returned.
        for (int i = 0; i < recorded_call_count && i < recorded_call_capacity; ++i) {
            const recorded_call& call = recorded_calls[i];
            if (std::string(call.what) == "comm_message" && call.amount == speaker)
                return call.reason;
        }
        return "";
    }

    test_support::ObjectKit kit_;
    region* sol_ = nullptr;
    region* vega_ = nullptr;
    region* nulspace_ = nullptr;
    region_item* kept_items_ = nullptr;
    int16_t kept_count_ = 0;
    std::array<region_item, 4> items_{};
    std::array<dynamic, 4> bodies_{};
    std::unique_ptr<GAMER_CLASS> record_ = std::make_unique<GAMER_CLASS>();
    // A reference to the global slot, so changes made here are seen by all code that goes through
    // the slot table.
    craft_slot& craft_ = craft_slots[1];
};

// The gaps sit on both sides of the ring limits. A limit itself belongs to the next ring out: a
// planet at 49999 starts planetfall, at 50000 it is close, at 75000 near and at 100000 silent. A
// gate does the same at 500 and 3000.
TEST_F(RegionHazardsTest, EachRingOfEachBody)
{
    enum Entered { nothing, planetfall, jump };
    const struct {
        int16_t type;
        double gap;
        Entered entered;
        int speaker;
        const char* text;     // what the speaker says, or "" for nothing
    } cases[] = {
        {REGION_ITEM_PLANET, 49999, planetfall, 0, ""},
        {REGION_ITEM_PLANET, 50000, nothing, 0, "TRANSIT_CLOSE_TO_PLANET"},
        {REGION_ITEM_MOON, 74999, nothing, 0, "TRANSIT_CLOSE_TO_PLANET"},
        {REGION_ITEM_PLANET, 75000, nothing, 0, "TRANSIT_NEAR_TO_PLANET Terra"},
        {REGION_ITEM_MOON, 99999, nothing, 0, "TRANSIT_NEAR_TO_MOON Terra"},
        {REGION_ITEM_PLANET, 100000, nothing, 0, ""},
        {REGION_ITEM_JUMPGATE, 499, jump, 4, ""},
        {REGION_ITEM_JUMPGATE, 500, nothing, 0, "TRANSIT_CLOSE_TO_JUMPGATE"},
        {REGION_ITEM_FLUXFIELD, 1499, nothing, 0, "TRANSIT_CLOSE_TO_FLUXFIELD"},
        {REGION_ITEM_WORMHOLE, 2000, nothing, 4, "TRANSIT_NEAR_TO_WORMHOLE"},
        {REGION_ITEM_JUMPGATE, 2999, nothing, 4, "TRANSIT_NEAR_TO_JUMPGATE"},
        {REGION_ITEM_JUMPGATE, 3000, nothing, 4, ""},
    };
    for (const auto& c : cases) {
        reset_world();
        const region_item& item = add_item(c.type, c.gap);
        // Every row targets its item on page 1, so a gate is free to jump and the gap alone
        // decides.
        control().target = item.object;
        control().mfd1_page = 1;
        check_region_hazards();
        const std::string what = std::to_string(c.type) + " at " + std::to_string(c.gap);
        EXPECT_EQ(transit_state == TRANSIT_STATE_PLANETFALL_ORBIT, c.entered == planetfall) << what;
        EXPECT_EQ(craft_.region == vega_, c.entered == jump) << what;
        EXPECT_EQ(said(c.speaker), c.text) << what;
        // A spoken warning starts a pause of 5000, while entering a body or staying out of reach
        // leaves it at zero.
        EXPECT_EQ(hazard_warning_ms, std::string(c.text).empty() ? 0 : 5000) << what;
    }
}

// A gap of 0 is well inside the gate's jump ring of 500, so only the missing condition can hold
// the craft back. The first check has the target but the wrong page, the second the page but no
// target.
TEST_F(RegionHazardsTest, AJumpNeedsTheItemTargetedOnTheFirstPage)
{
    const region_item& gate = add_item(REGION_ITEM_JUMPGATE, 0);
    control().target = gate.object;
    control().mfd1_page = 2;
    check_region_hazards();
    control().mfd1_page = 1;
    control().target = nullptr;
    check_region_hazards();
    EXPECT_EQ(craft_.region, sol_) << "passed through without a jump";
}

// At 90000 the planet is in its near ring, from 75000 up to 100000. A warning held by the pause is
// not marked as announced, so it is put off and not lost.
TEST_F(RegionHazardsTest, NearWarningsComeOnceAndWaitForThePause)
{
    region_item& planet = add_item(REGION_ITEM_PLANET, 90000);
    hazard_warning_ms = 10;
    check_region_hazards();
    EXPECT_EQ(said(0), "") << "the pause holds every warning";
    EXPECT_EQ(planet.announced, 0);
    hazard_warning_ms = 0;
    check_region_hazards();
    EXPECT_EQ(planet.announced, 1);
    EXPECT_EQ(static_cast<dynamic&>(craft_).planet_item(), &planet) << "a planet close by becomes the craft's planet";
    comm_messages_flush();
    // The pause is cleared by hand, so the silence that follows can only come from the announced
    // mark.
    hazard_warning_ms = 0;
    check_region_hazards();
    EXPECT_EQ(said(0), "") << "announced once";
}

// Alone, a planet at a gap of 1000 would start planetfall, being inside 50000. The gate stands
// earlier in the list and its outer ring, up to 3000, already holds the craft, so the nearer
// planet is never reached.
TEST_F(RegionHazardsTest, OnlyTheFirstItemInOrderCounts)
{
    add_item(REGION_ITEM_JUMPGATE, 2500);
    const region_item& planet = add_item(REGION_ITEM_PLANET, 1000);
    check_region_hazards();
    EXPECT_EQ(transit_state, TRANSIT_STATE_NONE) << "the gate's outer ring came first";
    EXPECT_EQ(said(4), "TRANSIT_NEAR_TO_JUMPGATE");
    EXPECT_NE(static_cast<dynamic&>(craft_).planet_item(), &planet);
}

TEST_F(RegionHazardsTest, ABlackHolePullsEveryFrameUnlessAnEarlierItemHoldsTheCraft)
{
    const test_support::CapturedDebugLog log(1);
    // The gap is far beyond the rings of the other bodies, which shows that the pull does not
    // depend on being near.
    add_item(REGION_ITEM_BLACKHOLE, 1e9, "Abyss");
    check_region_hazards();
    EXPECT_EQ(hazard_warning_ms, 3000);
    // The second check adds a hit although the pause is running: the pause holds back the voice,
    // not the damage.
    check_region_hazards();
    EXPECT_EQ(hazard_warning_ms, 3000) << "the voice waits for the pause";
    EXPECT_EQ(black_hole_hits(log.text()), 2u) << log.text();

    reset_world();
    add_item(REGION_ITEM_WORMHOLE, 1000);
    add_item(REGION_ITEM_BLACKHOLE, 1e9, "Abyss");
    check_region_hazards();
    // The log is not cleared by reset_world, so a total that stays at two means this check added
    // no hit.
    EXPECT_EQ(black_hole_hits(log.text()), 2u) << "the wormhole before it holds the craft";
    // The distance is taken between centres: 1000 + 10 + 1000 = 2010, and (20000 - 2010) / 50 =
    // 359.8, which is cut to 359.
    EXPECT_EQ(wormhole_turbulence, static_cast<int>((20000.0 - (1000.0 + 10.0 + 1000.0)) / 50.0));
}

TEST_F(RegionHazardsTest, FarOutTheCraftFallsIntoNulspace)
{
    // One per cent past the limit along a single axis is enough to leave the region.
    craft_.pos = {53687091200.0 * 1.01, 0.0, 0.0};
    check_region_hazards();
    EXPECT_EQ(craft_.region, nulspace_);
}

// A climb counts only if the transit state changes and the craft also arrives in Vega, the parent
// region. Careers 1 and 8 stay below; 0, 2 and 9 go up.
TEST_F(RegionHazardsTest, TheClimbIntoSpaceIsForTheCareersThatFlyThere)
{
    // Sol is the surface of a planet of Vega.
    sol_->surface_kind = 7;
    sol_->parent = vega_;
    // The pointer stays good through the resets in climb_from, because they set the item count to
    // zero but leave the entry in items_ alone.
    control().planet_item = &add_item(REGION_ITEM_PLANET, 1e9);
    const auto climb_from = [this](double altitude) {
        // Each try starts from Sol again, since a climb that succeeded has left the craft in Vega.
        reset_world();
        transit_state = TRANSIT_STATE_NONE;
        control().transit_flags = 1;
        craft_.ai_state = AI_STATE_LEAVE_PLANET;
        craft_.pos = {0.0, 0.0, altitude};
        check_region_hazards();
        return transit_state == TRANSIT_STATE_LEAVE_PLANET && craft_.region == vega_;
    };
    for (const int career : {0, 1, 2, 8, 9}) {
        gamer->career = static_cast<int16_t>(career);
        EXPECT_EQ(climb_from(8600.0), career != 1 && career != 8) << career;
    }
    // The career is still 9, which may climb, so only the altitude can refuse: 8400 is under the
    // fighter's 8500, while 8600 was over it.
    EXPECT_FALSE(climb_from(8400.0)) << "below the ceiling";
    sol_->surface_kind = 0;
    sol_->parent = nullptr;
}

// Only a fighter whose ceiling is above 14000 feet gets 8500. A cruiser with the same ceiling, a
// fighter with a ceiling of 4000 and a craft without a type all get 4267.2, which is 14000 feet in
// metres.
TEST_F(RegionHazardsTest, TheCeilingOfHighFlyingTypes)
{
    EXPECT_FLOAT_EQ(craft_.max_altitude(), 8500.0f) << "a fighter whose ceiling is above 14000 feet";
    // Copies are changed rather than the entry in object_types, which the other craft of the type
    // share.
    objdef cruiser = *craft_.objdef;
    cruiser.type = OBJTYPE_CRUISER;
    craft_.objdef = &cruiser;
    EXPECT_FLOAT_EQ(craft_.max_altitude(), 4267.2f);
    objdef low = cruiser;
    low.type = OBJTYPE_FIGHTER;
    low.ceiling = 4000.0f;
    craft_.objdef = &low;
    EXPECT_FLOAT_EQ(craft_.max_altitude(), 4267.2f);
    craft_.objdef = nullptr;
    EXPECT_FLOAT_EQ(craft_.max_altitude(), 4267.2f);
}

}  // namespace
