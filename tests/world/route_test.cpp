// Routes between regions: the search and its cache, the first gate of a route, the player's
// navigation command, the nearest reachable object and setting a target.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/object_types.h"
#include "core/recorded_calls.h"
#include "core/region_codec.h"
#include "core/region_table.h"
#include "core/string_pool.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "support/object_kit.h"
#include "world/nearest_reachable.h"
#include "world/region_load.h"
#include "world/relations.h"
#include "world/route_plot.h"
#include "world/route_search.h"
#include "world/routes.h"

namespace {

using test_support::object_type;

// Each value is the position of its definition in the list SetUp passes to kit_.types, and make()
// stores it as objdef_index. The searches take the type codes below instead, so ROUTE_STATION (0)
// is looked for as code 26. Reordering one list means reordering the other.
enum : int16_t { ROUTE_STATION, ROUTE_BASE, ROUTE_FIGHTER };
constexpr int16_t route_test_station_code = 26;
constexpr int16_t route_test_base_code = 25;
constexpr uint8_t route_test_caste = 1;

// These are indices into the region table, so they must match the order of the names in SetUp and
// the size of the universe there.
enum : int { ROUTE_NULSPACE, ROUTE_SOL, ROUTE_VEGA, ROUTE_RIGEL, ROUTE_ALTAIR, ROUTE_DENEB, ROUTE_EARTH, ROUTE_FAR };

// The number is the item's place in the whole table, not within its region. Links are region
// indices here and become region pointers once the image is loaded.
region_item_source route_test_item(int16_t number, int16_t type, std::vector<int16_t> links)
{
    region_item_source item;
    item.number = number;
    item.type = type;
    item.name = "item";
    item.links = std::move(links);
    return item;
}

// Item numbers run across the table: Sol 0-6, Vega 7-9, Rigel 10, Deneb 11.
//   Sol:    0 wormhole without a link, 1 gate to Vega, 2 gate to Rigel, 3 planet to Altair,
//           4 moon to Far, 5 black hole to Far, 6 a second gate to Vega
//   Vega:   7 gate to Altair, 8 wormhole to Deneb, 9 gate to Rigel
//   Rigel:  10 gate to Deneb
//   Altair: nothing;  Deneb: 11 gate to Sol;  Earth: Sol's surface;  Far: reached by no gate
class RouteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit_.types({object_type("STATION.3D", route_test_station_code), object_type("BASE.3D", route_test_base_code),
                    object_type("FIGHTER.3D", OBJTYPE_FIGHTER)});
        kit_.craft_slots();
        std::vector<region_source> universe(8);
        // The names matter to the navigation command, which adds a Z to what it is given: "deneb"
        // has to find "DenebZ". Earth, a surface region, goes without one.
        const char* const names[] = {"nulspace", "SolZ", "VegaZ", "RigelZ", "AltairZ", "DenebZ", "Earth", "FarZ"};
        for (size_t i = 0; i < universe.size(); ++i)
            universe[i].name = names[i];
        universe[ROUTE_SOL].items = {route_test_item(0, REGION_ITEM_WORMHOLE, {}),
                               route_test_item(1, REGION_ITEM_JUMPGATE, {ROUTE_VEGA}),
                               route_test_item(2, REGION_ITEM_JUMPGATE, {ROUTE_RIGEL}),
                               route_test_item(3, REGION_ITEM_PLANET, {ROUTE_ALTAIR}),
                               route_test_item(4, REGION_ITEM_MOON, {ROUTE_FAR}),
                               route_test_item(5, REGION_ITEM_BLACKHOLE, {ROUTE_FAR}),
                               route_test_item(6, REGION_ITEM_JUMPGATE, {ROUTE_VEGA})};
        // first_item is the running total of the items before the region: Sol has 7, so Vega
        // starts at 7, and Vega's 3 put Rigel at 10. A region without items repeats the next one's
        // start, which is why Altair and Deneb both say 11.
        universe[ROUTE_VEGA].first_item = 7;
        universe[ROUTE_VEGA].items = {route_test_item(7, REGION_ITEM_JUMPGATE, {ROUTE_ALTAIR}),
                                route_test_item(8, REGION_ITEM_WORMHOLE, {ROUTE_DENEB}),
                                route_test_item(9, REGION_ITEM_JUMPGATE, {ROUTE_RIGEL})};
        universe[ROUTE_RIGEL].first_item = 10;
        universe[ROUTE_RIGEL].items = {route_test_item(10, REGION_ITEM_JUMPGATE, {ROUTE_DENEB})};
        universe[ROUTE_ALTAIR].first_item = 11;
        universe[ROUTE_DENEB].first_item = 11;
        universe[ROUTE_DENEB].items = {route_test_item(11, REGION_ITEM_JUMPGATE, {ROUTE_SOL})};
        universe[ROUTE_EARTH].surface_kind = 7;
        // The parent is what lets a search that starts on Earth's surface count from Sol.
        universe[ROUTE_EARTH].parent = ROUTE_SOL;
        universe[ROUTE_EARTH].first_item = 12;
        universe[ROUTE_FAR].first_item = 12;
        std::vector<uint8_t> image;
        // The regions go through the encoder and the loader, so the tests run on tables built the
        // way the loader builds them, with links resolved to pointers.
        ASSERT_TRUE(connect_encode_image(universe, image));
        ASSERT_EQ(connect_load_image(image), connect_status::loaded);
        // Every item gets an object of its own, so a test can tell which gate was chosen by
        // comparing pointers. The shared station type plays no part in that.
        for (int i = 0; i < region_count; ++i) {
            for (int k = 0; k < regions[i].item_count; ++k)
                regions[i].items[k].object = make(&regions[i], ROUTE_STATION);
        }
        clear_recorded_calls();
    }

    void TearDown() override
    {
        // Routes go first, while the regions they were found in still exist. The object pointers
        // are then cleared before regions_free, because objects_ owns those objects and releases
        // them last.
        route_free_all();
        loaded_regions = nullptr;
        player_craft = nullptr;
        clear_recorded_calls();
        for (int i = 0; i < region_count; ++i) {
            regions[i].objects = nullptr;
            for (int k = 0; k < regions[i].item_count; ++k)
                regions[i].items[k].object = nullptr;
        }
        regions_free();
        string_pool_free(string_pool);
        string_pool = nullptr;
        // objects_ holds whatever make() returned, including objects a test has since dropped from
        // a region's list, so each is released exactly once here.
        for (dynamic* object : objects_) {
            object->free_parts(false);
            dynamic_release(object);
        }
    }

    // An active object of the type in the region, not in its object list; all of one caste, so
    // none is hostile to another.
    dynamic* make(region* where, int16_t type)
    {
        dynamic* const object = dynamic_allocate();
        object->objdef_index = type;
        object->side = route_test_caste;
        object->flags = DYN_FLAG_LIVE;
        object->status = STATUS_ACTIVE;
        object->region = where;
        // -1 stands for no navigation region; 0 would be a valid index.
        object->nav_region = -1;
        objects_.push_back(object);
        return object;
    }

    // An object of the type listed first in the region's objects.
    dynamic* listed(int where, int16_t type)
    {
        dynamic* const object = make(&regions[where], type);
        // Only the region's list head and the object's next are set, so a later call puts its
        // object in front of the earlier ones.
        object->next = regions[where].objects;
        regions[where].objects = object;
        return object;
    }

    // The regions in play, in this order.
    static void load_in_order(const std::vector<int>& order)
    {
        loaded_regions = nullptr;
        // Walking backwards and pushing to the front leaves the list in the given order: for {A,
        // B}, B goes in first and A is then put before it. Regions not named keep an old next
        // pointer but can't be reached from loaded_regions.
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            regions[*it].next = loaded_regions;
            loaded_regions = &regions[*it];
        }
    }

    // k counts within the region, unlike the item numbers in a route's hops: item 11 is
    // gate(ROUTE_DENEB, 0), and item 8 would be gate(ROUTE_VEGA, 1).
    static dynamic* gate(int where, int k) { return regions[where].items[k].object; }

    static int cached_routes()
    {
        int count = 0;
        for (const route* held = route_cache; held != nullptr; held = held->next)
            ++count;
        return count;
    }

    test_support::ObjectKit kit_;
    std::vector<dynamic*> objects_;
};

