// Where on a planet a position lies: zones by block, scenes by their extents (bounds inside),
// sites by an inclusive block range, and the HUD's three texts with their one-second wait after
// a failed search.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/frame_clock.h"
#include "core/vec3d.h"
#include "terrain/map_zones.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_objects.h"
#include "terrain/pte_place_texts.h"
#include "terrain/pte_planet_load.h"
#include "terrain/zone_queries.h"

namespace {

// Half the map's width: four blocks of 204800 are 819200 units, so the middle lies at 409600.
constexpr double zone_test_half = 4 * 102400.0;
constexpr double zone_test_block = 204800.0;

// The region-space point of terrain point (u, v) on the 4-block test planet.
vec3d zone_test_point(double u, double v)
{
    // The axes swap and v turns around: terrain (410600, 205800) becomes x = 409600 - 205800 =
    // 203800 and y = 410600 - 409600 = 1000.
    return {zone_test_half - v, u - zone_test_half, 0.0};
}

// Fixture with a hand-made planet of one zone, one scene placement and one site, linked by
// pointers between its members. The queries then need no loaded data.
class ZoneQueriesTest : public testing::Test {
protected:
    void SetUp() override
    {
        planet_.map_blocks = 4;
        std::strcpy(scene_.name, "scene_harbour");
        scene_.extent_min_u = -400.0;
        scene_.extent_max_u = 400.0;
        // The v extents are uneven on purpose of the checks: with -200 to 600, a swapped axis or a
        // wrong sign in v changes the result.
        scene_.extent_min_v = -200.0;
        scene_.extent_max_v = 600.0;
        // The scene stands 1000 units into block (2, 1). It covers 600 to 1400 in u and 800 to
        // 1600 in v there, so points just past its bounds still lie in the zone's block.
        placement_.u = 2 * zone_test_block + 1000.0;
        placement_.v = 1 * zone_test_block + 1000.0;
        placement_.scene = &scene_;
        std::strcpy(zone_.name, "Harbour");
        zone_.block_u = 2;
        zone_.block_v = 1;
        zone_.placements = &placement_;
        planet_.zones = &zone_;
        // The site covers blocks 1 to 2 in u and 0 to 1 in v, with both ends included. That takes
        // in the zone's block and three more.
        site_.min_u = 1;
        site_.max_u = 2;
        site_.min_v = 0;
        site_.max_v = 1;
        std::strcpy(site_.race, "TER");
        std::strcpy(site_.caste, "COL");
        planet_.sites = &site_;
        pte_planet = &planet_;
        frame_ms = 0;
    }

    // Runs out whatever wait earlier queries left, so each text query has found its place at the
    // scene: two calls of a second each are enough.
    void settle()
    {
        const vec3d at = zone_test_point(placement_.u, placement_.v);
        frame_ms = 1000;
        for (int call = 0; call < 2; ++call) {
            pte_site_text_at(at, '-');
            pte_mzone_name_at(at);
            pte_scene_name_at(at);
        }
        frame_ms = 0;
    }

    // The caches may still point at this fixture's zone, scene and site, so they are cleared
    // before those go.
    void TearDown() override
    {
        pte_planet = nullptr;
        pte_clear_zone_caches();
        frame_ms = 0;
    }

