// What the front-end tests drive the toolkit with: a renderer that records what is drawn, and a
// scripted window whose mouse follows a timetable on a clock that moves only when the code under
// test pumps messages (1 ms) or sleeps (the time asked, or a fixed step).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "frontend/ui_host.h"
#include "frontend/ui_hotspots.h"
#include "frontend/ui_text_entry.h"
#include "render/gfx.h"
#include "render/host_services.h"

namespace frontend_test {

struct Blit {
    int texture;
    int x;
    int y;
    int sourceX;
    int sourceY;
    int width;
    int height;
    uint32_t key;
};

struct Text {
    std::string text;
    int x;
    int y;
    uint32_t colour;
};

class RecordingGfx : public Gfx {
public:
    RecordingGfx()
    {
        width = 1024;
        height = 768;
    }
    int createDevice(void*, platform::WindowHandle) override { return 1; }
    void releaseDevice() override {}
    const char* deviceDescription() const override { return "recording"; }
    const char* lastError() const override { return ""; }
    void queueRenderItem(int, const dvMatrix&, const dvMatrix&, QueuedDrawable*) override {}
    void waitForModel(const char*) override {}
    void clear(uint32_t) override {}

    int createTexture(int, int, const char*, int, uint32_t) override { return nextTexture++; }
    int duplicateTexture(int) override { return nextTexture++; }
    void releaseTexture(int texture) override { released.push_back(texture); }
    void blit(int texture, int x, int y, int sourceX, int sourceY, int w, int h, uint32_t key, float) override
    {
        blits.push_back({texture, x, y, sourceX, sourceY, w, h, key});
    }
    void drawText(const char* text, int x, int y, uint32_t colour, int, int, const GfxClipRect*, uint32_t) override
    {
        texts.push_back({text, x, y, colour});
    }
    int textWidth(const char*, int length) override { return length * charWidth; }
    int textHeight(const char*, int) override { return 14; }

    // The last text drawn with that content, or null.
    const Text* lastText(const std::string& text) const
    {
        for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
            if (it->text == text)
                return &*it;
        }
        return nullptr;
    }

    // The blits that copied from that texture, in drawing order.
    std::vector<Blit> blitsFrom(int texture) const
    {
        std::vector<Blit> found;
        for (const Blit& blit : blits) {
            if (blit.texture == texture)
                found.push_back(blit);
        }
        return found;
    }

    int charWidth = 8;
    int nextTexture = 100;
    std::vector<int> released;
    std::vector<Blit> blits;
    std::vector<Text> texts;
};

// Where the mouse is for how long.
struct MouseStep {
    int ms;
    int x;
    int y;
    int buttons;
};

class ScriptedWindow {
public:
    ScriptedWindow();
    ~ScriptedWindow();
    ScriptedWindow(const ScriptedWindow&) = delete;
    ScriptedWindow& operator=(const ScriptedWindow&) = delete;

    // The mouse from now on; the last step holds.
    void script(std::vector<MouseStep> steps);
    void hold(int x, int y, int buttons) { script({{1, x, y, buttons}}); }
    void type(const std::string& characters);

    uint32_t now() const { return clock_; }
    uint32_t scriptTime() const { return clock_ - scriptStart_; }

    std::set<int> heldKeys;
    bool active = true;
    int pumpMs = 1;
    int sleepMs = -1;  // -1 sleeps the time asked
    int presents = 0;
    int gameTicks = 0;
    int screenshots = 0;

private:
    static ScriptedWindow* current;
    static UiWindowState windowState();
    static bool keyHeld(uint8_t vk);
    static int nextKey();
    static void flushKeys();
    static uint32_t clockMs();
    static void sleep(uint32_t ms);
    static void gameTick();
    static void screenshot();
    static int pump();
    static void present();

    const MouseStep& step() const;

    static uint32_t runningClock;  // kept across tests, so the interface clock never runs back
    uint32_t& clock_ = runningClock;
    uint32_t scriptStart_ = 0;
    std::vector<MouseStep> steps_{{1, -1, -1, 0}};
    std::deque<int> keys_;
    UiHost savedHost_;
    HostServices savedServices_;
};

// A renderer, a scripted window and empty hot-spot layers for each test.
class UiTest : public ::testing::Test {
protected:
    UiTest();
    ~UiTest() override;

    RecordingGfx gfx;
    ScriptedWindow window;

private:
    Gfx* savedRenderer_;
};

}  // namespace frontend_test
