/*
 * Holds the debug log and the ways a fatal error reaches the player. An error is shown in a
 * message box and then written to its own file, independent of the debug log, which may be closed.
 * Only alloc_failed ends the process itself.
 */
#include "shell/fatal.h"

#include <cstdlib>
#include <ctime>

#include "platform/window/window.h"
#include "shell/game_main.h"
#include "shell/window_proc.h"

FILE* debug_log = nullptr;
int debug_level = 0;

void report_fatal_error(const char* text)
{
    platform::bring_window_to_top(window_handle);
    platform::message_box(window_handle, text, "FATAL ERROR:");
    FILE* const log = std::fopen(fatal_error_log_name, "w");
    if (log == nullptr)
        return;
    std::fprintf(log, "Game terminated due to FATAL error:\n%s\n", text);
    std::fclose(log);
}

void alloc_failed(const char* file, int line)
{
    // Without a source place the report has no text, but the process must still end: the
    // shutdown below has torn down what the caller would return into.
    if (debug_log != nullptr)
        std::fprintf(debug_log, "Memory allocation failed at %s, line %d\n", file ? file : "", line);
    // The debug line is written before the shutdown and the message box comes after it, so the box
    // appears once the game has been taken down.
    game_shutdown();
    if (file != nullptr) {
        char text[1024];
        std::snprintf(text, sizeof text, "Memory allocation failed at %s, line %d\n", file, line);
        report_fatal_error(text);
    }
    std::exit(10);
}

void open_debug_log()
{
    debug_log = std::fopen(debug_log_name, "w+");
    if (debug_log != nullptr)
        std::setvbuf(debug_log, nullptr, _IONBF, 0);
}

void close_debug_log()
{
    // A log directed to stdout is only forgotten, not closed.
    if (debug_log != nullptr && debug_log != stdout)
        std::fclose(debug_log);
    debug_log = nullptr;
}

const char* current_time_text()
{
    // Each call overwrites this one buffer, so a caller that keeps the text must copy it.
    static char text[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local);
    return text;
}
