#include "tools/make_demo_data/terrain_writer.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tools/data_writers/file_image.h"
#include "tools/data_writers/terrain_maps.h"

namespace fs = std::filesystem;

namespace {

// Ground textures: 256 x 256, so that each of the 16 tiles of 64 x 64 has its own mean colour.
constexpr int terrain_ground_side = 256;
constexpr int terrain_small_side = 64;

// The site ground is drawn by the patches alone, one texture to an 800-unit cell with no detail map
// over it: at four times the side a person standing on it sees grain under a metre across.
constexpr int terrain_site_side = 1024;

struct terrain_ground {
    const char* name;
    uint32_t colour;
    int roughness;  // detail relief; 0 for the crater and site grounds, which have no detail maps
    int side = terrain_ground_side;
};

// The ground types of ptetypes.ini, then the crater grounds and the site pavement.
const terrain_ground terrain_grounds[] = {
    {"sand", 0xC8A878, 3},
    {"grass", 0x407040, 6},
    {"snow", 0xF0F0F8, 2},
    {"ash", 0x333333, 4},
    {"dust", 0x909090, 5},
    {"rock1", 0x6E645A, 0},
    {"rock2", 0x5A5550, 0},
    {"mud1", 0x4A3A2A, 0},
    {"pavement", 0x808078, 0, terrain_site_side},
};

struct terrain_picture {
    const char* file;
    uint32_t colour;
};

// Planet-wide pictures, all small.
const terrain_picture terrain_pictures[] = {
    {"water.tga", 0x204060},
    {"waterover.tga", 0x3060A0},
    {"farground.tga", 0x506048},
    {"tmap.tga", 0x406040},
    {"mapDet.tga", 0x707070},
    {"clouds.tga", 0xE0E0E0},
    {"gaslayer.tga", 0xC09060},
    {"skyplane.tga", 0xD0D8E0},
};

// The grass and tree sprites, 4 x 4 cells each.
constexpr int terrain_atlas_side = 256;

struct terrain_relief {
    const char* name;
    int hill_height;
    int sea_level;
};

const terrain_relief terrain_reliefs[] = {
    {"terra", 110, 90},
    {"luna", 60, 40},
    {"vega", 90, 110},
};

// The detail map the near ground multiplies by twice its red: mid grey in patches, so the ground
// a person walks on shows grain that the ground textures, spread over hundreds of units, cannot.
constexpr uint32_t terrain_detail_grey = 0x808080;
constexpr uint32_t terrain_detail_seed = 61;

bool terrain_write_ground(const fs::path& folder, const terrain_ground& ground, uint32_t seed)
{
    const std::string name(ground.name);
    bool ok = write_file_image(folder / (name + ".dds"),
                  terrain_dds_image(
                      ground.side, ground.side, terrain_ground_texture(ground.side, ground.colour, 24, seed))) &&
              write_file_image(folder / (name + "_bump_DOT3.dds"),
                  terrain_dds_image(terrain_small_side, terrain_small_side,
                      terrain_ground_pixels(terrain_small_side, terrain_small_side, 0x8080FF, 30)));
    if (ground.roughness > 0)
        ok = ok && write_file_image(folder / (name + "_ht.raw"), terrain_detail_heights(ground.roughness)) &&
             write_file_image(folder / (name + "_fm.raw"), terrain_detail_weights());
    return ok;
}

bool terrain_write_tables(const fs::path& folder)
{
    const std::string stars = terrain_star_list(300);
    return write_file_image(folder / "terra.ghm", terrain_global_map()) &&
           write_file_image(folder / "crater1.pcr", terrain_crater_map()) &&
           write_file_image(folder / "trans.raw", terrain_transition_masks(false)) &&
           write_file_image(folder / "transcoast.raw", terrain_transition_masks(true)) &&
           write_file_image(folder / "coastheight.ref", terrain_coast_heights()) &&
           write_file_image(folder / "gasmap.ref", terrain_gas_map()) &&
           write_file_image(folder / "earthsky.raw", terrain_sky_table()) &&
           write_file_image(folder / "yale65.txt", terrain_image(stars.begin(), stars.end()));
}

}  // namespace

bool write_terrain_data(const DemoDataDirs& dirs)
{
    const fs::path folder = dirs.out / "data" / "terrain";
    std::error_code error;
    fs::create_directories(folder, error);
    for (const terrain_relief& relief : terrain_reliefs) {
        if (!write_file_image(folder / (std::string(relief.name) + ".pte"),
                terrain_relief_map(relief.hill_height, relief.sea_level)))
            return false;
    }
    uint32_t seed = 1;
    for (const terrain_ground& ground : terrain_grounds) {
        if (!terrain_write_ground(folder, ground, seed++))
            return false;
    }
    if (!write_file_image(folder / "detail.tga",
            terrain_tga_image(terrain_small_side, terrain_small_side,
                terrain_ground_texture(terrain_small_side, terrain_detail_grey, 0, terrain_detail_seed))))
        return false;
    for (const terrain_picture& picture : terrain_pictures) {
        if (!write_file_image(folder / picture.file,
                terrain_tga_image(terrain_small_side, terrain_small_side,
                    terrain_ground_pixels(terrain_small_side, terrain_small_side, picture.colour, 20))))
            return false;
    }
    return write_file_image(folder / "grass01.tga", terrain_tga_image(terrain_atlas_side, terrain_atlas_side,
                                                       terrain_sprite_atlas(terrain_atlas_side, false))) &&
           write_file_image(folder / "treeall01.tga", terrain_tga_image(terrain_atlas_side, terrain_atlas_side,
                                                         terrain_sprite_atlas(terrain_atlas_side, true))) &&
           terrain_write_tables(folder);
}
