// Writes each space region's scene file from the region table already in the out directory, and
// in Sol a station of four parts. Surface regions share the empty "NULL.3DC".
#include "tools/make_demo_data/scene_writer.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/region_table.h"
#include "core/string_pool.h"
#include "tools/data_writers/file_image.h"
#include "tools/data_writers/region_scene.h"

namespace {

// Object type of the station's parts (objdefs.txt).
constexpr uint16_t scene_station_type = 13;

// A hub with a ring and two docking arms around it, off Terra. False when the station's type
// number is one of the region's item numbers: the parts would be read as items.
bool add_station(const region& where, group_node_source& scene)
{
    if (scene_station_type >= where.first_item && scene_station_type < where.first_item + where.item_count) {
        std::fprintf(stderr, "the station's type %d is an item number of %s\n", scene_station_type, where.name);
        return false;
    }
    const vec3d hub{200000.0, 1800000.0, 0.0};
    const double offsets[][3] = {{0, 0, 0}, {0, 0, 900}, {1200, 0, 0}, {-1200, 0, 0}};
    for (const auto& offset : offsets) {
        const vec3d pos{hub.x + offset[0], hub.y + offset[1], hub.z + offset[2]};
        scene.instances.push_back(
            region_scene_instance(scene_station_type, REGION_SCENE_STATION, pos, REGION_SCENE_STATION_RADIUS));
    }
    return true;
}

bool write_scene(const std::filesystem::path& path, const group_node_source& scene)
{
    return write_file_image(path, group_file_image(scene));
}

bool write_region_scene(const std::filesystem::path& out, const region& where)
{
    group_node_source scene = region_scene_source(where);
    // Gates and the station's parts are drawn with the demo models.
    scene.members[REGION_SCENE_GATE].name = "JUMP.3D";
    scene.members[REGION_SCENE_STATION].name = "STATIONPART.3D";
    if (std::string(where.name) == "Sol" && !add_station(where, scene))
        return false;
    return write_scene(out / (std::string(where.name) + ".3DC"), scene);
}

bool load_region_table(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (connect_load_image(image) == connect_status::loaded)
        return true;
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return false;
}

}  // namespace

bool write_scene_files(const DemoDataDirs& dirs)
{
    if (!load_region_table(dirs.out / "connect.dat"))
        return false;
    group_node_source empty;
    empty.name = "NULL";
    bool written = write_scene(dirs.out / "NULL.3DC", empty);
    for (int i = 0; written && i < region_count; ++i) {
        if (regions[i].surface_kind == 0)
            written = write_region_scene(dirs.out, regions[i]);
    }
    regions_free();
    string_pool_free(string_pool);
    return written;
}
