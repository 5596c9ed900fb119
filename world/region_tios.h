// Asteroid-cell and planet-surface instances a region keeps, found by (id, key).
#pragma once

#include <cstdint>

struct dynamic;

// TIO.flags
inline constexpr uint32_t TIO_OWNS_OBJECT = 0x01;
inline constexpr uint32_t TIO_OBJECT_GONE = 0x02;
inline constexpr uint32_t TIO_NOT_SAVED = 0x80;

// The scene and terrain code derive their instances from it and are destroyed through it.
struct TIO {
    TIO() = default;
    TIO(const TIO&) = delete;
    TIO& operator=(const TIO&) = delete;
    virtual ~TIO() = default;

    TIO* next = nullptr;
    int32_t id = 0;
    int32_t key = 0;
    uint32_t flags = 0;
    dynamic* object = nullptr;
};
