// The tactical map's frame without a renderer: the zoom range, the planet levels by zoom, the
// grid's growth by time, the contacts' dots, tags and pick labels, and the effects going on.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "computers/map_palette.h"
#include "computers/tacops.h"
#include "computers/tacops_camera.h"
#include "computers/tacops_draw.h"
#include "core/fixed_math.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/view_projection.h"
#include "effects/particle_system.h"
#include "effects/particle_system_list.h"
#include "hud/hud_colour.h"
#include "mission/save_file_globals.h"
#include "objects/dynamic.h"
#include "render/host_services.h"
#include "support/hud_recorder.h"
#include "support/screen_size.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/menu_selection.h"
#include "world/tacops_state.h"
#include "world/tacops_view.h"

namespace {

// Both sizes are even, so halving them gives whole pixels: the frame test expects its contact
// exactly at 320, 240.
constexpr int drawn_screen_w = 640;
constexpr int drawn_screen_h = 480;

// A live effect that counts its steps.
class MapStepCounter : public dvParticleSystem {
public:
    // Keeps a reference to the caller's counter, not a copy, so the int must outlive the system.
    explicit MapStepCounter(int& steps_) : dvParticleSystem(1, dvVector(0.0f, 0.0f, 0.0f), 0, "", 0), steps(steps_)
    {
        init();
    }
    bool update() override
    {
        ++steps;
        return true;
    }
    int& steps;
};

}  // namespace

TEST(TacopsMapTest, TheZoomIsHeldInsideItsRange)
{
    // The lower bound is 1.5 and the upper 2147483648, which is two to the 31st. A float holds
    // both exactly, so the results can be compared without a tolerance.
    const std::vector<std::pair<float, float>> cases = {
        {1.0f, 1.5f}, {1.5f, 1.5f}, {1000.0f, 1000.0f}, {3e9f, 2147483648.0f}};
    for (const auto& [zoom, held] : cases)
        EXPECT_EQ(tacops_clamp_zoom(zoom), held) << zoom;
}

TEST(TacopsMapTest, ThePlanetLevelFollowsTheZoom)
{
    struct level_case {
        float zoom;
        float radius;
        int32_t mode;
        float held;
    };
    constexpr float large = 1e9f;
    // A planet of four blocks is 614400 across its radius, inside the planet map's reach.
    constexpr float small = 614400.0f;
    // The pairs sit on either side of each switch. On the large radius 819200 still gives the zone
    // map and 819201 the planet map; 25600 is the last local zoom. The zone map has one fixed
    // zoom, so 25601 and 819200 both come back as 204800. On a radius below 819200 the planet map
    // starts at the radius itself: 614399 is zone, 614400 planet, and 700000 is cut back to
    // 614400.
    const std::vector<level_case> cases = {
        {3000000.0f, large, tacops_planet_map, 3000000.0f}, {819201.0f, large, tacops_planet_map, 819201.0f},
        {819200.0f, large, tacops_zone_map, 204800.0f},     {25601.0f, large, tacops_zone_map, 204800.0f},
        {25600.0f, large, tacops_local_map, 25600.0f},      {100.0f, large, tacops_local_map, 100.0f},
        {3e9f, 2000000.0f, tacops_planet_map, 2000000.0f},  {700000.0f, small, tacops_planet_map, small},
        {small, small, tacops_planet_map, small},           {614399.0f, small, tacops_zone_map, 204800.0f},
    };
    for (const level_case& c : cases) {
        const tacops_level level = tacops_surface_level(c.zoom, c.radius);
        EXPECT_EQ(level.mode, c.mode) << c.zoom << " on a radius of " << c.radius;
        EXPECT_EQ(level.zoom, c.held) << c.zoom << " on a radius of " << c.radius;
    }
}

TEST(TacopsMapTest, GridLinesGrowFromTheCentreAndFlashBeforeTheySettle)
{
    struct grid_case {
        int line;
        uint32_t ms;
        int colour;
    };
    const std::vector<grid_case> cases = {
        {0, 0, 159},    {1, 0, -1},     {-1, 31, -1},   {2, 32, 159},  {-2, 32, 159}, {0, 32, 157},
        {3, 64, 158},   {4, 64, 159},   {5, 64, -1},    {1, 256, 144}, {0, 256, 106}, {-32, 512, 159},
        {32, 2048, 106},
    };
    for (const grid_case& c : cases)
        EXPECT_EQ(tacops_grid_colour(c.line, c.ms), c.colour) << c.line << " at " << c.ms;
}

