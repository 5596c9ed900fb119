/*
 * Starts the game from its command line and takes it down again. The switches are parsed first,
 * because the window mode and debug log they set decide the key blocking, the kind of window and
 * whether the logo plays. After the top loop a quit message is posted, graphics and keyboard are
 * released, and the last pump meets that message and ends the process. Code after a pump call
 * therefore may not run, so whatever must happen before the exit has to come earlier.
 */
#include "shell/entry.h"

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <utility>

#include "core/command_switches.h"
#include "core/config_mgr.h"
#include "core/diagnostics.h"
#include "core/file_layer.h"
#include "draw/texture_tree.h"
#include "platform/input/key_codes.h"
#include "platform/sys/words.h"
#include "platform/sys/timer.h"
#include "render/gfx.h"
#include "shell/cutscene.h"
#include "shell/game_main.h"
#include "shell/window_proc.h"
#include "shell/window_size.h"
#include "sound/game_sound.h"
#include "terrain/pte_interface.h"

int window_mode = 1;
int block_system_keys = 0;

char window_title[128];

namespace {

constexpr const char* product_title = "Tarvosk - Veldran EDITION V2.0";
constexpr const char* product_version = "2.00.01";
bool same_text(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter: std::tolower is undefined for negative values, which a plain char
        // above 127 can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Position of the two-character switch anywhere in the token, without regard to case.
size_t find_switch(std::string_view token, std::string_view pattern)
{
    // Adding the pattern length on the left avoids an unsigned underflow when the token is shorter
    // than the pattern; the loop then never runs and npos is returned.
    for (size_t i = 0; i + pattern.size() <= token.size(); ++i) {
        if (same_text(token.substr(i, pattern.size()), pattern))
            return i;
    }
    return std::string_view::npos;
}

// The absolute value of the decimal number at the start of the text (0 when none).
int debug_level_from(std::string_view text)
{
    // A string_view need not end in a null character, which strtoll relies on, so the text is
    // copied first. "-3" gives 3, "abc" gives 0, and 3000000000 is cut to INT_MAX.
    const std::string digits(text);
    const long long value = std::strtoll(digits.c_str(), nullptr, 10);
    const long long magnitude = value < 0 ? -value : value;
    return static_cast<int>(magnitude > INT_MAX ? INT_MAX : magnitude);
}

// "-d" takes the number right after it ("-d3"), or the next token when nothing follows ("-d 3").
// Returns whether the next token was used.
bool apply_debug_switch(std::string_view token, std::string_view next)
{
    size_t at = find_switch(token, "-d");
    if (at == std::string_view::npos)
        at = find_switch(token, "/d");
    // Once a log is open a further "-d" is ignored, so the level and the file of the first one
    // stay.
    if (at == std::string_view::npos || debug_log != nullptr)
        return false;
    const std::string_view attached = token.substr(at + 2);
    // Only a digit makes the next token the level. "-d 3" uses it and gives 3, while in "-d -w"
    // the "-w" is left for the caller to apply as a switch of its own.
    const bool uses_next = attached.empty() && !next.empty() && std::isdigit(static_cast<unsigned char>(next[0]));
    debug_level = debug_level_from(uses_next ? next : attached);
    if (debug_level != 0)
        open_debug_log();
    // Keeps the rule that a level above 0 means an open log: a bare "-d" gives level 0 and opens
    // nothing, and a file that fails to open drops the level back to 0.
    if (debug_log == nullptr)
        debug_level = 0;
    return uses_next;
}

// Applies one switch; returns whether it also took the next token.
bool apply_switch(std::string_view token, std::string_view next)
{
    const auto is = [token](std::string_view dash, std::string_view slash) {
        return same_text(token, dash) || same_text(token, slash);
    };
    // These switches must match the whole token, whereas "-d" is searched for anywhere inside it.
    // The debug test therefore comes last, so that it sees only tokens no other switch has
    // claimed.
    if (is("-w", "/W"))
        window_mode = 2;
    else if (is("-x", "/x"))
        no_hw_sound = 1;
    else if (is("-opt_cheats_on", "/opt_cheats_on"))
        cheats_enabled = 1;
    else if (is("-i", "/i"))
        invulnerable = 1;
    else if (is("-a", "/a"))
        switch_a = 1;
    else if (is("-n", "/n"))
        no_logo_movie = 1;
    else
        return apply_debug_switch(token, next);
    return false;
}

void play_logo_movie()
{
    pump_messages();
    char path[512];
    std::snprintf(path, sizeof path, "%s/gfx/avi/%s.avi", std::filesystem::current_path().c_str(), "nvlogo");
    play_cutscene(path, window_handle);
    pump_messages();
}

platform::WindowHandle create_game_window(int show_command)
{
    // The size used unless read_resolution_setting changes it.
    int width = 1024;
    int height = 768;
    read_resolution_setting(width, height);
    const platform::Rect work = platform::work_area();
    // Centres the window: a 1024 wide window in a 1920 wide work area starts at 448. A window
    // larger than the work area would get a negative position, so it starts at 0.
    const int x = std::max(0, (work.width() - width) / 2);
    const int y = std::max(0, (work.height() - height) / 2);
    const platform::WindowHandle window =
        platform::create_window(window_class_name, window_title, x, y, width, height, window_mode == 1);
    if (window != nullptr && show_command != 0)
        platform::show_window(window);
    return window;
}

bool is_set(const char* variable)
{
    // A variable that exists but is empty counts as not set.
    const char* const value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

}  // namespace

bool display_found()
{
    return is_set("SDL_VIDEODRIVER") || is_set("DISPLAY") || is_set("WAYLAND_DISPLAY");
}

void parse_command_line(const char* command_line)
{
    std::string_view rest = command_line != nullptr ? command_line : "";
    std::string_view token = platform::next_word(rest);
    while (!token.empty()) {
        // One word is read ahead because a switch may take it as its value. For "-d 3 -w" the "3"
        // is used up, so another word is fetched and "-w" is the next switch applied.
        std::string_view following = platform::next_word(rest);
        if (apply_switch(token, following))
            following = platform::next_word(rest);
        token = following;
    }
}

int WinMain(const char* command_line, int show_command)
{
    // Removes the report of an earlier run, so a log found afterwards belongs to this one.
    std::remove(fatal_error_log_name);
    parse_command_line(command_line);
    block_system_keys = window_mode != 2 ? 1 : 0;
    // The first call also records the user's settings, so it must come before anything changes
    // them. In windowed mode they are simply written back as they were.
    set_accessibility_keys(block_system_keys == 0);
    platform::install_keyboard_hook(keyboard_hook);
    if (!register_game_window_class())
        return -1;
    std::snprintf(window_title, sizeof window_title, "%s %s(Version %s)", product_title, "", product_version);
    config_mgr.load();
    if (create_game_window(show_command) == nullptr)
        return -2;
    // An open debug log skips the logo just as "-n" does; the messages are still pumped once.
    if (no_logo_movie == 0 && debug_log == nullptr)
        play_logo_movie();
    else
        pump_messages();

    resize_enabled = 1;
    // The result is dropped; the call makes sure that the millisecond clock has its zero point
    // before the top loop runs.
    elapsed_ms();
    game_top_loop();
    resize_enabled = 0;

    // The message stays queued until the pump_messages call below, which exits with its code. The
    // clean-up between the two must stay ahead of that pump, and the return is reached only if no
    // quit message is found.
    platform::post_quit_message(0);
    shutdown_graphics();
    platform::remove_keyboard_hook();
    set_accessibility_keys(true);
    pump_messages();
    return 0;
}

int pump_messages()
{
    sound_device_update();
    platform::WindowMessage message;
    while (platform::peek_message(message)) {
        // std::exit ends the process here, so messages still waiting are not dispatched and no
        // caller gets control back.
        if (message.message == platform::Message::quit)
            std::exit(static_cast<int>(message.wparam));
        platform::dispatch_message(message);
    }
    return 1;
}

int keyboard_hook(int code, const platform::KeyHookEvent& event)
{
    // Events with a nonzero code are passed on untouched.
    if (code != 0)
        return 0;
    const bool escape = event.vk == platform::vk_escape;
    const bool plain_key = event.message == platform::Message::key_down || event.message == platform::Message::key_up;
    // The combinations held back are Ctrl+Esc, Alt+Tab, Alt+Esc and either Windows key. They are
    // swallowed only while block_system_keys is 1, but Escape stops a cutscene in either case.
    const bool swallow = (escape && platform::key_held(platform::vk_control)) ||
                         (event.vk == platform::vk_tab && event.alt_down) || (escape && event.alt_down) ||
                         (plain_key && (event.vk == platform::vk_lwin || event.vk == platform::vk_rwin));
    if (escape)
        stop_cutscene();
    return swallow && block_system_keys == 1 ? 1 : 0;
}

void set_accessibility_keys(bool restore)
{
    // Read once, on the first call, and kept for the whole run; every later restore writes these
    // values.
    static const platform::AccessibilityKeys at_start = platform::read_accessibility_keys();
    if (restore) {
        platform::write_accessibility_keys(at_start);
        return;
    }
    constexpr uint32_t on_flag = 1u << 0;
    constexpr uint32_t hot_key_flags = (1u << 2) | (1u << 3);
    // A feature the user already has switched on keeps all its flags; otherwise only the two hot
    // key bits are cleared. Flags 0xC become 0, while 0xD stays 0xD.
    const auto without_hot_key = [](uint32_t flags) { return (flags & on_flag) != 0 ? flags : flags & ~hot_key_flags; };
    platform::write_accessibility_keys({without_hot_key(at_start.sticky_keys), without_hot_key(at_start.toggle_keys),
        without_hot_key(at_start.filter_keys)});
}

bool register_game_window_class()
{
    return platform::register_window_class(window_class_name, window_proc);
}

int elapsed_ms()
{
    static const uint32_t base = platform::system_time_ms();
    return static_cast<int>(platform::system_time_ms() - base);
}

void format_text(char* buffer, const char* format, ...)
{
    va_list values;
    va_start(values, format);
    // The limit of 256 includes the terminating null, so at most 255 characters of text are kept.
    // The caller's buffer must really have that size, since it is not passed in.
    std::vsnprintf(buffer, 256, format, values);
    va_end(values);
}

void shutdown_graphics()
{
    // The loader threads stop before the texture tree is freed, so none of them is still running
    // while its textures go away. The device is released last, after the back buffer and
    // pte_shutdown.
    if (renderer != nullptr)
        renderer->stopLoaderThreads();
    texture_tree_free();
    if (renderer != nullptr) {
        renderer->endScene();
        renderer->releaseTexture(virtual_backbuffer);
        pte_shutdown();
        renderer->releaseDevice();
    }
    virtual_backbuffer = -1;
    fsmgr_shutdown();
    // A second call (the window destroyed after the quit) finds no renderer and releases nothing.
    delete std::exchange(renderer, nullptr);
}
