/*
 * Puts a scripted window and a recording renderer in place of the real host for the length of a
 * test. The constructor saves the two host tables and fills them with static functions, which find
 * their object through one shared pointer, so one window can be live at a time. Pumps and sleeps
 * move the clock, and the mouse state is worked out from that clock. The test fixture adds the
 * renderer swap and empties the hot spots before and after.
 */
#include "ui_fixture.h"

#include "frontend/ui_event_loop.h"

namespace frontend_test {

ScriptedWindow* ScriptedWindow::current = nullptr;
uint32_t ScriptedWindow::runningClock = 1000;

ScriptedWindow::ScriptedWindow() : savedHost_(ui_host), savedServices_(host_services)
{
    current = this;
    ui_host = {
        .window_state = windowState,
        .key_held = keyHeld,
        .next_key = nextKey,
        .flush_keys = flushKeys,
        .clock_ms = clockMs,
        .sleep_ms = sleep,
        .game_tick = gameTick,
        .save_screenshot = screenshot,
    };
    host_services.pump_messages = pump;
    host_services.present_frame = present;
}

ScriptedWindow::~ScriptedWindow()
{
    ui_host = savedHost_;
    host_services = savedServices_;
    current = nullptr;
}

void ScriptedWindow::script(std::vector<MouseStep> steps)
{
    steps_ = std::move(steps);
    scriptStart_ = clock_;
}

void ScriptedWindow::type(const std::string& characters)
{
    // The cast keeps characters above 0x7F from turning into negative key codes.
    for (const char c : characters)
        keys_.push_back(static_cast<unsigned char>(c));
}

// Adds up the durations until the script's time falls inside a step. With steps of 400, 40 and 1
// ms, time 399 is in the first, 400 in the second and 440 in the third, which also serves all
// later times. The list must hold at least one step.
const MouseStep& ScriptedWindow::step() const
{
    uint32_t start = 0;
    for (const MouseStep& s : steps_) {
        start += static_cast<uint32_t>(s.ms);
        if (scriptTime() < start)
            return s;
    }
    return steps_.back();
}

UiWindowState ScriptedWindow::windowState()
{
    const MouseStep& s = current->step();
    return {s.x, s.y, s.buttons, 0, 0, current->active};
}

bool ScriptedWindow::keyHeld(uint8_t vk)
{
    return current->heldKeys.count(vk) != 0;
}

int ScriptedWindow::nextKey()
{
    // Zero stands for no key waiting.
    if (current->keys_.empty())
        return 0;
    const int key = current->keys_.front();
    current->keys_.pop_front();
    return key;
}

void ScriptedWindow::flushKeys()
{
    current->keys_.clear();
}

uint32_t ScriptedWindow::clockMs()
{
    return current->clock_;
}

void ScriptedWindow::sleep(uint32_t ms)
{
    current->clock_ += current->sleepMs >= 0 ? static_cast<uint32_t>(current->sleepMs) : ms;
}

void ScriptedWindow::gameTick()
{
    ++current->gameTicks;
}

void ScriptedWindow::screenshot()
{
    ++current->screenshots;
}

int ScriptedWindow::pump()
{
    current->clock_ += static_cast<uint32_t>(current->pumpMs);
    return 1;
}

void ScriptedWindow::present()
{
    ++current->presents;
}

UiTest::UiTest() : savedRenderer_(renderer)
{
    renderer = &gfx;
    ui_hotspots_reset(0, 1);
    ui_focused_entry = nullptr;
    ui_idle_callback = nullptr;
}

UiTest::~UiTest()
{
    ui_hotspots_reset(0, 1);
    ui_focused_entry = nullptr;
    renderer = savedRenderer_;
}

}  // namespace frontend_test
