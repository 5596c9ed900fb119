// The tactical map over a planet: how sites, zones and scene placements grow in and take their
// colours, where the hour lines and climate bands fall, what a frame of the planet, zone and
// local maps queues for picking and writes, and where the weather goes on, without a renderer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "computers/tacops.h"
#include "computers/tacops_camera.h"
#include "mission/save_file_globals.h"
#include "objects/dynamic.h"
#include "world/contact_list.h"
#include "world/menu_selection.h"
#include "computers/tacops_planet_map.h"
#include "core/diagnostics.h"
#include "core/region_table.h"
#include "draw/bitmap_cache.h"
#include "effects/shader_particles.h"
#include "scene/weather.h"
#include "sound/sound_manager.h"
#include "sound/weather_sounds.h"
#include "support/fake_sound.h"
#include "support/hud_recorder.h"
#include "support/texture_gfx.h"
#include "support/tacops_map_scope.h"
#include "terrain/planet_textures.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_objects.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/terrain_frame.h"
#include "world/tacops_state.h"
#include "world/tacops_view.h"

namespace {

constexpr int planet_screen_w = 640;
constexpr int planet_screen_h = 480;
// A planet of four blocks: half its map is 409600, its radius 614400.
constexpr int planet_blocks = 4;
// A block measures 204800 on a side, so four blocks span 819200 and half of that is 409600. The
// expected positions below subtract or add this half to move the origin from the map's corner to
// its centre.
constexpr double planet_half = 409600.0;
constexpr float planet_radius = 614400.0f;

// Copies at most size - 1 characters and never touches the last byte, so the field must already
// end in a zero. The callers here pass fields of value-initialised records.
void planet_copy(char* field, size_t size, const char* text)
{
    std::strncpy(field, text, size - 1);
}

// "Terra" loaded in the terrain, with two sites, three zones and two scene placements in the first
// zone, shown on the map as its surface region.
class TacopsPlanetMap : public ::testing::Test {
protected:
    // Builds every list out of fixture arrays linked by their next pointers, so a record's array
    // index is also its position in the list. The tests compare a label's ref with that index.
    void SetUp() override
    {
        surface_.name = "Terra";
        surface_.surface_kind = 7;
        // The overlay names the surface region from the region table.
        saved_regions_ = regions;
        // The region list now starts at a fixture member, so TearDown has to put the saved head
        // back before the fixture goes.
        regions = &surface_;
        planet_copy(planet_.name, sizeof planet_.name, "terra");
        planet_.map_blocks = planet_blocks;
        // Each row is min_u, min_v, max_u, max_v in blocks, so the first site covers the two by
        // two blocks at the map's low corner.
        const int site_cells[2][4] = {{0, 0, 2, 2}, {1, 2, 3, 4}};
        const char* const owners[2][2] = {{"VES", "SCI"}, {"TER", "MIL"}};
        for (int i = 0; i < 2; ++i) {
            sites_[i] = pte_site{};
            sites_[i].min_u = site_cells[i][0];
            sites_[i].min_v = site_cells[i][1];
            sites_[i].max_u = site_cells[i][2];
            sites_[i].max_v = site_cells[i][3];
            planet_copy(sites_[i].race, sizeof sites_[i].race, owners[i][0]);
            planet_copy(sites_[i].caste, sizeof sites_[i].caste, owners[i][1]);
            sites_[i].next = i == 0 ? &sites_[1] : nullptr;
        }
        planet_.sites = &sites_[0];
        // Pairs of block_u and block_v. The first zone, at block 1, 1, covers 204800 to 409600
        // along both axes, and both placement spots below fall inside it.
        const int cells[3][2] = {{1, 1}, {2, 1}, {0, 3}};
        for (int i = 0; i < 3; ++i) {
            zones_[i].block_u = cells[i][0];
            zones_[i].block_v = cells[i][1];
            zones_[i].next = i < 2 ? &zones_[i + 1] : nullptr;
        }
        planet_.zones = &zones_[0];
        scene_.extent_min_u = -1000.0;
        scene_.extent_max_u = 1000.0;
        scene_.extent_min_v = -500.0;
        scene_.extent_max_v = 500.0;
        const double spots[2][2] = {{300000.0, 300000.0}, {350000.0, 250000.0}};
        for (int i = 0; i < 2; ++i) {
            placements_[i].u = spots[i][0];
            placements_[i].v = spots[i][1];
            placements_[i].scene = &scene_;
            placements_[i].next = i == 0 ? &placements_[1] : nullptr;
        }
        // The other two zones keep the null placement list they were initialised with.
        zones_[0].placements = &placements_[0];
        // The global points into the fixture and stands for a loaded planet. Tests that need a
        // planet which cannot load set it to null.
        pte_planet = &planet_;
        terrain.planet_ready = 1;
        terrain.map_blocks = planet_blocks;
    }
    // Runs before the fixture's members are destroyed, so the globals stop pointing at planet_ and
    // surface_ while these still exist. The reload mark is cleared as well, because the zone and
    // local maps leave it set.
    void TearDown() override
    {
        pte_planet = nullptr;
        terrain.planet_ready = 0;
        terrain.map_blocks = 0;
        tacops_planet_reload = 0;
        regions = saved_regions_;
    }

