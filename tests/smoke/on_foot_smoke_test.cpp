// A game on Terra: the player steps out of the landed craft on foot and sees a textured ground
// ahead, not a flat wall of one colour, holds W and walks (the debug
// log's position moves at a walking pace, the label says WALK and the ground moves in the
// picture), fires the weapon the person drew on stepping out (a shot in the debug log and its
// muzzle flash in a frame), looks at the person from outside with F9 (its grey body stands in
// the middle of the picture, the weapon in its right hand), puts the weapon away with 0 (the
// picture changes where the weapon hung and not on the ground beside the body), draws the wrist
// weapon with 1 and fires that too. A quick save and the resume of its slot give the person back
// with the wrist weapon drawn and every magazine holding what it held. Lying down (X) then keeps
// the person in sight for five seconds of game time before it lies low.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"
#include "support/quick_save_resume.h"

namespace {

constexpr int on_foot_key_w = 0x11;
constexpr int on_foot_key_e = 0x12;
constexpr int on_foot_key_0 = 0x0B;
constexpr int on_foot_key_1 = 0x02;
constexpr int on_foot_key_f9 = 0x43;
constexpr int on_foot_key_x = 0x2D;
constexpr char on_foot_position_line[] = "On foot at ";
constexpr char on_foot_exit_line[] = "Walker has entered Terra";
// Seconds of walking time the debug log reports while W is held.
constexpr size_t on_foot_walk_seconds = 5;
// Metres a second of walking time: a walk is 2.5 (a run 8). A logged second ends at the end of a
// frame, which a slow machine stretches to its cap of half a second: over the four seconds
// measured that moves the mean by up to a third of a metre a second.
constexpr double on_foot_least_pace = 2.0;
constexpr double on_foot_most_pace = 3.0;
constexpr char on_foot_walk_label[] = ": WALK\n";
// The player's kit tells the debug log what its magazines hold when it is saved and restored.
constexpr char on_foot_kit_saved[] = "Kit saved: ";
constexpr char on_foot_kit_restored[] = "Kit restored: ";
constexpr char on_foot_pistol_magazine[] = "in the magazine of kind 1 mode 0";
// A person who lies down stays in sight this long (ms), then lies low.
constexpr char on_foot_lies_prone[] = "Walker lies prone, in sight for 5000 ms";
constexpr char on_foot_lies_low[] = "Walker lies low, out of sight";
// Seconds of walking time the debug log reports between the two: five, give or take the frame
// that ends each.
constexpr size_t on_foot_least_prone_seconds = 4;
constexpr size_t on_foot_most_prone_seconds = 6;
// Pixels of the lower half that changed once the person walked.
constexpr size_t on_foot_ground_moved_least = 500;
// Bright pixels the muzzle flash adds below the crosshair.
constexpr size_t on_foot_flash_least = 2000;
constexpr int on_foot_centre_x = 512;
constexpr int on_foot_centre_y = 384;
// Grey pixels of the person's body in the middle of the external view, where the dark ground and
// water lie behind it; the debug outline around it gives a few hundred. Beside the body the band
// stays dark, unlike the haze of a shot's glow, which greys the whole picture.
constexpr size_t on_foot_body_least = 2500;
// The body is lit brighter than this; the light patches of the ground at night are not.
constexpr int on_foot_body_grey_least = 70;
constexpr size_t on_foot_beside_body_most = 300;

// A part of the frame, in fractions of its width and height.
struct on_foot_area {
    double left;
    double top;
    double right;
    double bottom;
};

// The ground ahead of the person, a few metres to a few tens away: a band below the horizon, clear
// of the HUD's ladders, the craft beside the person and the panel at the bottom.
constexpr on_foot_area on_foot_ground_ahead{0.1, 0.55, 0.74, 0.82};
// A pixel of textured ground differs from the one three pixels on, across or down, by this much
// (the three channels together) often enough; the sun and the fog shade a flat ground by less.
constexpr int on_foot_grain_step = 6;
constexpr double on_foot_grain_least = 0.04;
// Black pixels (the three channels below this together) the band may hold.
constexpr int on_foot_black = 30;
constexpr double on_foot_black_most = 0.01;

// Where the muzzle flash shines in the first-person view: below the crosshair.
constexpr on_foot_area on_foot_below_crosshair{0.35, 0.55, 0.65, 0.8};
// The external view, from behind the person: the right hand holds a drawn weapon ahead at the
// shoulders' height, right of the body's middle; the ground lies beside the body at that height.
// The flash's glow reaches both.
constexpr on_foot_area on_foot_hand{0.51, 0.49, 0.535, 0.525};
constexpr on_foot_area on_foot_ground_beside{0.39, 0.53, 0.415, 0.565};
constexpr on_foot_area on_foot_around_body{0.35, 0.3, 0.65, 0.7};
// Pixels of the hand's area that change when the weapon leaves it, and at most on the ground.
constexpr size_t on_foot_hand_changed_least = 40;
constexpr size_t on_foot_ground_changed_most = 5;
// Any change at all, and a change beyond the light's drift between two runs of the game.
constexpr int on_foot_any_change = 1;
constexpr int on_foot_clear_change = 30;

// The director, out of play in nulspace, starts the new profile's craft on the ground of Terra's
// Harbour zone (altitude 0), away from the outpost's buildings, where stepping out is allowed.
constexpr const char* on_foot_mission = R"(regions 12
define NULSPACE 0
define TERRA 3
define DIRECTOR 2100
text ZONE "Harbour"
text SCENE "outpost"
object DIRECTOR region=NULSPACE type=4 levels=100,100,100,100 race=0 side=0
texts "" "" "Director" "" ""
  section 0
  on_start
    set_region TERRA @ZONE @SCENE 103000.0 103000.0 0 0
end
)";

