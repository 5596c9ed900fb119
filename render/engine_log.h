// The sink of the engine's error texts; it keeps nothing.
#pragma once

class EngineLog {
public:
    void write(const char* text) const { (void)text; }
};

extern const EngineLog engine_log;
