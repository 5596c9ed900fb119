#include "shell/main_menu.h"

#include "platform/sys/timer.h"
#include "shell/window_proc.h"

namespace {

constexpr int scan_escape = 1;
constexpr int scan_q = 16;
constexpr int scan_e = 18;

}  // namespace

// TODO(stand-in): no picture or hot spots yet; the menu waits for Escape, Q or E and quits.
int main_menu()
{
    for (;;) {
        const int key = next_window_key();
        const int scan = (key >> 8) & 0xFF;
        if (scan == scan_escape || scan == scan_q || scan == scan_e)
            return menu_quit;
        if (key == 0)
            platform::sleep_ms(10);
    }
}
