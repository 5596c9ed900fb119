// The contact markers of the tactical map as the lines they draw: a ground mark with its drop line
// for each shown contact, and, for the debug log at level 3, a grid of ground marks round the
// player's craft that shows only on a planet's surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "computers/tacops_camera.h"
#include "computers/tacops_draw.h"
#include "core/diagnostics.h"
#include "core/region_table.h"
#include "mission/save_file_globals.h"
#include "objects/dynamic.h"
#include "render/host_services.h"
#include "support/tacops_map_scope.h"
#include "support/texture_gfx.h"
#include "world/contact_list.h"
#include "world/tacops_state.h"

namespace {

// Records the drawn lines' ends across the view.
class LineGfx : public test_support::TextureGfx {
public:
    void drawWorldLine(float x1, float y1, float, float x2, float y2, float, uint32_t) override
    {
        ++lines;
        xs.insert(xs.end(), {x1, x2});
        ys.insert(ys.end(), {y1, y2});
    }
    size_t lines = 0;
    std::vector<float> xs;
    std::vector<float> ys;
};

// How far the lines' ends reach on one axis.
float marker_span(const std::vector<float>& ends)
{
    if (ends.empty())
        return 0.0f;
    const auto [low, high] = std::minmax_element(ends.begin(), ends.end());
    return *high - *low;
}

}  // namespace

TEST(TacopsMarkers, TheDebugLogAtLevelThreeGridsTheGroundRoundThePlayersCraft)
{
    // A craft of radius 20: marks 10 apart from -8 to +7 steps, each 4 across each way from its point.
    constexpr float craft_radius = 20.0f;
    constexpr float grid_span = 15 * 10.0f + 2 * 4.0f;
    constexpr float contact_span = 2 * 4.0f;
    struct marker_case {
        const char* what;
        bool surface;
        bool log_open;
        int level;
        bool player;
        size_t lines;
        float span;
    };
    const std::vector<marker_case> cases = {
        {"level 3 on a surface", true, true, 3, true, 16 * 16 * 6, grid_span},
        {"level 2", true, true, 2, true, 7, contact_span},
        {"level 3 without the log", true, false, 3, true, 7, contact_span},
        {"level 3, another craft", true, true, 3, false, 7, contact_span},
        {"level 3 in space", false, true, 3, true, 0, 0.0f},
    };
    FILE* const log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    FILE* const saved_log = debug_log;
    const int saved_level = debug_level;
    dynamic* const saved_player = player_craft;
    Gfx* const saved_renderer = renderer;
    dynamic craft;
    craft.radius = craft_radius;
    dynamic other;
    other.radius = craft_radius;
    for (const marker_case& c : cases) {
        region shown{};
        shown.surface_kind = c.surface ? 7 : 0;
        test_support::TacopsMapScope map{shown, 640, 480};
        tacops_mode = tacops_local_map;
        tacops_build_camera();
        LineGfx gfx;
        renderer = &gfx;
        debug_log = c.log_open ? log : nullptr;
        debug_level = c.level;
        player_craft = &craft;
        contact_list[0] = {c.player ? &craft : &other, 12, {100.0, -50.0, 30.0}};
        contact_count = 1;
        tacops_draw_contact_markers(c.surface);
        renderer = saved_renderer;
        EXPECT_EQ(gfx.lines, c.lines) << c.what;
        EXPECT_NEAR(marker_span(gfx.xs), c.span, 0.01f) << c.what;
        EXPECT_NEAR(marker_span(gfx.ys), c.span, 0.01f) << c.what;
    }
    debug_log = saved_log;
    debug_level = saved_level;
    player_craft = saved_player;
    std::fclose(log);
}