    region surface_{};
    region* saved_regions_ = nullptr;
    pte_planet_record planet_{};
    pte_site sites_[2]{};
    pte_mzone zones_[3]{};
    pte_scene_def scene_{};
    pte_scene_placement placements_[2]{};
    // Takes surface_ by reference and is built before SetUp runs. Members are constructed in
    // declaration order, so surface_ has to stay declared above it.
    test_support::TacopsMapScope map_{surface_, planet_screen_w, planet_screen_h};
    test_support::HudRecorder recorder_;
};

// The expected ages are the whole 64 ms steps gone by, less the site's number, which counts from
// 1. At 127 ms one step has passed and site 1 has age 0; at 128 ms it has age 1 and site 2 appears
// with age 0. The age is not capped at the eight growth steps: 2560 ms is 40 steps, so site 3 has
// age 37.
TEST(TacopsPlanetShapes, SitesAppearEvery64MsAndGrowOverEightSteps)
{
    struct site_case {
        uint32_t ms;
        int k;
        int age;
    };
    const std::vector<site_case> cases = {
        {0, 1, -1}, {127, 1, 0}, {128, 1, 1}, {128, 2, 0}, {64 * 9, 1, 8}, {64 * 40, 3, 37},
    };
    for (const site_case& c : cases)
        EXPECT_EQ(tacops_site_age(c.ms, c.k), c.age) << c.ms << " ms, site " << c.k;
}

// The centre stays fixed and the half sizes are scaled by d / steps. The full rectangle has its
// centre at 100, 400 and half sizes 200 and 400, so step 6 of 24 gives a quarter of them: 50 to
// 150 across and 300 to 500 down. Step 0 is a single point and the last step is the full
// rectangle.
TEST(TacopsPlanetShapes, RectanglesGrowFromTheirCentre)
{
    const tacops_map_rect full{-100.0, 0.0, 300.0, 800.0};
    struct grow_case {
        int d;
        int steps;
        tacops_map_rect grown;
    };
    const std::vector<grow_case> cases = {
        {0, 8, {100.0, 400.0, 100.0, 400.0}},
        {4, 8, {0.0, 200.0, 200.0, 600.0}},
        {8, 8, full},
        {6, 24, {50.0, 300.0, 150.0, 500.0}},
    };
    for (const grow_case& c : cases) {
        const tacops_map_rect r = tacops_grow_rect(full, c.d, c.steps);
        EXPECT_DOUBLE_EQ(r.x0, c.grown.x0) << c.d << "/" << c.steps;
        EXPECT_DOUBLE_EQ(r.y0, c.grown.y0) << c.d << "/" << c.steps;
        EXPECT_DOUBLE_EQ(r.x1, c.grown.x1) << c.d << "/" << c.steps;
        EXPECT_DOUBLE_EQ(r.y1, c.grown.y1) << c.d << "/" << c.steps;
    }
}

// The map's x comes from v, mirrored and halved, and its y comes from u at full scale. For the
// site, v from 0 to 2 gives x from 204800 down to 0, so x0 is the larger edge, while u from 1 to 3
// gives y from -204800 to 204800. A zone is a single block treated the same way.
TEST(TacopsPlanetShapes, SitesAndZonesLieAtHalfScaleAcross)
{
    pte_site site{};
    site.min_u = 1;
    site.min_v = 0;
    site.max_u = 3;
    site.max_v = 2;
    const tacops_map_rect s = tacops_site_rect(site, planet_half);
    EXPECT_DOUBLE_EQ(s.x0, planet_half / 2);
    EXPECT_DOUBLE_EQ(s.x1, (planet_half - 409600.0) / 2);
    EXPECT_DOUBLE_EQ(s.y0, 204800.0 - planet_half);
    EXPECT_DOUBLE_EQ(s.y1, 614400.0 - planet_half);
    pte_mzone zone{};
    zone.block_u = 2;
    zone.block_v = 1;
    const tacops_map_rect z = tacops_zone_rect(zone, planet_half);
    EXPECT_DOUBLE_EQ(z.x0, (planet_half - 204800.0) / 2);
    EXPECT_DOUBLE_EQ(z.x1, (planet_half - 409600.0) / 2);
    EXPECT_DOUBLE_EQ(z.y0, 0.0);
    EXPECT_DOUBLE_EQ(z.y1, 204800.0);
}

// A zone starts once more than 4000 ms have passed, so 4000 itself still gives -1. From then on
// growth is the number of whole 192 ms steps less the zone's turn, held at 24: five steps with
// turn 3 give 2, and a hundred steps give 24. The turns start again after 62 zones, so zone 62
// grows with zone 0 and zone 65 with zone 3.
TEST(TacopsPlanetShapes, ZonesGrowInFourSecondsAfterTheLevelChange)
{
    struct zone_case {
        uint32_t ms;
        int k;
        int growth;
    };
    const std::vector<zone_case> cases = {
        {3999, 0, -1},           {4000, 0, -1},           {4001, 0, 0},  {4000 + 192 * 5, 3, 2},
        {4000 + 192 * 2, 3, -1}, {4000 + 192 * 100, 0, 24}, {4001, 62, 0}, {4000 + 192 * 5, 65, 2},
    };
    for (const zone_case& c : cases)
        EXPECT_EQ(tacops_zone_growth(c.ms, c.k), c.growth) << c.ms << " ms, zone " << c.k;
}

// A plain base gives 11 and wins over an mbase or nbase, which give 4, whichever comes first in
// the list. Both orders are in the table for that reason. Names are matched without regard to
// case, as "Base_2" shows, and a zone with no base among its placements, or with no placements,
// gets 14.
TEST(TacopsPlanetShapes, AZoneTakesItsColourFromTheBasesPlacedInIt)
{
    struct colour_case {
        std::vector<const char*> models;
        int colour;
    };
    const std::vector<colour_case> cases = {
        {{}, 14},
        {{"town"}, 14},
        {{"ter_mbase"}, 4},
        {{"out_nbase", "town"}, 4},
        {{"town", "ter_base_1"}, 11},
        {{"ves_mbase", "Base_2"}, 11},
        {{"base_1", "ves_mbase"}, 11},
    };
    for (const colour_case& c : cases) {
        // Both vectors get their full size here and never grow, so the scene and next pointers
        // taken in the loop stay valid.
        std::vector<pte_scene_def> defs(c.models.size());
        std::vector<pte_scene_placement> placed(c.models.size());
        for (size_t i = 0; i < c.models.size(); ++i) {
            planet_copy(defs[i].name, sizeof defs[i].name, c.models[i]);
            placed[i].scene = &defs[i];
            placed[i].next = i + 1 < placed.size() ? &placed[i + 1] : nullptr;
        }
        pte_mzone zone{};
        zone.placements = placed.empty() ? nullptr : &placed[0];
        EXPECT_EQ(tacops_zone_colour(zone), c.colour) << c.models.size() << " placements";
    }
}

// Growth is the count of 32 ms steps less the placement's number, and the clock starts over every
// 4000 ms: 4032 ms acts like 32 ms and gives 71 again. While growing, the colour climbs from 71,
// so at 320 ms placement 3 has growth 7 and colour 78 whatever its model. Once grown, the model
// decides, and an sbase turns from 11 to 0 when the hud argument is off.
TEST(TacopsPlanetShapes, ScenePlacementsGrowEveryFourSecondsInTheirColours)
{
    struct placement_case {
        uint32_t ms;
        int k;
        const char* model;
        int hud;
        int colour;  // -1 not drawn
    };
    const std::vector<placement_case> cases = {
        {0, 1, "town", 1, -1},        {32, 1, "town", 1, 71},        {32 * 10, 3, "town", 1, 78},
        {32 * 30, 1, "town", 1, 15},  {32 * 30, 1, "ter_sbase", 1, 11}, {32 * 30, 1, "ter_mbase", 1, 4},
        {32 * 30, 1, "ter_sbase", 0, 0}, {32 * 10, 3, "ter_sbase", 0, 78}, {4000 + 32, 1, "town", 1, 71},
    };
    for (const placement_case& c : cases) {
        const int growth = tacops_placement_growth(c.ms, c.k);
        // A negative growth means the placement has not appeared yet, so the colour function is
        // not asked about it.
        const int colour = growth < 0 ? -1 : tacops_placement_colour(c.model, growth, c.hud != 0);
        EXPECT_EQ(colour, c.colour) << c.ms << " ms, placement " << c.k << " " << c.model;
    }
}

// An hour's place is hour * 60 less the current minute, wrapped into 0 to 1439, then spread over
// the map's height from -half to half. Hour 0 at minute 60 wraps from -60 to 1380, which puts its
// line near the far edge at 11/12 of half. Hour 12 at minute 720 comes to 0 and lies on the near
// edge.
TEST(TacopsPlanetShapes, HourLinesFollowTheTimeOfDay)
{
    struct hour_case {
        int hour;
        int minute;
        double y;
    };
    const std::vector<hour_case> cases = {
        {0, 0, -planet_half},
        {12, 0, 0.0},
        {18, 0, planet_half / 2},
        {12, 720, -planet_half},
        {0, 60, 2.0 * (1380.0 * planet_half / 1440.0 - planet_half / 2)},
    };
    for (const hour_case& c : cases)
        EXPECT_DOUBLE_EQ(tacops_hour_line_y(c.hour, c.minute, planet_half), c.y) << c.hour << " at " << c.minute;
    // The greys change in steps, so the samples include both sides of the jumps around midday: 11
    // and 12, then 14 and 15.
    const std::vector<std::pair<int, int>> greys = {{0, 80}, {5, 120}, {11, 210}, {12, 255}, {14, 255}, {15, 210},
                                                   {23, 120}};
    for (const auto& [hour, grey] : greys)
        EXPECT_EQ(tacops_hour_grey(hour), grey) << hour;
}

// The clock is first wrapped into one day and then scaled to 1440 minutes. A clock of -250 in a
// day of 1000 becomes 750, which is minute 1080. A day length of zero gives minute 0 instead of a
// division by zero.
TEST(TacopsPlanetShapes, TheTerrainClockGivesTheMinuteOfADay)
{
    struct clock_case {
        int32_t clock;
        int32_t day;
        int minute;
    };
    const std::vector<clock_case> cases = {{0, 1000, 0}, {250, 1000, 360}, {500, 1000, 720}, {1500, 1000, 720},
                                           {-250, 1000, 1080}, {300, 0, 0}};
    // The terrain record is global and this test has no fixture to reset it, so both values are
    // put back at the end.
    const int32_t saved_clock = terrain.clock;
    const int32_t saved_day = terrain.day_length;
    for (const clock_case& c : cases) {
        terrain.clock = c.clock;
        terrain.day_length = c.day;
        EXPECT_EQ(tacops_map_minute(), c.minute) << c.clock << " of " << c.day;
    }
    terrain.clock = saved_clock;
    terrain.day_length = saved_day;
}

// The x falls in a straight line from half / 2 at latitude 0 to zero at 256. Latitude 64 is a
// quarter of the way, leaving three quarters of 204800, which is 153600 or 3/8 of half.
TEST(TacopsPlanetShapes, ClimateLatitudesNarrowTowardsThePoles)
{
    const std::vector<std::pair<double, double>> cases = {
        {0.0, planet_half / 2}, {128.0, planet_half / 4}, {256.0, 0.0}, {64.0, planet_half * 3 / 8}};
    for (const auto& [latitude, x] : cases)
        EXPECT_DOUBLE_EQ(tacops_band_x(latitude, planet_half), x) << latitude;
}

TEST_F(TacopsPlanetMap, ThePlanetMapTypesSiteLabelsAndQueuesEveryZone)
{
    // This is 2 to the power 31, which a float holds exactly. It is far beyond the planet's
    // radius, so the frame has to pull it back to 614400.
    tacops_zoom = 2147483648.0f;
    tacops_mode = tacops_planet_map;
    tacops_flags = 0x1;
    // With the 16 ms of the frame the clock reaches 448, which is seven steps of 64 ms. Site 1 is
    // then six steps old and site 2 five. The mode is already the one this zoom picks, so the
    // frame changes no level.
    tacops_mode_ms = 64 * 7 - 16;
    tacops_run(16);
    EXPECT_EQ(tacops_mode, tacops_planet_map);
    EXPECT_EQ(tacops_zoom, planet_radius) << "the zoom is held at the planet's radius";
    // Site 1 is six steps old (three letters shown), site 2 five (two letters).
    EXPECT_NE(recorder_.text(" VE"), nullptr);
    EXPECT_NE(recorder_.text(" T"), nullptr);
    // At 448 ms tacops_zone_growth still gives -1, yet all three zones must already be queued for
    // picking.
    const std::vector<const TacopsLabel*> zones = map_.labels_of(tacops_label_zone);
    ASSERT_EQ(zones.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(zones[k]->ref, k);
        // The label sits at the zone's centre at full scale, unlike the rectangle from
        // tacops_zone_rect, whose x is halved. The first zone lands at 102400, -102400.
        EXPECT_EQ(zones[k]->position[0], planet_half - zones_[k].block_v * 204800.0 - 102400.0) << k;
        EXPECT_EQ(zones[k]->position[1], zones_[k].block_u * 204800.0 - planet_half + 102400.0) << k;
    }
}

TEST_F(TacopsPlanetMap, ThePlanetMapsHourLabelsShowWithThePlanetFlag)
{
    tacops_zoom = 2147483648.0f;
    tacops_flags = 0x4;
    // Clock 0 is minute 0, so the hours lie unshifted. The label colours follow tacops_hour_grey:
    // 255 for hour 12 is white and 80 for hour 0 is 0x50 in each channel.
    terrain.clock = 0;
    terrain.day_length = 1000;
    tacops_run(16);
    const test_support::hud_call* noon = recorder_.text("12");
    ASSERT_NE(noon, nullptr);
    EXPECT_EQ(noon->colour, 0xFFFFFFu);
    const test_support::hud_call* midnight = recorder_.text("00");
    ASSERT_NE(midnight, nullptr);
    EXPECT_EQ(midnight->colour, 0x505050u);
    terrain.day_length = 0;
}

TEST_F(TacopsPlanetMap, TheZoomPicksTheSurfaceLevelUnlessThePlanetCannotLoad)
{
    struct level_case {
        bool loaded;
        float zoom;
        int32_t mode;
        // The zoom after the frame. The zone map raises 100000 to 204800, the width of one block,
        // the local map leaves 20000 alone, and the space map caps 3e9 at 2 to the power 31.
        float held;
    };
    const std::vector<level_case> cases = {
        {true, 100000.0f, tacops_zone_map, 204800.0f},
        {true, 20000.0f, tacops_local_map, 20000.0f},
        {false, 100000.0f, tacops_space_map, 100000.0f},
        {false, 3e9f, tacops_space_map, 2147483648.0f},
    };
    for (const level_case& c : cases) {
        pte_planet = c.loaded ? &planet_ : nullptr;
        // Cleared for each case, so a mark found afterwards was set by this case's frame and not
        // by the one before.
        tacops_planet_reload = 0;
        tacops_reset(1);
        tacops_zoom = c.zoom;
        tacops_flags = 0;
        tacops_run(16);
        EXPECT_EQ(tacops_mode, c.mode) << c.zoom << (c.loaded ? " loaded" : " not loaded");
        EXPECT_EQ(tacops_zoom, c.held) << c.zoom << (c.loaded ? " loaded" : " not loaded");
        EXPECT_EQ(tacops_planet_reload, c.loaded ? 1 : 0) << "only a loaded planet shows its zone or local map";
        EXPECT_TRUE(map_.labels_of(tacops_label_zone).empty());
    }
}

TEST_F(TacopsPlanetMap, TheZoneMapQueuesItsScenePlacementsAndMarksTheZoneShown)
{
    tacops_zoom = 100000.0f;
    tacops_zone = &zones_[0];
    tacops_flags = 0;
    tacops_run(16);
    EXPECT_EQ(tacops_mode, tacops_zone_map);
    EXPECT_EQ(tacops_planet_reload, 1) << "the planet map loads its texture again";
    EXPECT_EQ(tacops_zone_shown, 1);
    // The origin is the zone's low corner measured from the map's centre. Its first element comes
    // from block_u and its second from block_v with the sign turned, giving -204800 and 204800.
    EXPECT_EQ(tacops_zone_origin[0], static_cast<int32_t>(204800.0 - planet_half));
    EXPECT_EQ(tacops_zone_origin[1], static_cast<int32_t>(planet_half - 204800.0));
    // Both placements lie within the view of the cursor.
    const std::vector<const TacopsLabel*> scenes = map_.labels_of(tacops_label_scene);
    ASSERT_EQ(scenes.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(scenes[k]->ref, k);
        // The same mirrored axes as the zone labels, without halving: the first placement, at
        // 300000, 300000, is queued at 109600, -109600.
        EXPECT_EQ(scenes[k]->position[0], planet_half - placements_[k].v) << k;
        EXPECT_EQ(scenes[k]->position[1], placements_[k].u - planet_half) << k;
    }
}

TEST_F(TacopsPlanetMap, ThePlanetMapLoadsTheRegionsTextureOnceAndLogsItsPalette)
{
    test_support::TextureGfx gfx;
    Gfx* const saved_renderer = renderer;
    renderer = &gfx;
    FILE* const log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    FILE* const saved_log = debug_log;
    debug_log = log;
    surface_.texture_name = "terra_map";
    tacops_zoom = planet_radius;
    // The draw function is called directly and not through tacops_run, so the test has to build
    // the camera itself.
    tacops_build_camera();
    // After the zone map the texture is loaded again; then it stays.
    tacops_planet_reload = 1;
    tacops_draw_planet_map(0);
    tacops_draw_planet_map(0);
    debug_log = saved_log;
    // The stream was written to and is now read, which needs a repositioning in between, and
    // reading has to start at the beginning.
    std::rewind(log);
    std::string written;
    char line[256];
    while (std::fgets(line, sizeof line, log) != nullptr)
        written += line;
    std::fclose(log);
    EXPECT_EQ(tacops_planet_reload, 0);
    // The file name comes from the region's name, "Terra", while the log line uses its
    // texture_name. One entry after two draws shows that the second draw reused the texture.
    EXPECT_EQ(gfx.loaded, std::vector<std::string>{"Terra.dds"});
    EXPECT_NE(written.find("Tacops palette terra_map\n"), std::string::npos) << written;
    EXPECT_EQ(written.find("Tacops palette"), written.rfind("Tacops palette")) << "logged once";
    renderer = saved_renderer;
    // The caches are emptied so that nothing loaded through the local gfx is found by a later
    // test.
    planet_texture_cache_reset();
    bitmap_free_all();
}

TEST_F(TacopsPlanetMap, ThePlanetMapShowsOnlyThePlayersCraftAtHalfScaleAcross)
{
    dynamic craft;
    dynamic other;
    dynamic* const saved_player = player_craft;
    player_craft = &craft;
    // The selection shows on a surface map whoever owns it.
    selected_object = &craft;
    // The craft that is not the player's comes first, so the one label expected must carry ref 1,
    // its index in the contact list and not its place among the labels.
    contact_list[0] = {&other, 12, {0.0, 0.0, 0.0}};
    contact_list[1] = {&craft, 12, {200000.0, 50000.0, 0.0}};
    contact_count = 2;
    contacts_region = &surface_;
    tacops_zoom = 2147483648.0f;
    tacops_mode = tacops_planet_map;
    tacops_flags = 0;
    tacops_run(16);
    const std::vector<const TacopsLabel*> contacts = map_.labels_of(tacops_label_contact);
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0]->ref, 1);
    int sx = 0;
    int sy = 0;
    // Projecting has to come after the frame, since it uses the camera that frame left. The
    // craft's x of 200000 is expected at 100000, while its y is not scaled.
    ASSERT_TRUE(tacops_project({100000.0, 50000.0, 0.0}, sx, sy));
    EXPECT_EQ(contacts[0]->sx, sx);
    EXPECT_EQ(contacts[0]->sy, sy);
    player_craft = saved_player;
    selected_object = nullptr;
    contact_count = 0;
}

