// Planets from space: which passes a planet gets by its name, ring and the settings, the depth
// clear after a ring, the four-slot texture cache, the ring rebuilt only when another ring is
// drawn, the ring's nearest depth for the near plane, and the turn of a day.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "core/config_defaults.h"
#include "core/config_mgr.h"
#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/region_table.h"
#include "draw/bitmap_cache.h"
#include "draw/camera_view.h"
#include "objects/dynamic.h"
#include "render/render_fixture.h"
#include "render/shader_mgr.h"
#include "scene/planet_draw.h"
#include "support/image_files.h"
#include "terrain/planet_sphere.h"
#include "terrain/planet_textures.h"
#include "terrain/terrain_frame.h"

namespace {

namespace gpu = platform::gpu;

// Sizes the arrays that stand side by side in the fixture, and the two name lists in SetUp must
// hold as many entries. It has to stay above the four slots of the texture cache, because the
// cache test draws five different planets to push one out.
constexpr int planet_test_count = 6;

// Joins planet k to its picture through a chain of indices and pointers: the object's type index
// less first_item picks item k, the item's first link is surface k, and that surface's name plus
// ".dds" is the file loaded. Tests change an item or a setting, draw a planet, and read the result
// from the recorded device calls or from the planet globals.
class PlanetDrawTest : public render_test::DataRendererTest {
protected:
    void SetUp() override
    {
        DataRendererTest::SetUp();
        sine_table_fill();
        const std::string picture = test_support::tga_file(2, 2, {0xFF2040A0, 0xFF2040A0, 0xFF30A040, 0xFF30A040});
        for (const char* name : {"TERRA", "EARTH", "P2", "P3", "P4", "P5"})
            pictures_.push_back({std::string(name) + ".dds", picture});
        // The pictures are on disk before startFiles runs, so the file layer finds them from its
        // start.
        for (const auto& [file, text] : pictures_)
            data.write(file.c_str(), text);
        startFiles();
        // An ASSERT inside startRenderer leaves just that function, so this wrapper is what ends
        // SetUp when the renderer fails to start.
        ASSERT_NO_FATAL_FAILURE(startRenderer());
        view_origin = {};
        game_minute = 0;
        // With the whole of minute 0 still to run, the clock stands exactly at the start of a day.
        minute_ms_left = ms_per_game_minute;
        config_mgr.setSettingTable(default_settings, default_setting_count);
        config_mgr.setBool("ExtPlanetCloudMap", true);
        // Items are numbered after the object types; planet k stands for item k by its type index.
        space_.items = items_.data();
        space_.item_count = planet_test_count;
        // Type indices below 100 belong to object types, so planet 3, say, has index 103 and finds
        // items_[3].
        space_.first_item = 100;
        const char* const names[planet_test_count] = {"TERRA", "EARTH", "P2", "P3", "P4", "P5"};
        for (int k = 0; k < planet_test_count; ++k) {
            surfaces_[static_cast<size_t>(k)].name = names[k];
            links_[static_cast<size_t>(k)] = &surfaces_[static_cast<size_t>(k)];
            region_item& item = items_[static_cast<size_t>(k)];
            // The item keeps a pointer into links_, which has a fixed size and so does not move
            // while the test runs.
            item.links = &links_[static_cast<size_t>(k)];
            item.link_count = 1;
            item.day_length = 1440;
            planets_[static_cast<size_t>(k)] = std::make_unique<dynamic>();
            dynamic& planet = *planets_[static_cast<size_t>(k)];
            planet.region = &space_;
            planet.objdef_index = static_cast<int16_t>(space_.first_item + k);
            planet.radius = 1000.0f;
            // A thousand radii straight ahead of a view at the origin. The ring depth and turn
            // tests count on this 1.0e6.
            planet.orient.origin = {0.0, 0.0, 1.0e6};
            item.object = &planet;
        }
    }

    // The planet and cache globals outlive a test, while the surfaces, items and objects they
    // point at die with the fixture. They are emptied here, before the base class takes the
    // renderer and files down.
    void TearDown() override
    {
        planet_free();
        planet_texture_cache_reset();
        bitmap_free_all();
        // The pass test ends on quality 0, which would cost the next test its glow draws.
        ShaderMgr::instance()->setQuality(2);
        ShaderMgr::instance()->unloadEffects();
        config_mgr.setSettingTable(nullptr, 0);
        DataRendererTest::TearDown();
    }

    dynamic& planet(int k) { return *planets_[static_cast<size_t>(k)]; }
    region_item& item(int k) { return items_[static_cast<size_t>(k)]; }