    pte_planet_record planet_{};
    pte_scene_def scene_{};
    pte_scene_placement placement_{};
    pte_mzone zone_{};
    pte_site site_{};
};

TEST_F(ZoneQueriesTest, ScenesHoldTheirExtentsBoundsInside)
{
    const struct {
        const char* what;
        double du;
        double dv;
        bool inside;
    } cases[] = {
        {"centre", 0.0, 0.0, true},
        {"low u bound", -400.0, 0.0, true},
        {"high u bound", 400.0, 0.0, true},
        {"low v bound", 0.0, -200.0, true},
        {"high v bound", 0.0, 600.0, true},
        {"just past u", 400.01, 0.0, false},
        {"just before v", 0.0, -200.01, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const vec3d at = zone_test_point(placement_.u + c.du, placement_.v + c.dv);
        // Finding and containing are two separate queries, and each point must get the same answer
        // from both.
        EXPECT_EQ(pte_find_scene_at(at, &planet_) == &placement_, c.inside);
        EXPECT_EQ(pte_scene_contains(&placement_, at, &planet_), c.inside);
        EXPECT_EQ(pte_find_mzone_at(at, &planet_), &zone_) << "the same block";
    }
}

TEST_F(ZoneQueriesTest, ZonesGoByBlockAndSitesByAnInclusiveBlockRange)
{
    const struct {
        const char* what;
        double u;
        double v;
        bool zone;
        bool site;
    } cases[] = {
        {"zone's block", 2.5 * zone_test_block, 1.5 * zone_test_block, true, true},
        {"site's first block", 1.0 * zone_test_block, 0.0, false, true},
        {"site's last block, far corner", 3.0 * zone_test_block - 1.0, 2.0 * zone_test_block - 1.0, true, true},
        {"past the site in u", 3.0 * zone_test_block, 0.5 * zone_test_block, false, false},
        {"past the site in v", 1.5 * zone_test_block, 2.0 * zone_test_block, false, false},
    };
    // A position's block is its coordinate divided by 204800, rounded down. 3 * 204800 - 1 is
    // still block 2, the site's last, while 3 * 204800 is block 3 and outside.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const vec3d at = zone_test_point(c.u, c.v);
        EXPECT_EQ(pte_find_mzone_at(at, &planet_) != nullptr, c.zone);
        EXPECT_EQ(pte_mzone_contains(&zone_, at, &planet_), c.zone);
        EXPECT_EQ(pte_find_site_at(at, &planet_) != nullptr, c.site);
        EXPECT_EQ(pte_site_contains(&site_, at, &planet_), c.site);
    }
    const vec3d anywhere = zone_test_point(2.5 * zone_test_block, 1.5 * zone_test_block);
    // Without a planet the searches answer null, and a null site contains nothing.
    EXPECT_EQ(pte_find_mzone_at(anywhere, nullptr), nullptr);
    EXPECT_EQ(pte_find_scene_at(anywhere, nullptr), nullptr);
    EXPECT_EQ(pte_find_site_at(anywhere, nullptr), nullptr);
    EXPECT_FALSE(pte_site_contains(nullptr, anywhere, &planet_));
}

TEST_F(ZoneQueriesTest, ZonesAndTheirPlacementsById)
{
    pte_mzone second{};
    second.id = 4;
    // The ids differ from the places in the list, so a lookup by position would fail here.
    zone_.id = 3;
    zone_.next = &second;
    placement_.id = 8;
    EXPECT_EQ(pte2FindMzoneById(&zone_, 4), &second);
    EXPECT_EQ(pte2FindMzoneById(&zone_, 5), nullptr);
    EXPECT_EQ(pte2MzoneSceneCount(&zone_), 1);
    EXPECT_EQ(pte2MzoneSceneCount(nullptr), 0);
    EXPECT_EQ(pte2MzoneSceneAt(&zone_, 8), &placement_);
    EXPECT_EQ(pte2MzoneSceneAt(&zone_, 9), nullptr);
    // second is local to this test; the zone's list must not point at it afterwards.
    zone_.next = nullptr;
}

TEST_F(ZoneQueriesTest, TheTextsNameThePlace)
{
    const vec3d at = zone_test_point(placement_.u, placement_.v);
    // A wait left from an earlier failed search would answer with NONE instead of the names.
    settle();
    const struct {
        const char* what;
        const char* scene;
        const char* race;
        const char* caste;
        const char* text;
    } cases[] = {
        {"scene_ prefix with race and caste", "scene_harbour", "EMP", "COL", "HARBOUR[EMP/COL]"},
        {"site_ prefix with a race only", "site_dock", "TER", "", "DOCK[TER]"},
        {"neither prefix, no race", "Depot", "", "MIL", "DEPOT"},
    };
    // The names change while the cached place stays the same, so the text has to follow the
    // records on each call. The prefix is dropped and the rest put in capitals. The caste shows
    // just together with a race, which is why "MIL" is missing from the last text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::strcpy(scene_.name, c.scene);
        std::strcpy(placement_.race, c.race);
        std::strcpy(placement_.caste, c.caste);
        EXPECT_STREQ(pte_scene_name_at(at), c.text);
    }
    EXPECT_STREQ(pte_mzone_name_at(at), "HARBOUR");
    EXPECT_STREQ(pte_site_text_at(at, '-'), "TER-COL");
}

