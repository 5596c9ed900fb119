/*
 * Drives the quick save and its loading by scripted keys and clicks, taking the debug log's lines
 * as proof that the program has acted.
 */
#include "support/quick_save_resume.h"

#include <string>

#include "support/frame_picture.h"

namespace test_support {

bool quick_save(const DemoGameRun& run)
{
    return run.ask_and_answer_yes({scan::ctrl, scan::shift}, scan::g, [&run] {
        return run.dir().read("game_debug.log").find("saving ") != std::string::npos;
    });
}

bool resume_quick_save(DemoGameRun& run)
{
    if (!run.start_at_menu())
        return false;
    const InputScript& script = run.script();
    script.press_key(scan::s);
    // The clicks aim at fixed places, so a front-end page must be showing first.
    if (!run.wait_for_new_frame(shows_front_end_page))
        return false;
    script.click(132, 170);
    script.click(530, 575);
    script.click(244, 704);
    script.click(600, 400);
    return run.wait_for_log("Leaving restart()");
}

}  // namespace test_support
