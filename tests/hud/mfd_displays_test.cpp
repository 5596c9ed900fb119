// The first and second displays: the page each craft kind may show, the page bytes they correct,
// the power check and the hidden second display.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/object_types.h"
#include "draw/scene_view.h"
#include "hud/hud_panels.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "support/hud_recorder.h"
#include "support/object_kit.h"
#include "support/screen_size.h"

namespace {

using test_support::hud_op;

// Checks the two cockpit displays by setting a craft's control bytes, calling mfd1_draw or
// mfd2_draw, and reading back both the bytes and the recorded drawing calls. The fixture flies a
// live craft in slot 2, and be() gives it a kind and working power. Drawing may rewrite the page
// byte it was given, so a case sets its bytes anew before it draws. The recorder gathers calls
// until it is cleared, which matters wherever a test draws more than once.
constexpr int mfd_test_slot = 2;

enum class mfd_kind { command_craft, fighter, shuttle, person };

class MfdDisplaysTest : public testing::Test {
protected:
    void SetUp() override
    {
        objects.types({test_support::object_type("NONE.3D", OBJTYPE_CARGO, 0)});
        objects.craft_slots();
        player_craft = &craft_slots[mfd_test_slot];
        player_craft->flags = DYN_FLAG_LIVE;
        player_craft->objdef = &object_types[0];
        gamer = record.get();
        frame3d_identity(camera);
    }

    void TearDown() override
    {
        // The gamer record belongs to the fixture and is destroyed with it, so the global pointers
        // must not outlive this call.
        player_craft = nullptr;
        gamer = nullptr;
    }

    craft_control& control() { return *craft_control_of(player_craft); }

    // A kind whose displays have power: the engine running feeds a vehicle's entries, the
    // reactor's free output the command craft's.
    void be(mfd_kind kind)
    {
        control().reactor_on = 1;
        record->reactorOutput = 100;
        for (ship_system& system : record->systems)
            system.health = 100;
        // All four flags are assigned, not just the matching one, so that the kind left by the
        // previous case is switched off.
        control().is_command_craft = kind == mfd_kind::command_craft;
        control().is_fighter = kind == mfd_kind::fighter;
        control().is_shuttle = kind == mfd_kind::shuttle;
        control().is_person = kind == mfd_kind::person;
        control().engine_on = 1;
    }

    bool shows_career_page() const { return recorder.text("HUD_A_CAREER") != nullptr; }

    std::unique_ptr<GAMER_CLASS> record = std::make_unique<GAMER_CLASS>(GAMER_CLASS::staging{});
    test_support::ScreenSizeScope screen{640, 480};
    test_support::ObjectKit objects;
    test_support::HudRecorder recorder;
    frame3d camera{};
};

TEST_F(MfdDisplaysTest, TheFirstDisplaySendsEachKindToThePagesItMayShow)
{
    struct Case {
        mfd_kind kind;
        uint8_t page;
        uint8_t page_after;
        bool career;
    };
    // Pages 3, 4 and 5 land on 6, the career page, for kinds that may not show them, while the
    // command craft keeps its 4. A person has no page 0 and gets 1. A byte out of range falls back
    // to 0, or to 1 for a person.
    const Case cases[] = {
        {mfd_kind::fighter, 4, 6, true},
        {mfd_kind::shuttle, 3, 6, true},
        {mfd_kind::person, 5, 6, true},
        {mfd_kind::command_craft, 4, 4, false},
        {mfd_kind::command_craft, 6, 6, true},
        {mfd_kind::person, 0, 1, false},
        {mfd_kind::person, 9, 1, false},
        {mfd_kind::fighter, 9, 0, false},
        {mfd_kind::command_craft, 200, 0, false},
    };
    for (const Case& c : cases) {
        recorder.clear();
        be(c.kind);
        control().mfd1_page = c.page;
        // Starts equal to the page so that a reset shows: for a person on page 9 both bytes must
        // go from 9 to 1.
        control().mfd_sub_page = c.page;
        mfd1_draw(442, 637, 344, 477);
        EXPECT_EQ(control().mfd1_page, c.page_after) << static_cast<int>(c.kind) << " page " << int{c.page};
        EXPECT_EQ(shows_career_page(), c.career) << static_cast<int>(c.kind) << " page " << int{c.page};
        if (c.page > 7) {
            EXPECT_EQ(control().mfd_sub_page, c.page_after) << "the key page is reset with it";
        }
    }
}

TEST_F(MfdDisplaysTest, TheSecondDisplaysProbePageIsTheCommandCraftsOnly)
{
    struct Case {
        mfd_kind kind;
        uint8_t page;
        uint8_t page_after;
    };
    // Page 3 survives only on the command craft, page 2 is left alone even for a person, and 7
    // goes back to 0 even on the command craft.
    for (const Case c : {Case{mfd_kind::fighter, 3, 0}, Case{mfd_kind::command_craft, 3, 3},
             Case{mfd_kind::person, 2, 2}, Case{mfd_kind::command_craft, 7, 0}}) {
        be(c.kind);
        control().mfd2_on = 1;
        control().mfd2_page = c.page;
        mfd2_draw(2, 197, 344, 477, camera);
        EXPECT_EQ(control().mfd2_page, c.page_after) << static_cast<int>(c.kind) << " page " << int{c.page};
    }
}

TEST_F(MfdDisplaysTest, ADisplayWithoutPowerShowsOnlyMalfunction)
{
    be(mfd_kind::fighter);
    control().engine_on = 0;  // and no reserve: no entry has power
    control().mfd1_page = 6;
    mfd1_draw(442, 637, 344, 477);
    ASSERT_NE(recorder.text("MALFUNCTION"), nullptr);
    // The text is anchored at the middle of the rectangle, rounded down: (442 + 637) / 2 is 539
    // and (344 + 477) / 2 is 410.
    EXPECT_EQ(recorder.text("MALFUNCTION")->at, (std::vector<int>{539, 410}));
    EXPECT_FALSE(shows_career_page());
}

TEST_F(MfdDisplaysTest, TheFocusedDisplayHasTheDarkerBackgroundAndAHiddenSecondDisplayNone)
{
    be(mfd_kind::fighter);
    control().mfd_focus = 2;
    control().mfd2_on = 1;
    mfd1_draw(442, 637, 344, 477);
    mfd2_draw(2, 197, 344, 477, camera);
    const std::vector<test_support::hud_call> fills = recorder.of(hud_op::fill_rect);
    ASSERT_EQ(fills.size(), 2u);
    // The fills come in drawing order, so entry 0 is the first display, without the focus, and
    // entry 1 the focused second. The two colours differ only in their top byte.
    EXPECT_EQ(fills[0].colour, 0x80181864u);
    EXPECT_EQ(fills[1].colour, 0x40181864u);

    recorder.clear();
    control().mfd2_on = 0;
    mfd2_draw(2, 197, 344, 477, camera);
    EXPECT_TRUE(recorder.calls.empty());
}

}  // namespace
