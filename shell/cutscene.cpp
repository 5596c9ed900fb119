#include "shell/cutscene.h"

// TODO(stand-in): no video is decoded yet; every cut-scene reports that it played to the end.
int play_cutscene(const char* file_name, platform::WindowHandle window)
{
    (void)file_name;
    (void)window;
    return 0;
}

void stop_cutscene()
{
}

void fit_video_window(platform::WindowHandle window, uintptr_t size_code)
{
    (void)window;
    (void)size_code;
}