TEST(TacopsMapTest, AFrameDotsAndLabelsTheContactsOnScreen)
{
    test_support::ScreenSizeScope screen{drawn_screen_w, drawn_screen_h};
    test_support::HudRecorder recorder;
    sine_table_fill();
    // These two are globals set by hand below, so they are saved here and put back at the end for
    // the tests that follow.
    const int saved_half_height = screen_half_height;
    const int saved_centre_y = view_center_y;
    screen_half_height = view_center_y = drawn_screen_h / 2;
    projection_matrix.m[0][0] = 1.0f;
    projection_matrix.m[1][1] = 1.0f;
    region shown{};
    tacops_init();
    tacops_reset(1);
    map_region = &shown;
    map_region_opened = &shown;
    // Below the range on purpose: the frame itself has to raise it to 1.5, with no call to the
    // clamp here.
    tacops_zoom = 1.0f;
    dynamic centre;
    centre.flags |= DYN_FLAG_RECALL;
    dynamic behind;
    // The middle value is the dot's palette index. The two contacts use 12 and 13, so the colour
    // check also tells which of them was drawn.
    contact_list[0] = {&centre, 12, {0.0, 0.0, 0.0}};
    // Far along the view axis from the map's centre, this contact must yield neither a label nor a
    // dot.
    contact_list[1] = {&behind, 13, {0.0, 0.0, 1e9}};
    contact_count = 2;
    contacts_region = &shown;
    tacops_flags = 0;
    tacops_run(16);
    EXPECT_EQ(tacops_zoom, 1.5f);
    // An assertion, because the next lines read the first label.
    ASSERT_EQ(tacops_label_count, 1);
    EXPECT_EQ(tacops_labels[0].kind, tacops_label_contact);
    EXPECT_EQ(tacops_labels[0].ref, 0);
    EXPECT_EQ(tacops_labels[0].sx, drawn_screen_w / 2);
    EXPECT_EQ(tacops_labels[0].sy, drawn_screen_h / 2);
    // The dots are the one-pixel fills; the overlay's panel fills are larger.
    std::vector<test_support::hud_call> dots;
    for (const test_support::hud_call& fill : recorder.of(test_support::hud_op::fill_rect)) {
        // The corners are inclusive, so equal corners mean a fill of a single pixel.
        if (fill.at[0] == fill.at[2] && fill.at[1] == fill.at[3])
            dots.push_back(fill);
    }
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].colour, base_palette_argb(12));
    // A craft called home is tagged black on colour 15.
    const test_support::hud_call* evac = recorder.text(" EVAC ");
    ASSERT_NE(evac, nullptr);
    EXPECT_EQ(evac->colour, 0u);
    EXPECT_EQ(evac->background, 15u);
    // The tag sits one pixel above the dot: 240 - 1 = 239.
    EXPECT_EQ(evac->at, (std::vector<int>{drawn_screen_w / 2, drawn_screen_h / 2 - 1}));
    EXPECT_EQ(map_palette_region, &shown) << "the map set up the palette of the region it shows";
    // The three region pointers aim at a local, so they are cleared before it goes out of scope.
    map_palette_region = nullptr;
    map_region = nullptr;
    map_region_opened = nullptr;
    contact_count = -1;
    tacops_label_count = 0;
    screen_half_height = saved_half_height;
    view_center_y = saved_centre_y;
}

TEST(TacopsMapTest, EffectsGoOnWhileTheMapShows)
{
    test_support::ScreenSizeScope screen{drawn_screen_w, drawn_screen_h};
    test_support::HudRecorder recorder;
    sine_table_fill();
    region shown{};
    tacops_init();
    tacops_reset(1);
    map_region = &shown;
    map_region_opened = &shown;
    contacts_region = &shown;
    // With no contacts at all the frame must still step the effects.
    contact_count = 0;
    int steps = 0;
    particle_systems.add(new MapStepCounter(steps));
    // Three frames, so that a count of 3 shows one step per frame, neither skipped nor doubled.
    for (int frame = 0; frame < 3; ++frame)
        tacops_run(16);
    EXPECT_EQ(steps, 3);
    // Has to happen while the counter is alive, since the system holds a reference to it.
    particle_systems.deleteAll();
    map_palette_region = nullptr;
    map_region = nullptr;
    map_region_opened = nullptr;
    contact_count = -1;
    tacops_label_count = 0;
}
