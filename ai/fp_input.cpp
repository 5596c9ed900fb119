/*
 * Keeps the links through which first-person input is read, starting with resting ones: real keys,
 * but a still mouse and neutral settings.
 */
#include "ai/fp_input.h"

#include "platform/input/input_system.h"

namespace {

int input_rest_mouse_x = 0;
int input_rest_mouse_y = 0;
int input_rest_buttons = 0;
float input_rest_zoom = 1.0f;
uint8_t input_rest_free_look = 0;
int input_rest_invert = 0;

bool input_rest_key(int scan)
{
    // The range test precedes the cast, which would turn 256 into key 0.
    return scan >= 0 && scan <= 255 && platform::input_key_held(static_cast<uint8_t>(scan));
}

fp_input_links input_rest_links()
{
    return {input_rest_key, &input_rest_mouse_x, &input_rest_mouse_y, &input_rest_buttons, [] {}, [] { return false; },
            &input_rest_zoom, &input_rest_free_look, &input_rest_invert};
}

}  // namespace

fp_input_links fp_input = input_rest_links();

void fp_input_reset()
{
    // Only the links are restored; values written through the resting pointers remain.
    fp_input = input_rest_links();
}
