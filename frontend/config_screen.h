// The configuration screen (screen 7): sound, video and controller settings and the controller
// bindings, saved to the configuration file on request.
#pragma once

// Set by the game when the screen is entered from a running frame: the page draws inside the
// frame's scene.
extern unsigned char config_in_scene;

// Runs the screen; the screen to go back to (99 when that is the configuration itself).
int config_screen();
// Rebuilds the option words of "Resolution" and "FullScreenAA" from the display device.
void resolution_list();
// Cuts the option words of every setting with an options key, and works out the column widths.
void config_prepare_options();