// One expected step of a route: the table-wide number of the item used, then the indices of the
// regions it leaves and enters.
struct RouteTestHop {
    int item;
    int from;
    int to;
};

TEST_F(RouteTest, SearchTakesTheFewestHopsThenTheLowestItemIndex)
{
    struct Case {
        const char* what;
        int from;
        int to;
        std::vector<RouteTestHop> hops;
    };
    // Sol to Deneb takes two hops either by Vega (items 1 and 8) or by Rigel (items 2 and 10), and
    // item 1 comes before item 2. Altair hangs on planet 3 directly, yet the route has to go by
    // gates 1 and 7.
    const Case cases[] = {
        {"of two gates to the same region the first is taken", ROUTE_SOL, ROUTE_VEGA, {{1, ROUTE_SOL, ROUTE_VEGA}}},
        {"one hop beats two through an earlier gate", ROUTE_SOL, ROUTE_RIGEL, {{2, ROUTE_SOL, ROUTE_RIGEL}}},
        {"two equal routes: the earlier gate",
         ROUTE_SOL,
         ROUTE_DENEB,
         {{1, ROUTE_SOL, ROUTE_VEGA}, {8, ROUTE_VEGA, ROUTE_DENEB}}},
        {"a planet is no hop",
         ROUTE_SOL,
         ROUTE_ALTAIR,
         {{1, ROUTE_SOL, ROUTE_VEGA}, {7, ROUTE_VEGA, ROUTE_ALTAIR}}},
        {"three hops",
         ROUTE_DENEB,
         ROUTE_ALTAIR,
         {{11, ROUTE_DENEB, ROUTE_SOL}, {1, ROUTE_SOL, ROUTE_VEGA}, {7, ROUTE_VEGA, ROUTE_ALTAIR}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        route* const found = route_find_plain(&regions[c.from], &regions[c.to]);
        ASSERT_NE(found, nullptr);
        // After a fresh search route_hops is the length of the route found, so it must agree with
        // the steps stored in the route itself.
        EXPECT_EQ(route_hops, static_cast<int>(c.hops.size()));
        EXPECT_EQ(route_step_count(*found), static_cast<int>(c.hops.size()));
        EXPECT_EQ(found->uses, 1);
        EXPECT_EQ(found->from, c.from);
        EXPECT_EQ(found->to, c.to);
        EXPECT_EQ(route_cache, found);
        // All slots are checked, not just those in use: the ones after the last hop must be zero.
        for (int h = 0; h < route_max_hops; ++h) {
            const RouteTestHop expected =
                h < static_cast<int>(c.hops.size()) ? c.hops[static_cast<size_t>(h)] : RouteTestHop{0, 0, 0};
            EXPECT_EQ(found->hops[h].item, expected.item) << h;
            EXPECT_EQ(found->hops[h].from, expected.from) << h;
            EXPECT_EQ(found->hops[h].to, expected.to) << h;
        }
        // The only use is given back here, which empties the cache. The next case then searches
        // afresh and can expect its own route at the head.
        route_release(found);
        EXPECT_EQ(route_cache, nullptr);
    }
}

TEST_F(RouteTest, PlanetsMoonsAndOtherItemsNeverCarryARoute)
{
    // route_hops is a global that the fixture does not reset, so it gets a known value before the
    // failing search.
    route_hops = 0;
    // Far is linked only from Sol's moon (item 4) and black hole (item 5), so no chain of gates
    // and wormholes ends there.
    EXPECT_EQ(route_find_plain(&regions[ROUTE_SOL], &regions[ROUTE_FAR]), nullptr);
    EXPECT_EQ(route_hops, route_hops_none);
    EXPECT_EQ(route_cache, nullptr);
    for (int i = 0; i < region_count; ++i)
        EXPECT_EQ(regions[i].flags & REGION_FLAG_VISITED, 0) << "a failed search leaves region " << i << " marked";
}

TEST_F(RouteTest, AGateOrWormholeWithoutItsLinkIsSkipped)
{
    region* const unlinked[] = {nullptr};
    // Item 0 comes before gate 1 in Sol's list, so the search meets the linkless wormhole first
    // and has to pass over it to find the route.
    region_item& wormhole = regions[ROUTE_SOL].items[0];
    for (const bool null_link : {false, true}) {
        SCOPED_TRACE(null_link ? "a null link" : "no links");
        if (null_link) {
            // The first pass uses the item as loaded, with no links; this one claims one link
            // whose pointer is null. The cast only fits the type of the field, as nothing here
            // writes through it.
            wormhole.links = const_cast<region**>(unlinked);
            wormhole.link_count = 1;
        }
        // route_find is called directly here, so the test clears the visited marks itself before
        // each search.
        regions_clear_visited();
        route* const found = route_find(&regions[ROUTE_SOL], &regions[ROUTE_VEGA], "test", route_max_hops);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->hops[0].item, 1);
        route_release(found);
    }
    // The links point at an array local to this test, so they are put back before TearDown hands
    // the tables to regions_free.
    wormhole.links = nullptr;
    wormhole.link_count = 0;
}

TEST_F(RouteTest, TheLimitBoundsTheHopsSearched)
{
    struct Case {
        int limit;
        bool found;
    };
    // Limits 1 to limit - 1 are tried: three hops need a limit of 4; above 32 counts as 32.
    const Case cases[] = {{0, false}, {1, false}, {3, false}, {4, true}, {1000, true}};
    for (const Case& c : cases) {
        regions_clear_visited();
        // Deneb to Altair is the three-hop route by items 11, 1 and 7. A limit of 3 stops after
        // trying lengths 1 and 2, so it finds nothing.
        route* const found = route_find(&regions[ROUTE_DENEB], &regions[ROUTE_ALTAIR], "test", c.limit);
        EXPECT_EQ(found != nullptr, c.found) << c.limit;
        EXPECT_EQ(route_hops, c.found ? 3 : route_hops_none) << c.limit;
        // Releasing the route keeps one limit's result out of the cache when the next limit is
        // tried.
        if (found != nullptr)
            route_release(found);
    }
}

TEST_F(RouteTest, ACachedPairIsSharedUntilItsLastRelease)
{
    route* const first = route_find_plain(&regions[ROUTE_SOL], &regions[ROUTE_DENEB]);
    route* const other = route_find_plain(&regions[ROUTE_SOL], &regions[ROUTE_VEGA]);
    // The same pair again returns the same pointer with a second use. route_hops is 0 because the
    // cache answered without a search, so it is no measure of the length of a cached route.
    route* const again = route_find_plain(&regions[ROUTE_SOL], &regions[ROUTE_DENEB]);
    EXPECT_EQ(again, first);
    EXPECT_EQ(route_hops, 0);
    EXPECT_EQ(first->uses, 2);
    EXPECT_EQ(cached_routes(), 2);

    // The HUD's pointer is not counted as a use. It survives the first release, when one use
    // remains, and is cleared by the second, which frees the route.
    hud_route = first;
    route_release(first);
    EXPECT_EQ(cached_routes(), 2);
    EXPECT_EQ(hud_route, first);
    route_release(first);
    EXPECT_EQ(cached_routes(), 1);
    EXPECT_EQ(route_cache, other);
    EXPECT_EQ(hud_route, nullptr);

    // The reverse pair is a route of its own.
    route* const back = route_find_plain(&regions[ROUTE_VEGA], &regions[ROUTE_SOL]);
    ASSERT_NE(back, nullptr);
    // Vega has no gate back to Sol, so the way is wormhole 8 to Deneb and gate 11 to Sol.
    EXPECT_EQ(route_hops, 2);
    hud_route = back;
    // Two routes, other and back, still have a use each. route_free_all drops them regardless of
    // that count, so neither pointer may be used afterwards.
    route_free_all();
    EXPECT_EQ(route_cache, nullptr);
    EXPECT_EQ(hud_route, nullptr);
}

TEST_F(RouteTest, NextGateIsTheFirstHopsObjectWithTheRouteStateSet)
{
    dynamic* const craft = make(&regions[ROUTE_DENEB], ROUTE_FIGHTER);
    // Odd starting values show that a failed lookup leaves both fields alone, while a successful
    // one writes the index of the starting region and 0.
    craft->route_state = 99;
    craft->route_flag = 7;
    EXPECT_EQ(craft->route_next_gate(&regions[ROUTE_DENEB], &regions[ROUTE_FAR]), nullptr);
    EXPECT_EQ(craft->route_state, 99);
    EXPECT_EQ(craft->route_flag, 7);

    EXPECT_EQ(craft->route_next_gate(&regions[ROUTE_DENEB], &regions[ROUTE_ALTAIR]), gate(ROUTE_DENEB, 0));
    EXPECT_EQ(craft->route_state, ROUTE_DENEB);
    EXPECT_EQ(craft->route_flag, 0);
    EXPECT_EQ(route_cache, nullptr) << "the route is given back";

    // A pair someone holds stays cached with its use given back.
    route* const held = route_find_plain(&regions[ROUTE_SOL], &regions[ROUTE_ALTAIR]);
    // The lookup takes a use of the cached route and returns it, so the count is back at 1 and the
    // holder's pointer stays valid.
    EXPECT_EQ(craft->route_next_gate(&regions[ROUTE_SOL], &regions[ROUTE_ALTAIR]), gate(ROUTE_SOL, 1));
    EXPECT_EQ(held->uses, 1);
    route_release(held);
}

TEST_F(RouteTest, PlottingToANamedRegionSendsThePlayersCraftToTheFirstGate)
{
    craft_slot& ship = craft_slots[0];
    ship.region = &regions[ROUTE_SOL];
    ship.nav_region = -1;
    // The fields start at values other than those expected afterwards, so each check below proves
    // that the command wrote the field.
    ship.goal = {1.0, 2.0, 3.0};
    ship.transit_flags = 0x7;
    ship.route_cursor = 3;
    ship.mfd2_on = 0;
    player_craft = &ship;

    // The name is matched with a Z added and without regard to case. The route to Deneb runs by
    // items 1 and 8, which makes Sol's gate 1 the first target.
    route_to_region_named(&regions[ROUTE_SOL], "deneb");

    EXPECT_EQ(ship.route_state, ROUTE_SOL);
    EXPECT_EQ(ship.route_flag, 0);
    // Two bases of craft_slot each have a field named target, so a cast has to choose which one is
    // read. The command sets both.
    EXPECT_EQ(static_cast<dynamic&>(ship).target, gate(ROUTE_SOL, 1));
    EXPECT_EQ(static_cast<craft_control&>(ship).target, gate(ROUTE_SOL, 1)) << "the selected target";
    EXPECT_EQ(ship.goal.x, 0.0);
    EXPECT_EQ(ship.mfd_focus, 1);
    EXPECT_EQ(ship.mfd2_page, 1);
    EXPECT_EQ(ship.mfd2_on, 1);
    EXPECT_EQ(ship.route_cursor, 0);
    // Only the two low bits are cleared: 0x7 becomes 0x4.
    EXPECT_EQ(ship.transit_flags, 0x4);
    // nav_region holds the final destination, not Vega, where the first gate leads.
    EXPECT_EQ(ship.nav_region, ROUTE_DENEB);
    EXPECT_EQ(ship.ai_state, AI_STATE_COLLIDE);
    EXPECT_EQ(ship.order, ORDER_NAVIGATE);
    EXPECT_EQ(route_cache, nullptr);
    const recorded_call* const report = find_recorded("comm_message");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->amount, 4) << "the navigation officer";
    EXPECT_STREQ(report->reason, "DVV82ANO");
    EXPECT_EQ(recorded_count("comm_message"), 1);
}