struct on_foot_position {
    double x = 0;
    double y = 0;
};

// The positions the debug log gave, one a second of walking time, in order.
std::vector<on_foot_position> on_foot_positions(const std::string& log)
{
    std::vector<on_foot_position> seen;
    for (size_t at = log.find(on_foot_position_line); at != std::string::npos;
         at = log.find(on_foot_position_line, at + 1)) {
        on_foot_position p;
        if (std::sscanf(log.c_str() + at, "On foot at %lf %lf", &p.x, &p.y) == 2)
            seen.push_back(p);
    }
    return seen;
}

// How often the text is in the log.
size_t on_foot_count(const std::string& log, const char* text)
{
    size_t seen = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        ++seen;
    return seen;
}

// The lines of the log that start with the text, without it, in order.
std::vector<std::string> on_foot_lines(const std::string& log, const std::string& start)
{
    std::vector<std::string> lines;
    for (size_t at = log.find(start); at != std::string::npos; at = log.find(start, at + 1)) {
        if (at == 0 || log[at - 1] == '\n')
            lines.push_back(log.substr(at + start.size(), log.find('\n', at) - at - start.size()));
    }
    return lines;
}

// Pixels of an area of the frame that pass the test.
size_t on_foot_pixels_where(const test_support::FramePixels& frame, const on_foot_area& area,
    const std::function<bool(const unsigned char* rgb, size_t x, size_t y)>& test)
{
    size_t passed = 0;
    const auto bottom = static_cast<size_t>(area.bottom * frame.height);
    const auto right = static_cast<size_t>(area.right * frame.width);
    for (auto y = static_cast<size_t>(area.top * frame.height); y < bottom; ++y) {
        for (auto x = static_cast<size_t>(area.left * frame.width); x < right; ++x)
            passed += test(frame.at(x, y), x, y) ? 1 : 0;
    }
    return passed;
}

// The shares of the ground band that are grain and that are black.
struct on_foot_ground_look {
    double grain = 0;
    double black = 0;
};

on_foot_ground_look on_foot_ground(const std::string& ppm)
{
    const test_support::FramePixels frame = test_support::frame_pixels(ppm);
    if (frame.width == 0)
        return {};
    const auto differs = [](const unsigned char* a, const unsigned char* b) {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) >= on_foot_grain_step;
    };
    const size_t grain = on_foot_pixels_where(frame, on_foot_ground_ahead,
        [&frame, &differs](const unsigned char* p, size_t x, size_t y) {
            return differs(p, frame.at(x + 3, y)) || differs(p, frame.at(x, y + 3));
        });
    const size_t black = on_foot_pixels_where(frame, on_foot_ground_ahead, [](const unsigned char* p, size_t, size_t) {
        return p[0] + p[1] + p[2] < on_foot_black;
    });
    const double total = (on_foot_ground_ahead.right - on_foot_ground_ahead.left) * static_cast<double>(frame.width) *
                         (on_foot_ground_ahead.bottom - on_foot_ground_ahead.top) * static_cast<double>(frame.height);
    return {static_cast<double>(grain) / total, static_cast<double>(black) / total};
}