TEST_F(ZoneQueriesTest, AFailedSearchWaitsASecondUnlessTheCachedPlaceHoldsAgain)
{
    // The three points lie in blocks (2, 1), (0, 3) and (3, 3): the first zone, no zone, and the
    // second zone added below.
    const vec3d harbour = zone_test_point(2.5 * zone_test_block, 1.5 * zone_test_block);
    const vec3d elsewhere = zone_test_point(0.5 * zone_test_block, 3.5 * zone_test_block);
    const vec3d other_zone = zone_test_point(3.5 * zone_test_block, 3.5 * zone_test_block);
    pte_mzone second{};
    std::strcpy(second.name, "Ridge");
    second.block_u = 3;
    second.block_v = 3;
    zone_.next = &second;

    settle();
    frame_ms = 1000;
    ASSERT_STREQ(pte_mzone_name_at(harbour), "HARBOUR");
    // This failed search starts the wait of 1000 ms, which the following calls use up by frame_ms
    // each.
    EXPECT_STREQ(pte_mzone_name_at(elsewhere), "NONE") << "nothing there";
    frame_ms = 400;
    EXPECT_STREQ(pte_mzone_name_at(other_zone), "NONE") << "waiting: no search";
    // The cached zone is tested even during the wait. A hit neither ends the wait nor takes time
    // from it: the misses before and after it add up to 400 + 400 = 800 ms.
    EXPECT_STREQ(pte_mzone_name_at(harbour), "HARBOUR") << "the cached zone holds again";
    EXPECT_STREQ(pte_mzone_name_at(other_zone), "NONE") << "800 ms waited";
    frame_ms = 200;
    // 800 + 200 = 1000 ms. The call that uses up the wait still answers NONE, and the next one
    // searches and finds the second zone.
    EXPECT_STREQ(pte_mzone_name_at(other_zone), "NONE") << "the wait runs out";
    EXPECT_STREQ(pte_mzone_name_at(other_zone), "RIDGE");
    pte_planet = nullptr;
    // The second zone is cached by now, yet without a planet the answer is NONE.
    EXPECT_STREQ(pte_mzone_name_at(other_zone), "NONE") << "no planet";
    zone_.next = nullptr;
}

}  // namespace

namespace {

// Looks a zone up through the planet table instead of a position. Case does not matter, but both
// names must match as a whole: "Terra surface" does not find "Terra".
TEST_F(ZoneQueriesTest, AZoneIsFoundByPlanetAndZoneNameWithHalfTheMap)
{
    std::strcpy(planet_.name, "Terra");
    // The table gets a copy of the planet, so the name has to be set before. The copy still points
    // at this fixture's zone.
    planet_table.assign(1, planet_);
    planet_count = 1;
    const struct {
        const char* planet;
        const char* zone;
        bool found;
    } cases[] = {
        {"Terra", "Harbour", true},
        {"TERRA", "harbour", true},
        {"Terra", "Harbor", false},
        {"Terra surface", "Harbour", false},
        {"Luna", "Harbour", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.planet) + " / " + c.zone);
        // A negative start value shows that a successful search wrote the half width, 409600 for
        // four blocks.
        double half = -1.0;
        const pte_mzone* const zone = pte_find_mzone(c.planet, c.zone, half);
        EXPECT_EQ(zone != nullptr, c.found);
        if (zone != nullptr) {
            EXPECT_EQ(zone->block_u, 2);
            EXPECT_DOUBLE_EQ(half, zone_test_half);
        }
    }
    // The table is a global and its entry points into the fixture, so it is emptied before the
    // fixture goes.
    planet_table.clear();
    planet_count = 0;
}

}  // namespace
