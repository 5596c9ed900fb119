/*
 * Sets up the configuration screen, runs it until the leave tab ends the wait, and tears it down.
 * Option words are cut first, then measured for the column widths, then the saved choices are
 * loaded and the first page drawn from them; each step uses the results of those before it. While
 * the screen waits, the tab callbacks switch pages, save or reload, and the page code does the
 * drawing.
 */
#include "frontend/config_screen.h"

#include <algorithm>
#include <cstring>

#include "computers/page_frame.h"
#include "computers/screen_frame.h"
#include "core/text_table.h"
#include "frontend/config_screen_pages.h"
#include "frontend/config_screen_tables.h"
#include "frontend/config_screen_values.h"
#include "frontend/ui_dropdown.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"
#include "render/d3d_enumeration.h"
#include "render/gfx_d3d.h"
#include "ship/screens.h"

unsigned char config_in_scene = 0;

namespace {

// The tabs are added only once. Pages reset their hotspots from 2 and put arrows on layer 3, so
// the tabs must stay below that to outlive a page change.
constexpr int tab_layer = 1;
constexpr int tab_top = 686;
constexpr int tab_bottom = 732;
constexpr int leave_command = 1;
constexpr int reload_command = 2;
constexpr int page_margin = 8;
constexpr int controller_margin = 16;

bool left_button_down()
{
    return (ui_mouse_buttons & 1) != 0;
}

int show_controller_tab(const ui_hotspot* spot)
{
    set_hover_region(spot);
    // The callback also runs on a mere hover, so the page changes only while the button is down.
    // The result 0 keeps the screen waiting.
    if (left_button_down())
        config_show_controller_page();
    return 0;
}

int show_settings_tab(const ui_hotspot* spot)
{
    set_hover_region(spot);
    if (left_button_down())
        config_show_settings_page();
    return 0;
}

int save_tab(const ui_hotspot* spot)
{
    set_hover_region(spot);
    if (left_button_down())
        config_save();
    return 0;
}

int reload_tab(const ui_hotspot* spot)
{
    set_hover_region(spot);
    if (left_button_down()) {
        config_reload();
        // The reload changes the choices, not the picture, so the page on show has to be drawn
        // again.
        config_redraw_shown_page();
    }
    return 0;
}

// Its result ends the wait once clicked.
int leave_tab(const ui_hotspot* spot)
{
    return set_hover_region(spot);
}

void add_tabs()
{
    struct Tab {
        int left;
        int right;
        int command;
        ui_callback callback;
    };
    const Tab tabs[] = {{84, 212, 0, show_controller_tab}, {223, 350, 0, show_settings_tab}, {362, 489, 0, save_tab},
        {501, 628, reload_command, reload_tab}, {643, 769, leave_command, leave_tab}};
    for (const Tab& tab : tabs) {
        // The table holds left and right edges, while the hotspot call takes top, left, bottom,
        // right.
        ui_hotspot* const spot = ui_hotspot_add(tab_top, tab.left, tab_bottom, tab.right, tab_layer, tab.command, tab.callback);
        spot->flags |= UI_HOTSPOT_HOVER | UI_HOTSPOT_RETURN;
    }
}

int text_width(const std::string& text)
{
    return renderer != nullptr ? renderer->textWidth(text.c_str(), static_cast<int>(text.size())) : 0;
}

void work_out_column_widths()
{
    // Each column fits its widest word, so repainting a value also wipes a longer one before it: a
    // widest word of 60 gives 68, or 76 for a controller setting. Words and font must be in place
    // first.
    for (ConfigSettingRecord& setting : CONFIG_SETTINGS) {
        int widest = 0;
        for (int i = 0; i < option_count(setting.options); ++i)
            widest = std::max(widest, text_width(setting.options[static_cast<size_t>(i)]));
        setting.column_width = widest + (setting.index < config_first_controller_setting ? page_margin : controller_margin);
    }
}

// The desktop of the adapter in use; none before the adapters are known.
platform::gpu::DisplayMode current_desktop()
{
    if (d3d_current_adapter < 0 || static_cast<size_t>(d3d_current_adapter) >= d3d_adapters.size())
        return {};
    return d3d_adapters[static_cast<size_t>(d3d_current_adapter)].desktopMode;
}

int leave_screen(uint8_t menu_lock)
{
    ui_hotspots_reset(1, 1);
    ui_set_font(nullptr);
    active_screen = return_screen;
    ui_bitmap_free(&screen_bitmap);
    // Puts back the lock state that config_screen received on entry.
    ui_lock_screen_menu(menu_lock);
    if (return_screen == screen_configuration)
        return_screen = screen_quit;
    // Closes the scene config_screen opened; the flag must not change in between.
    if (config_in_scene != 0 && renderer != nullptr)
        renderer->endScene();
    return return_screen;
}

}  // namespace

void config_prepare_options()
{
    for (ConfigSettingRecord& setting : CONFIG_SETTINGS) {
        // A setting with an empty key keeps the words it has.
        if (setting.options_key[0] != '\0')
            cut_option_words(text_lookup(setting.options_key), setting.options);
    }
}

void resolution_list()
{
    resolution_words(display_modes, current_desktop(), CONFIG_SETTINGS[config_resolution].options);
    if (renderer == nullptr || !renderer->isDirect3D())
        return;
    // The cast holds only after the isDirect3D check; with another renderer the multisample words
    // stay as they are.
    const auto& device = static_cast<const GfxD3D&>(*renderer);
    fsaa_words([&device](int samples) { return device.supportsMultisample(samples); },
        CONFIG_SETTINGS[config_fsaa].options);
}

int config_screen()
{
    config_prepare_options();
    const uint8_t menu_lock = ui_lock_screen_menu(1);
    resolution_list();
    config_binding_kind = 0;
    if (renderer != nullptr) {
        if (config_in_scene != 0)
            renderer->beginScene();
        else
            renderer->clear(1);
    }
    load_screen_bitmaps("locbak.bmp", "con-on.bmp");
    ui_hotspots_reset(1, 1);
    ui_set_font(nullptr);
    work_out_column_widths();
    config_reload();
    // Has to follow the hotspot reset above, which would otherwise sweep the tabs away.
    add_tabs();
    config_show_settings_page();
    ui_wait_command();
    return leave_screen(menu_lock);
}
