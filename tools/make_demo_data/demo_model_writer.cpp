#include "tools/make_demo_data/demo_model_writer.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "tools/data_writers/file_image.h"
#include "tools/data_writers/model_writer.h"
#include "tools/data_writers/region_scene.h"
#include "tools/make_demo_data/canvas.h"

namespace {

namespace fs = std::filesystem;

ModelMaterialSource textured(const char* texture)
{
    ModelMaterialSource material;
    material.textures[0] = texture;
    return material;
}

ModelNodeSource box_node(const std::string& mesh, const ModelFloat3& min, const ModelFloat3& max,
    const ModelMaterialSource& material, const ModelFloat3& at = {0, 0, 0})
{
    ModelNodeSource node;
    node.mesh = model_box_mesh(mesh, min, max, material);
    node.rows[3] = at;
    return node;
}

ModelTagSource tag(const char* text, std::initializer_list<ModelFloat3> points)
{
    ModelTagSource out{text, 0, {}};
    for (const ModelFloat3& p : points)
        out.points.push_back(model_tag_point(p));
    return out;
}

// A plain ship: the hull with a gun mount (a hidden marker node) and a bridge with the cockpit
// and a screen picture on its back, behind the eye: the own craft's pictures still show in the
// cockpit view; the contrail leaves from the stern. The fixed guns converge on the eye's line at
// the target's range, so the eye sits just clear of the nose, half a unit above the centre line:
// from a bridge-top eye the rounds would pass over a craft of this size dead ahead.
ModelFileSource demo_ship()
{
    ModelFileSource file;
    file.root = box_node("hull", {-2, -1, -5}, {2, 1, 5}, textured("DEMOSHIP.bmp"));
    file.root.tags.push_back(tag("/CONTRAIL", {{0, 0, -5}, {0, 0, -6}}));
    ModelNodeSource gun = box_node("gun", {-0.2f, -0.2f, 0}, {0.2f, 0.2f, 1.5f}, ModelMaterialSource{}, {1.5f, 0, 4});
    gun.tags.push_back(tag("/GUN:1,LASER", {{0, 0, 1.5f}, {0, 0, 2.5f}}));
    gun.tags.push_back(tag("IG", {}));
    ModelNodeSource bridge = box_node("bridge", {-1, 0, -1}, {1, 0.8f, 1}, textured("DEMOSHIP.bmp"), {0, 1, 2});
    bridge.tags.push_back(tag("/COCKPIT", {{0, -0.5f, 3.5f}}));
    bridge.tags.push_back(tag("ANIMATE-SCREEN",
        {{-0.5f, 0.1f, -1.05f}, {0.5f, 0.1f, -1.05f}, {0.5f, 0.7f, -1.05f}, {-0.5f, 0.7f, -1.05f}}));
    file.root.children = {gun, bridge};
    return file;
}

// The carrier: the ship with a missile tube in its nose and a probe pod on its back, aft of the
// bridge, launching straight up so that a probe leaves clear of the hull. It is the command
// craft's only pod point and the first four never launch escape units, so losing the carrier
// still ejects none.
ModelFileSource demo_carrier()
{
    ModelFileSource file = demo_ship();
    file.root.tags.push_back(tag("/MISSILE:1", {{0, 0, 5}, {0, 0, 6}}));
    file.root.tags.push_back(tag("/POD:1", {{0, 1.8f, -3}, {0, 3, -3}}));
    return file;
}

// A station: a wide ring block with a docking bay that launches ships.
ModelFileSource demo_station()
{
    ModelFileSource file;
    file.root = box_node("ring", {-40, -10, -40}, {40, 10, 40}, textured("DEMOSTATION.bmp"));
    ModelNodeSource dock = box_node("dock", {-10, -5, 0}, {10, 5, 15}, textured("DEMOSTATION.bmp"), {0, 0, 40});
    dock.tags.push_back(tag("/SHIP:1", {{0, 0, 15}, {0, 0, 30}}));
    dock.tags.push_back(tag("/TEAM:1", {{0, 0, 60}}));
    file.root.children = {dock};
    return file;
}

// A part of the station in space: a flat block whose corners lie at the part's reach, so that
// what is drawn fills the sphere that collisions and the external camera take from the scene.
ModelFileSource demo_station_part()
{
    const float wide_share = 0.65f;
    const float high_share = 0.25f;
    const float scale = REGION_SCENE_STATION_RADIUS /
                        std::sqrt(2.0f * wide_share * wide_share + high_share * high_share);
    const float wide = wide_share * scale;
    const float high = high_share * scale;
    ModelFileSource file;
    file.root = box_node("block", {-wide, -high, -wide}, {wide, high, wide}, textured("DEMOSTATION.bmp"));
    return file;
}

// A single node: the phenomena are drawn from their kind, the gate by its effect.
ModelFileSource single_box(const char* mesh, float size, const ModelMaterialSource& material)
{
    ModelFileSource file;
    file.root = box_node(mesh, {-size, -size, -size}, {size, size, size}, material);
    return file;
}

Canvas plating(uint32_t base)
{
    Canvas canvas(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            canvas.set(x, y, (x % 8 == 0 || y % 8 == 0) ? rgb(40, 40, 48) : base);
    }
    return canvas;
}

}  // namespace

bool write_demo_models(const DemoDataDirs& dirs)
{
    const fs::path folder = dirs.out / "Models";
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "make_demo_data: %s: %s\n", folder.c_str(), error.message().c_str());
        return false;
    }
    const struct {
        const char* file;
        ModelFileSource source;
    } models[] = {
        {"DEMOSHIP.3D", demo_ship()},
        {"DEMOSTATION.3D", demo_station()},
        {"STATIONPART.3D", demo_station_part()},
        {"JUMP.3D", single_box("gate", 30.0f, textured("JUMP.bmp"))},
        {"BLACKHOLE.3D", single_box("blackhole", 100.0f, ModelMaterialSource{})},
        {"WORMHOLE.3D", single_box("wormhole", 100.0f, ModelMaterialSource{})},
        {"FLUX.3D", single_box("flux", 100.0f, ModelMaterialSource{})},
    };
    for (const auto& model : models) {
        if (!write_file_image(folder / model.file, model_file_image(model.source)))
            return false;
    }
    // The craft classes of the asset definitions are found by these model names.
    if (!write_file_image(folder / "ICMK2.3D", model_file_image(demo_carrier())))
        return false;
    for (const char* craft : {"CRUISER.3D", "INTERCEPTOR.3D", "BOMBER.3D", "SHUTTLE.3D", "ATV.3D"}) {
        if (!write_file_image(folder / craft, model_file_image(demo_ship())))
            return false;
    }
    return save_bmp(plating(rgb(150, 150, 160)), folder / "DEMOSHIP.bmp") &&
           save_bmp(plating(rgb(120, 130, 110)), folder / "DEMOSTATION.bmp") &&
           save_bmp(plating(rgb(90, 110, 170)), folder / "JUMP.bmp") &&
           write_text_file(folder / "DEMOBASE.3dg",
               "2\n{ DEMOSTATION.3D 0 0 0 0 0 0 }\n{ DEMOSHIP.3D 0 90 0 100 0 -50 }\n");
}
