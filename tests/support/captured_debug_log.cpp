/*
 * Points the global debug log at a temporary file for an object's lifetime and reads it back on
 * request.
 */
#include "support/captured_debug_log.h"

#include <cstdio>

#include "core/diagnostics.h"

namespace test_support {

CapturedDebugLog::CapturedDebugLog(int level) : previous_level_(debug_level)
{
    debug_log = std::tmpfile();
    debug_level = level;
}

CapturedDebugLog::~CapturedDebugLog()
{
    if (debug_log != nullptr)
        std::fclose(debug_log);
    debug_log = nullptr;
    debug_level = previous_level_;
}

std::string CapturedDebugLog::text() const
{
    std::string text;
    // The temporary file may have failed to open; the text is then empty.
    if (debug_log == nullptr)
        return text;
    std::fflush(debug_log);
    std::rewind(debug_log);
    char buffer[512];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, debug_log)) > 0)
        text.append(buffer, got);
    // Back to the end, so that later log lines are appended after those already read.
    std::fseek(debug_log, 0, SEEK_END);
    return text;
}

}  // namespace test_support
