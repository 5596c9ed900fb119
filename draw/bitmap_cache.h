// The bitmap cache: named pictures loaded on demand from TGA or BMP files or as renderer
// textures, stamped on every lookup and freed when idle for 30 seconds.
#pragma once

#include <cstdint>

// Flag bits of a Bitmap.
inline constexpr int BITMAP_PURGEABLE = 0x1;
inline constexpr int BITMAP_FROM_FILE = 0x2;
inline constexpr int BITMAP_1555 = 0x4;
inline constexpr int BITMAP_565 = 0x8;
inline constexpr int BITMAP_8888 = 0x10;
inline constexpr int BITMAP_MARKED = 0x20;
inline constexpr int BITMAP_TEXTURE = 0x40;

// Source types of bitmap_load.
inline constexpr int BITMAP_TYPE_TGA = 1;
inline constexpr int BITMAP_TYPE_BMP = 2;
inline constexpr int BITMAP_TYPE_TEXTURE = 3;

// Pixel formats of bitmap_load; 0 keeps 8-bit palette indices.
inline constexpr int PIXELS_8888 = 8888;
inline constexpr int PIXELS_1555 = 1555;
inline constexpr int PIXELS_565 = 565;
inline constexpr int PIXELS_INDEXED = 0;

// Milliseconds of bitmap_clock after which an unused purgeable bitmap goes.
inline constexpr int bitmap_idle_limit_ms = 30000;

inline constexpr int icon_sheet_count = 4;

// One allocation holds the record, its row table and its name. A static record may also be set
// up empty by its owner.
struct Bitmap {
    Bitmap* next = nullptr;
    int lastUse = 0;
    int width = 0;   // 0 for a renderer-texture bitmap until its texture is loaded
    int height = 0;
    uint8_t** rows = nullptr;  // all rows lie in one pixel buffer starting at rows[0]
    int flags = 0;
    const char* name = nullptr;
    int texture = -1;  // renderer texture of a renderer-texture bitmap
};

// Bytes per pixel: 4 for 8888, 2 for 1555 and 565, else 1 (a live palette index).
int bitmap_bytes_per_pixel(int flags);

extern Bitmap* bitmap_list;
extern int bitmap_clock;
extern Bitmap* icon_bitmaps[icon_sheet_count];

inline constexpr int planet_texture_slots = 4;
// The planet drawing's last planet textures, newest first; a freed bitmap's slot becomes null.
extern Bitmap* planet_textures[planet_texture_slots];

inline constexpr int damage_texture_count = 4;
// The wrecks' damage textures "damageL1.tga" to "damageL4.tga", loaded on first use by the
// object code; null until loaded, and again once their bitmap is freed.
extern Bitmap* damage_texture_nodes[damage_texture_count];

// A record with a row table and a copy of the name; pixels unless width is 0 or noPixels is
// set. Not put into the cache.
Bitmap* bitmap_new(int width, int height, const char* name, int flags, bool noPixels);
// Find-or-load by name (without regard to case); null when the file is missing or refused.
Bitmap* bitmap_load(const char* name, int type, int format, int flags);
void bitmap_touch(Bitmap* bitmap);
void bitmap_clock_reset();
// Advances the clock by the elapsed ms and frees idle purgeable bitmaps; force frees every
// purgeable one.
void bitmap_purge(int elapsed_ms, int force);
// Frees one cached bitmap and clears the slots that refer to it.
int bitmap_free(Bitmap* bitmap);
void bitmap_free_all();
// Icon sheet "icons%d.tga" of slot 0..3, loaded on first use and kept.
Bitmap* icon_bitmap(int slot);
