/*
 * Keeps a terrain data set as a map from file name to bytes, and writes it to disk on request.
 * Each builder starts with a complete set from defaults(), made of the definition texts below and
 * generated binary files. The setters change entries in that map and return the builder, so calls
 * can be chained; nothing reaches the disk until write runs, and changes made afterwards need
 * another write.
 */
#include "support/terrain_data_builder.h"

#include <fstream>
#include <vector>

#include "tools/data_writers/terrain_maps.h"

namespace test_support {

// The names used here tie the text to the files in defaults(): crater1, sky, far, soil and ash
// each have an entry there under that stem. Renaming one means renaming both.
const char* const TerrainDataBuilder::default_types = R"([weathersystem]
clear 0 0 10 200 200 200 0 0 0 0 0
storm 255 0 140 170 170 180 200 60 0 0 0
[endweathersystem]
[cratersystem]
crater1
[endcratersystem]
[planettype]
type EARTH
fogtable sky
transitionmask far
[textures]
soil 4226880 0 soil
[endtextures]
[climate]
name mild
range 0 255
scale 1.0
texhgt 10 60 120
tint 200 210 200
weather 0 255
[endclimate]
[endplanettype]
[planettype]
type GASEOUS
[endplanettype]
[planettype]
type DESTROYED
transitionmask far
[textures]
ash 3355443 0 ash
[endtextures]
[endplanettype]
)";

// Each type must be one defined in default_types, and the scene camp has to exist in
// default_scenes. The stem terra matches terra.pte and terra.ghm.
const char* const TerrainDataBuilder::default_planets = R"([planet]
name Terra
type EARTH
size 4
tintcolor 250 240 230
waterlevel 80
heightmap terra
gheightmap terra
planetday 1440
[mzone] Shore 1 2
[scene] camp 100 200 Human Military
[endplanet]
[planet]
name Jove
type GASEOUS
size 8
gasmap jovegas
planetday 600
[endplanet]
)";

const char* const TerrainDataBuilder::default_objects = R"([object]
name HUT
size 20
[endobject]
)";

// HUT refers to the object of that name in default_objects, so replacing one text may call for
// replacing the other.
const char* const TerrainDataBuilder::default_scenes = R"([scene]
name camp
object HUT 0 0 0 0 0 0
[endscene]
)";

namespace {

std::string builder_text(const terrain_image& image)
{
    // Built from the range rather than from a C string, so zero bytes inside the image are kept.
    return std::string(image.begin(), image.end());
}

std::string builder_picture(uint32_t colour)
{
    return builder_text(terrain_dds_image(4, 4, terrain_ground_pixels(4, 4, colour, 0)));
}

}  // namespace

std::map<std::string, std::string> TerrainDataBuilder::defaults()
{
    std::map<std::string, std::string> files = {
        {"ptetypes.ini", default_types},
        {"ptedefs.ini", default_planets},
        {"pteObjects.ini", default_objects},
        {"pteScene.ini", default_scenes},
        {"terra.pte", builder_text(terrain_relief_map(100, 80))},
        {"terra.ghm", builder_text(terrain_global_map())},
        {"crater1.pcr", builder_text(terrain_crater_map())},
        {"trans.raw", builder_text(terrain_transition_masks(false))},
        {"transcoast.raw", builder_text(terrain_transition_masks(true))},
        {"coastheight.ref", builder_text(terrain_coast_heights())},
        {"gasmap.ref", builder_text(terrain_gas_map())},
        {"sky.raw", builder_text(terrain_sky_table())},
        {"yale65.txt", terrain_star_list(20)},
    };
    // Only the two grounds named in default_types get height and weight files; the loop after this
    // one gives pictures to the rock and mud grounds as well.
    for (const char* ground : {"soil", "ash"}) {
        files[std::string(ground) + "_ht.raw"] = builder_text(terrain_detail_heights(3));
        files[std::string(ground) + "_fm.raw"] = builder_text(terrain_detail_weights());
    }
    for (const char* ground : {"soil", "ash", "rock1", "rock2", "mud1"}) {
        files[std::string(ground) + ".dds"] = builder_picture(0x607050);
        files[std::string(ground) + "_bump_DOT3.dds"] = builder_picture(0x8080FF);
    }
    for (const char* picture : {"far.tga", "detail.tga", "tmap.tga"})
        files[picture] = builder_text(terrain_tga_image(4, 4, terrain_ground_pixels(4, 4, 0x808080, 0)));
    return files;
}

TerrainDataBuilder& TerrainDataBuilder::types(std::string text)
{
    return file("ptetypes.ini", std::move(text));
}

TerrainDataBuilder& TerrainDataBuilder::planets(std::string text)
{
    return file("ptedefs.ini", std::move(text));
}

TerrainDataBuilder& TerrainDataBuilder::objects(std::string text)
{
    return file("pteObjects.ini", std::move(text));
}

TerrainDataBuilder& TerrainDataBuilder::scenes(std::string text)
{
    return file("pteScene.ini", std::move(text));
}

TerrainDataBuilder& TerrainDataBuilder::file(const std::string& name, std::string bytes)
{
    files_[name] = std::move(bytes);
    return *this;
}

TerrainDataBuilder& TerrainDataBuilder::without(const std::string& name)
{
    // Erasing a name that is not in the set does nothing, so a misspelt name goes unnoticed.
    files_.erase(name);
    return *this;
}

void TerrainDataBuilder::write(const std::filesystem::path& folder) const
{
    // Only the folder itself is created, and files already in it stay unless the set has the same
    // name. To test a file left out, write into a fresh folder.
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : files_) {
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

std::string TerrainDataBuilder::bytes(const std::string& name) const
{
    const auto found = files_.find(name);
    // A file left out and a file stored with no bytes give the same empty result.
    return found != files_.end() ? found->second : std::string();
}

}  // namespace test_support