TEST_F(TacopsPlanetMap, OnlyTheLocalMapKeepsTheWeatherGoingAndHeard)
{
    const test_support::SoundRecording sound({"RAIN.WAV", "WIND_HEAVY.WAV"});
    dvFastWeatherFX rain(16);
    weather_effect = &rain;
    struct weather_case {
        bool loaded;
        float zoom;
        int32_t mode;
        bool held;
    };
    const std::vector<weather_case> cases = {
        {true, 2147483648.0f, tacops_planet_map, true},
        {true, 100000.0f, tacops_zone_map, true},
        {true, 20000.0f, tacops_local_map, false},
        {false, 100000.0f, tacops_space_map, true},
    };
    for (const weather_case& c : cases) {
        pte_planet = c.loaded ? &planet_ : nullptr;
        tacops_reset(1);
        tacops_zoom = c.zoom;
        tacops_flags = 0;
        // Each case starts with the rain running and both sounds at 0.5. Otherwise the local map,
        // which follows two maps that pause the rain, would inherit their pause and silence.
        rain.resume();
        play_rain_sound(0.5f);
        play_wind_sound(0.5f);
        tacops_run(16);
        ASSERT_EQ(tacops_mode, c.mode) << c.zoom;
        EXPECT_EQ(rain.paused, c.held) << "mode " << c.mode;
        const float heard = c.held ? 0.0f : 0.5f;
        EXPECT_EQ(sound_manager->channels[sound_entry_rain].volume, heard) << "mode " << c.mode;
        EXPECT_EQ(sound_manager->channels[sound_entry_wind].volume, heard) << "mode " << c.mode;
    }
    // The effect is a local of this test, so the global must let go of it before it is destroyed.
    weather_effect = nullptr;
}

}  // namespace