TEST_F(RouteTest, PlottingWithoutSuchARegionOrRouteGivesTheNoRouteReport)
{
    craft_slot& ship = craft_slots[0];
    ship.region = &regions[ROUTE_SOL];
    ship.nav_region = -1;
    ship.order = ORDER_HOLD;
    player_craft = &ship;
    // The string is declared outside the table because a case keeps only the pointer from c_str().
    const std::string too_long(300, 'A');
    struct Case {
        const char* what;
        const char* name;
    };
    // "VegaZ" fails because the lookup would need "VegaZZ". "Far" does name a region, FarZ, but
    // the route search finds no way to it, so both kinds of failure must end in the same report.
    const Case cases[] = {
        {"no region of that name plus Z", "Nowhere"},
        {"the full name already carries the Z", "VegaZ"},
        {"a region reached by no gate", "Far"},
        {"a name longer than any region's", too_long.c_str()},
    };
    for (const Case& c : cases) {
        // Clearing first makes sure the report found below belongs to this case. The order and
        // nav_region set above must come through every failure unchanged.
        clear_recorded_calls();
        route_to_region_named(&regions[ROUTE_SOL], c.name);
        const recorded_call* const report = find_recorded("comm_message");
        ASSERT_NE(report, nullptr) << c.what;
        EXPECT_STREQ(report->reason, "DVV82BNO") << c.what;
        EXPECT_EQ(report->amount, 4) << c.what;
        EXPECT_EQ(ship.order, ORDER_HOLD) << c.what;
        EXPECT_EQ(ship.nav_region, -1) << c.what;
    }
}

