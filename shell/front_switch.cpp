#include "shell/front_switch.h"

#include "core/config_mgr.h"
#include "frontend/screen_dispatch.h"
#include "frontend/screens.h"
#include "platform/gpu/device.h"
#include "render/gfx.h"
#include "ship/gamer.h"
#include "shell/entry.h"
#include "shell/frame_loop.h"
#include "shell/key_input.h"
#include "shell/window_proc.h"
#include "shell/window_size.h"

int loaded_profile_slot = -1;

namespace {

constexpr int exit_code_quit = 1;
constexpr int exit_code_main_menu = 2;

// The screen shown by the previous entry, so that a page that ends the game can hand the screen
// back.
int last_screen = screen_flight;

void link_front_end()
{
    front_end_links = {&frame_exit_code, screen_reason, sizeof screen_reason};
}

// The pages draw into the virtual back buffer, which keeps what they drew between frames; true
// when this opened the scene.
bool begin_page_drawing()
{
    if (renderer == nullptr)
        return false;
    use_virtual_backbuffer = 1;
    renderer->setRenderTargetTexture(virtual_backbuffer, true);
    renderer->clear(platform::gpu::clear_target);
    if (renderer->inScene())
        return false;
    renderer->beginScene();
    return true;
}

void end_page_drawing(bool opened_scene)
{
    if (renderer == nullptr)
        return;
    if (opened_scene)
        renderer->endScene();
    renderer->restoreRenderTarget();
    use_virtual_backbuffer = 0;
}

void wait_for_buttons_up()
{
    while (mouse_buttons != 0)
        pump_messages();
}

}  // namespace

// TODO(stand-in): the configuration and the other save modes are not written here yet; the
// running profile is.
bool profile_save(int mode)
{
    (void)mode;
    return gamer != nullptr && gamer->saveCurrentProfile() == 1;
}

// TODO(stand-in): the settings changed in the front end are not applied again yet, nor are the
// route and cargo requests of the pages.
int frontend_enter()
{
    link_front_end();
    last_screen = active_screen;
    if (active_screen != screen_flight) {
        flush_command_keys();
        set_cursor_visible(1);
        const bool opened_scene = begin_page_drawing();
        front_end_enter(active_screen);
        end_page_drawing(opened_scene);
        keyboard_open();
        wait_for_buttons_up();
    }
    if (active_screen == screen_quit || active_screen == screen_exit) {
        const int code = active_screen == screen_quit ? exit_code_quit : exit_code_main_menu;
        active_screen = last_screen;
        return code;
    }
    return frame_exit_code;
}

// TODO(stand-in): the video, sound and control settings are not applied again after the screen.
void options_screen(bool from_game)
{
    (void)from_game;
    link_front_end();
    config_mgr.save();
    flush_command_keys();
    // Opened from the menu the screen comes back to itself, so the menu's screens stay as they were.
    const int kept_active = active_screen;
    const int kept_return = return_screen;
    active_screen = return_screen = screen_configuration;
    set_cursor_visible(1);
    const bool opened_scene = begin_page_drawing();
    front_end_dispatch(screen_configuration);
    end_page_drawing(opened_scene);
    wait_for_buttons_up();
    active_screen = kept_active;
    return_screen = kept_return;
}

// TODO(stand-in): the sound and control settings are applied at start-up only.
void apply_sound_and_control_settings()
{
}
