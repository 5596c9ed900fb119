// The sink of the engine's error texts. It keeps nothing: lines are dropped unless a watcher is
// attached (the tests attach one to see what the renderer reports).
#pragma once

class EngineLog {
public:
    using Watcher = void (*)(void* context, const char* line);

    void attach(Watcher watcher, void* context);
    void detach();

    void write(const char* text) const;
    // The message followed by the text or the number, as one line.
    void writeText(const char* message, const char* text) const;
    void writeInt(const char* message, long long value) const;

private:
    Watcher watcher_ = nullptr;
    void* context_ = nullptr;
};

extern EngineLog engine_log;
