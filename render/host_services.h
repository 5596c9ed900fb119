// What the renderer and the 2-D layer take from the layers above them: the game window's client
// size and a few services. Those layers fill them in at start-up, so that drawing code never
// includes them; until then every service does nothing.
#pragma once

class dvModel;

// Client size in pixels, its halves and the view centre (halves rounded toward zero); the shell
// sets them whenever the window changes size.
extern int screen_width;
extern int screen_height;
extern int screen_half_width;
extern int screen_half_height;
extern int view_center_x;
extern int view_center_y;

struct HostServices {
    // The window: handle waiting messages (a quit message ends the process), show the frame.
    int (*pump_messages)();
    void (*present_frame)();
    // Device objects that live above the renderer, dropped before a device reset and made again
    // after it.
    void (*release_particle_devices)();
    void (*release_grass_devices)();
    void (*restore_grass_devices)();
    // Model files for the preload thread: a model read whole from a path (null when it cannot be
    // read), and its release.
    dvModel* (*read_model_file)(const char* path);
    void (*free_model)(dvModel* model);
};

extern HostServices host_services;
