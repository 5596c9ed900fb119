/*
 * Passes engine messages to a single attached watcher and drops them while there is none.
 * Attaching again replaces the previous watcher.
 */
#include "render/engine_log.h"

#include <string>

EngineLog engine_log;

void EngineLog::attach(Watcher watcher, void* context)
{
    watcher_ = watcher;
    context_ = context;
}

void EngineLog::detach()
{
    watcher_ = nullptr;
    context_ = nullptr;
}

void EngineLog::write(const char* text) const
{
    if (watcher_ != nullptr)
        watcher_(context_, text != nullptr ? text : "");
}

void EngineLog::writeText(const char* message, const char* text) const
{
    if (watcher_ == nullptr)
        return;
    std::string line = message != nullptr ? message : "";
    // A null text shows as "(null)", while a null message adds nothing.
    line += text != nullptr ? text : "(null)";
    watcher_(context_, line.c_str());
}

void EngineLog::writeInt(const char* message, long long value) const
{
    if (watcher_ == nullptr)
        return;
    std::string line = message != nullptr ? message : "";
    line += std::to_string(value);
    // The string dies on return, so a watcher that keeps the text must copy it.
    watcher_(context_, line.c_str());
}
