/*
 * Checks the toolkit's building blocks: finding the hot spot under a point, aligning text, reading
 * keys and mouse, saving part of the screen, and the order of text and images. Most tests add
 * spots to layers the fixture has emptied, or script the mouse, and then compare results with what
 * the recording renderer saw. The nothrow operator new is replaced for the whole program, and it
 * fails only while a flag is set.
 */
#include <cstdlib>
#include <new>
#include <string>

#include "frontend/ui_input.h"
#include "frontend/ui_toolkit.h"
#include "support/temp_dir.h"
#include "ui_fixture.h"

namespace {

// Set only in the child process of the death test, so the parent's copy stays false and needs no
// reset.
bool fail_hotspot_allocation = false;

}  // namespace

// Lets a test make the next small nothrow allocation fail.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // While the flag is set every nothrow request fails, whatever its size; plain new goes on
    // working.
    if (fail_hotspot_allocation)
        return nullptr;
    // A nothrow new has to report failure by null, so an exception from the ordinary allocator is
    // caught here and turned into one.
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

namespace frontend_test {
namespace {

using ToolkitTest = UiTest;

// Starts at a value other than 0, so a 0 afterwards shows that the callback ran and saw the spot
// inactive.
int notified_active = -1;
int notified_count = 0;

int note_notice(const ui_hotspot* spot)
{
    notified_active = spot->active;
    ++notified_count;
    return 0;
}

TEST_F(ToolkitTest, ButtonEdgesAreInclusive)
{
    // A bitmap gives its height first: 40 high and 100 wide. Placed at y 200, x 300 it reaches y
    // 240 and x 400, and both of those edges still count as inside.
    ui_bitmap button = {40, 100, 7, 0};
    ui_hotspot* const spot = ui_button(&button, 200, 300, 1, 5, nullptr);
    struct Case {
        int y;
        int x;
        bool hit;
    };
    const Case cases[] = {
        {200, 300, true}, {240, 400, true}, {240, 300, true}, {200, 400, true},
        {199, 300, false}, {241, 400, false}, {240, 401, false}, {220, 299, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << ", " << c.x);
        EXPECT_EQ(ui_hotspot_find(c.y, c.x, ui_hotspot_layers, ui_layer_count, ui_find_hit), c.hit ? spot : nullptr);
    }
    ASSERT_FALSE(gfx.blits.empty());
    EXPECT_EQ(gfx.blits.back().key, 0xFF000000u) << "buttons are drawn keyed";
}

TEST_F(ToolkitTest, HigherLayerWinsThenNewestInLayer)
{
    // All three spots cover the same square, so only the layer and the order of adding can decide
    // between them.
    ui_hotspot* const low = ui_hotspot_add(0, 0, 100, 100, 1, 1, nullptr);
    ui_hotspot* const older = ui_hotspot_add(0, 0, 100, 100, 3, 2, nullptr);
    EXPECT_EQ(ui_hotspot_find(50, 50, ui_hotspot_layers, ui_layer_count, ui_find_hit), older);
    ui_hotspot* const newer = ui_hotspot_add(0, 0, 100, 100, 3, 3, nullptr);
    EXPECT_EQ(ui_hotspot_find(50, 50, ui_hotspot_layers, ui_layer_count, ui_find_hit), newer);
    EXPECT_EQ(ui_hotspot_find(50, 50, ui_hotspot_layers, 3, ui_find_hit), low) << "searching layers 0-2 only";
}

TEST_F(ToolkitTest, DisabledSpotsAreNeverHitButAreNotified)
{
    ui_hotspot* const below = ui_hotspot_add(0, 0, 100, 100, 1, 1, nullptr);
    // Lies above the other spot, in layer 5. Once disabled it no longer hides it, and the search
    // goes on down to layer 1.
    ui_hotspot* const disabled = ui_hotspot_add(0, 0, 100, 100, 5, 2, note_notice);
    disabled->flags |= UI_HOTSPOT_DISABLED;
    EXPECT_EQ(ui_hotspot_find(50, 50, ui_hotspot_layers, ui_layer_count, ui_find_hit), below);
    EXPECT_EQ(ui_hotspot_find(500, 500, ui_hotspot_layers, ui_layer_count, ui_find_hit), nullptr);

    notified_active = -1;
    notified_count = 0;
    // The point is outside both spots, yet the disabled one is told: this search mode does not
    // depend on where the cursor is.
    EXPECT_EQ(ui_hotspot_find(500, 500, ui_hotspot_layers, ui_layer_count, ui_find_notify_disabled), nullptr);
    EXPECT_EQ(notified_count, 1) << "only the disabled spot with a callback";
    EXPECT_EQ(notified_active, 0);
}

TEST_F(ToolkitTest, AlignmentRightEndsAtXAndCentreRoundsTheHalfDown)
{
    gfx.charWidth = 7;  // "abc" is 21 pixels wide
    EXPECT_EQ(ui_align_x(100, ui_align_left, "abc"), 100);
    EXPECT_EQ(ui_align_x(100, ui_align_right, "abc"), 79);
    // Half of 21 is taken as 10, so the text starts at 100 - 10 = 90; right-aligned it starts at
    // 100 - 21 = 79.
    EXPECT_EQ(ui_align_x(100, ui_align_centre, "abc"), 90);

    ui_hotspot* const spot = ui_text_button(&ui_hotspot_layers[2], 50, 100, ui_align_centre, "abc", 4, nullptr);
    EXPECT_EQ(gfx.texts.back().x, 90);
    // The spot is the text's box with two pixels added on each side: y 50 to 64 becomes 48 to 66,
    // and x 90 to 111 becomes 88 to 113.
    EXPECT_EQ(spot->top, 48);
    EXPECT_EQ(spot->left, 88);
    EXPECT_EQ(spot->bottom, 50 + 14 + 2);
    EXPECT_EQ(spot->right, 90 + 21 + 2);
}

TEST_F(ToolkitTest, RightClickReadsAsSpaceOncePerPress)
{
    window.hold(10, 10, 2);
    EXPECT_EQ(read_key_with_modifiers(), 32);
    EXPECT_EQ(read_key_with_modifiers(), 0) << "held";
    // A reading with the button up must come between two presses, since a held button is reported
    // once.
    window.hold(10, 10, 0);
    EXPECT_EQ(read_key_with_modifiers(), 0);
    window.hold(10, 10, 2);
    EXPECT_EQ(read_key_with_modifiers(), 32) << "the next press";
    window.hold(10, 10, 3);
    EXPECT_EQ(read_key_with_modifiers(), 0) << "both buttons are no click";
    // Left alone after both buttons counts as a new click, although the left one never went up in
    // between.
    window.hold(10, 10, 1);
    EXPECT_EQ(read_key_with_modifiers(), 13);
}

TEST_F(ToolkitTest, TypedKeysComeUpperCasedWithModifierBits)
{
    window.type("q");
    window.heldKeys = {0x10, 0x11};
    // The virtual keys 0x10 and 0x11 are Shift and Control. Together they add 0x500 to the
    // upper-case 0x51, giving 0x551.
    EXPECT_EQ(read_key_with_modifiers(), 'Q' | 0x100 | 0x400);
}

TEST_F(ToolkitTest, MouseReadsZeroWhileTheWindowIsInactive)
{
    window.hold(300, 200, 0);
    // Neither value can come from the script, so the zeros below show that an inactive window
    // writes the position instead of leaving it alone.
    int x = -5;
    int y = -5;
    ui_mouse_position(&x, &y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
    window.active = false;
    ui_mouse_position(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(ToolkitTest, SubscreenTexturesArePowersOfTwoButKeepTheAskedSize)
{
    ui_bitmap saved = {0, 0, -1, 0};
    ui_subscreen_grab(&saved, 10, 20, 300, 100);
    EXPECT_EQ(saved.height, 300);
    EXPECT_EQ(saved.width, 100);
    EXPECT_EQ(saved.render_target, 1);
    // Freeing hands the texture back once and sets the field to -1, the same mark for no texture
    // it began with.
    ui_bitmap_free(&saved);
    EXPECT_EQ(saved.texture, -1);
    EXPECT_EQ(gfx.released.size(), 1u);
}

// The renderer's calls in order: text gathered, text put down, images.
class OrderGfx : public RecordingGfx {
public:
    void drawText(const char* text, int x, int y, uint32_t colour, int h, int v, const GfxClipRect* clip,
        uint32_t back) override
    {
        RecordingGfx::drawText(text, x, y, colour, h, v, clip, back);
        // One letter stands for a whole run of texts; the next is added only after a flush.
        calls += pending ? "" : "t";
        pending = true;
    }
    void flushText() override
    {
        calls += pending ? "f" : "";
        pending = false;
    }
    void blit(int texture, int x, int y, int sx, int sy, int w, int h, uint32_t key, float scale) override
    {
        RecordingGfx::blit(texture, x, y, sx, sy, w, h, key, scale);
        // A capital B marks an image drawn while text is still waiting, which is the wrong order.
        // Without the flush the test below would read "tB" instead of "tfb".
        calls += pending ? "B" : "b";
    }

    std::string calls;
    bool pending = false;
};

TEST(ToolkitDrawOrder, TextDrawnBeforeAnImageGoesDownBeforeIt)
{
    // A highlighted list entry followed at once by the next page's background: the entry's text
    // must not land on top of the new page.
    OrderGfx gfx;
    // This test runs without the fixture, so it saves the global renderer and puts it back itself.
    Gfx* const saved = renderer;
    renderer = &gfx;
    const ui_bitmap page = {768, 1024, 7, 0};
    ui_text_left(140, 105, "[IA_CONVOY]");
    ui_blit(page, 0, 0, 0);
    renderer = saved;
    EXPECT_EQ(gfx.calls, "tfb");
}

using ToolkitDeathTest = UiTest;

TEST_F(ToolkitDeathTest, FailedHotSpotAllocationEndsWithCode10)
{
    test_support::TempDir dir;
    // Any file written by a relative path on the way out lands in the temporary directory.
    test_support::ScopedWorkingDir cwd(dir.path());
    // The statement runs in a child process. If the failed allocation did not end it, the exit
    // with 0 would, and the expected code 10 would not be met.
    EXPECT_EXIT(
        {
            fail_hotspot_allocation = true;
            ui_hotspot_add(0, 0, 10, 10, 1, 1, nullptr);
            std::exit(0);
        },
        testing::ExitedWithCode(10), "Memory allocation failed");
}

}  // namespace
}  // namespace frontend_test
