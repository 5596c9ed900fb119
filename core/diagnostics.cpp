/*
 * Shows failures to the player, writes them to log files and ends the process when the game cannot
 * go on. The log handle and the shutdown hook start out null, so they are tested before use. After
 * a failed allocation the hook runs first, then the message box and the error file follow, and the
 * exit comes last. The debug log is unbuffered, and a set of names already written keeps repeated
 * complaints about one file out of it.
 */
#include "core/diagnostics.h"

#include <strings.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>

FILE* debug_log = nullptr;
int debug_level = 0;

platform::WindowHandle fatal_report_window = nullptr;
void (*fatal_shutdown)() = nullptr;

uint8_t diagnostic_flags[diagnostic_flag_count] = {};

namespace {

void run_fatal_shutdown()
{
    if (fatal_shutdown != nullptr)
        fatal_shutdown();
}

}  // namespace

void show_error_message(const char* text)
{
    platform::bring_window_to_top(fatal_report_window);
    platform::message_box(fatal_report_window, text, "FATAL ERROR:");
}

void report_fatal_error(const char* text)
{
    // The message comes before the file is opened, so a log that cannot be written does not cost
    // the player the report.
    show_error_message(text);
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
    run_fatal_shutdown();
    if (file != nullptr) {
        char text[1024];
        std::snprintf(text, sizeof text, "Memory allocation failed at %s, line %d\n", file, line);
        report_fatal_error(text);
    }
    std::exit(10);
}

void shutdown_and_exit(int code)
{
    run_fatal_shutdown();
    std::exit(code);
}

namespace {

// File names told apart without regard to case, found without a copy.
struct named_file_hash {
    using is_transparent = void;
    // Upper-casing every character gives names that differ only in case one hash, as the equality
    // below requires: "ab" and "AB" both give 65 * 31 + 66 = 2081.
    size_t operator()(std::string_view name) const
    {
        size_t hash = 0;
        for (const char c : name)
            hash = hash * 31 + static_cast<size_t>(std::toupper(static_cast<unsigned char>(c)));
        return hash;
    }
};

struct named_file_equal {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const
    {
        return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
    }
};

}  // namespace

void debug_log_name_once(const char* what, const char* place, const char* name)
{
    static std::mutex lock;
    static std::unordered_set<std::string, named_file_hash, named_file_equal> named;
    const std::string_view key = name != nullptr ? name : "";
    const std::lock_guard<std::mutex> guard(lock);
    // A name given while the log is closed is not remembered, so it can still be written once the
    // log is open.
    if (debug_log == nullptr || named.find(key) != named.end())
        return;
    named.emplace(key);
    std::fprintf(debug_log, "%s%s%.*s\n", what, place, static_cast<int>(key.size()), key.data());
}

void debug_log_file_not_found(const char* path)
{
    debug_log_name_once("File not found: ", "", path);
}

void open_debug_log()
{
    debug_log = std::fopen(debug_log_name, "w+");
    if (debug_log != nullptr)
        std::setvbuf(debug_log, nullptr, _IONBF, 0);
}

void close_debug_log()
{
    // A log directed to stdout is only let go of, so that other output through stdout goes on.
    if (debug_log != nullptr && debug_log != stdout)
        std::fclose(debug_log);
    debug_log = nullptr;
}

const char* current_time_text()
{
    // One buffer serves all calls: the next call overwrites the text returned before.
    static char text[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local);
    return text;
}