// The debug outline around the viewed object, white, comes and goes between frames.
bool on_foot_outline(const unsigned char* p)
{
    return p[0] > 250 && p[1] > 250 && p[2] > 250;
}

// Pixels of an area whose three channels together differ from `before` by `step` or more; the
// debug outline's pixels are passed over.
size_t on_foot_changed(const std::string& before, const std::string& after, const on_foot_area& area, int step)
{
    const test_support::FramePixels was = test_support::frame_pixels(before);
    const test_support::FramePixels is = test_support::frame_pixels(after);
    if (was.width == 0 || was.width != is.width || was.height != is.height)
        return 0;
    return on_foot_pixels_where(is, area, [&was, step](const unsigned char* b, size_t x, size_t y) {
        const unsigned char* a = was.at(x, y);
        return !on_foot_outline(a) && !on_foot_outline(b) &&
               std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) >= step;
    });
}

// Bright yellow pixels of an area, where the muzzle flash shines over the dark ground.
size_t on_foot_flash_pixels(const std::string& ppm, const on_foot_area& area)
{
    return on_foot_pixels_where(test_support::frame_pixels(ppm), area, [](const unsigned char* p, size_t, size_t) {
        return p[0] > 200 && p[1] > 170 && p[2] < 200;
    });
}

// Grey, lit pixels of a column (fractions of the width) at the height where the external view
// puts the person.
size_t on_foot_grey_pixels(const test_support::FramePixels& frame, double left, double right)
{
    return on_foot_pixels_where(frame, {left, 0.45, right, 0.62}, [](const unsigned char* p, size_t, size_t) {
        const int low = std::min({p[0], p[1], p[2]});
        const int high = std::max({p[0], p[1], p[2]});
        return low > on_foot_body_grey_least && high - low < 30;
    });
}

// The person's grey body stands in the middle, with dark ground beside it.
bool on_foot_body_shown(const std::string& ppm)
{
    const test_support::FramePixels frame = test_support::frame_pixels(ppm);
    return on_foot_grey_pixels(frame, 0.46, 0.54) >= on_foot_body_least &&
           on_foot_grey_pixels(frame, 0.38, 0.46) <= on_foot_beside_body_most;
}

// The person from outside with no flash's glow about it.
bool on_foot_body_still(const std::string& ppm)
{
    return on_foot_body_shown(ppm) && on_foot_flash_pixels(ppm, on_foot_around_body) == 0;
}

bool on_foot_any_frame(const std::string& ppm)
{
    return test_support::frame_pixels(ppm).width != 0;
}

// A new frame that passes the test, kept in `frame`.
bool on_foot_frame_where(const test_support::DemoGameRun& run, const std::function<bool(const std::string&)>& test,
    std::string& frame)
{
    return run.wait_for_new_frame([&frame, &test](const std::string& ppm) {
        frame = ppm;
        return test(ppm);
    });
}

// Pixels of the hand's area that differ clearly between two pictures.
size_t on_foot_hand_changed(const std::string& before, const std::string& after)
{
    return on_foot_changed(before, after, on_foot_hand, on_foot_clear_change);
}

// A new frame that passes the test once the hand has settled: the frame before drew its area alike
// to the pixel. An arm moves only a few pixels a frame, so frames that are merely close can still
// be mid-movement on a slow machine.
bool on_foot_settled_frame_where(const test_support::DemoGameRun& run,
    const std::function<bool(const std::string&)>& test, std::string& frame)
{
    std::string previous;
    return on_foot_frame_where(run, [&](const std::string& ppm) {
        const bool settled = !previous.empty() && on_foot_hand_changed(previous, ppm) == 0 && test(ppm);
        previous = ppm;
        return settled;
    }, frame);
}