TEST_F(RouteTest, NearestReachablePrefersItsOwnRegionThenFewerHops)
{
    dynamic* const seeker = make(&regions[ROUTE_EARTH], ROUTE_FIGHTER);
    dynamic* const two_hops = listed(ROUTE_DENEB, ROUTE_STATION);
    dynamic* const one_hop = listed(ROUTE_VEGA, ROUTE_BASE);
    listed(ROUTE_EARTH, ROUTE_STATION);  // surface regions are not searched
    // Deneb, two hops from Sol, is listed before Vega, one hop away, so the base at Vega can only
    // win by its hop count and not by its place in the list.
    load_in_order({ROUTE_EARTH, ROUTE_DENEB, ROUTE_VEGA});
    EXPECT_EQ(find_nearest_reachable(seeker, route_test_station_code, route_test_base_code, 43), one_hop)
        << "a planet surface counts as its space region";
    // With 0 as the second code only stations match, so the nearer base drops out and the station
    // at Deneb is left.
    EXPECT_EQ(find_nearest_reachable(seeker, route_test_station_code, 0, 43), two_hops);
    EXPECT_EQ(route_cache, nullptr);

    // Sol is placed after Vega, so an object in the seeker's own space region has to win over a
    // candidate already found one hop away.
    dynamic* const here = listed(ROUTE_SOL, ROUTE_STATION);
    load_in_order({ROUTE_VEGA, ROUTE_SOL});
    EXPECT_EQ(find_nearest_reachable(seeker, route_test_station_code, route_test_base_code, 43), here);

    // Both regions hold a station, but Far has no route and Earth is a surface, so the result is
    // null.
    load_in_order({ROUTE_FAR, ROUTE_EARTH});
    listed(ROUTE_FAR, ROUTE_STATION);
    EXPECT_EQ(find_nearest_reachable(seeker, route_test_station_code, route_test_base_code, 43), nullptr);
}

