// The program's entry: the display check, the static set-up, then the entry function with the
// command line.
#include <string>

#include "core/diagnostics.h"
#include "core/file_layer.h"
#include "platform/font/font.h"
#include "platform/window/window.h"
#include "shell/entry.h"
#include "shell/static_setup.h"

int main(int argc, char** argv)
{
    if (!display_found() || !platform::video_display_reached()) {
        report_fatal_error(no_display_message);
        return 1;
    }
    // The font list loads, and the data tree is walked, while the graphics driver loads.
    platform::font::Font::prefetch_config();
    fsmgr_prefetch();
    static_setup();
    std::string command_line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            command_line += ' ';
        command_line += argv[i];
    }
    return WinMain(command_line.c_str(), 1);
}