// Frames pass until the condition holds or the run's time is up.
bool on_foot_frames_until(const test_support::DemoGameRun& run, const std::function<bool()>& done)
{
    const auto limit = std::chrono::steady_clock::now() + test_support::demo_run_limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= limit || !run.wait_for_new_frame(on_foot_any_frame))
            return false;
    }
    return true;
}

TEST(OnFootSmoke, ThePlayerStepsOutWalksAndFires)
{
    test_support::DemoGameRun run;
    std::string error;
    ASSERT_TRUE(run.play_mission(on_foot_mission, test_support::is_career_stem, error)) << error;
    // Level 3 logs the shots.
    ASSERT_TRUE(run.start_at_menu({"-w", "-n", "-d3"}));
    ASSERT_TRUE(run.start_new_profile("Walker")) << run.dir().read("game_debug.log");
    const auto log = [&run] { return run.dir().read("game_debug.log"); };

    // The mouse rests at the centre, so the person looks ahead, not where the last click left it.
    run.script().mouse_move(on_foot_centre_x, on_foot_centre_y);
    // Alt+E steps out of the landed craft; a press during the start's first frames may go unread,
    // so it is repeated until the person has entered the region.
    ASSERT_TRUE(on_foot_frames_until(run, [&] {
        if (log().find(on_foot_exit_line) != std::string::npos)
            return true;
        run.script().key_down(test_support::scan::alt);
        run.script().press_key(on_foot_key_e);
        run.script().key_up(test_support::scan::alt);
        return false;
    })) << log();
    ASSERT_TRUE(run.wait_for_log(on_foot_position_line)) << log();
    std::string standing;
    ASSERT_TRUE(on_foot_frame_where(run, on_foot_any_frame, standing));

    // The ground ahead shows its texture and shade, and no hole; the first frames on foot may
    // still be those of the fall from the craft's hatch, so a later one may show it.
    on_foot_ground_look ground;
    std::string ahead;
    EXPECT_TRUE(on_foot_frame_where(run, [&ground](const std::string& ppm) {
        ground = on_foot_ground(ppm);
        return ground.grain >= on_foot_grain_least && ground.black <= on_foot_black_most;
    }, ahead)) << "the ground ahead has grain over " << ground.grain << " of its band and is black over "
               << ground.black;

    const size_t before_walk = on_foot_positions(log()).size();
    run.script().key_down(on_foot_key_w);
    ASSERT_TRUE(on_foot_frames_until(run, [&] {
        return on_foot_positions(log()).size() > before_walk + on_foot_walk_seconds;
    })) << log();
    // The seconds while W was held: the first starts the walk, the others go at a walking pace.
    const std::vector<on_foot_position> seen = on_foot_positions(log());
    std::string walked;
    ASSERT_TRUE(on_foot_frame_where(run, on_foot_any_frame, walked));
    run.script().key_up(on_foot_key_w);
    // A logged second ends at a frame's end, so single seconds vary by a frame; their mean does not.
    const on_foot_position& from = seen[before_walk + 1];
    const double pace = std::hypot(seen.back().x - from.x, seen.back().y - from.y) /
                        static_cast<double>(seen.size() - before_walk - 2);
    EXPECT_GE(pace, on_foot_least_pace);
    EXPECT_LE(pace, on_foot_most_pace);
    EXPECT_NE(log().find(on_foot_walk_label), std::string::npos) << "the label says the person walks";
    EXPECT_GE(on_foot_changed(standing, walked, {0.0, 0.5, 1.0, 1.0}, on_foot_any_change),
        on_foot_ground_moved_least) << "the ground stood still in the picture";

    // Stepping out drew the person's best weapon; Enter is held until it fires and a frame shows
    // the muzzle flash in front of the person.
    const size_t glow_before = on_foot_flash_pixels(standing, on_foot_below_crosshair);
    run.script().key_down(test_support::scan::enter);
    EXPECT_TRUE(run.wait_for_log("gunfire")) << log();
    EXPECT_TRUE(run.wait_for_frame([glow_before](const std::string& ppm) {
        return on_foot_flash_pixels(ppm, on_foot_below_crosshair) >= glow_before + on_foot_flash_least;
    })) << "no muzzle flash in a frame";
    run.script().key_up(test_support::scan::enter);

    // The external view's camera settles over frames: the picture to compare is taken once two
    // frames in a row show the ground beside the body alike.
    run.script().press_key(on_foot_key_f9);
    std::string armed;
    std::string before_armed;
    ASSERT_TRUE(on_foot_frame_where(run, [&before_armed](const std::string& ppm) {
        const bool settled = on_foot_body_still(ppm) && !before_armed.empty() &&
                             on_foot_changed(before_armed, ppm, on_foot_ground_beside, on_foot_clear_change) <=
                                 on_foot_ground_changed_most;
        before_armed = ppm;
        return settled;
    }, armed)) << "no body in the external view";

    // 0 puts the weapon away: the hand's area changes, the ground beside the body does not. The
    // hands take nothing new while the last shot's fire interval runs, and a view that settles
    // quickly lets the key come within it: it is pressed again on each frame that still shows the
    // weapon as it was (again while the weapon goes away, or once it is away, it changes nothing).
    run.script().press_key(on_foot_key_0);
    std::string unarmed;
    EXPECT_TRUE(on_foot_settled_frame_where(run, [&armed, &run](const std::string& ppm) {
        const size_t changed = on_foot_hand_changed(armed, ppm);
        if (changed == 0)
            run.script().press_key(on_foot_key_0);
        return on_foot_body_still(ppm) && changed >= on_foot_hand_changed_least;
    }, unarmed)) << "the hand looks the same with the weapon put away";
    EXPECT_LE(on_foot_changed(armed, unarmed, on_foot_ground_beside, on_foot_clear_change),
        on_foot_ground_changed_most);

    // 1 draws the wrist weapon, which Enter fires too.
    const size_t shots_before = on_foot_count(log(), "gunfire");
    run.script().press_key(on_foot_key_1);
    run.script().key_down(test_support::scan::enter);
    EXPECT_TRUE(on_foot_frames_until(run, [&] { return on_foot_count(log(), "gunfire") > shots_before; })) << log();
    run.script().key_up(test_support::scan::enter);

    // The quick save and the resume of its slot give the person back in the same view with the
    // wrist weapon drawn: the hand's area comes to look as it did at the save, not as it does with
    // empty hands.
    std::string saved;
    ASSERT_TRUE(on_foot_settled_frame_where(run, on_foot_body_still, saved));
    ASSERT_TRUE(test_support::quick_save(run)) << log();
    const std::vector<std::string> magazines_saved = on_foot_lines(log(), on_foot_kit_saved);
    EXPECT_EQ(run.terminate(), 0);
    ASSERT_TRUE(test_support::resume_quick_save(run)) << log();
    // The resume's first frame can draw the person before its pose is applied, half like either
    // picture: the frame that counts looks like the save and unlike the empty hands.
    std::string resumed;
    EXPECT_TRUE(on_foot_frame_where(run, [&](const std::string& ppm) {
        return on_foot_body_still(ppm) && on_foot_hand_changed(saved, ppm) < on_foot_hand_changed_least &&
               on_foot_hand_changed(unarmed, ppm) >= on_foot_hand_changed_least;
    }, resumed)) << "the hand does not look as it did at the save";
    // The pistol fired a few rounds before the save; its magazine, and every other, holds as many.
    EXPECT_NE(std::find_if(magazines_saved.begin(), magazines_saved.end(), [](const std::string& line) {
        return line.find(on_foot_pistol_magazine) != std::string::npos;
    }), magazines_saved.end()) << log();
    EXPECT_EQ(on_foot_lines(log(), on_foot_kit_restored), magazines_saved);

    // X lays the person down: in sight for five seconds of game time, then out of sight.
    run.script().press_key(on_foot_key_x);
    ASSERT_TRUE(run.wait_for_log(on_foot_lies_low)) << log();
    const std::string prone_log = log();
    const size_t prone_from = prone_log.find(on_foot_lies_prone);
    ASSERT_NE(prone_from, std::string::npos) << prone_log;
    const size_t prone_seconds =
        on_foot_count(prone_log.substr(prone_from, prone_log.find(on_foot_lies_low) - prone_from), on_foot_position_line);
    EXPECT_GE(prone_seconds, on_foot_least_prone_seconds);
    EXPECT_LE(prone_seconds, on_foot_most_prone_seconds);

    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