TEST_F(RouteTest, NearestReachableSkipsWhatCannotServe)
{
    // The fallback is two hops away and the candidate one, so the search turns to the fallback
    // only when the candidate is refused.
    dynamic* const fallback = listed(ROUTE_DENEB, ROUTE_STATION);
    load_in_order({ROUTE_VEGA, ROUTE_DENEB});
    struct Case {
        const char* what;
        void (*spoil)(dynamic& candidate, dynamic& seeker);
    };
    // Hostility is recorded in one direction per link, so each direction has its own case; either
    // one rules the candidate out.
    const Case cases[] = {
        {"another type", [](dynamic& c, dynamic&) { c.objdef_index = ROUTE_FIGHTER; }},
        {"not active", [](dynamic& c, dynamic&) { c.status = STATUS_DESTROYED; }},
        {"disabled", [](dynamic& c, dynamic&) { c.disabled = 1; }},
        {"the capital ship", [](dynamic& c, dynamic&) { c.slot = 0; }},
        {"hostile to the seeker", [](dynamic& c, dynamic& s) { alliance_link(&c, &s, true); }},
        {"the seeker hostile to it", [](dynamic& c, dynamic& s) { alliance_link(&s, &c, true); }},
    };
    for (const Case& c : cases) {
        // Each case gets a new seeker and candidate, so a status or hostile link from the case
        // before can't affect it. Emptying Vega's list only unlinks the old candidate.
        dynamic* const seeker = make(&regions[ROUTE_SOL], ROUTE_FIGHTER);
        regions[ROUTE_VEGA].objects = nullptr;
        dynamic* const candidate = listed(ROUTE_VEGA, ROUTE_STATION);
        EXPECT_EQ(find_nearest_reachable(seeker, route_test_station_code, 0, 0), candidate) << c.what;
        c.spoil(*candidate, *seeker);
        EXPECT_EQ(find_nearest_reachable(seeker, route_test_station_code, 0, 0), fallback) << c.what;
    }
}

