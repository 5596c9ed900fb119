// Which region the tactical map may go on showing, and the frame of static it shows when it falls
// back to the player's own region.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "computers/tacops.h"
#include "computers/tacops_static.h"
#include "core/fixed_math.h"
#include "core/random.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "hud/hud_colour.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "support/hud_recorder.h"
#include "support/screen_size.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/menu_selection.h"
#include "world/tacops_state.h"

namespace {

// The player's fighter in a space region with a planet surface below it, and another space.
class TacopsRegion : public ::testing::Test {
protected:
    void SetUp() override
    {
        sine_table_fill();
        craft_slots_construct();
        craft_slots_init_controls();
        surface_.surface_kind = 7;
        // This link makes the surface count as lying below the player, whose craft is in space_.
        surface_.parent = &space_;
        player_craft = &craft_slots[1];
        player_craft->region = &space_;
        tacops_init();
        // With all bits set in every random word, a word cut down to a byte gives 255, the palette
        // index the static test counts. The outcome no longer depends on a seed.
        for (int16_t& word : random_table)
            word = static_cast<int16_t>(0xFFFF);
    }
    // The globals and the probe slot point at fixture members or at craft slots set up for this
    // test, so they are cleared before the controls are freed and the fixture goes.
    void TearDown() override
    {
        craft_slots[0].probe_slots[3].object = nullptr;
        player_craft->region = nullptr;
        player_craft = nullptr;
        map_region = nullptr;
        map_region_opened = nullptr;
        selected_object = nullptr;
        contact_count = -1;
        contacts_region = nullptr;
        tacops_init();
        view_mode = 0;
        menu_redraw = 0;
        craft_slots_free_controls();
    }

    region space_{};
    region surface_{};
    region elsewhere_{};
    dynamic probe_;
};

// Any one reason is enough to keep the region, and the last two cases have none. Flag 0x10 opens a
// region to the map, while 0x8 must not, so the check has to test that bit and not merely a
// non-zero value.
TEST_F(TacopsRegion, TheMapKeepsARegionThePlayerOrHisProbesCanSee)
{
    struct Case {
        const char* what;
        region* shown;
        region* opened;
        int16_t flags;
        bool probe;
        bool allowed;
    };
    const Case cases[] = {
        {"the player's own region", &space_, nullptr, 0, false, true},
        {"the surface below the player", &surface_, nullptr, 0, false, true},
        {"a region opened from a menu", &elsewhere_, &elsewhere_, 0, false, true},
        {"an always open region", &elsewhere_, nullptr, 0x10, false, true},
        {"a region with a probe", &elsewhere_, nullptr, 0, true, true},
        {"another region", &elsewhere_, nullptr, 0, false, false},
        {"another region with another flag", &elsewhere_, nullptr, 0x8, false, false},
    };
    for (const Case& c : cases) {
        map_region = c.shown;
        map_region_opened = c.opened;
        elsewhere_.flags = c.flags;
        probe_.region = &elsewhere_;
        // The probe hangs on slot 0 while the player flies slot 1, so the probes of craft other
        // than his own have to be searched as well. Its region is set in every case, but it counts
        // only once a slot holds it.
        craft_slots[0].probe_slots[3].object = c.probe ? &probe_ : nullptr;
        EXPECT_EQ(tacops_region_allowed(), c.allowed) << c.what;
    }
}

TEST_F(TacopsRegion, AFrameInAnotherRegionFallsBackAndShowsStatic)
{
    test_support::ScreenSizeScope screen{64, 48};
    test_support::HudRecorder recorder;
    dynamic selected;
    selected_object = &selected;
    // This region is neither opened nor flagged and holds no probe, so tacops_region_allowed
    // refuses it and the frame falls back. The selection goes with it, while the view stays on the
    // tactical map.
    map_region = &elsewhere_;
    tacops_run(16);
    EXPECT_EQ(map_region, &space_);
    EXPECT_EQ(selected_object, nullptr);
    EXPECT_EQ(view_mode, view_mode_tactical_map);
    // Counts the fills in colour 255, which is what the filled random table leads to.
    size_t noise = 0;
    for (const test_support::hud_call& fill : recorder.of(test_support::hud_op::fill_rect))
        noise += fill.colour == base_palette_argb(255) ? 1 : 0;
    EXPECT_GT(noise, 0u) << "static";
    EXPECT_EQ(tacops_label_count, 0) << "nothing of the map";
}

}  // namespace
