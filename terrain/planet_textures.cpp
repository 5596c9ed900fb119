/*
 * Finds the bitmap of a planet surface by scanning the slots for its region pointer and, on a
 * miss, loads the file into slot 0 after shifting the others down. The bitmap and owner arrays run
 * in parallel, so both must move together. The loading functions place only the bitmap;
 * planet_texture_lookup then writes the owner.
 */
#include "terrain/planet_textures.h"

#include <algorithm>
#include <string>

#include "core/diagnostics.h"
#include "core/region_table.h"
#include "draw/texture_tree.h"
#include "terrain/terrain_frame.h"

region* planet_texture_owners[planet_texture_slots] = {};

// Drops the owners alone: the bitmap pointers stay in their slots, but the next lookup of a region
// loads its texture again.
void planet_texture_cache_reset()
{
    std::fill(std::begin(planet_texture_owners), std::end(planet_texture_owners), nullptr);
}

int planet_texture_cache_add(const char* name)
{
    const std::string file = std::string(name != nullptr ? name : "") + ".dds";
    Bitmap* const bitmap = bitmap_load(file.c_str(), BITMAP_TYPE_TEXTURE, 0, BITMAP_PURGEABLE);
    if (bitmap == nullptr)
        return 0;
    // Copied from the back because the ranges overlap: A B C D becomes A A B C. Slot 0 keeps its
    // former owner until the caller writes the new one.
    std::move_backward(planet_textures, planet_textures + planet_texture_slots - 1, planet_textures + planet_texture_slots);
    std::move_backward(planet_texture_owners, planet_texture_owners + planet_texture_slots - 1,
        planet_texture_owners + planet_texture_slots);
    planet_textures[0] = bitmap;
    return 1;
}

int planet_texture_load(const region& surface)
{
    texture_tree_clear();
    if (planet_texture_cache_add(surface.name) != 0 || planet_texture_cache_add(surface.texture_name) != 0)
        return 1;
    const std::string text = std::string("Error opening ") + (surface.name != nullptr ? surface.name : "") + "/" +
                             (surface.texture_name != nullptr ? surface.texture_name : "");
    report_fatal_error(text.c_str());
    shutdown_and_exit(1);
}

// An owned slot without a bitmap would make planet_texture_lookup return null instead of loading
// the file again.
void planet_texture_clear_empty_owners()
{
    for (int slot = 0; slot < planet_texture_slots; ++slot) {
        if (planet_textures[slot] == nullptr)
            planet_texture_owners[slot] = nullptr;
    }
}

Bitmap* planet_texture_lookup(region* surface)
{
    if (surface == nullptr)
        return nullptr;
    for (int slot = 0; slot < planet_texture_slots; ++slot) {
        if (planet_texture_owners[slot] == surface)
            return planet_textures[slot];
    }
    planet_texture_load(*surface);
    planet_texture_owners[0] = surface;
    return planet_textures[0];
}
