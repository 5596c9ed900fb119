// Starting the graphics kernel on the game window and handing it the video settings.
#pragma once

#include "platform/window/window.h"

// Creates the renderer's device on the window and applies the video settings; ends the process
// with code 1 when the device cannot be made or cannot run the game. Returns 0.
int init_graphics_kernel(platform::WindowHandle window);

// Hands the settings that need no device reset to their receivers: the hyperspace effects, the
// water's reflection and clouds, the shader manager's lighting quality (a change reloads its
// effects), and the gamma when asked.
void apply_display_settings(bool set_gamma);

// The multisample count of the "FullScreenAA" setting.
int multisample_setting();

// The setting texts as the receivers take them.
int texture_filtering_mode(const char* setting);
float gamma_value(const char* setting);
int cloud_quality(const char* setting);
// The same three levels as the clouds.
int lighting_quality(const char* setting);
int water_reflection(const char* setting);
int terrain_visibility(const char* setting, int current);
