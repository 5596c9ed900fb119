/*
 * Turns one frame of zoom keys and wheel movement into a change of view_zoom, kept between 1.0 and
 * the weapon's limit. weapon_zoom_step works from a limit such as weapon_zoom_max gives, where 0
 * means no zoom. The two held flags carry each press from frame to frame, while one sound timer
 * serves both directions.
 */
#include "hud/cockpit_zoom.h"

#include <algorithm>

#include "draw/hud_layout.h"

float view_zoom = 1.0f;
uint8_t zoom_out_held = 0;
uint8_t zoom_in_held = 0;

namespace {

struct zoom_weapon {
    int kind;
    float max_zoom;
};

constexpr zoom_weapon zoom_weapons[] = {
    {5, 4.0f}, {6, 4.0f}, {9, 4.0f}, {23, 4.0f}, {7, 5.0f}, {8, 5.0f}, {12, 8.0f}, {13, 6.0f}, {14, 6.0f},
};
constexpr float zoom_scope_max = 8.0f;
constexpr int zoom_notch = 120;
constexpr float zoom_key_rate = 0.003f;      // per millisecond
constexpr float zoom_wheel_rate = 0.0001f;   // per millisecond and wheel unit
constexpr int zoom_sound_hold_ms = 1000;

// The first frame of a press starts the sound when the timer allows; the press is remembered
// until the input stops.
bool zoom_press_sounds(uint8_t& held)
{
    // While the timer runs the flag stays clear, so a press still held when the timer reaches 0
    // sounds then.
    if (held != 0 || zoom_sound_timer_ms != 0)
        return false;
    held = 1;
    zoom_sound_timer_ms = zoom_sound_hold_ms;
    return true;
}

}  // namespace

float weapon_zoom_max(int weapon_kind, bool scope_raised)
{
    // The table goes before the scope: kind 5 stays at 4.0 with a scope raised, while an unlisted
    // kind gets 8.0.
    for (const zoom_weapon& weapon : zoom_weapons) {
        if (weapon.kind == weapon_kind)
            return weapon.max_zoom;
    }
    return scope_raised ? zoom_scope_max : 0.0f;
}

const char* weapon_zoom_step(const zoom_input& input, int frame_ms, float max_zoom)
{
    if (max_zoom <= 0.0f) {
        view_zoom = 1.0f;
        return nullptr;
    }
    const char* sound = nullptr;
    const auto ms = static_cast<float>(frame_ms);
    if (input.out_key || input.wheel <= -zoom_notch) {
        // The call stands first so that a press at the limit still sets the flag and timer, though
        // it returns no sound.
        if (zoom_press_sounds(zoom_out_held) && view_zoom > 1.0f)
            sound = "WEAPON_ZOOM_OUT.WAV";
        // The wheel is negative here, so subtracting its share enlarges the step: -120 over 10 ms
        // gives 0.03 + 0.12 = 0.15.
        view_zoom -= ms * zoom_key_rate - ms * static_cast<float>(input.wheel) * zoom_wheel_rate;
        view_zoom = std::max(view_zoom, 1.0f);
    } else {
        zoom_out_held = 0;
    }
    if (input.in_key || input.wheel >= zoom_notch) {
        if (zoom_press_sounds(zoom_in_held) && view_zoom < max_zoom)
            sound = "WEAPON_ZOOM_IN.WAV";
        view_zoom += ms * static_cast<float>(input.wheel) * zoom_wheel_rate + ms * zoom_key_rate;
        view_zoom = std::min(view_zoom, max_zoom);
    } else {
        zoom_in_held = 0;
    }
    return sound;
}