TEST_F(RouteTest, NearestReachableCountsTheHopsOfACachedRoute)
{
    dynamic* const seeker = make(&regions[ROUTE_SOL], ROUTE_FIGHTER);
    listed(ROUTE_DENEB, ROUTE_STATION);
    dynamic* const one_hop = listed(ROUTE_VEGA, ROUTE_STATION);
    // Holding this route means Deneb is answered from the cache, where route_hops reads 0. Judged
    // by that, Deneb would seem nearer than Vega, so the search has to count the stored steps: two
    // against one.
    route* const held = route_find_plain(&regions[ROUTE_SOL], &regions[ROUTE_DENEB]);
    struct Case {
        const char* what;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"a cached route first does not shut out a nearer uncached one", {ROUTE_DENEB, ROUTE_VEGA}},
        {"a longer cached route after a nearer one does not replace it", {ROUTE_VEGA, ROUTE_DENEB}},
    };
    for (const Case& c : cases) {
        load_in_order(c.order);
        EXPECT_EQ(find_nearest_reachable(seeker, route_test_station_code, 0, 0), one_hop) << c.what;
        // Whichever order is used, the search must give back the use it took, leaving only the one
        // held here.
        EXPECT_EQ(held->uses, 1) << c.what;
    }
    route_release(held);
}

