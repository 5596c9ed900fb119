// Byte images of the terrain engine's binary files, drawn from formulas: relief and global maps,
// ground detail maps, crater maps, transition masks, the gas map, a sky colour table, a star list,
// and the uncompressed TGA and DDS pictures of the ground textures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using terrain_image = std::vector<uint8_t>;

// ".pte": 1024 x 1024 heights, x + y * 1024, repeating every 1024 cells: rolling hills around
// lowlands that a water level of `sea_level` floods.
terrain_image terrain_relief_map(int hill_height, int sea_level);
// ".ghm": 512 x 256 global relief, x + y * 512.
terrain_image terrain_global_map();
// "_ht.raw" and "_fm.raw": 32 x 32 detail relief (value / 2 units, at least 2) and blend weights.
terrain_image terrain_detail_heights(int roughness);
terrain_image terrain_detail_weights();
// ".pcr": 128 rows of 256 bytes; a bowl with a raised rim in the profile half, the crater
// materials 1..3 from the centre out in the material half.
terrain_image terrain_crater_map();
// "trans.raw" / "transcoast.raw": a 4 x 4 atlas of 32 x 32 blend masks, 128 x 128 bytes.
terrain_image terrain_transition_masks(bool coast);
// "coastheight.ref": 65536 zero bytes.
terrain_image terrain_coast_heights();
// "gasmap.ref": 256 rows of 512 bytes, two grey maps side by side.
terrain_image terrain_gas_map();
// A sky colour table ("%s.raw"): 1024 entries of 4 bytes, blue night to pale day and back.
terrain_image terrain_sky_table();
// A star list: "ra dec magnitude" lines, the angles packed as h/deg x 10000 + min x 100 + s.
std::string terrain_star_list(int stars);

// Pictures of 0xAARRGGBB pixels, row 0 at the top: a 32-bit TGA, and a one-level DDS of 24-bit RGB
// (read as A8R8G8B8, opaque).
terrain_image terrain_tga_image(int width, int height, const std::vector<uint32_t>& pixels);
terrain_image terrain_dds_image(int width, int height, const std::vector<uint32_t>& pixels);
// A picture of one colour shaded by a gentle pattern, so each tile has its own mean.
std::vector<uint32_t> terrain_ground_pixels(int width, int height, uint32_t colour, int variation);
// A ground texture that tiles: the colour in light and dark patches of every size down to the
// texel, with a grain that shifts its hue, over the gentle pattern above; the seed picks the patches.
std::vector<uint32_t> terrain_ground_texture(int side, uint32_t colour, int variation, uint32_t seed);
// A 4 x 4 atlas of sprites on a clear ground, each cell of `side` / 4 its own colour: a blade
// narrowing upwards (grass) or a crown of three tiers over a trunk (trees), both shaded from the
// left and speckled.
std::vector<uint32_t> terrain_sprite_atlas(int side, bool trees);