    // Counts from the last clear_calls, so a test that wants the draws of one planet clears the
    // record first.
    int draws() const { return static_cast<int>(calls("draw_indexed_primitive").size()); }
    bool depthCleared() const
    {
        for (const std::string& line : calls("clear")) {
            // The flags must be the depth buffer alone. The space after the number keeps a longer
            // number that begins with the same digits from matching, and a clear of colour and
            // depth together has another number and does not count.
            if (line.rfind("clear " + std::to_string(gpu::clear_zbuffer) + " ", 0) == 0)
                return true;
        }
        return false;
    }
    // The depth write the device had at the first draw since the calls were cleared, when it
    // had `value` then.
    int depthWriteAtFirstDraw(int value) const
    {
        const std::string set = "set_render_state " + std::to_string(gpu::rs_zwriteenable) + " ";
        for (const std::string& line : allCalls()) {
            if (line.rfind("draw_indexed_primitive", 0) == 0)
                return value;
            if (line.rfind(set, 0) == 0)
                value = std::stoi(line.substr(set.size()));
        }
        // No draw was recorded. As -1 is neither of the expected values 0 and 1, a planet that
        // draws nothing fails the check.
        return -1;
    }

    std::vector<std::pair<std::string, std::string>> pictures_;
    std::array<region, planet_test_count> surfaces_{};
    std::array<region*, planet_test_count> links_{};
    std::array<region_item, planet_test_count> items_{};
    std::array<std::unique_ptr<dynamic>, planet_test_count> planets_;
    region space_;
};

TEST_F(PlanetDrawTest, PassesFollowThePlanetItsRingAndTheSettings)
{
    struct pass_case {
        const char* what;
        int planet;
        bool ring;
        bool cloud_map;
        int quality;
        int draws;
        int depth_write;
    };
    // The draws add up pass by pass: surface and glow make 2, clouds or a ring add 1 each, and
    // quality 0 takes the glow away. EARTH without the cloud map is back at 2.
    const pass_case cases[] = {
        {"surface and glow", 0, false, true, 2, 2, 0},
        {"EARTH adds its clouds", 1, false, true, 2, 3, 0},
        {"no clouds without the cloud map", 1, false, false, 2, 2, 0},
        {"a ring is drawn last", 0, true, true, 2, 3, 0},
        {"a ringed planet writes depth without the cloud map", 0, true, false, 2, 3, 1},
        {"no glow at LOW", 0, false, true, 0, 1, 0},
    };
    planet_init();
    for (const pass_case& c : cases) {
        SCOPED_TRACE(c.what);
        // The ring's inner and outer edge in percent of the planet's radius, with 0 and 0 for no
        // ring. Both are written for each case because the cases share planets 0 and 1.
        item(c.planet).value_a = c.ring ? 150 : 0;
        item(c.planet).value_b = c.ring ? 300 : 0;
        config_mgr.setBool("ExtPlanetCloudMap", c.cloud_map);
        ShaderMgr::instance()->setQuality(c.quality);
        recorder()->clear_calls();
        // Read after the record is cleared and before the draw, so it is the value in force when
        // the recorded calls begin.
        const auto depth_write = static_cast<int>(recorder()->state().render[gpu::rs_zwriteenable]);
        planet_draw(&planet(c.planet), 0, 1);
        EXPECT_EQ(draws(), c.draws);
        EXPECT_EQ(depthCleared(), c.ring) << "only a ring clears the depth after it";
        EXPECT_EQ(depthWriteAtFirstDraw(depth_write), c.depth_write);
        EXPECT_EQ(gfx->getState(RS_ZWRITEENABLE), 1) << "states restored";
    }
}

// Planet 1 is EARTH and gets a ring here, so with the cloud map on from SetUp the cloud and ring
// passes are covered along with the surface.
TEST_F(PlanetDrawTest, AWarmDrawOfARingedEarthAndItsGlobeAllocatesNothing)
{
    item(1).value_a = 150;
    item(1).value_b = 300;
    const frame3d view{{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}, {}, 0};
    // The first run makes every pass's program and texture, and the globe's tables.
    EXPECT_EQ(warmAllocations([&] {
        planet_draw(&planet(1), 0, 1);
        planet_globe_draw(view, &planet(1));
    }), 0);
}

TEST_F(PlanetDrawTest, TheCacheKeepsTheLastFourPlanetTextures)
{
    // Draws planets 0 to 4, which leaves 4, 3, 2, 1 in slots 0 to 3. That is why slot s is
    // compared with surface 4 - s.
    for (int k = 0; k < 5; ++k)
        planet_draw(&planet(k), 0, 1);
    // Slot 0 the newest; the fifth pushed the first out.
    for (int slot = 0; slot < planet_texture_slots; ++slot) {
        ASSERT_NE(planet_textures[slot], nullptr);
        EXPECT_STREQ(planet_textures[slot]->name, (std::string(surfaces_[static_cast<size_t>(4 - slot)].name) + ".dds").c_str());
        EXPECT_EQ(planet_texture_owners[slot], &surfaces_[static_cast<size_t>(4 - slot)]);
    }
    planet_draw(&planet(4), 0, 1);
    EXPECT_EQ(planet_texture_owners[0], &surfaces_[4]) << "a cached planet is not loaded again";
    // Planet 0 enters at the front and the others move down one, giving 0, 4, 3, 2. Planet 1 is
    // the one dropped.
    planet_draw(&planet(0), 0, 1);
    EXPECT_EQ(planet_texture_owners[0], &surfaces_[0]) << "the first planet loads again";
    EXPECT_EQ(planet_texture_owners[1], &surfaces_[4]);
    // A texture the bitmap cache frees leaves an empty slot whose owner the next draw forgets.
    bitmap_free(planet_textures[2]);
    EXPECT_EQ(planet_textures[2], nullptr);
    // Planet 0 is still cached in slot 0, so this draw loads nothing new. Forgetting the owner of
    // slot 2, which was planet 3, is therefore part of an ordinary draw.
    planet_draw(&planet(0), 0, 0);
    EXPECT_EQ(planet_texture_owners[2], nullptr);
    planet_texture_cache_reset();
    for (region* const owner : planet_texture_owners)
        EXPECT_EQ(owner, nullptr);
}

// The ring geometry is shared by the planets and remembered by its inner and outer percentages.
// Vertex buffer locks show whether it was written again.
TEST_F(PlanetDrawTest, AnotherRingRebuildsTheRingsTheSameRingDoesNot)
{
    item(0).value_a = 150;
    item(0).value_b = 300;
    item(1).value_a = 110;
    item(1).value_b = 200;
    planet_draw(&planet(0), 0, 0);
    EXPECT_EQ(planet_ring_inner, 150);
    planet_draw(&planet(1), 0, 0);
    EXPECT_EQ(planet_ring_outer, 200);
    recorder()->clear_vertex_locks();
    // The ring is the one drawn last and just the detail level differs, so no buffer may be
    // locked. The rings of the other levels were built along with level 0.
    planet_draw(&planet(1), 3, 0);
    EXPECT_TRUE(recorder()->vertex_locks().empty());
    planet_draw(&planet(0), 3, 0);
    // One lock for each detail level, although the draw asked for level 3 alone.
    EXPECT_EQ(recorder()->vertex_locks().size(), static_cast<size_t>(planet_lod_count));
    // An outer edge of 300 percent on a mesh of radius 1,000,000 puts this point at 3,000,000.
    EXPECT_FLOAT_EQ(planet_ring_points[96].x, 3.0e6f);
}

TEST_F(PlanetDrawTest, TheRingDepthIsMinusOneOrAtLeast100)
{
    item(0).value_a = 150;
    item(0).value_b = 300;
    frame3d eye{};
    frame3d_identity(eye);
    struct depth_case {
        const char* what;
        double z;
        float low;
        float high;
    };
    // The ring reaches 3000 units from a planet of radius 1000. At 1.0e6 it faces the eye, so its
    // points share nearly one depth and the bounds allow 0.1 percent either way. The other two
    // cases must give exactly 100.
    const depth_case cases[] = {
        {"in front: the ring's plane faces the eye", 1.0e6, 0.999e6f, 1.001e6f},
        {"behind the eye counts as 100", -1.0e6, 100.0f, 100.0f},
        {"touching the eye counts as 100", 0.0, 100.0f, 100.0f},
    };
    for (const depth_case& c : cases) {
        planet(0).orient.origin = {0.0, 0.0, c.z};
        const float depth = planet_ring_depth(&planet(0), 0, eye);
        EXPECT_GE(depth, c.low) << c.what;
        EXPECT_LE(depth, c.high) << c.what;
    }
    dynamic loose;
    EXPECT_EQ(planet_ring_depth(&loose, 1, eye), -1.0f) << "no region item";
}

TEST_F(PlanetDrawTest, APlanetTurnsOnceADay)
{
    // Sets the length of the day and the minute, then returns the planet's x axis from its matrix.
    // It also checks on each call that turning leaves the position alone.
    const auto x_axis = [this](int day, int minute) {
        item(0).day_length = day;
        game_minute = minute;
        const dvMatrix m = planet_matrix(planet(0), item(0));
        EXPECT_FLOAT_EQ(m.getTranslation().z, 1.0e6f);
        return m.getRow0();
    };
    const dvVector start = x_axis(1440, 0);
    EXPECT_NEAR(start.length(), 0.001f, 1.0e-7f) << "radius 1000 on a mesh of 1,000,000";
    struct turn_case {
        int day;
        int minute;
        float along;  // the x axis against the start's
    };
    // A day of 0 minutes counts as 1440 instead of dividing by 0.
    const turn_case cases[] = {{1440, 720, -1.0f}, {1440, 1440, 1.0f}, {1440, 360, 0.0f}, {0, 720, -1.0f}, {40320, 20160, -1.0f}};
    for (const turn_case& c : cases) {
        const dvVector x = x_axis(c.day, c.minute);
        // Both axes have the length 0.001, so dividing by the start's own square of 1.0e-6 leaves
        // the cosine of the angle between them.
        EXPECT_NEAR(x.dot(start) / start.dot(start), c.along, 0.01f) << c.day << " " << c.minute;
    }
}

}  // namespace