TEST_F(RouteTest, SettingATargetClearsTheGoalAndForANewTargetThePaths)
{
    dynamic* const craft = make(&regions[ROUTE_SOL], ROUTE_FIGHTER);
    dynamic* const target = make(&regions[ROUTE_SOL], ROUTE_STATION);
    // Gives the craft a goal, a goal object, one waypoint, one evasion point and an avoiding move
    // mode, so both halves of the test start from the same state.
    const auto with_paths = [&] {
        craft->goal = {5.0, 6.0, 7.0};
        craft->goal_object = gate(ROUTE_SOL, 1);
        craft->waypoints_add({1.0, 0.0, 0.0}, -1, 0);
        craft->evade_path_add({2.0, 0.0, 0.0}, -1, 0);
        craft->move_mode = MOVE_AVOID_FOLLOW;
    };

    with_paths();
    EXPECT_EQ(craft->set_target(target), target);
    EXPECT_EQ(craft->target, target);
    EXPECT_EQ(craft->goal_object, nullptr);
    EXPECT_EQ(craft->goal.x, 0.0);
    EXPECT_EQ(craft->goal.z, 0.0);
    EXPECT_EQ(craft->n_waypoints, 0);
    EXPECT_EQ(craft->n_evade, 0);
    // With the evasion path gone the mode falls back from avoiding while following to plain
    // following.
    EXPECT_EQ(craft->move_mode, MOVE_FOLLOW);

    // Both lists are emptied between the halves, so the counts of 1 expected below come from the
    // next with_paths call alone.
    craft->route_lists_free();
    craft->evade_path_free();
    with_paths();
    // Passing null still drops the goal and its object, but the paths and the move mode stay as
    // they were.
    EXPECT_EQ(craft->set_target(nullptr), nullptr);
    EXPECT_EQ(craft->target, nullptr);
    EXPECT_EQ(craft->goal_object, nullptr);
    EXPECT_EQ(craft->goal.y, 0.0);
    EXPECT_EQ(craft->n_waypoints, 1) << "clearing the target keeps the way";
    EXPECT_EQ(craft->n_evade, 1);
    EXPECT_EQ(craft->move_mode, MOVE_AVOID_FOLLOW);
    craft->route_lists_free();
    craft->evade_path_free();
}

}  // namespace
